// SPDX-License-Identifier: Apache-2.0
// The text rules of the settings file: finding a key's value, setting values
// while keeping every other byte of the file, what a value becomes when
// stored, and which section and key names a write accepts.

#include "settings/profile_file.h"

#include "core/utf8_text.h"
#include "settings/line_encoding.h"
#include "settings/profile_lines.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace zpchj::settings {

namespace {

using detail::decodeUtf8;
using detail::isBlank;

bool sameName(const QString &a, QStringView b)
{
    return QStringView(a).compare(b, Qt::CaseInsensitive) == 0;
}

// A name must survive being written as UTF-8 and read back: no lone surrogates.
bool roundTrips(QStringView name)
{
    const QString s = name.toString();
    const QByteArray utf8 = s.toUtf8();
    return decodeUtf8(utf8.constData(), utf8.size()) == s;
}

bool hasBreakingCharacter(QStringView name)
{
    for (QChar c : name) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return true;
    }
    return false;
}

bool hasOuterBlank(QStringView name)
{
    return isBlank(name.front()) || isBlank(name.back());
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

}  // namespace

namespace detail {

std::optional<QString> findValue(const QByteArray &bytes, QStringView section, QStringView key)
{
    std::optional<QString> value;
    bool inSection = false;
    LineReader reader(bytes);
    reader.forEach([&](const TextLine &line) {
        if (line.parsed.kind == LineKind::Section) {
            inSection = sameName(line.name(), section);
        } else if (line.parsed.kind == LineKind::Key && inSection && sameName(line.name(), key)) {
            value = line.value();
            return false;
        }
        return true;
    });
    return value;
}

QByteArray withValue(const QByteArray &bytes, QStringView section, QStringView key, QStringView value)
{
    return withValues(bytes, section, {SettingValue{key.toString(), value.toString()}});
}

namespace {

// A key to set, once: a key given again (in any letter case) keeps its first
// spelling and takes the last value, as two writes would.
struct Wanted {
    QString key;
    QString value;
    QByteArray valueBytes;
    bool found = false;
};

std::vector<Wanted> wantedKeys(const QList<SettingValue> &values)
{
    std::vector<Wanted> wanted;
    for (const SettingValue &v : values) {
        const auto same = std::find_if(wanted.begin(), wanted.end(),
                                       [&](const Wanted &w) { return sameName(w.key, v.key); });
        if (same != wanted.end())
            same->value = v.value;
        else
            wanted.push_back({v.key, v.value, {}, false});
    }
    for (Wanted &w : wanted)
        w.valueBytes = w.value.toUtf8();
    return wanted;
}

// Lines are written in UTF-8, except where a file carried over from Windows
// would read them back wrongly: beside lines only GB18030 can read, a UTF-8
// line made mostly of two-byte characters (accented Latin, "Café") is taken
// for GB18030. Such a line goes in as GB18030, which reads back as written
// whatever else the file holds, as long as it is no UTF-8 too. The choice is
// made for the whole line, never for a part.
class LineEncoder {
public:
    explicit LineEncoder(const QByteArray &file) : m_context(file) {}

    QByteArray operator()(const QByteArray &utf8)
    {
        QByteArray scratch;
        QByteArray inGb;
        if (mostlyTwoByteCharacters(utf8.constData(), utf8.size()) && m_context.fileHasGbOnlyLine()
            && m_gb.decode(utf8.constData(), utf8.size(), &scratch) && encodeGb18030(utf8, &inGb)
            && !isWellFormedUtf8(inGb.constData(), std::size_t(inGb.size())))
            return inGb;
        return utf8;
    }

private:
    LineReader m_context;
    Gb18030Decoder m_gb;
};

// A line replaced, or the new key lines inserted, at offsets of bytes.
struct Edit {
    qsizetype begin;
    qsizetype end;
    QByteArray text;
};

struct SectionEdits {
    std::vector<Edit> edits;
    std::optional<qsizetype> sectionAt;  // where new keys go: after the first section's last key
};

// The edits of the key lines of section that hold a wanted key (marking
// those found), and where the keys not found go.
SectionEdits editKeyLines(const QByteArray &bytes, QStringView section, std::vector<Wanted> &wanted,
                          LineEncoder &encode)
{
    SectionEdits result;
    bool inSection = false;
    bool inFirstSection = false;
    size_t left = wanted.size();
    LineReader reader(bytes);
    reader.forEach([&](const TextLine &line) {
        if (left == 0)
            return false;
        if (line.parsed.kind == LineKind::Section) {
            inSection = sameName(line.name(), section);
            inFirstSection = inSection && !result.sectionAt;
            if (inFirstSection)
                result.sectionAt = line.raw.end;
        } else if (line.parsed.kind == LineKind::Key && inSection) {
            const QString name = line.name();
            for (Wanted &w : wanted) {
                if (w.found || !sameName(name, w.key))
                    continue;
                w.found = true;
                --left;
                // The line stays as it is when it holds the value already,
                // byte for byte or as read (a line in GB18030, or one whose
                // stray byte read as U+FFFD, that the caller hands back as
                // it read it). Otherwise it keeps its key, its spacing and its
                // line end; the old value and any blanks after it give way to
                // the new value.
                const char *stored = line.text + line.parsed.valueBegin;
                const qsizetype storedSize = line.length - line.parsed.valueBegin;
                const bool sameBytes = storedSize == w.valueBytes.size()
                    && std::memcmp(stored, w.valueBytes.constData(), static_cast<size_t>(storedSize)) == 0;
                if (!sameBytes && line.value() != w.value) {
                    QByteArray text(line.text, line.parsed.valueBegin);
                    text += w.valueBytes;
                    result.edits.push_back({line.raw.begin, line.raw.contentEnd, encode(text)});
                }
                break;
            }
            if (inFirstSection)
                result.sectionAt = line.raw.end;
        }
        return true;
    });
    return result;
}

// bytes with the edits made, in the order of their places.
QByteArray applyEdits(const QByteArray &bytes, const std::vector<Edit> &edits, qsizetype extra)
{
    QByteArray out;
    out.reserve(bytes.size() + extra + 16);
    qsizetype pos = 0;
    for (const Edit &e : edits) {
        out.append(bytes.constData() + pos, e.begin - pos);
        out += e.text;
        pos = e.end;
    }
    out.append(bytes.constData() + pos, bytes.size() - pos);
    return out;
}

// out with a new section of the given key lines at its end.
void appendSection(QByteArray &out, QStringView section, const QByteArray &keyLines, const QByteArray &br,
                   LineEncoder &encode)
{
    const bool empty = out.size() == contentStart(out);
    if (!empty) {
        if (!endsWithLineBreak(out))
            out += br;
        // A blank line between sections, unless the file already ends with one.
        qsizetype lastStart = out.size() - br.size();
        if (!(out.endsWith(br + br) || lastStart == contentStart(out)))
            out += br;
    }
    out += encode('[' + section.toUtf8() + ']') + br + keyLines;
}

}  // namespace

QByteArray withValues(const QByteArray &bytes, QStringView section, const QList<SettingValue> &values)
{
    std::vector<Wanted> wanted = wantedKeys(values);
    LineEncoder encode(bytes);
    SectionEdits found = editKeyLines(bytes, section, wanted, encode);

    const QByteArray br = lineEndOf(bytes);
    QByteArray newLines;
    for (const Wanted &w : wanted) {
        if (!w.found)
            newLines += encode(w.key.toUtf8() + '=' + w.valueBytes) + br;
    }
    if (!newLines.isEmpty() && found.sectionAt) {
        QByteArray insert = newLines;
        if (*found.sectionAt == bytes.size() && !endsWithLineBreak(bytes))
            insert.prepend(br);
        found.edits.push_back({*found.sectionAt, *found.sectionAt, std::move(insert)});
        std::stable_sort(found.edits.begin(), found.edits.end(), [](const Edit &a, const Edit &b) {
            return a.begin < b.begin || (a.begin == b.begin && a.end < b.end);
        });
    }
    QByteArray out = applyEdits(bytes, found.edits, newLines.size());
    if (!newLines.isEmpty() && !found.sectionAt)
        appendSection(out, section, newLines, br, encode);
    return out;
}

QString storableValue(QStringView value)
{
    const qsizetype nul = value.indexOf(u'\0');
    if (nul >= 0)
        value = value.left(nul);
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\r') {
            out += u' ';
            if (i + 1 < value.size() && value[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += u' ';
        } else {
            out += c;
        }
    }
    QStringView inner(out);
    while (!inner.isEmpty() && isBlank(inner.front()))
        inner = inner.mid(1);
    while (!inner.isEmpty() && isBlank(inner.back()))
        inner.chop(1);
    if (inner.size() >= 2 && isQuote(inner.front()) && inner.back() == inner.front())
        return QLatin1Char('"') + inner.toString() + QLatin1Char('"');
    return out;
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

}  // namespace detail

QString readBackProblem(QStringView value)
{
    if (value.contains(u'\0'))
        return QStringLiteral("holds a NUL character, where the stored value would end");
    if (value.contains(u'\n') || value.contains(u'\r'))
        return QStringLiteral("holds a line break, which the settings file stores as a blank");
    if (!value.isEmpty() && isBlank(value.front()))
        return QStringLiteral("starts with a blank, which the settings file drops on reading");
    if (!value.isEmpty() && isBlank(value.back()))
        return QStringLiteral("ends with a blank, which the settings file drops on reading");
    if (!roundTrips(value))
        return QStringLiteral("holds a lone surrogate, which UTF-8 cannot store");
    if (value.toUtf8().size() > kMaxValueBytes)
        return QStringLiteral("is longer than %1 bytes, where the settings file cuts it").arg(kMaxValueBytes);
    return QString();
}

bool isWritableSectionName(QStringView name)
{
    return !name.isEmpty() && !hasOuterBlank(name) && !hasBreakingCharacter(name) && !name.contains(u']')
        && roundTrips(name);
}

bool isWritableKeyName(QStringView name)
{
    return !name.isEmpty() && !hasOuterBlank(name) && !hasBreakingCharacter(name) && !name.contains(u'=')
        && name.front() != u'[' && name.front() != u';' && roundTrips(name);
}

}  // namespace zpchj::settings
