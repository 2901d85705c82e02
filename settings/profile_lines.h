// SPDX-License-Identifier: Apache-2.0
#pragma once
// The lines of a settings file and what each means: a section line, a key
// line or anything else (see settings/profile_file.h for the layout), with the
// encoding of each line decided as it is read.

#include "settings/line_encoding.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zpchj::settings::detail {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

inline bool endsWithLineBreak(const QByteArray &text)
{
    return text.endsWith('\n') || text.endsWith('\r');
}

// One line of the file: [begin, contentEnd) is its text, [contentEnd, end) its
// line end (CR LF, LF or CR; empty on an unterminated last line).
struct RawLine {
    qsizetype begin;
    qsizetype contentEnd;
    qsizetype end;
    bool ascii;  // every byte of the text below 0x80
};

// Calls f(RawLine) for each line of bytes after a byte-order mark; stops when
// f returns false. Neither encoding of the file uses the bytes CR and LF inside
// a character (UTF-8 continuation bytes are 0x80 and up, GB18030 trail bytes
// 0x30 and up), so lines are found on the bytes themselves.
template <typename F> void forEachRawLine(const QByteArray &bytes, F f)
{
    const char *p = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype pos = contentStart(bytes);
    while (pos < size) {
        RawLine line{pos, pos, pos, true};
        unsigned char high = 0;
        qsizetype i = pos;
        while (i < size && p[i] != '\n' && p[i] != '\r')
            high |= static_cast<unsigned char>(p[i++]);
        line.contentEnd = i;
        if (i < size)
            i += (p[i] == '\r' && i + 1 < size && p[i + 1] == '\n') ? 2 : 1;
        line.end = i;
        line.ascii = high < 0x80;
        if (!f(line))
            return;
        pos = line.end;
    }
}

enum class LineCode { Utf8, Gb18030, Undecodable };

enum class LineKind { Other, Section, Key };

// What a line means. Offsets are into the line's text as UTF-8: for a section
// line the name, for a key line the key and where its value starts and ends
// (blanks excluded).
struct ParsedLine {
    LineKind kind = LineKind::Other;
    qsizetype nameBegin = 0;
    qsizetype nameEnd = 0;
    qsizetype valueBegin = 0;
    qsizetype valueEnd = 0;
};

// Reads the structure of one line's text. Searches stay inside the line, so
// a file is read in time proportional to its size.
ParsedLine parseLine(const char *p, qsizetype n);

// One line as the text rules see it: where it is in the file, its encoding,
// its text as UTF-8 (the file's own bytes unless the line is GB18030) and what
// it means.
struct TextLine {
    RawLine raw;
    LineCode code = LineCode::Utf8;
    const char *text = nullptr;
    qsizetype length = 0;
    ParsedLine parsed;

    QString name() const { return decodeUtf8(text + parsed.nameBegin, parsed.nameEnd - parsed.nameBegin); }
    QString value() const { return decodeUtf8(text + parsed.valueBegin, parsed.valueEnd - parsed.valueBegin); }
};

// Walks the lines of one file, deciding each line's encoding.
class LineReader {
public:
    explicit LineReader(const QByteArray &bytes) : m_bytes(bytes) {}

    // Calls f(const TextLine &) for each line; stops when f returns false.
    template <typename F> void forEach(F f)
    {
        forEachRawLine(m_bytes, [&](const RawLine &raw) {
            TextLine line;
            line.raw = raw;
            line.code = decide(raw, &m_decoded);
            if (line.code == LineCode::Gb18030) {
                line.text = m_decoded.constData();
                line.length = m_decoded.size();
            } else {
                line.text = m_bytes.constData() + raw.begin;
                line.length = raw.contentEnd - raw.begin;
            }
            line.parsed = parseLine(line.text, line.length);
            return f(static_cast<const TextLine &>(line));
        });
    }

    // The encoding of a line:
    //   - well-formed UTF-8 is UTF-8, unless the file also holds a line only
    //     GB18030 reads and this one, taken for UTF-8, is mostly two-byte
    //     characters: that is what GB18030 looks like when read as UTF-8;
    //   - otherwise well-formed GB18030 is GB18030, its UTF-8 form going to
    //     decoded;
    //   - anything else cannot be decoded.
    LineCode decide(const RawLine &raw, QByteArray *decoded);

    // Whether some line of the file is GB18030 and not UTF-8; worked out on
    // first need only, as most files never need it.
    bool fileHasGbOnlyLine();

private:
    const QByteArray &m_bytes;
    Gb18030Decoder m_gb;
    QByteArray m_decoded;
    std::optional<bool> m_gbOnlyLine;
};

}  // namespace zpchj::settings::detail
