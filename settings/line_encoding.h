// SPDX-License-Identifier: Apache-2.0
#pragma once
// The two encodings of a settings file's lines: UTF-8, in which this layer
// writes, and GB18030 (code page 936), in which a file carried over from a
// Windows system was written. Which of the two a line is in is decided by
// LineReader (settings/profile_lines.h); this file holds the conversions and
// the signs it decides by.

#include <QByteArray>
#include <QString>

#include <iconv.h>

namespace zpchj::settings::detail {

inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Where the file's text starts: after its byte-order mark, if it has one.
inline qsizetype contentStart(const QByteArray &text)
{
    return text.startsWith(kUtf8Bom) ? 3 : 0;
}

// A name or value as text. QString::fromUtf8 drops a byte-order mark at the
// start of what it decodes; inside the file that is the character U+FEFF of
// the name or value and stays (the file's own mark is skipped before). A
// sequence cut short at the end is a bad byte, U+FFFD, as with fromUtf8.
QString decodeUtf8(const char *utf8, qsizetype size);

// A GB18030 decoder for the lines of one file, opened on first use.
class Gb18030Decoder {
public:
    Gb18030Decoder() = default;
    Gb18030Decoder(const Gb18030Decoder &) = delete;
    Gb18030Decoder &operator=(const Gb18030Decoder &) = delete;
    ~Gb18030Decoder();

    // The UTF-8 form of [bytes, bytes + size) read strictly as GB18030; false
    // when it is not well-formed GB18030.
    bool decode(const char *bytes, qsizetype size, QByteArray *utf8);

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t m_cd = invalid();
};

// The GB18030 form of UTF-8 text; false when it cannot be converted.
bool encodeGb18030(const QByteArray &utf8, QByteArray *gb);

// True when well-formed UTF-8 text holds more two-byte characters (U+0080 to
// U+07FF) than longer ones: Chinese in UTF-8 is three bytes a character,
// GB18030 taken for UTF-8 mostly two.
bool mostlyTwoByteCharacters(const char *p, qsizetype n);

}  // namespace zpchj::settings::detail
