// SPDX-License-Identifier: Apache-2.0
#pragma once
// The unit price with value-added tax taken out, as a host writes it into an
// invoice line: 117 at 17 % gives 100.00.

#include "numerals/currency.h"

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace zpchj::automation {

// Tax-exclusive unit price of the tax-inclusive price dj.
//
// dj is read with LeadingNumber. When the leading number of Sh is exactly 1
// the price is divided by 1 + Shl (Shl is the tax rate as a fraction, 0.17
// for 17 %, added exactly in ten-thousandths); any other Sh, the empty text
// included, leaves the price as it is. The quotient is written with 15
// significant digits in plain decimals and then cut to at most 11 digits,
// integer part and "-" included, rounding half up at the last kept digit and
// keeping at least two decimals where the integer part leaves room:
//   Djksh("117", "1", 0.17) == "100.00"      Djksh("10", "1", 0.17) == "8.5470085470"
//   Djksh("12345678901", "0", 0) == "12345678901."   Djksh("abc", "1", 0.17) == "0.00"
// A value whose 15-digit text would need an exponent is written out in full
// with its 15 significant digits: 1E-05 gives 0.0000100000. A negative value
// that rounds to zero is written without its sign, keeping the decimals it
// was rounded to: -4E-11 gives 0.000000000, never -0.000000000.
//
// Throws zpchj::RuntimeError:
//  - errors::kDivisionByZero when Sh reads 1 and Shl is -1;
//  - errors::kOverflow when 1 + Shl leaves the currency range, or the value is
//    beyond the double range (dj "1e999");
//  - errors::kInvalidArgument when the integer part takes 12 or more
//    characters, leaving no room for a digit.
QString Djksh(QStringView dj, QStringView Sh, numerals::Currency Shl);

namespace detail {
// Step by step parts of Djksh, for tests.
// v as plain decimal text with 15 significant digits ("8.54700854700855",
// "100", "-0.5", "0.0000100000000000000" for 1E-05); v must be finite.
std::string decimalText(double v);
// Cuts a decimal text to 11 digits as described above; throws
// errors::kInvalidArgument for an integer part of 12 or more characters.
std::string cutToElevenDigits(std::string_view s);
}  // namespace detail

}  // namespace zpchj::automation
