// SPDX-License-Identifier: Apache-2.0
#include "settings/line_encoding.h"

#include "settings/profile_file.h"

#include <QStringDecoder>

namespace zpchj::settings::detail {

// Converts line text between UTF-8, GB18030 and QString, with Qt decoding UTF-8 and iconv handling
// GB18030. The GB18030 conversions are strict and report failure as false, while decodeUtf8 puts
// U+FFFD in place of bad bytes and so has no failure result. Gb18030Decoder keeps one iconv
// descriptor for repeated calls, so two threads must not share an instance; encodeGb18030 opens
// and closes its own on each call.
QString decodeUtf8(const char *utf8, qsizetype size)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(utf8, size));
}

Gb18030Decoder::~Gb18030Decoder()
{
    if (m_cd != invalid())
        ::iconv_close(m_cd);
}

bool Gb18030Decoder::decode(const char *bytes, qsizetype size, QByteArray *utf8)
{
    // A failed open leaves m_cd invalid, so the next call tries to open it again.
    if (m_cd == invalid()) {
        m_cd = ::iconv_open("UTF-8", "GB18030");
        if (m_cd == invalid())
            return false;
    }
    ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    // A GB18030 character of n bytes never needs more than 2n bytes of UTF-8.
    utf8->resize(size * 2 + 4);
    char *in = const_cast<char *>(bytes);
    size_t inLeft = static_cast<size_t>(size);
    char *o = utf8->data();
    size_t outLeft = static_cast<size_t>(utf8->size());
    // iconv stops with -1 at an invalid or incomplete sequence; the second call, with null input,
    // flushes what the converter still holds.
    const size_t r = ::iconv(m_cd, &in, &inLeft, &o, &outLeft);
    const bool ok = r != static_cast<size_t>(-1) && inLeft == 0
        && ::iconv(m_cd, nullptr, nullptr, &o, &outLeft) != static_cast<size_t>(-1);
    // On failure utf8 keeps its enlarged size and partial contents, so callers must not use it.
    if (!ok)
        return false;
    // outLeft is the room not used: 2 input bytes get an 8-byte buffer, a 3-byte result leaves 5,
    // and the size becomes 3.
    utf8->truncate(utf8->size() - static_cast<qsizetype>(outLeft));
    return true;
}

bool encodeGb18030(const QByteArray &utf8, QByteArray *gb)
{
    const iconv_t cd = ::iconv_open("GB18030", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // A character of n UTF-8 bytes never needs more than 4 bytes, nor more than 2n.
    gb->resize(utf8.size() * 2 + 8);
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = static_cast<size_t>(utf8.size());
    char *o = gb->data();
    size_t outLeft = static_cast<size_t>(gb->size());
    const bool ok = ::iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1) && inLeft == 0
        && ::iconv(cd, nullptr, nullptr, &o, &outLeft) != static_cast<size_t>(-1);
    ::iconv_close(cd);
    if (!ok)
        return false;
    gb->truncate(gb->size() - static_cast<qsizetype>(outLeft));
    return true;
}

bool mostlyTwoByteCharacters(const char *p, qsizetype n)
{
    qsizetype twoByte = 0;
    qsizetype longer = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        // Only lead bytes are counted; ASCII and continuation bytes (below 0xC0) match neither
        // branch. A tie gives false.
        if (c >= 0xC0 && c < 0xE0)
            ++twoByte;
        else if (c >= 0xE0)
            ++longer;
    }
    return twoByte > longer;
}

bool decodeGb18030(const QByteArray &bytes, QString *text)
{
    Gb18030Decoder decoder;
    QByteArray utf8;
    if (!decoder.decode(bytes.constData(), bytes.size(), &utf8))
        return false;
    *text = decodeUtf8(utf8.constData(), utf8.size());
    return true;
}

QString cutToUtf8Bytes(const QString &text, qsizetype maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes)
        return text;
    // bytes[cut] is the first byte dropped. With a limit of 1023, one ASCII letter followed by 341
    // three-byte characters makes 1024 bytes; byte 1023 is a continuation byte, so cut steps back
    // to 1021.
    qsizetype cut = maxBytes;
    // Step back over continuation bytes to the start of the character that
    // would cross the limit.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return decodeUtf8(bytes.constData(), bytes.size());
}

}  // namespace zpchj::settings::detail
