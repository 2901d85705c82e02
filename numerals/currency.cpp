// SPDX-License-Identifier: Apache-2.0
#include "numerals/currency.h"

#include "core/runtime_error.h"

#include <cmath>

namespace zpchj::numerals {

Currency Currency::fromDouble(double value)
{
    // 2^63 ten-thousandths, the first count that no longer fits.
    constexpr double kLimit = 9223372036854775808.0;
    const double scaled = std::nearbyint(value * 10000.0);
    if (!(scaled >= -kLimit && scaled < kLimit))  // also false for NaN
        throw RuntimeError(errors::kOverflow, "amount out of the currency range");
    return Currency(static_cast<int64_t>(scaled));
}

Currency Currency::operator+(Currency other) const
{
    int64_t sum;
    if (__builtin_add_overflow(m_raw, other.m_raw, &sum))
        throw RuntimeError(errors::kOverflow, "currency sum out of range");
    return Currency(sum);
}

}  // namespace zpchj::numerals
