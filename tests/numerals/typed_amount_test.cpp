// SPDX-License-Identifier: Apache-2.0
#include "numerals/typed_amount.h"

#include <gtest/gtest.h>

namespace zpchj::numerals {
namespace {

using Kind = TypedAmountKind;

TEST(TypedAmount, ReadsTheFormsClerksType)
{
    struct Case {
        const char16_t *typed;
        Kind kind;
        const char16_t *plain;
    };
    const Case cases[] = {
        {u"12345.67", Kind::Amount, u"12345.67"},
        {u"  1234.5 ", Kind::Amount, u"1234.5"},
        {u"0.5", Kind::Amount, u"0.5"},
        {u".5", Kind::Amount, u".5"},
        {u"5.", Kind::Amount, u"5."},
        {u"+5", Kind::Amount, u"5"},
        // Group separators between groups of three.
        {u"12,345.67", Kind::Amount, u"12345.67"},
        {u"1,000", Kind::Amount, u"1000"},
        {u"99,999,999.99", Kind::Amount, u"99999999.99"},
        {u"123,456,789", Kind::Amount, u"123456789"},
        // Full-width digits, point and comma, as an input method gives them.
        {u"１２３４５.６７", Kind::Amount, u"12345.67"},
        {u"１２，３４５．６７", Kind::Amount, u"12345.67"},
        // A leading currency sign, with or without a blank after it.
        {u"￥12345.67", Kind::Amount, u"12345.67"},
        {u"¥ 12345.67", Kind::Amount, u"12345.67"},
        {u"￥　1,234.50", Kind::Amount, u"1234.50"},
        // Zero is an amount here; whether a cheque takes it is its own rule.
        {u"0", Kind::Amount, u"0"},
        {u"-0", Kind::Amount, u"0"},
        // Negative amounts, in any of the forms above.
        {u"-5", Kind::Negative, u"5"},
        {u"－５", Kind::Negative, u"5"},
        {u"-￥5", Kind::Negative, u"5"},
        {u"￥-1,000.5", Kind::Negative, u"1000.5"},
        // Blank.
        {u"", Kind::Blank, u""},
        {u" \t\u3000", Kind::Blank, u""},
        // Separators that are not between groups of three: the meaning is
        // no longer certain.
        {u"1,2,3", Kind::NotAnAmount, u""},
        {u"12,34.5", Kind::NotAnAmount, u""},
        {u"1234,567", Kind::NotAnAmount, u""},
        {u"1,000.000,1", Kind::NotAnAmount, u""},
        {u"1,", Kind::NotAnAmount, u""},
        {u",5", Kind::NotAnAmount, u""},
        {u"1,,000", Kind::NotAnAmount, u""},
        // Anything else.
        {u"abc", Kind::NotAnAmount, u""},
        {u"12abc", Kind::NotAnAmount, u""},
        {u"100元", Kind::NotAnAmount, u""},
        {u"1 000", Kind::NotAnAmount, u""},
        {u"1e3", Kind::NotAnAmount, u""},
        {u"&H10", Kind::NotAnAmount, u""},
        {u"￥", Kind::NotAnAmount, u""},
        {u"-", Kind::NotAnAmount, u""},
        {u".", Kind::NotAnAmount, u""},
        {u"1.2.3", Kind::NotAnAmount, u""},
        {u"￥￥5", Kind::NotAnAmount, u""},
        {u"--5", Kind::NotAnAmount, u""},
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        const TypedAmount read = readTypedAmount(typed);
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.plain, QString::fromUtf16(c.plain));
    }
}

}  // namespace
}  // namespace zpchj::numerals
