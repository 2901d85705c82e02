// SPDX-License-Identifier: Apache-2.0
#include "numerals/amount_format.h"

#include "numerals/decimal_carry.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace zpchj::numerals {

namespace {

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r';
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// An exponent may make us write at most this many integer digits (or as
// many as the text itself holds, if more), so that a few characters such as
// "1e999999" never turn into a megabyte of digits. Beyond it the text is no
// amount anybody prints and is left as it is.
constexpr int64_t kMaxExponentDigits = 1000;

}  // namespace

QString formatAmount(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    const QStringView t = text.sliced(begin, end - begin);

    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }

    // Mantissa digits without the point; pointPos = digits before the point.
    std::string digits;
    int64_t pointPos = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (isDigit(t[i])) {
            digits.push_back(static_cast<char>(t[i].unicode()));
            if (!point)
                ++pointPos;
        } else if (t[i] == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits.empty())
        return text.toString();

    if (i < t.size() && (t[i] == u'E' || t[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
            negativeExponent = t[i] == u'-';
            ++i;
        }
        if (i >= t.size() || !isDigit(t[i]))
            return text.toString();
        int64_t exponent = 0;
        for (; i < t.size() && isDigit(t[i]); ++i) {
            if (exponent < 1'000'000'000'000)  // saturate far beyond any use
                exponent = exponent * 10 + (t[i].unicode() - u'0');
        }
        pointPos += negativeExponent ? -exponent : exponent;
    }
    if (i != t.size())
        return text.toString();

    // Leading zeros carry nothing.
    size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0')
        ++lead;
    digits.erase(0, lead);
    pointPos -= static_cast<int64_t>(lead);

    // The value is 0.<digits> x 10^pointPos. Keep it in hundredths: the first
    // pointPos + 2 digits, rounded half away from zero on the next one.
    const int64_t keep = pointPos + 2;
    if (digits.empty())
        return QStringLiteral("0.00");  // zero, whatever its exponent ("0e2000")
    if (pointPos > std::max<int64_t>(kMaxExponentDigits, static_cast<int64_t>(digits.size())))
        return text.toString();
    std::string cents;
    if (keep >= 0) {
        const size_t k = static_cast<size_t>(keep);
        cents = digits.substr(0, k);
        cents.resize(k, '0');
        if (k < digits.size() && digits[k] >= '5' && addOneInLastPlace(cents))
            cents.insert(cents.begin(), '1');
    }
    const size_t firstNonZero = cents.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return QStringLiteral("0.00");  // also for "-0.001": no "-0.00"
    cents.erase(0, firstNonZero);
    if (cents.size() < 3)
        cents.insert(0, 3 - cents.size(), '0');

    QString out;
    out.reserve(static_cast<qsizetype>(cents.size()) + 2);
    if (negative)
        out.append(u'-');
    out.append(QLatin1StringView(cents.data(), static_cast<qsizetype>(cents.size() - 2)));
    out.append(u'.');
    out.append(QLatin1StringView(cents.data() + cents.size() - 2, 2));
    return out;
}

}  // namespace zpchj::numerals
