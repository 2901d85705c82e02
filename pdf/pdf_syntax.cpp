// SPDX-License-Identifier: Apache-2.0
#include "pdf/pdf_syntax.h"

#include "pdf/pdf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zpchj::print {

namespace pdf {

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
    out += digits[(value >> 12) & 15];
    out += digits[(value >> 8) & 15];
    out += digits[(value >> 4) & 15];
    out += digits[value & 15];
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

}  // namespace pdf

void appendNumber(std::string &out, double value) { pdf::appendFixed(out, value, 3); }

}  // namespace zpchj::print
