// SPDX-License-Identifier: Apache-2.0
#include "numerals/currency.h"

#include "core/runtime_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace zpchj::numerals {
namespace {

// Checks Currency, an amount held as a 64-bit count of ten-thousandths. Sums work on that count
// and stay exact, and doubles are rounded to it on the way in. Whatever leaves the 64-bit range,
// in a sum or a conversion, must throw RuntimeError with the overflow number. The limits kMax and
// kMin build the cases at the edge.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(Currency, CountsTenThousandths)
{
    EXPECT_EQ(Currency().raw(), 0);
    EXPECT_EQ(Currency::fromRaw(1700).raw(), 1700);
    EXPECT_EQ(Currency::fromRaw(1700).toDouble(), 0.17);
    EXPECT_EQ(Currency::fromRaw(-12345).toDouble(), -1.2345);
}

TEST(Currency, AddsExactly)
{
    // Ten thousand lines of 0.01 add up to exactly 100, which doubles do not.
    Currency sum;
    for (int i = 0; i < 10000; ++i)
        sum += Currency::fromRaw(100);
    EXPECT_EQ(sum.raw(), 1'000'000);
    EXPECT_EQ((Currency::fromRaw(1700) + Currency::fromRaw(-2700)).raw(), -1000);
    // Reaching the limit exactly is no overflow; only a step beyond it is.
    EXPECT_EQ((Currency::fromRaw(kMax - 1) + Currency::fromRaw(1)).raw(), kMax);
    EXPECT_EQ((Currency::fromRaw(kMin) + Currency::fromRaw(kMax)).raw(), -1);
}

TEST(Currency, ThrowsOverflowInsteadOfWrapping)
{
    // Both signs are tried, by a single step past the limit and by far more.
    for (auto [a, b] : {std::pair{kMax, int64_t{1}}, {kMin, int64_t{-1}}, {kMax, kMax}, {kMin, kMin}}) {
        try {
            (void)(Currency::fromRaw(a) + Currency::fromRaw(b));
            ADD_FAILURE() << a << " + " << b << " did not throw";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), errors::kOverflow);
        }
    }
    // The sum has to be checked before it is stored, or a failed += would leave a damaged total
    // behind.
    Currency sum = Currency::fromRaw(kMax);
    EXPECT_THROW(sum += Currency::fromRaw(1), RuntimeError);
    EXPECT_EQ(sum.raw(), kMax);  // left as it was
}

// Scaling comes before rounding: -1.23456 is -12345.6 ten-thousandths and becomes -12346.
TEST(Currency, ConvertsFromDoubleToTheNearestTenThousandth)
{
    EXPECT_EQ(Currency::fromDouble(0.17).raw(), 1700);
    EXPECT_EQ(Currency::fromDouble(-1.23456).raw(), -12346);
    EXPECT_EQ(Currency::fromDouble(1.00004).raw(), 10000);
    EXPECT_EQ(Currency::fromDouble(0).raw(), 0);
    EXPECT_EQ(Currency::fromDouble(900000000000000.0).raw(), 9000000000000000000);
    // 1e15 scales to 1e19, past the limit of about 9.22e18, while 9e14 above still fits. NaN needs
    // a check of its own, as every ordering comparison with it is false.
    for (double bad :
         std::initializer_list<double>{std::nan(""), INFINITY, -INFINITY, 1e15, -1e15, 922337203685477.6}) {
        try {
            (void)Currency::fromDouble(bad);
            ADD_FAILURE() << bad << " did not throw";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), errors::kOverflow);
        }
    }
}

}  // namespace
}  // namespace zpchj::numerals
