// SPDX-License-Identifier: Apache-2.0
#pragma once
// The numeric reading of a typed or stored text, used wherever a text box,
// a settings value or a sales-list cell is taken as a number.

#include <QStringView>

namespace zpchj::numerals {

// Reads the number a text begins with, as a double.
//
// Spaces, tabs, line feeds and carriage returns anywhere in the text are
// ignored ("1 2" reads 12). Reading starts at the first remaining character:
//  - a decimal number: optional "+" or "-", digits, at most one ".", and an
//    optional exponent "E"/"e" with an optional sign and at least one digit
//    ("3E" and "3E+" read 3: the exponent is not taken without digits);
//  - or a hexadecimal integer after "&H" or an octal integer after "&O"
//    (prefix letters in either case), read as a non-negative value. The
//    digits are taken exactly in 64 bits, so any number of leading zeros is
//    fine; a value beyond 2^64 - 1 reads as +infinity, the same "too large"
//    answer as a decimal beyond the double range.
// Reading stops at the first character that cannot continue the number;
// a text that does not begin with a number reads 0 ("1,000" reads 1,
// "12abc" 12, "abc" 0, "-" 0, ".5" 0.5).
//
// The decimal conversion is exact (correctly rounded) and independent of the
// locale. A decimal beyond the double range reads as +infinity or -infinity
// ("1e400"), one too small to represent reads as 0; the result is never NaN.
// Use leadingNumberFinite() to tell a usable value from a too-large one.
double LeadingNumber(QStringView text);

// True when LeadingNumber(text) is a finite value (false for "1e400", "&H"
// followed by more than 64 bits of digits, and their negatives).
bool leadingNumberFinite(QStringView text);

}  // namespace zpchj::numerals
