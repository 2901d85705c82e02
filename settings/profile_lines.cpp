// SPDX-License-Identifier: Apache-2.0
#include "settings/profile_lines.h"

#include "core/utf8_text.h"
#include "settings/profile_file.h"

#include <cstring>

namespace zpchj::settings::detail {

// Works out what a settings line means and which encoding it is in. Offsets from parseLine refer
// to the bytes it was given, so LineReader decodes a GB18030 line first and parses the result; in
// raw GB18030 a trail byte can equal "[" or "]". An ambiguous line makes decide consult
// fileHasGbOnlyLine, which scans the file and remembers the answer, so the bytes must stay alive
// and unchanged while the reader is in use.
ParsedLine parseLine(const char *p, qsizetype n)
{
    ParsedLine parsed;
    qsizetype b = 0;
    qsizetype e = n;
    while (b < e && isBlank(p[b]))
        ++b;
    while (e > b && isBlank(p[e - 1]))
        --e;
    if (b == e || p[b] == ';')
        return parsed;
    if (p[b] == '[') {
        // b < e holds here, so the search length is never negative. Text after the first "]" is
        // ignored.
        const void *close = std::memchr(p + b + 1, ']', static_cast<size_t>(e - b - 1));
        if (!close)
            return parsed;
        qsizetype nb = b + 1;
        qsizetype ne = static_cast<const char *>(close) - p;
        while (nb < ne && isBlank(p[nb]))
            ++nb;
        while (ne > nb && isBlank(p[ne - 1]))
            --ne;
        parsed.kind = LineKind::Section;
        parsed.nameBegin = nb;
        parsed.nameEnd = ne;
        return parsed;
    }
    const void *eqp = std::memchr(p + b, '=', static_cast<size_t>(e - b));
    if (!eqp)
        return parsed;
    const qsizetype eq = static_cast<const char *>(eqp) - p;
    qsizetype ke = eq;
    while (ke > b && isBlank(p[ke - 1]))
        --ke;
    // For " k = v " b is 1, e is 6 and eq is 3, giving the key [1, 2) and the value [5, 6). For
    // "k=" vb equals e and the value is empty.
    qsizetype vb = eq + 1;
    while (vb < e && isBlank(p[vb]))
        ++vb;
    parsed.kind = LineKind::Key;
    parsed.nameBegin = b;
    parsed.nameEnd = ke;
    parsed.valueBegin = vb;
    parsed.valueEnd = e;
    return parsed;
}

LineCode LineReader::decide(const RawLine &raw, QByteArray *decoded)
{
    if (raw.ascii)
        return LineCode::Utf8;
    const char *p = m_bytes.constData() + raw.begin;
    const qsizetype n = raw.contentEnd - raw.begin;
    if (isWellFormedUtf8(p, std::size_t(n))) {
        // The cheap count comes first, so the whole file is scanned only for a line that looks
        // doubtful. Decoding comes last and fills decoded for the caller.
        if (mostlyTwoByteCharacters(p, n) && fileHasGbOnlyLine() && m_gb.decode(p, n, decoded))
            return LineCode::Gb18030;
        return LineCode::Utf8;
    }
    return m_gb.decode(p, n, decoded) ? LineCode::Gb18030 : LineCode::Undecodable;
}

bool LineReader::fileHasGbOnlyLine()
{
    if (!m_gbOnlyLine) {
        bool found = false;
        QByteArray scratch;
        forEachRawLine(m_bytes, [&](const RawLine &raw) {
            const char *p = m_bytes.constData() + raw.begin;
            const qsizetype n = raw.contentEnd - raw.begin;
            // This tests the bytes directly instead of calling decide, which would call back into
            // this function. The scratch buffer leaves the caller's decoded line untouched.
            found = !raw.ascii && !isWellFormedUtf8(p, std::size_t(n)) && m_gb.decode(p, n, &scratch);
            return !found;
        });
        m_gbOnlyLine = found;
    }
    return *m_gbOnlyLine;
}

QByteArray lineEndOf(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype i = contentStart(bytes); i < size; ++i) {
        if (p[i] == '\n')
            return QByteArrayLiteral("\n");
        // A CR as the very last byte has no LF to pair with and counts as a plain CR.
        if (p[i] == '\r')
            return i + 1 < size && p[i + 1] == '\n' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\r");
    }
    return QByteArrayLiteral("\n");
}

}  // namespace zpchj::settings::detail
