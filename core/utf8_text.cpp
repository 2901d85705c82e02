// SPDX-License-Identifier: Apache-2.0
#include "core/utf8_text.h"

#include <QStringDecoder>

#include <cstring>

namespace zpchj {

bool isWellFormedUtf8(const char *bytes, std::size_t size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    const unsigned char *end = p + size;
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        // The ranges of well-formed sequences: the second byte's range depends
        // on the first so that overlongs, surrogates and values past U+10FFFF
        // are excluded.
        int length;
        unsigned char low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else {
            return false;  // continuation byte, C0, C1 or F5 to FF
        }
        if (end - p < length)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        p += length;
    }
    return true;
}

std::optional<QString> fromUtf8Strict(const char *text)
{
    const std::size_t size = std::strlen(text);
    if (!isWellFormedUtf8(text, size))
        return std::nullopt;
    // Not QString::fromUtf8, which drops a byte-order mark at the start: the
    // text is the host's, character for character.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(text, static_cast<qsizetype>(size)));
}

}  // namespace zpchj
