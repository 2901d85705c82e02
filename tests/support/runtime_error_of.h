// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a call of the component threw, for the tests of its error numbers and
// messages.

#include "core/runtime_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zpchj::testsupport {

struct Thrown {
    int number = 0;       ///< the run-time error number; 0 when nothing was thrown
    std::string message;  ///< its message
};

// Runs body and catches the run-time error it throws.
inline Thrown thrownBy(const std::function<void()> &body)
{
    try {
        body();
    } catch (const RuntimeError &e) {
        return Thrown{e.number(), e.what()};
    }
    return Thrown{};
}

// The run-time error number that body throws, 0 when it succeeds; an error
// without a message fails the test.
inline int errorOf(const std::function<void()> &body)
{
    const Thrown thrown = thrownBy(body);
    if (thrown.number != 0) {
        EXPECT_NE(thrown.message, "") << "error " << thrown.number << " without a message";
    }
    return thrown.number;
}

}  // namespace zpchj::testsupport
