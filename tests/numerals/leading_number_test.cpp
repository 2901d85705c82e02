// SPDX-License-Identifier: Apache-2.0
#include "numerals/leading_number.h"

#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <limits>

namespace zpchj::numerals {
namespace {

// Checks LeadingNumber, which reads the number a text begins with and gives 0 when there is none,
// and leadingNumberFinite, which tells whether that number fits a double. The tables cover
// decimal, hexadecimal and octal forms, blanks, and values at the edges of the double range.
// Comparisons are exact, with no tolerance, since the nearest double is expected.
struct Case {
    const char16_t *text;
    double value;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

// Reading stops at the first character that cannot continue the number, so 1,000 gives 1. An
// exponent counts only if a digit follows it: 3e+ falls back to 3, and 1e3.5 ends at the second
// point with 1000.
TEST(LeadingNumber, ReadsTheNumberTheTextBeginsWith)
{
    constexpr Case kCases[] = {
        {u"1,000", 1},       {u" 7", 7},        {u"12abc", 12},  {u"abc", 0},        {u"", 0},         {u"-", 0},
        {u"+", 0},           {u".", 0},         {u"-.", 0},      {u".5", 0.5},       {u"-.5", -0.5},   {u"5.", 5},
        {u"+3.25", 3.25},    {u"-3.25", -3.25}, {u"1.2.3", 1.2}, {u"--5", 0},        {u"007", 7},      {u"0.17", 0.17},
        {u"1234.5", 1234.5}, {u"1e3", 1000},    {u"1E3", 1000},  {u"2.5e-2", 0.025}, {u"2.5E+2", 250}, {u"3E", 3},
        {u"3e+", 3},         {u"3e-x", 3},      {u"3ex", 3},     {u"1e3.5", 1000},   {u"1ee3", 1},     {u"1d3", 1},
        {u"$5", 0},          {u"¥5", 0},        {u"５", 0},      {u"-0", 0},         {u"1e-400", 0},   {u"0e999999", 0},
    };
    for (const Case &c : kCases)
        EXPECT_EQ(LeadingNumber(QString::fromUtf16(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

// Blanks are skipped even within a number or an exponent: 1e, a blank, a minus, a line feed and 2
// read as 1e-2, or 0.01.
TEST(LeadingNumber, IgnoresBlanksAnywhere)
{
    constexpr Case kCases[] = {
        {u"1 2", 12},       {u"\t1\n2\r3 ", 123}, {u"- 5", -5}, {u" . 5", 0.5},   {u"1 e 3", 1000},
        {u"1e -\n2", 0.01}, {u"& H 1 F", 31},     {u"   ", 0},  {u"1\u00a02", 1},  // a no-break space is not a blank: reading stops there
    };
    for (const Case &c : kCases)
        EXPECT_EQ(LeadingNumber(QString::fromUtf16(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

// The limit is 64 bits, tested on the integer and not on the double. Sixteen F digits are 2^64 -
// 1, which a double rounds to 2^64, yet they are accepted, while 2^64 itself gives infinity. In
// octal the same limit is a 1 followed by 21 sevens.
TEST(LeadingNumber, ReadsHexadecimalAndOctalIntegers)
{
    constexpr Case kCases[] = {
        {u"&H1F", 31},
        {u"&hff", 255},
        {u"&HFFFF", 65535},  // a plain non-negative value, not a 16-bit -1
        {u"&O17", 15},
        {u"&o777", 511},
        {u"&O8", 0},  // 8 is no octal digit
        {u"&H", 0},
        {u"&", 0},
        {u"&X12", 0},
        {u"-&H10", 0},  // a sign is not taken before the prefix
        {u"&H1G", 1},
        {u"&H1.5", 1},
        {u"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
        {u"&H0000000000000000000000001", 1},  // leading zeros do not overflow
        {u"&H10000000000000000", kInf},       // 2^64: too large
        {u"&HFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", kInf},
        {u"&O1777777777777777777777", 18446744073709551615.0},
        {u"&O2000000000000000000000", kInf},
    };
    for (const Case &c : kCases)
        EXPECT_EQ(LeadingNumber(QString::fromUtf16(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(LeadingNumber, ConvertsDecimalsExactly)
{
    // Correctly rounded values, as the compiler reads the same literals.
    EXPECT_EQ(LeadingNumber(u"0.1"), 0.1);
    EXPECT_EQ(LeadingNumber(u"2.675"), 2.675);
    EXPECT_EQ(LeadingNumber(u"9007199254740993"), 9007199254740992.0);  // tie to even
    // This is the largest finite double, and the next line reads the smallest positive one;
    // neither may slip to infinity or zero.
    EXPECT_EQ(LeadingNumber(u"1.7976931348623157e308"), 1.7976931348623157e308);
    EXPECT_EQ(LeadingNumber(u"4.9406564584124654e-324"), 4.9406564584124654e-324);
    EXPECT_EQ(LeadingNumber(u"123456789012345678901234567890"), 123456789012345678901234567890.0);
    EXPECT_EQ(LeadingNumber(u"0.000000000000000000000000000001"), 1e-30);
}

// The size of the value decides, not the exponent alone: 0.0000001e316 is 1e309 and too large, and
// 400 nines overflow without any exponent. The sign of an infinity is kept. Values too small for a
// double become 0.
TEST(LeadingNumber, ReportsValuesTooLargeForADoubleAsInfinity)
{
    EXPECT_EQ(LeadingNumber(u"1e400"), kInf);
    EXPECT_EQ(LeadingNumber(u"-1e400"), -kInf);
    EXPECT_EQ(LeadingNumber(u"9e999"), kInf);
    EXPECT_EQ(LeadingNumber(u"1e99999999999999999999999"), kInf);
    EXPECT_EQ(LeadingNumber(u"0.0000001e316"), kInf);
    EXPECT_EQ(LeadingNumber(QString(400, u'9')), kInf);
    EXPECT_EQ(LeadingNumber(u"1e-99999999999999999999999"), 0);
    EXPECT_EQ(LeadingNumber(u"1000e-400"), 0);

    EXPECT_FALSE(leadingNumberFinite(u"1e400"));
    EXPECT_FALSE(leadingNumberFinite(u"-1e400"));
    EXPECT_FALSE(leadingNumberFinite(u"&H10000000000000000"));
    EXPECT_TRUE(leadingNumberFinite(u"1e308"));
    EXPECT_TRUE(leadingNumberFinite(u"1e-400"));
    // True here does not mean that the text holds a number: abc reads as 0, which is finite.
    EXPECT_TRUE(leadingNumberFinite(u"abc"));
}

// A minus sign must not survive on a zero, whether it was typed as zero, came from underflow as in
// -1e-400, or had no digits after it.
TEST(LeadingNumber, NeverGivesNegativeZeroOrNaN)
{
    for (const char16_t *text : {u"-0", u"-0.0", u"-0e5", u"-1e-400", u"-", u"-abc"}) {
        const double v = LeadingNumber(text);
        EXPECT_EQ(v, 0.0);
        // The comparison above cannot see the sign, because -0.0 equals 0.0.
        EXPECT_FALSE(std::signbit(v)) << QString::fromUtf16(text).toStdString();
    }
    EXPECT_FALSE(std::isnan(LeadingNumber(u"nan")));
    EXPECT_EQ(LeadingNumber(u"inf"), 0);
    // The prefix 0x is not known: the 0 is read and the x ends the number.
    EXPECT_EQ(LeadingNumber(u"0x1F"), 0);
}

// Length must not be mistaken for size: 100000 leading zeros before 12.5 do not overflow. After
// the point the same zeros push the digit below the double range, and the result is 0.
TEST(LeadingNumber, ReadsLongTexts)
{
    EXPECT_EQ(LeadingNumber(QString(100000, u'0') + QString::fromUtf16(u"12.5")), 12.5);
    EXPECT_EQ(LeadingNumber(QString::fromUtf16(u"0.") + QString(100000, u'0') + QString::fromUtf16(u"1")), 0);
    EXPECT_EQ(LeadingNumber(QString(100000, u' ') + QString::fromUtf16(u"3")), 3);
}

}  // namespace
}  // namespace zpchj::numerals
