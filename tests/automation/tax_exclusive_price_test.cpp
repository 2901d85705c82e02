// SPDX-License-Identifier: Apache-2.0
#include "automation/tax_exclusive_price.h"

#include "automation/zpchj.h"
#include "core/runtime_error.h"
#include "tests/support/runtime_error_of.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using zpchj::RuntimeError;
using zpchj::automation::Djksh;
using zpchj::numerals::Currency;
namespace errors = zpchj::errors;

struct Case {
    const char *dj;
    const char *Sh;
    int64_t Shl;  // ten-thousandths: 1700 is 17 %
    const char *result;
};

// Expected texts worked out by hand: the quotient to 15 significant digits,
// then cut to 11 characters with half-up rounding of the last kept digit.
constexpr Case kCases[] = {
    // The invoicing examples: prices including 17 % or 13 % VAT.
    {"117", "1", 1700, "100.00"},
    {"10", "1", 1700, "8.5470085470"},         // 8.54700854700855
    {"1", "1", 1700, "0.8547008547"},          // 0.854700854700855
    {"1234567", "1", 1700, "1055185.4701"},    // 1055185.47008547
    {"123456789", "1", 1700, "105518623.08"},  // 105518623.076923
    {"3", "1", 1300, "2.6548672566"},          // 2.65486725663717
    {"395.5", "1", 1300, "350.00"},
    // The tax flag: only a leading number of exactly 1 takes the tax out.
    {"12.5", "0", 1700, "12.50"},
    {"12.5", "", 1700, "12.50"},
    {"12.5", "2", 1700, "12.50"},
    {"12.5", "yes", 1700, "12.50"},
    {"117", " 1", 1700, "100.00"},
    {"117", "1.0", 1700, "100.00"},
    {"117", "1abc", 1700, "100.00"},
    {"117", "0.99999", 1700, "117.00"},
    {"1", "1", 0, "1.00"},
    // The price is read as the number its text begins with.
    {"abc", "1", 1700, "0.00"},
    {"", "0", 0, "0.00"},
    {"1,000", "0", 0, "1.00"},
    {" 7", "0", 0, "7.00"},
    {"&H10", "0", 0, "16.00"},
    {".5", "0", 0, "0.50"},
    {"-0", "0", 0, "0.00"},
    // Rounding at the eleventh character, carrying into the integer part.
    {"1.99999999996", "0", 0, "2.0000000000"},
    {"9.99999999995", "0", 0, "10.0000000000"},
    {"2.00000000005", "0", 0, "2.0000000001"},
    {"2.00000000004", "0", 0, "2.0000000000"},
    // Long integer parts: 10 digits keep a padded decimal, 11 keep none.
    {"1234567890", "0", 0, "1234567890.0"},
    {"1234567890.5", "0", 0, "1234567890.50"},
    {"1234567890.25", "0", 0, "1234567890.3"},
    {"12345678901", "0", 0, "12345678901."},
    {"12345678901.4", "0", 0, "12345678901."},
    {"12345678901.5", "0", 0, "12345678902."},
    {"99999999999.5", "0", 0, "100000000000."},
    // Negative prices (returns): the "-" counts as one of the 11 characters.
    {"-117", "1", 1700, "-100.00"},
    {"-1", "1", 1700, "-0.854700855"},
    {"-12.5", "0", 0, "-12.50"},
    {"-1234567890", "0", 0, "-1234567890."},
    {"-9.9999999995", "0", 0, "-10.000000000"},
    // A negative rate is only a number to add: 117 / (1 - 2) = -117.
    {"117", "1", -20000, "-117.00"},
    // Tiny values that a 15-digit general format writes with an exponent
    // are written out with all 15 significant digits.
    {"0.000123", "0", 0, "0.000123"},
    {"1E-05", "0", 0, "0.0000100000"},
    {"-1E-05", "0", 0, "-0.000010000"},
    {"1.23456789012345E-07", "0", 0, "0.0000001235"},
    {"4.4E-11", "0", 0, "0.0000000000"},
    {"5E-11", "0", 0, "0.0000000001"},
    // A negative value that rounds to zero is zero, with no sign; the "-" has
    // already cost it a decimal, so it keeps nine.
    {"-4.4E-11", "0", 0, "0.000000000"},
    {"-5E-11", "0", 0, "0.000000000"},
    {"-0.0000000004", "0", 0, "0.000000000"},
    {"-0.0000000005", "0", 0, "-0.000000001"},
    // The lowest rate a currency holds, -922337203685477.5808: 1 divided by
    // 1 + rate is -1.08420217248550E-15, zero at nine decimals.
    {"1", "1", std::numeric_limits<int64_t>::min(), "0.000000000"},
    {"-1", "1", std::numeric_limits<int64_t>::min(), "0.0000000000"},
    {"-1E+14", "1", std::numeric_limits<int64_t>::min(), "0.1084202172"},
};

TEST(Djksh, WorkedCases)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(testing::Message() << "dj=\"" << c.dj << "\" Sh=\"" << c.Sh << "\" Shl=" << c.Shl);
        EXPECT_EQ(Djksh(QString::fromUtf8(c.dj), QString::fromUtf8(c.Sh), Currency::fromRaw(c.Shl)).toStdString(),
                  c.result);
    }
}

TEST(Djksh, ClassMemberGivesTheSameTextAndLeavesTheStoreAlone)
{
    zpchj::automation::Zpchj object;
    object.Je(QStringLiteral("5.00"));
    EXPECT_EQ(object.Djksh(QStringLiteral("117"), QStringLiteral("1"), Currency::fromRaw(1700)),
              QStringLiteral("100.00"));
    EXPECT_EQ(object.Je(), QStringLiteral("5.00"));
}

zpchj::testsupport::Thrown thrownBy(const char *dj, const char *Sh, int64_t Shl)
{
    return zpchj::testsupport::thrownBy(
        [&] { Djksh(QString::fromUtf8(dj), QString::fromUtf8(Sh), Currency::fromRaw(Shl)); });
}

TEST(Djksh, Failures)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Failure {
        const char *dj;
        const char *Sh;
        int64_t Shl;
        int error;
        const char *message;  // what the message says
    };
    const char *const kDivision = "a tax rate of -1 leaves nothing to divide by";
    const char *const kRange = "the unit price is beyond the range of numbers";
    const char *const kTooLong = "the unit price has more than 11 integer characters";
    const Failure kFailures[] = {
        {"117", "1", -10000, errors::kDivisionByZero, kDivision},  // rate -1: 1 + rate is 0
        {"0", "1", -10000, errors::kDivisionByZero, kDivision},
        {"117", "1", kMax, errors::kOverflow, "currency sum out of range"},  // 1 + rate leaves the currency range
        {"1e999", "0", 0, errors::kOverflow, kRange},                        // beyond the double range
        {"-1e999", "1", 1700, errors::kOverflow, kRange},
        {"1e308", "1", -9999, errors::kOverflow, kRange},              // 1e308 / 0.0001
        {"123456789012", "0", 0, errors::kInvalidArgument, kTooLong},  // 12 integer characters
        {"-12345678901", "0", 0, errors::kInvalidArgument, kTooLong},
        {"1e15", "0", 0, errors::kInvalidArgument, kTooLong},
        {"1e300", "0", 0, errors::kInvalidArgument, kTooLong},
        {"-1e300", "0", 0, errors::kInvalidArgument, kTooLong},
    };
    for (const Failure &f : kFailures) {
        SCOPED_TRACE(testing::Message() << "dj=\"" << f.dj << "\" Sh=\"" << f.Sh << "\" Shl=" << f.Shl);
        const zpchj::testsupport::Thrown thrown = thrownBy(f.dj, f.Sh, f.Shl);
        EXPECT_EQ(thrown.number, f.error);
        EXPECT_NE(thrown.message.find(f.message), std::string::npos) << thrown.message;
    }
    // Without the tax flag a rate of -1 is never used.
    EXPECT_EQ(thrownBy("117", "0", -10000).number, 0);
}

TEST(Djksh, DecimalTextOfStepThree)
{
    using zpchj::automation::detail::decimalText;
    EXPECT_EQ(decimalText(100.0), "100");
    EXPECT_EQ(decimalText(12.5), "12.5");
    EXPECT_EQ(decimalText(-0.5), "-0.5");
    EXPECT_EQ(decimalText(0.0), "0");
    EXPECT_EQ(decimalText(-0.0), "0");
    EXPECT_EQ(decimalText(10.0 / 1.17), "8.54700854700855");
    EXPECT_EQ(decimalText(123456789012345.0), "123456789012345");
    EXPECT_EQ(decimalText(1e-5), "0.0000100000000000000");
    EXPECT_EQ(decimalText(0.0001), "0.0001");
    EXPECT_EQ(decimalText(1e15), "1000000000000000");
}

TEST(Djksh, CutOfStepsFourToEight)
{
    using zpchj::automation::detail::cutToElevenDigits;
    // A text beginning with the point has the integer part 0.
    EXPECT_EQ(cutToElevenDigits(".854700854700855"), "0.8547008547");
    EXPECT_EQ(cutToElevenDigits("5"), "5.00");
    EXPECT_EQ(cutToElevenDigits("5.1"), "5.10");
    EXPECT_THROW(cutToElevenDigits("123456789012"), RuntimeError);
    EXPECT_EQ(cutToElevenDigits("-0.00000000001"), "0.000000000");
    EXPECT_EQ(cutToElevenDigits("-0"), "0.00");
    EXPECT_EQ(cutToElevenDigits("-0.0000000009"), "-0.000000001");
}

}  // namespace
