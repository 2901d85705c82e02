// SPDX-License-Identifier: Apache-2.0
#pragma once
// The carry of decimal rounding, on digits written as text, so that any
// number of digits is rounded exactly: the amount pattern "0.00" and the
// tax-exclusive unit price both round half up this way.

#include <cstddef>
#include <string>

namespace zpchj::numerals {

// Adds one in the last place of the decimal digits of digits from position
// first on: "129" gives "130", "0.19" from first 2 gives "0.20". When every
// one of them is 9 they all become 0 and the result is true: the carry goes
// on to the place before first ("99" gives "00"), which the caller writes.
bool addOneInLastPlace(std::string &digits, std::size_t first = 0);

}  // namespace zpchj::numerals
