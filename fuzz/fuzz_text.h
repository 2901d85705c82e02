// SPDX-License-Identifier: Apache-2.0
#pragma once
// Helpers of the fuzz targets that work on Qt texts: the blanks the settings
// file trims, and the two readings of an input as text.

#include <QChar>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zpchj::fuzz {

// The blanks the settings file removes around names and values: space and tab.
inline bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// s without blanks at either end.
inline QString trimmedBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// Calls check(text) with the input read as UTF-8 and, when it has an even
// number of bytes, read as UTF-16 units in the machine's order, so that texts
// with lone surrogates and NULs are tried as well. Inputs over 64 KiB add
// nothing but time and are skipped.
template <class Check> void checkTextReadings(const uint8_t *data, std::size_t size, Check check)
{
    if (size > 1 << 16)
        return;
    check(QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (size % 2 == 0) {
        QString wide(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
        std::memcpy(wide.data(), data, size);
        check(wide);
    }
}

}  // namespace zpchj::fuzz
