// SPDX-License-Identifier: Apache-2.0
#include "automation/c_api_support.h"

#include "core/utf8_text.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace zpchj::automation::capi {

namespace {

struct LastError {
    std::string text;
    const char *message = "";  // into text, or a literal when text could not be stored
};

LastError &lastError()
{
    // One record for each thread, so a failure on one thread neither needs a lock nor overwrites
    // the message another thread is reading.
    thread_local LastError error;
    return error;
}

}  // namespace

int fail(int number, const char *message) noexcept
{
    LastError &error = lastError();
    try {
        error.text = message;
        // Taken again after each assignment, which may move the buffer; a pointer handed out
        // earlier is therefore good only until this thread's next failure.
        error.message = error.text.c_str();
    } catch (...) {
        // A literal needs no allocation, so this path cannot throw out of the noexcept function.
        error.message = "out of memory";
    }
    return number;
}

const char *lastErrorMessage() noexcept
{
    return lastError().message;
}

QString text(const char *utf8, const char *what)
{
    if (!utf8)
        throw RuntimeError(errors::kInvalidArgument, std::string(what) + " is NULL");
    std::optional<QString> value = fromUtf8Strict(utf8);
    if (!value)
        throw RuntimeError(errors::kInvalidArgument, std::string(what) + " is not valid UTF-8");
    return *std::move(value);
}

char **resultSlot(char **result)
{
    // Entry points call this before the work that can fail, so a later throw leaves the host's
    // pointer NULL.
    if (!result)
        throw RuntimeError(errors::kInvalidArgument, "the result pointer is NULL");
    *result = nullptr;
    return result;
}

char *toCString(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // The extra byte holds the terminating NUL that QByteArray keeps after its data: 元 is 3 bytes,
    // so 4 are allocated, and an empty text still gives a 1-byte block, not NULL.
    char *copy = static_cast<char *>(std::malloc(static_cast<std::size_t>(utf8.size()) + 1));
    if (!copy)
        throw std::bad_alloc();
    std::memcpy(copy, utf8.constData(), static_cast<std::size_t>(utf8.size()) + 1);
    return copy;
}

}  // namespace zpchj::automation::capi
