// SPDX-License-Identifier: Apache-2.0
#include "numerals/typed_amount.h"

namespace zpchj::numerals {

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u3000';
}

// The full-width forms an input method gives for digits and the marks of a
// number, as their ASCII twins; any other character as it is.
char16_t narrow(char16_t c)
{
    if (c >= u'０' && c <= u'９')
        return char16_t(u'0' + (c - u'０'));
    switch (c) {
    case u'．': return u'.';
    case u'，': return u',';
    case u'＋': return u'+';
    case u'－': return u'-';
    default: return c;
    }
}

bool isCurrencySign(char16_t c)
{
    return c == u'￥' || c == u'¥';
}
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

TypedAmount readTypedAmount(QStringView typed)
{
    QString text;
    text.reserve(typed.size());
    for (QChar c : typed)
        text += QChar(narrow(c.unicode()));

    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin].unicode()))
        ++begin;
    while (end > begin && isBlank(text[end - 1].unicode()))
        --end;
    TypedAmount result;
    if (begin == end)
        return result;  // Blank
    result.kind = TypedAmountKind::NotAnAmount;

    // Sign and currency sign, in either order; blanks may follow the
    // currency sign ("¥ 12345.67").
    qsizetype i = begin;
    bool negative = false;
    bool signSeen = false;
    bool currencySeen = false;
    while (i < end) {
        const char16_t c = text[i].unicode();
        if (!signSeen && (c == u'+' || c == u'-')) {
            signSeen = true;
            negative = c == u'-';
            ++i;
        } else if (!currencySeen && isCurrencySign(c)) {
            currencySeen = true;
            ++i;
            while (i < end && isBlank(text[i].unicode()))
                ++i;
        } else {
            break;
        }
    }

    // The integer part: plain digits, or groups of three after a first group
    // of one to three digits.
    QString plain;
    qsizetype groupLength = 0;  // digits since the start or the last separator
    bool grouped = false;
    bool anyDigit = false;
    for (; i < end && (isDigit(text[i].unicode()) || text[i] == u','); ++i) {
        if (text[i] == u',') {
            if (groupLength == 0 || (grouped && groupLength != 3) || (!grouped && groupLength > 3))
                return result;
            grouped = true;
            groupLength = 0;
            continue;
        }
        plain += text[i];
        ++groupLength;
        anyDigit = true;
    }
    if (grouped && groupLength != 3)
        return result;

    // The decimals: a point and digits, never separated.
    if (i < end && text[i] == u'.') {
        plain += u'.';
        for (++i; i < end && isDigit(text[i].unicode()); ++i) {
            plain += text[i];
            anyDigit = true;
        }
    }
    if (i != end || !anyDigit)
        return result;

    bool zero = true;
    for (QChar c : plain)
        if (c != u'0' && c != u'.')
            zero = false;
    result.kind = negative && !zero ? TypedAmountKind::Negative : TypedAmountKind::Amount;
    result.plain = plain;
    return result;
}

}  // namespace zpchj::numerals
