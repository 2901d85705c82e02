// SPDX-License-Identifier: Apache-2.0
#pragma once
// The amount pattern "0.00" used for cheque amounts and the amount and tax
// columns of the sales list.

#include <QString>
#include <QStringView>

namespace zpchj::numerals {

// Writes a decimal number text with exactly two decimals.
//
// The text, with spaces, tabs, line feeds and carriage returns allowed around
// it, must read as a decimal number as a whole: an optional "+" or "-",
// digits with at most one "." (at least one digit in all), and an optional
// exponent "E"/"e" with an optional sign and digits ("1.5e3" is 1500). Such a
// text is written with at least one integer digit, exactly two decimals, no
// group separators and a leading "-" when negative. The rounding works on the
// decimal digits as written, half away from zero: "2.675" gives "2.68",
// "0.125" gives "0.13", "-0.005" gives "-0.01". A value that rounds to zero
// is written "0.00", never "-0.00". Any number of digits is handled exactly.
//
// Any other text ("", "abc", "1,000", "12abc", "1 2", "&H10") is returned
// unchanged, as is a text whose exponent would write more than 1000 integer
// digits and more than the text has digits ("1e1000"; "1e999" is written).
QString formatAmount(QStringView text);

}  // namespace zpchj::numerals
