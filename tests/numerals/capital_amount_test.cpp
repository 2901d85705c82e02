// SPDX-License-Identifier: Apache-2.0
#include "numerals/capital_amount.h"

#include <gtest/gtest.h>

namespace zpchj::numerals {
namespace {

// Checks the wording of amounts in capital numerals, from the single digit with its place word
// (CapitalDigit) up to the whole amount (CapitalAmount). Apart from the digit test, each test
// hands amount and wording pairs to expectCases. The empty text is the answer both for what is no
// amount and for an amount with more than eight integer digits, so a caller cannot tell these two
// apart by the result.
struct Case {
    const char16_t *amount;
    const char16_t *wording;
};

// The failure message puts the amount in quotes so that blanks around it can be seen.
void expectCases(std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        const QString amount = QString::fromUtf16(c.amount);
        EXPECT_EQ(CapitalAmount(amount), QString::fromUtf16(c.wording)) << '"' << amount.toStdString() << '"';
    }
}

// Place k counts from the right, with 1 for the ones: 2 adds 拾, 3 佰, 4 仟, 5 万, and 6 to 8 repeat
// 拾, 佰, 仟. A zero drops its place word except at 5, where 万 must remain to close the upper group.
// Outside 1 to 8 the digit word stands alone.
TEST(CapitalDigit, WritesTheDigitWordAndItsPlaceWord)
{
    struct DigitCase {
        char16_t c;
        // The table runs k to both ends of int16_t, so a lookup by k has to check its range first.
        int16_t k;
        const char16_t *word;
    };
    constexpr DigitCase kCases[] = {
        {u'3', 2, u"叁拾"},
        {u'0', 2, u"零"},
        {u'0', 5, u"零万"},
        {u'7', 1, u"柒"},
        {u'1', 6, u"壹拾"},
        {u'6', 3, u"陆佰"},
        {u'2', 7, u"贰佰"},
        {u'4', 4, u"肆仟"},
        {u'8', 8, u"捌仟"},
        {u'9', 5, u"玖万"},
        {u'0', 3, u"零"},
        {u'0', 4, u"零"},
        {u'0', 6, u"零"},
        {u'0', 7, u"零"},
        {u'0', 8, u"零"},
        {u'0', 1, u"零"},
        {u'5', 9, u"伍"},
        {u'5', 0, u"伍"},
        {u'5', -1, u"伍"},
        {u'5', 32767, u"伍"},
        {u'5', -32768, u"伍"},
        // Any other character has the empty word; the place word follows the
        // table, which asks only that the word is not 零.
        {u'x', 1, u""},
        {u'x', 5, u"万"},
        {u'x', 6, u"拾"},
        {u'.', 4, u"仟"},
        {u'x', 9, u""},
        {u'５', 3, u"佰"},
        {u'零', 1, u""},
    };
    // The cast to char only serves the message and cuts a wide character such as ５ short; the
    // comparison uses the full QChar.
    for (const DigitCase &c : kCases)
        EXPECT_EQ(CapitalDigit(QChar(c.c), c.k), QString::fromUtf16(c.word)) << char(c.c) << " at " << c.k;
}

// Traced for 3005007.08: 3 gives 叁佰, the two zeros after it leave only 万, 5 gives 伍仟, the next two
// zeros shrink to one 零 before 柒元, and the empty jiao place gives 零 before 捌分. The ending 整
// appears only when neither jiao nor fen is written.
TEST(CapitalAmount, WorkedExamples)
{
    expectCases({
        {u"12345678.90", u"壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元玖角"},
        {u"99999999.99", u"玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {u"123456789.00", u""},
        {u"1.00", u"壹元整"},
        {u"10.00", u"壹拾元整"},
        {u"7.07", u"柒元零柒分"},
        {u"60.50", u"陆拾元伍角"},
        {u"100.10", u"壹佰元壹角"},
        {u"1001.00", u"壹仟零壹元整"},
        {u"10000.00", u"壹万元整"},
        {u"100000.00", u"壹拾万元整"},
        {u"101000.00", u"壹拾万壹仟元整"},
        {u"10010.00", u"壹万零壹拾元整"},
        {u"3005007.08", u"叁佰万伍仟零柒元零捌分"},
        {u"0.50", u"伍角"},
        {u"0.05", u"伍分"},
        {u"-5.00", u"(负数)伍元整"},
        {u"1.234", u"壹元贰角叁分"},
        {u"12", u"壹拾贰元整"},
        {u"1.5", u"壹元伍角"},
    });
}

// A run of zeros is spoken once, and only if a digit follows it within the yuan: 1000500 has 零
// before 伍佰, while 105000 has none, since 伍仟 directly follows 万. Zero jiao before a fen is spoken
// after 元, as in 20000.05, but not when there are no yuan, as in 0.01.
TEST(CapitalAmount, ZerosInsideTheAmount)
{
    expectCases({
        {u"10000000.00", u"壹仟万元整"},
        {u"10000001.00", u"壹仟万零壹元整"},
        {u"10100000.00", u"壹仟零壹拾万元整"},
        {u"1000500.00", u"壹佰万零伍佰元整"},
        {u"105000.00", u"壹拾万伍仟元整"},
        {u"20000.05", u"贰万元零伍分"},
        {u"1010.10", u"壹仟零壹拾元壹角"},
        {u"100.05", u"壹佰元零伍分"},
        {u"5.06", u"伍元零陆分"},
        {u"5.60", u"伍元陆角"},
        {u"0.10", u"壹角"},
        {u"0.01", u"壹分"},
        {u"0.99", u"玖角玖分"},
    });
}

// The minus sign and the decimals do not count toward the eight digits, so -12345678.01 still has
// its wording.
TEST(CapitalAmount, AcceptsEightIntegerDigitsAndRefusesNine)
{
    expectCases({
        {u"12345678", u"壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元整"},
        {u"-12345678.01", u"(负数)壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元零壹分"},
        {u"123456789", u""},
        {u"-123456789", u""},
        {u"-123456789.00", u""},
        {u"100000000.00", u""},
        {u"99999999999999999999.99", u""},
    });
}

// Decimals past the second are cut, unlike in formatAmount: 0.999 is worded 玖角玖分, where rounding
// would make it one yuan.
TEST(CapitalAmount, IgnoresBlanksAroundAndDecimalsBeyondTheFen)
{
    expectCases({
        {u"  8.00 ", u"捌元整"},
        {u"\t8.00\r\n", u"捌元整"},
        {u"1.239", u"壹元贰角叁分"},
        {u"0.999", u"玖角玖分"},
        {u"0.001", u"零元整"},  // nothing is rounded: no fen is written
        {u"1.2345678901234567890", u"壹元贰角叁分"},
    });
}

// Leading zeros do not count toward the eight digit limit either: 000012345678.00 has twelve
// integer digits as typed and is accepted.
TEST(CapitalAmount, DoesNotSpeakLeadingZeros)
{
    // Places count from the first significant digit: 00000001 is one yuan,
    // not 万零壹元 as a count over all eight characters would give.
    expectCases({
        {u"0012", u"壹拾贰元整"},
        {u"00000001.00", u"壹元整"},
        {u"0100000.00", u"壹拾万元整"},
        {u"000000012.00", u"壹拾贰元整"},
        {u"000012345678.00", u"壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元整"},
        {u"00.50", u"伍角"},
    });
}

// The prefix (负数) needs an amount other than zero, so -0.00 reads like 0.00. A missing side of the
// point counts as zero: 12. and .5 are both amounts.
TEST(CapitalAmount, WritesZeroAndSmallNegativeAmountsAsABankReadsThem)
{
    expectCases({
        {u"0", u"零元整"},
        {u"0.00", u"零元整"},
        {u"00000", u"零元整"},
        {u"00000.00", u"零元整"},  // not 万元整
        {u"-0", u"零元整"},
        {u"-0.00", u"零元整"},
        {u".0", u"零元整"},
        {u"0.", u"零元整"},
        {u"12.", u"壹拾贰元整"},
        {u"-12.", u"(负数)壹拾贰元整"},
        {u".5", u"伍角"},
        {u"-0.50", u"(负数)伍角"},
        {u"-0.05", u"(负数)伍分"},
        {u"-.01", u"(负数)壹分"},
    });
}

// The grammar is narrower than that of formatAmount: a plus sign and an exponent, which
// formatAmount accepts, are refused here. Full-width digits and a no-break space are refused too.
TEST(CapitalAmount, GivesTheEmptyTextForWhatIsNoAmount)
{
    expectCases({
        {u"", u""},      {u"   ", u""},       {u"-", u""},     {u".", u""},    {u"-.", u""},    {u"abc", u""},
        {u"12abc", u""}, {u"+5", u""},        {u"--5", u""},   {u"5-", u""},   {u"1.2.3", u""}, {u"1..2", u""},
        {u"1 2", u""},   {u"1,000.00", u""},  {u"1e3", u""},   {u"&H10", u""}, {u"１２", u""},  {u"\u00a05", u""},
        {u"- 5", u""},   {u"12345x.00", u""}, {u"¥5.00", u""}, {u"5.0a", u""},
    });
}

}  // namespace
}  // namespace zpchj::numerals
