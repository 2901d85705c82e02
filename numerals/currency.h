// SPDX-License-Identifier: Apache-2.0
#pragma once
// Money as an exact count of ten-thousandths of a yuan, for totals that must
// add up to the fen however many lines are summed.

#include <compare>
#include <cstdint>

namespace zpchj::numerals {

// A signed 64-bit count of ten-thousandths: 0.17 yuan is fromRaw(1700).
// Addition is exact; a sum outside the 64-bit range throws
// zpchj::RuntimeError with errors::kOverflow instead of wrapping.
class Currency {
public:
    constexpr Currency() = default;

    static constexpr Currency fromRaw(int64_t tenThousandths) { return Currency(tenThousandths); }

    // The nearest count of ten-thousandths to value (a tie goes to the even
    // count). Throws RuntimeError(errors::kOverflow) for NaN, infinity or a
    // value outside the range (about ±922 337 203 685 477.5807).
    static Currency fromDouble(double value);

    constexpr int64_t raw() const { return m_raw; }

    // raw() / 10000.0
    double toDouble() const { return static_cast<double>(m_raw) / 10000.0; }

    // Exact sum; throws RuntimeError(errors::kOverflow) past the 64-bit range.
    Currency operator+(Currency other) const;
    Currency &operator+=(Currency other) { return *this = *this + other; }

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    constexpr explicit Currency(int64_t raw) : m_raw(raw) {}
    int64_t m_raw = 0;
};

}  // namespace zpchj::numerals
