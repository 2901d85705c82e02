// SPDX-License-Identifier: Apache-2.0
#include "numerals/amount_format.h"
#include "numerals/decimal_carry.h"

#include <gtest/gtest.h>

namespace zpchj::numerals {
namespace {

// Checks formatAmount, which writes an amount text with two decimals, and addOneInLastPlace, the
// carry that such rounding needs. The formatting tests pass tables of text pairs to expectCases,
// or long built strings straight to EXPECT_EQ. Three results recur: a readable number is
// rewritten, a tiny one becomes 0.00, and anything else comes back exactly as it went in. The
// tests share no state and run in any order.
struct Case {
    const char16_t *text;
    const char16_t *formatted;
};

// EXPECT_EQ does not stop at a mismatch, so one run reports every wrong row of a table, each with
// its input text.
void expectCases(std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(formatAmount(text), QString::fromUtf16(c.formatted)) << text.toStdString();
    }
}

// The integer part is rewritten as well as the decimals: 007.10 loses its leading zeros and gives
// 7.10, .5 gains a zero, and a plus sign is dropped while a minus sign stays.
TEST(FormatAmount, WritesTwoDecimals)
{
    expectCases({
        {u"0", u"0.00"},
        {u"5", u"5.00"},
        {u"1234.5", u"1234.50"},
        {u"0.5", u"0.50"},
        {u".5", u"0.50"},
        {u"5.", u"5.00"},
        {u"100", u"100.00"},
        {u"007.10", u"7.10"},
        {u"+12", u"12.00"},
        {u"-12", u"-12.00"},
        {u"-0.5", u"-0.50"},
        {u"1000000", u"1000000.00"},
        {u"99999999.99", u"99999999.99"},
    });
}

// The third decimal alone decides: 1.004999 has a 4 there and stays at 1.00, with no rounding from
// the right first. A carry may lengthen the number: 9.995 keeps 9.99, adds one in the last place,
// runs through all three nines and needs a new leading 1 for 10.00.
TEST(FormatAmount, RoundsTheWrittenDigitsHalfAwayFromZero)
{
    // 2.675 and 0.125 are not exact in binary; the rounding sees the digits.
    expectCases({
        {u"2.675", u"2.68"},
        {u"0.125", u"0.13"},
        {u"-0.005", u"-0.01"},
        {u"1.005", u"1.01"},
        {u"1.004999", u"1.00"},
        {u"-2.675", u"-2.68"},
        {u"0.994", u"0.99"},
        {u"0.995", u"1.00"},
        {u"9.995", u"10.00"},
        {u"99.999", u"100.00"},
        {u"-99.995", u"-100.00"},
        {u"0.0049", u"0.00"},
        {u"0.005", u"0.01"},
        {u"1.23456789", u"1.23"},
        {u"0.015", u"0.02"},
    });
}

// The sign depends on the rounded result, not on the typed digits: -0.004 rounds to zero and loses
// its minus, while -0.005 in the rounding test becomes -0.01 and keeps it.
TEST(FormatAmount, WritesZeroWithoutSign)
{
    expectCases({
        {u"-0", u"0.00"},
        {u"-0.00", u"0.00"},
        {u"-0.004", u"0.00"},
        {u"-.001", u"0.00"},
        {u"0000", u"0.00"},
        {u"-0e5", u"0.00"},
        // Zero writes no digits, however large its exponent.
        {u"0e2000", u"0.00"},
        {u"-000.0E99999999999999", u"0.00"},
    });
}

// The exponent moves the decimal point before the rounding looks at the third decimal: 2.5e-2 is
// 0.025 and gives 0.03, and 125e-3 is 0.125 and gives 0.13. Rounding the mantissa first would lose
// such digits.
TEST(FormatAmount, AppliesAnExponent)
{
    expectCases({
        {u"1e3", u"1000.00"},
        {u"1.5E3", u"1500.00"},
        {u"2.5e-2", u"0.03"},
        {u"-2.5e-2", u"-0.03"},
        {u"125e-3", u"0.13"},
        {u"1e+2", u"100.00"},
        {u"1e-3", u"0.00"},
        {u"5e-3", u"0.01"},
        {u"1e-99999999999999999999", u"0.00"},
        {u"0.00000012345e10", u"1234.50"},
        {u"1e20", u"100000000000000000000.00"},
    });
}

// Blanks around a number disappear from the result, but a blank inside makes the text no number,
// and it is then returned untouched.
TEST(FormatAmount, KeepsBlanksAroundButNotInside)
{
    expectCases({
        {u"  8 ", u"8.00"},
        {u"\t12.5\r\n", u"12.50"},
        {u"1 2", u"1 2"},
        {u"- 5", u"- 5"},
        {u"1 .5", u"1 .5"},
    });
}

// An unreadable text keeps even its outer blanks, as " abc " shows. The last rows mark the upper
// limit of the exponent: 1e1000 stays as typed, whereas 1e999 is written out in the next test.
// 0.1e1001 has the same value as 1e1000 and is treated alike, so the exponent as typed is not what
// counts.
TEST(FormatAmount, LeavesOtherTextsUnchanged)
{
    expectCases({
        {u"", u""},
        {u"   ", u"   "},
        {u"abc", u"abc"},
        {u"-", u"-"},
        {u"+", u"+"},
        {u".", u"."},
        {u"-.", u"-."},
        {u"1,000", u"1,000"},
        {u"1,000.00", u"1,000.00"},
        {u"12abc", u"12abc"},
        {u"1.2.3", u"1.2.3"},
        {u"--5", u"--5"},
        {u"1e", u"1e"},
        {u"1e+", u"1e+"},
        {u"e5", u"e5"},
        {u"&H10", u"&H10"},
        {u"¥5", u"¥5"},
        {u"５", u"５"},
        {u" abc ", u" abc "},
        {u"nan", u"nan"},
        {u"inf", u"inf"},
        {u"(5)", u"(5)"},
        {u"5-", u"5-"},
        {u"1e99999999999", u"1e99999999999"},
        {u"1e1000", u"1e1000"},
        {u"-1e1000", u"-1e1000"},
        {u"0.1e1001", u"0.1e1001"},
    });
}

TEST(FormatAmount, HandlesHugeDigitStringsExactly)
{
    const QString nines(400, u'9');
    EXPECT_EQ(formatAmount(nines), nines + QString::fromUtf16(u".00"));
    // The carry passes both decimals and all 400 nines, leaving a 1 followed by 400 zeros.
    EXPECT_EQ(formatAmount(nines + QString::fromUtf16(u".995")),
              QString::fromUtf16(u"1") + QString(400, u'0') + QString::fromUtf16(u".00"));
    EXPECT_EQ(formatAmount(QString::fromUtf16(u"-") + nines + QString::fromUtf16(u".994")),
              QString::fromUtf16(u"-") + nines + QString::fromUtf16(u".99"));
    EXPECT_EQ(formatAmount(u"1e999"), QString::fromUtf16(u"1") + QString(999, u'0') + QString::fromUtf16(u".00"));
    // Moving the point 200 places left leaves 1300 integer digits. They are all written, so the
    // limit that stops 1e1000 is not one on the length of the result.
    EXPECT_EQ(formatAmount(QString(1500, u'1') + QString::fromUtf16(u"e-200")),
              QString(1300, u'1') + QString::fromUtf16(u".11"));
    EXPECT_EQ(formatAmount(u"1e400"), QString::fromUtf16(u"1") + QString(400, u'0') + QString::fromUtf16(u".00"));
    EXPECT_EQ(formatAmount(u"12345678901234567890123.455"), u"12345678901234567890123.46");
    EXPECT_EQ(formatAmount(QString::fromUtf16(u"0.") + QString(100000, u'0') + QString::fromUtf16(u"9")), u"0.00");
    EXPECT_EQ(formatAmount(QString(100000, u'0') + QString::fromUtf16(u"3.14159")), u"3.14");
}

// The carry both roundings share: one in the last place, through any run of
// nines, stopping at the first place it may touch.
TEST(DecimalCarry, AddsOneInTheLastPlace)
{
    // Index first is the leftmost place the carry may change, which keeps a sign or an integer
    // part out of reach: -99 with first 1 becomes -00, and 12.99 with first 3 becomes 12.00.
    const struct {
        const char *digits;
        std::size_t first;
        const char *after;
        bool carriedOut;
    } kCases[] = {
        {"0", 0, "1", false},         {"129", 0, "130", false}, {"199", 0, "200", false},
        {"9", 0, "0", true},          {"999", 0, "000", true},  {"", 0, "", true},
        {"-99", 1, "-00", true},      {"-19", 1, "-20", false}, {"12.99", 3, "12.00", true},
        {"12.49", 3, "12.50", false},
    };
    for (const auto &c : kCases) {
        std::string digits = c.digits;
        // A true result means that no place could take the one, so the caller still has to add it
        // further left. Empty digits give true at once. The string is changed in place, hence the
        // copy for each row.
        EXPECT_EQ(addOneInLastPlace(digits, c.first), c.carriedOut) << c.digits;
        EXPECT_EQ(digits, c.after) << c.digits;
    }
}

}  // namespace
}  // namespace zpchj::numerals
