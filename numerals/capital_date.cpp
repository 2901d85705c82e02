// SPDX-License-Identifier: Apache-2.0
#include "numerals/capital_date.h"

#include "numerals/leading_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace zpchj::numerals {

namespace {

constexpr char16_t kNumerals[10] = {u'零', u'壹', u'贰', u'叁', u'肆', u'伍', u'陆', u'柒', u'捌', u'玖'};

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The typed integer as a value and as its text.
struct Typed {
    double value;  // cut toward zero; 0 for a text too large for a double
    QString text;
};

Typed typedValue(QStringView text)
{
    double v = LeadingNumber(text);
    if (!std::isfinite(v))
        return {0.0, QStringLiteral("0")};
    v = std::trunc(v);
    if (v == 0.0)
        return {0.0, QStringLiteral("0")};  // also "-0.5": no "-0"
    // A double's integer value has at most 309 digits; to_chars writes them
    // all exactly (1e20 gives 100000000000000000000).
    char buf[400];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
    if (ec != std::errc())
        return {0.0, QStringLiteral("0")};  // cannot happen with this buffer
    return {v, QString::fromLatin1(buf, ptr - buf)};
}

// Month and day: below 1 empties the pair, a one-digit value gets its 0, a
// value above the bound is clamped to it.
DatePair monthOrDay(QStringView typed, int upper)
{
    const Typed t = typedValue(typed);
    if (t.value < 1)
        return {};
    QString p = t.text;
    if (p.size() == 1)
        p.prepend(u'0');
    if (t.value > upper)
        p = QString::number(upper);
    return {Getdx2(p, false), p};
}

}  // namespace

QString Getdx2(QStringView xx1, bool nf)
{
    QString result;
    for (qsizetype i = 0; i < 2 && i < xx1.size(); ++i) {
        if (isDigit(xx1[i]))
            result.append(QChar(kNumerals[xx1[i].unicode() - u'0']));
    }
    if (nf || result.isEmpty())
        return result;

    if (xx1.size() == 2 && xx1[1] == u'0') {
        // 10, 20, 30: 零壹拾, 零贰拾, 零叁拾.
        result = QString(u'零') + result.front() + u'拾';
    } else if (xx1.front() != u'0') {
        // 11 to 19, 21 to 29, 31: the tens numeral, 拾, the units.
        result = result.front() + QString(u'拾') + result.sliced(1);
    }
    // else 01 to 09 stay 零 and the numeral.

    if (result == u"零零")
        result.clear();
    return result;
}

QString typedInteger(QStringView text)
{
    return typedValue(text).text;
}

DatePair yearRule(QStringView typed)
{
    const Typed t = typedValue(typed);
    QString year = t.text;
    // Only a positive year of one, two or four digits makes a four-digit
    // year; everything else is no year a cheque can carry.
    if (t.value <= 0 || (year.size() != 1 && year.size() != 2 && year.size() != 4))
        return {};
    if (year.size() == 1)
        year.prepend(u"200");
    else if (year.size() == 2)
        year.prepend(u"20");
    const QString capital = Getdx2(QStringView(year).sliced(0, 2), true) + Getdx2(QStringView(year).sliced(2, 2), true);
    return {capital, year};
}

DatePair monthRule(QStringView typed)
{
    return monthOrDay(typed, 12);
}

DatePair dayRule(QStringView typed)
{
    return monthOrDay(typed, 31);
}

}  // namespace zpchj::numerals
