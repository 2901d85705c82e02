// SPDX-License-Identifier: Apache-2.0
#pragma once
// What every entry point of the C interface does at the boundary: texts in
// checked and converted from UTF-8, texts out copied for zpchj_free_string,
// and every failure turned into its run-time error number and remembered as
// the calling thread's last error message, so that nothing thrown inside the
// component reaches a host.

#include "core/runtime_error.h"

#include <QString>

#include <exception>
#include <new>

namespace zpchj::automation::capi {

// Records message as this thread's last error and returns number.
int fail(int number, const char *message) noexcept;

// This thread's last error message ("" before the first failure).
const char *lastErrorMessage() noexcept;

// Runs one entry point's body; returns 0, or the error number of its failure.
template <class Body> int errorNumberOf(Body &&body) noexcept
{
    try {
        body();
        return 0;
    } catch (const RuntimeError &e) {
        return fail(e.number(), e.what());
    } catch (const std::bad_alloc &) {
        return fail(errors::kOutOfMemory, "out of memory");
    } catch (const std::exception &e) {
        return fail(errors::kAutomationError, e.what());
    } catch (...) {
        return fail(errors::kAutomationError, "unexpected failure inside the component");
    }
}

// The text of a UTF-8 argument; error 5 naming the argument (what) when it is
// NULL or not well-formed UTF-8.
QString text(const char *utf8, const char *what);

// Checks a result pointer and sets *result to NULL; error 5 when it is NULL.
char **resultSlot(char **result);

// A malloc'ed UTF-8 copy, for zpchj_free_string.
char *toCString(const QString &value);

}  // namespace zpchj::automation::capi
