// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one exception type of the component. A failing automation member throws
// it; the C interface turns it into the run-time error number it carries.

#include <stdexcept>
#include <string>

namespace zpchj {

// Run-time error numbers, as the host sees them.
namespace errors {
inline constexpr int kInvalidArgument = 5;  // invalid procedure call or argument
inline constexpr int kOverflow = 6;         // arithmetic overflow
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kPathFileAccessError = 75;  // a settings value that could not be stored
inline constexpr int kAutomationError = 440;     // a platform-level failure (no display, wrong thread, ...)
inline constexpr int kPrinterError = 482;        // a printer that cannot take the job (no such printer
                                                 // any more, print service down, output folder not writable)
}  // namespace errors

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const std::string &message) : std::runtime_error(message), m_number(number) {}
    int number() const noexcept { return m_number; }

private:
    int m_number;
};

}  // namespace zpchj
