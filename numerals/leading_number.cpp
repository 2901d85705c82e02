// SPDX-License-Identifier: Apache-2.0
#include "numerals/leading_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace zpchj::numerals {

namespace {

bool isIgnoredBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Walks the text's characters with the blanks left out.
class Reader {
public:
    explicit Reader(QStringView text) : m_text(text) { skipBlanks(); }

    bool atEnd() const { return m_pos >= m_text.size(); }
    char16_t peek() const { return atEnd() ? u'\0' : m_text[m_pos].unicode(); }
    void next()
    {
        ++m_pos;
        skipBlanks();
    }

    // A saved position, to step back over an exponent marker without digits.
    qsizetype mark() const { return m_pos; }
    void reset(qsizetype mark) { m_pos = mark; }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && isIgnoredBlank(m_text[m_pos].unicode()))
            ++m_pos;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

int radixDigit(char16_t c, int radix)
{
    int v;
    if (c >= u'0' && c <= u'9')
        v = c - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c - u'A' + 10;
    else
        return -1;
    return v < radix ? v : -1;
}

// "&H1F", "&o17": an unsigned integer taken exactly in 64 bits; beyond that
// the value is too large and reads as +infinity.
double readRadixInteger(Reader &in, int radix)
{
    uint64_t value = 0;
    bool overflow = false;
    for (int d; (d = radixDigit(in.peek(), radix)) >= 0; in.next()) {
        if (overflow)
            continue;
        if (__builtin_mul_overflow(value, static_cast<uint64_t>(radix), &value)
            || __builtin_add_overflow(value, static_cast<uint64_t>(d), &value))
            overflow = true;
    }
    return overflow ? std::numeric_limits<double>::infinity() : static_cast<double>(value);
}

}  // namespace

double LeadingNumber(QStringView text)
{
    Reader in(text);

    if (in.peek() == u'&') {
        in.next();
        const char16_t p = in.peek();
        if (p == u'H' || p == u'h' || p == u'O' || p == u'o') {
            in.next();
            return readRadixInteger(in, (p == u'H' || p == u'h') ? 16 : 8);
        }
        return 0.0;
    }

    // An ASCII copy of the number's characters for the exact conversion.
    std::string ascii;
    bool negative = false;
    if (in.peek() == u'+' || in.peek() == u'-') {
        negative = in.peek() == u'-';
        in.next();
    }
    if (negative)
        ascii.push_back('-');

    // Decimal order of magnitude of the mantissa: the place of its first
    // significant digit relative to the point. Used only to tell an overflow
    // from an underflow when the conversion reports the value out of range.
    int64_t order = 0;
    bool significant = false;
    bool anyDigit = false;
    bool point = false;
    for (;;) {
        const char16_t c = in.peek();
        if (isDigit(c)) {
            anyDigit = true;
            if (c != u'0')
                significant = true;
            if (!point && significant)
                ++order;
            else if (point && !significant)
                --order;
            ascii.push_back(static_cast<char>(c));
        } else if (c == u'.' && !point) {
            point = true;
            ascii.push_back('.');
        } else {
            break;
        }
        in.next();
    }
    if (!anyDigit)
        return 0.0;

    const char16_t e = in.peek();
    if (e == u'E' || e == u'e') {
        const qsizetype beforeExponent = in.mark();
        in.next();
        std::string exponent = "e";
        if (in.peek() == u'+' || in.peek() == u'-') {
            if (in.peek() == u'-')
                exponent.push_back('-');
            in.next();
        }
        const bool negativeExponent = exponent.size() == 2;
        int64_t value = 0;
        bool digits = false;
        for (; isDigit(in.peek()); in.next()) {
            digits = true;
            exponent.push_back(static_cast<char>(in.peek()));
            // Saturate: far beyond any double's range either way.
            if (value < 1'000'000'000'000)
                value = value * 10 + (in.peek() - u'0');
        }
        if (digits) {
            ascii += exponent;
            order += negativeExponent ? -value : value;
        } else {
            in.reset(beforeExponent);
        }
    }

    double result = 0.0;
    const char *first = ascii.data();
    const char *last = first + ascii.size();
    const auto [ptr, ec] = std::from_chars(first, last, result, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // No range error for a zero mantissa, so `order` is meaningful here.
        result = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative)
            result = -result;
    } else if (ec != std::errc() || ptr != last) {
        result = 0.0;  // cannot happen for the texts built above
    }
    if (result == 0.0)
        result = 0.0;  // no negative zero: "-0" reads as plain 0
    return result;
}

bool leadingNumberFinite(QStringView text)
{
    return std::isfinite(LeadingNumber(text));
}

}  // namespace zpchj::numerals
