// SPDX-License-Identifier: Apache-2.0
#include "cheque/field_rules.h"

#include <gtest/gtest.h>

#include <QString>

namespace zpchj::cheque {
namespace {

QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// ------------------------------------------------------------------ payee

TEST(PayeeRule, StubTakesNineCharactersOfTheTrimmedPayee)
{
    struct Case {
        const char *payee;
        const char *stub;
        const char *tip;
    };
    const Case cases[] = {
        {"", "", ""},
        {"上海", "上海", ""},
        {"  上海五金  ", "上海五金", ""},
        {"上海云柏达五金机电有限公司", "上海云柏达五金机电", ""},
        // 20 characters: no tip yet; 21: the tip holds the untrimmed payee.
        {"12345678901234567890", "123456789", ""},
        {"123456789012345678901", "123456789", "123456789012345678901"},
        {"    12345678901234567", "123456789", "    12345678901234567"},
        // Only the ordinary space is trimmed.
        {"\t上海 ", "\t上海", ""},
        {"　上海", "　上海", ""},
        // A character of two 16-bit units (𠀀) counts once and is never cut.
        {"上海五金机电商行𠀀记", "上海五金机电商行𠀀", ""},
        {"一二三四五六七八九十一二三四五六七八九𠀀", "一二三四五六七八九", ""},
        {"一二三四五六七八九十一二三四五六七八九𠀀𠀀", "一二三四五六七八九",
         "一二三四五六七八九十一二三四五六七八九𠀀𠀀"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.payee);
        const PayeeDerived d = payeeRule(q(c.payee));
        EXPECT_EQ(d.stub, q(c.stub));
        EXPECT_EQ(d.tip, q(c.tip));
    }
}

TEST(PayeeRule, TwentyFiveCharactersShowNineOnTheStubAndAllAsTip)
{
    const QString payee = q("上海云柏达五金机电有限公司附属第一第二第三分厂");
    ASSERT_EQ(payee.size(), 23);
    const QString longer = payee + q("二号");
    ASSERT_EQ(longer.size(), 25);
    const PayeeDerived d = payeeRule(longer);
    EXPECT_EQ(d.stub, q("上海云柏达五金机电"));
    EXPECT_EQ(d.tip, longer);
}

// ----------------------------------------------------------- print shifts

TEST(ChequeShift, HundredthsOfACentimetreUpToAThousandMillimetres)
{
    struct Case {
        const char *typed;
        std::optional<double> cm;
    };
    const Case cases[] = {
        {"-59", -0.59},
        {"-18", -0.18},
        {"0", 0},
        {"abc", 0},
        {"10000", 100},
        {"-10000", -100},
        {"10001", std::nullopt},
        {"1e18", std::nullopt},
        {"1e20", std::nullopt},
        {"9e99", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shiftCentimetres(q(c.typed)), c.cm) << c.typed;
    EXPECT_TRUE(refusedChequeShift(q("垂直调整"), q("1e18")).startsWith(q("垂直调整“1e18”不是可用的调整值")));
}

TEST(ChequeShift, TheJobReadsEveryShiftTheRefusalIsAskedApart)
{
    // The job places with the number as typed, even one the dialog refuses
    // to print with; within the bound both readings agree to the letter.
    struct Case {
        const char *typed;
        double cm;
    };
    const Case cases[] = {
        {"-59", -0.59}, {"12abc", 0.12}, {"abc", 0}, {"", 0}, {"10000", 100}, {"10001", 100.01}, {"-20000", -200},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(chequeShift(q(c.typed)), c.cm) << c.typed;
        if (const std::optional<double> bounded = shiftCentimetres(q(c.typed))) {
            EXPECT_EQ(*bounded, chequeShift(q(c.typed))) << c.typed;
        }
    }
}

// ----------------------------------------------------------------- amount

TEST(NormalisedAmount, RoundsTheDoubleWithTiesToEven)
{
    struct Case {
        const char *typed;
        const char *normalised;
    };
    const Case cases[] = {
        {"1234.5", "1234.50"},
        {"0.5", "0.50"},
        {"1,000", "1.00"},
        {"12abc", "12.00"},
        {"abc", "0.00"},
        {"", "0.00"},
        {" 7", "7.00"},
        // 0.125 and 0.375 are exact in binary: true ties, to the even cent.
        {"0.125", "0.12"},
        {"0.375", "0.38"},
        {"2.5e-1", "0.25"},
        // 2.675 is stored a little below the tie, so it goes down.
        {"2.675", "2.67"},
        {"0.004", "0.00"},
        {"0.005", "0.01"},
        {"-5", "-5.00"},
        {"-0.001", "0.00"},
        {"12345678.9", "12345678.90"},
        {"99999999.994", "99999999.99"},
        {"99999999.995", "100000000.00"},
        {"&H10", "16.00"},
        {"9e999", ""},
        {"-9e999", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(normalisedAmount(q(c.typed)), q(c.normalised));
    }
}

// Cells from L(8) down to L(1), then L1 and L2, "." for an empty cell.
QString cellsOf(const AmountFields &f)
{
    QString s;
    for (int i = 7; i >= 0; --i)
        s += f.L[i].isEmpty() ? QStringLiteral(".") : f.L[i];
    s += u'|';
    s += f.L1.isEmpty() ? QStringLiteral(".") : f.L1;
    s += f.L2.isEmpty() ? QStringLiteral(".") : f.L2;
    return s;
}

TEST(AmountRule, WorkedExamples)
{
    struct Case {
        const char *typed;
        const char *stub;
        const char *cells;
        const char *capital;
    };
    const Case cases[] = {
        {"1234.5", "1234.50", "...￥1234|50", "壹仟贰佰叁拾肆元伍角"},
        {"0.5", "0.50", "......￥0|50", "伍角"},
        {"12345678.9", "12345678.90", "12345678|90", "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元玖角"},
        // Typed as clerks type amounts: read as they meant them.
        {"1,000", "1000.00", "...￥1000|00", "壹仟元整"},
        {"12,345.67", "12345.67", "..￥12345|67", "壹万贰仟叁佰肆拾伍元陆角柒分"},
        {"１２３４５.６７", "12345.67", "..￥12345|67", "壹万贰仟叁佰肆拾伍元陆角柒分"},
        {"￥12345.67", "12345.67", "..￥12345|67", "壹万贰仟叁佰肆拾伍元陆角柒分"},
        {"¥ 12345.67", "12345.67", "..￥12345|67", "壹万贰仟叁佰肆拾伍元陆角柒分"},
        {"99,999,999.99", "99999999.99", "99999999|99", "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {"1234567.891", "1234567.89", "￥1234567|89", "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分"},
        {"99999999.99", "99999999.99", "99999999|99", "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {"0.01", "0.01", "......￥0|01", "壹分"},
        {"0.125", "0.12", "......￥0|12", "壹角贰分"},
        {"10010", "10010.00", "..￥10010|00", "壹万零壹拾元整"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const AmountFields f = amountRule(q(c.typed));
        EXPECT_FALSE(f.refused());
        EXPECT_EQ(f.stub, q(c.stub));
        EXPECT_EQ(cellsOf(f), q(c.cells));
        EXPECT_EQ(f.capital, q(c.capital));
    }
}

TEST(AmountRule, RefusedAmountsEmptyEveryField)
{
    const char *refused[] = {
        "123456789",     // nine integer digits
        "99999999.995",  // rounds up to nine digits
        "0.004",         // rounds to nothing
        "-5",           "-0.001", "0",           "abc", "", "9e999", "1e300",
        "1,2,3",  // separators not between groups of three
        "12,34.5",
        "12abc",  // read as 12 by the general reading: another amount
        "100元",        "-￥5",   "123,456,789",
    };
    for (const char *typed : refused) {
        SCOPED_TRACE(typed);
        const AmountFields f = amountRule(q(typed));
        EXPECT_TRUE(f.refused());
        EXPECT_EQ(f, AmountFields{});
        EXPECT_EQ(cellsOf(f), q("........|.."));
    }
}

// What 打印 and 预览 say of an amount they refuse: why, and the largest
// amount; nothing for one that prints or for a blank one.
TEST(AmountRule, RefusalSaysWhyAndTheLargestAmount)
{
    struct Case {
        const char *typed;
        const char *why;
    };
    const Case cases[] = {
        {"abc", "金额“abc”不是可以读懂的金额"},
        {"1,2,3", "金额“1,2,3”不是可以读懂的金额"},
        {"-5", "金额“-5”是负数"},
        {"123456789", "金额“123456789”超过了支票的最大金额"},
        {"99999999.995", "金额“99999999.995”超过了支票的最大金额"},
        {"0", "金额“0”不足一分"},
        {"0.004", "金额“0.004”不足一分"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString refusal = amountRefusal(q(c.typed));
        EXPECT_TRUE(refusal.startsWith(q(c.why))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(q("支票金额最大为 99,999,999.99 元"))) << refusal.toStdString();
    }
    for (const char *printable : {"", "  ", "1234.5", "12,345.67", "￥12345.67", "99999999.99"}) {
        SCOPED_TRACE(printable);
        EXPECT_EQ(amountRefusal(q(printable)), QString());
    }
}

// -------------------------------------------------------------- pick list

TEST(PickListIndex, QuarterOfTheListHeightPerItem)
{
    struct Case {
        double y;
        int index;
    };
    const Case cases[] = {{0, 0}, {104.9, 0}, {105, 1}, {209, 1}, {210, -1}, {419, -1}, {-1, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(pickListIndex(c.y, 420, 2), c.index);
    }
    EXPECT_EQ(pickListIndex(10, 0, 2), -1);
}

// --------------------------------------------------------------- settings

TEST(SettingsRestore, CheckStatesAndCircleMark)
{
    EXPECT_EQ(checkStateFromSetting(u"0"), false);
    EXPECT_EQ(checkStateFromSetting(u"1"), true);
    EXPECT_EQ(checkStateFromSetting(u" 1 "), true);
    EXPECT_EQ(checkStateFromSetting(u"1.0"), true);
    EXPECT_EQ(checkStateFromSetting(u"2"), std::nullopt);
    EXPECT_EQ(checkStateFromSetting(u"0.5"), std::nullopt);
    EXPECT_EQ(checkStateFromSetting(u"-0"), false);
    EXPECT_EQ(checkStateFromSetting(u".0"), false);
    // Not a number: reads as 0, but must not untick the option.
    EXPECT_EQ(checkStateFromSetting(u"abc"), std::nullopt);
    EXPECT_EQ(checkStateFromSetting(u""), std::nullopt);
    // Hexadecimal and octal forms are numbers like any other.
    EXPECT_EQ(checkStateFromSetting(u"&H0"), false);
    EXPECT_EQ(checkStateFromSetting(u"&O1"), true);
    EXPECT_EQ(checkStateFromSetting(u"&h1"), true);
    EXPECT_EQ(checkStateFromSetting(u"&o0"), false);
    EXPECT_EQ(checkStateFromSetting(u" & H 0 0 1"), true);
    EXPECT_EQ(checkStateFromSetting(u"&H2"), std::nullopt);
    EXPECT_EQ(checkStateFromSetting(u"&O10"), std::nullopt);  // 8
    // The prefix alone, or a digit its radix does not have, is no number.
    EXPECT_EQ(checkStateFromSetting(u"&H"), std::nullopt);
    EXPECT_EQ(checkStateFromSetting(u"&Hg"), std::nullopt);
    EXPECT_EQ(checkStateFromSetting(u"&O8"), std::nullopt);
    EXPECT_EQ(checkStateFromSetting(u"&1"), std::nullopt);

    EXPECT_FALSE(Sh1HiddenBySetting(u""));
    EXPECT_FALSE(Sh1HiddenBySetting(u"1"));
    EXPECT_TRUE(Sh1HiddenBySetting(u"0"));
    EXPECT_TRUE(Sh1HiddenBySetting(u"x"));
}

}  // namespace
}  // namespace zpchj::cheque
