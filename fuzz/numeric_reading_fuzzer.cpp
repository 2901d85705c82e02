// SPDX-License-Identifier: Apache-2.0
// The numeric reading (LeadingNumber), the amount pattern "0.00"
// (formatAmount) and the reading of a typed amount (readTypedAmount), each
// against a reference written here from their stated rules in a different
// way: the reading through the C library's strtod, the pattern through plain
// decimal digit strings, rounded by adding half a cent in column addition
// rather than by the carry the code uses, the typed amount through a regular
// expression.
//
// Input bytes are read as UTF-8 (invalid sequences become U+FFFD) and, for an
// even length, once more as raw UTF-16.

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_text.h"
#include "numerals/amount_format.h"
#include "numerals/leading_number.h"
#include "numerals/typed_amount.h"

#include <QRegularExpression>

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

using namespace zpchj::numerals;

[[noreturn]] void fail(const char *what)
{
    zpchj::fuzz::fail("numeric_reading", what);
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// --- the numeric reading -------------------------------------------------

// Blanks anywhere are left out; then a decimal number or &H / &O integer is
// taken from the front, as far as it goes.
double referenceReading(QStringView text)
{
    std::u16string s;
    for (QChar c : text)
        if (!isBlank(c.unicode()))
            s.push_back(c.unicode());
    s.push_back(u'\0');  // a stop that is no part of any number
    std::size_t i = 0;

    if (s[i] == u'&') {
        const char16_t p = s[i + 1];
        int radix = 0;
        if (p == u'H' || p == u'h')
            radix = 16;
        else if (p == u'O' || p == u'o')
            radix = 8;
        if (radix == 0)
            return 0.0;
        unsigned __int128 value = 0;
        bool tooLarge = false;
        for (i += 2;; ++i) {
            const char16_t c = s[i];
            int d = -1;
            if (isDigit(c))
                d = c - u'0';
            else if (c >= u'a' && c <= u'f')
                d = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                d = c - u'A' + 10;
            if (d < 0 || d >= radix)
                break;
            value = value * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
            if (value > std::numeric_limits<uint64_t>::max()) {
                tooLarge = true;
                value = 0;  // stays beyond 64 bits whatever follows
            }
        }
        if (tooLarge)
            return std::numeric_limits<double>::infinity();
        return static_cast<double>(static_cast<uint64_t>(value));
    }

    std::string number;
    if (s[i] == u'+' || s[i] == u'-')
        number.push_back(static_cast<char>(s[i++]));
    bool digit = false;
    bool point = false;
    for (;; ++i) {
        if (isDigit(s[i]))
            digit = true;
        else if (s[i] == u'.' && !point)
            point = true;
        else
            break;
        number.push_back(static_cast<char>(s[i]));
    }
    if (!digit)
        return 0.0;
    if (s[i] == u'e' || s[i] == u'E') {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (s[j] == u'+' || s[j] == u'-')
            exponent.push_back(static_cast<char>(s[j++]));
        if (isDigit(s[j])) {
            while (isDigit(s[j]))
                exponent.push_back(static_cast<char>(s[j++]));
            number += exponent;
        }
    }
    const double v = std::strtod(number.c_str(), nullptr);
    return v == 0.0 ? 0.0 : v;  // no negative zero
}

void checkReading(QStringView text)
{
    const double got = LeadingNumber(text);
    const double want = referenceReading(text);
    if (std::isnan(got))
        fail("LeadingNumber gave NaN");
    if (std::memcmp(&got, &want, sizeof got) != 0) {
        std::fprintf(stderr, "LeadingNumber gave %.17g (sign %d), the reference %.17g\n", got, std::signbit(got), want);
        fail("LeadingNumber differs from the reference reading");
    }
    if (leadingNumberFinite(text) != std::isfinite(got))
        fail("leadingNumberFinite disagrees with LeadingNumber");
}

// --- the amount pattern ----------------------------------------------------

// The sum of two non-negative integers written in decimal digits, by column
// addition from the right.
std::string sumOfDecimals(const std::string &a, const std::string &b)
{
    std::string sum;
    int carry = 0;
    for (std::size_t k = 0; k < a.size() || k < b.size() || carry; ++k) {
        const int x = k < a.size() ? a[a.size() - 1 - k] - '0' : 0;
        const int y = k < b.size() ? b[b.size() - 1 - k] - '0' : 0;
        sum.push_back(static_cast<char>('0' + (x + y + carry) % 10));
        carry = (x + y + carry) / 10;
    }
    return std::string(sum.rbegin(), sum.rend());
}

// nullopt-like: an empty result means "the text is returned unchanged".
std::string referenceAmount(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b].unicode()))
        ++b;
    while (e > b && isBlank(text[e - 1].unicode()))
        --e;
    const QStringView t = text.sliced(b, e - b);

    // sign, integer digits, optional point and fraction digits, optional
    // exponent with at least one digit, and nothing else.
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        negative = t[i++] == u'-';
    std::string integer, fraction;
    while (i < t.size() && isDigit(t[i].unicode()))
        integer.push_back(static_cast<char>(t[i++].unicode()));
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && isDigit(t[i].unicode()))
            fraction.push_back(static_cast<char>(t[i++].unicode()));
    }
    if (integer.empty() && fraction.empty())
        return {};
    // The exponent, clamped far beyond anything that can be written.
    long long exponent = 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            negativeExponent = t[i++] == u'-';
        if (i == t.size() || !isDigit(t[i].unicode()))
            return {};
        while (i < t.size() && isDigit(t[i].unicode())) {
            exponent = std::min(exponent * 10 + (t[i++].unicode() - u'0'), 1'000'000'000'000'000LL);
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != t.size())
        return {};

    // value = m * 10^scale, m an integer without leading zeros.
    std::string m = integer + fraction;
    m.erase(0, std::min(m.find_first_not_of('0'), m.size()));
    const long long scale = exponent - static_cast<long long>(fraction.size());
    const long long integerDigits = static_cast<long long>(m.size()) + scale;
    if (!m.empty() && integerDigits > 1000 && integerDigits > static_cast<long long>(m.size()))
        return {};

    // Hundredths, rounded half away from zero: the magnitude in thousandths,
    // cut towards zero, plus 5 thousandths, cut to hundredths. The sum is
    // worked out by column addition, not by the carry the code uses.
    std::string cents;
    const long long shift = scale + 2;
    if (m.empty()) {
        cents = "0";
    } else if (shift >= 0) {
        cents = m + std::string(static_cast<std::size_t>(shift), '0');
    } else {
        const long long kept = static_cast<long long>(m.size()) + shift;  // digits of whole hundredths
        const std::string thousandths = kept + 1 > 0 ? m.substr(0, static_cast<std::size_t>(kept + 1)) : "0";
        cents = sumOfDecimals(thousandths, "5");
        cents.pop_back();
        if (cents.empty())
            cents = "0";
    }
    cents.erase(0, std::min(cents.find_first_not_of('0'), cents.size()));
    if (cents.empty())
        return "0.00";
    if (cents.size() < 3)
        cents.insert(0, 3 - cents.size(), '0');
    return (negative ? "-" : "") + cents.substr(0, cents.size() - 2) + "." + cents.substr(cents.size() - 2);
}

void checkAmount(QStringView text)
{
    const QString got = formatAmount(text);
    const std::string want = referenceAmount(text);
    const QString expected = want.empty() ? text.toString() : QString::fromLatin1(want);
    if (got != expected) {
        std::fprintf(stderr, "formatAmount gave \"%s\", the reference \"%s\"\n", got.toUtf8().constData(),
                     expected.toUtf8().constData());
        fail("formatAmount differs from the reference pattern");
    }
    if (!want.empty() && formatAmount(got) != got)
        fail("formatAmount is not stable on its own result");
}

// --- the typed amount -----------------------------------------------------

void checkTypedAmount(QStringView text)
{
    QString narrow;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９')
            narrow += QChar(char16_t(u'0' + (u - u'０')));
        else if (u == u'．' || u == u'，' || u == u'＋' || u == u'－')
            narrow += QChar(char16_t(u - 0xFEE0));
        else
            narrow += c;
    }
    static const QRegularExpression amount(QStringLiteral(
        "^[ \\t\\n\\r\\x{3000}]*(?:([+-]?)(?:[￥¥][ \\t\\n\\r\\x{3000}]*)?|[￥¥][ \\t\\n\\r\\x{3000}]*([+-]?))"
        "(\\d{1,3}(?:,\\d{3})+|\\d*)(\\.\\d*)?[ \\t\\n\\r\\x{3000}]*$"));
    static const QRegularExpression blank(QStringLiteral("^[ \\t\\n\\r\\x{3000}]*$"));
    const TypedAmount got = readTypedAmount(text);
    TypedAmountKind want = TypedAmountKind::NotAnAmount;
    QString plain;
    if (blank.match(narrow).hasMatch()) {
        want = TypedAmountKind::Blank;
    } else if (const QRegularExpressionMatch m = amount.match(narrow); m.hasMatch()) {
        plain = m.captured(3).remove(u',') + m.captured(4);
        if (plain.contains(QRegularExpression(QStringLiteral("\\d")))) {
            const bool minus = m.captured(1) == u"-" || m.captured(2) == u"-";
            want = minus && plain.contains(QRegularExpression(QStringLiteral("[1-9]"))) ? TypedAmountKind::Negative
                                                                                        : TypedAmountKind::Amount;
        } else {
            plain.clear();
        }
    }
    if (got.kind != want || got.plain != plain) {
        std::fprintf(stderr, "readTypedAmount gave %d \"%s\", the reference %d \"%s\"\n", int(got.kind),
                     got.plain.toUtf8().constData(), int(want), plain.toUtf8().constData());
        fail("readTypedAmount differs from the reference");
    }
}

void checkText(QStringView text)
{
    checkReading(text);
    checkAmount(text);
    checkTypedAmount(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zpchj::fuzz::checkTextReadings(data, size, [](const QString &text) { checkText(text); });
    return 0;
}
