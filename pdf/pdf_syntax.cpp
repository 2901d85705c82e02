// SPDX-License-Identifier: Apache-2.0
#include "pdf/pdf_syntax.h"

#include "pdf/pdf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zpchj::pdf {

void appendFixed(std::string &out, double value, int decimals)
{
    char buf[64];
    if (!std::isfinite(value))
        value = 0;  // never an unreadable number in the file
    // Far beyond any page: kept readable all the same.
    value = std::clamp(value, -1e9, 1e9);
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        end = buf + std::snprintf(buf, sizeof buf, "0");
    char *p = end;
    if (decimals > 0) {
        while (p > buf && p[-1] == '0')
            --p;
        if (p > buf && p[-1] == '.')
            --p;
    }
    if (p - buf == 2 && buf[0] == '-' && buf[1] == '0')
        p = buf + std::snprintf(buf, sizeof buf, "0");
    out.append(buf, size_t(p - buf));
}

void appendInt(std::string &out, long long value)
{
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, size_t(end - buf));
}

void appendHex4(std::string &out, uint32_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    const char hex[4] = {digits[(value >> 12) & 15], digits[(value >> 8) & 15], digits[(value >> 4) & 15],
                         digits[value & 15]};
    out.append(hex, 4);
}

std::string textString(const QString &text)
{
    std::string s = "<FEFF";
    for (const QChar c : text)
        appendHex4(s, c.unicode());
    s += '>';
    return s;
}

std::string pdfName(const QString &text)
{
    std::string s;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0x20 && u < 0x7F && !std::strchr("()<>[]{}/%#", char(u)))
            s += char(u);
    }
    return s.empty() ? std::string("Font") : s.substr(0, 100);
}

void appendNumber(std::string &out, double value)
{
    // The content streams write hundreds of numbers a page: the usual one,
    // of a page's size, in thousandths as an integer, written digit by
    // digit. That is the same text as appendFixed's, rounded the same way,
    // wherever the thousandths are not within a hair of a half, where a
    // product could round otherwise than the exact value; those, and
    // numbers beyond a page, go through appendFixed.
    if (!(std::fabs(value) < 1e6)) {
        pdf::appendFixed(out, value, 3);
        return;
    }
    const double scaled = value * 1000;
    const double whole = std::floor(scaled);
    if (std::fabs(scaled - whole - 0.5) < 1e-6) {
        pdf::appendFixed(out, value, 3);
        return;
    }
    const long long thousandths = (long long)(scaled - whole < 0.5 ? whole : whole + 1);
    if (thousandths == 0) {
        out += '0';
        return;
    }
    const unsigned long long magnitude = thousandths < 0 ? 0ULL - (unsigned long long)thousandths
                                                         : (unsigned long long)thousandths;
    char buf[32];
    char *p = buf + sizeof buf;
    unsigned long long fraction = magnitude % 1000;
    unsigned long long integer = magnitude / 1000;
    if (fraction != 0) {
        int digits = 3;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        for (int i = 0; i < digits; ++i) {
            *--p = char('0' + fraction % 10);
            fraction /= 10;
        }
        *--p = '.';
    }
    do {
        *--p = char('0' + integer % 10);
        integer /= 10;
    } while (integer != 0);
    if (thousandths < 0)
        *--p = '-';
    out.append(p, size_t(buf + sizeof buf - p));
}

}  // namespace zpchj::pdf
