// SPDX-License-Identifier: Apache-2.0
#include "print/plain_glyphs.h"

#include <QPainter>
#include <QPointF>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace zpchj::print {

namespace {

// Big-endian reads that stay inside the table: a read past its end gives 0,
// which every caller below takes as "nothing here".
struct Table {
    QByteArray data;
    quint32 u16(qsizetype at) const
    {
        if (at < 0 || at + 2 > data.size())
            return 0;
        return quint32(quint8(data[at])) << 8 | quint8(data[at + 1]);
    }
    quint32 u32(qsizetype at) const { return u16(at) << 16 | u16(at + 2); }
    bool tagAt(qsizetype at, const char *tag) const
    {
        return at >= 0 && at + 4 <= data.size() && std::memcmp(data.constData() + at, tag, 4) == 0;
    }
};

// The features a shaper applies to horizontal text without being asked.
// The fraction features are among them only around a fraction slash, which
// is never plain.
constexpr std::array DefaultFeatures{"abvm", "blwm", "calt", "ccmp", "clig", "curs", "dist", "kern", "liga",
                                     "locl", "ltra", "ltrm", "mark", "mkmk", "rclt", "rlig", "rvrn", "rand"};

// Glyph ids are 16 bits, so a real face's tables name a few hundred
// thousand glyphs at most; a damaged table that names far more (ranges over
// ranges) is not read to its end: then no text in the face counts as plain.
struct Glyphs {
    QSet<quint32> set;
    qint64 budget = 1 << 22;
    void insert(quint32 glyph)
    {
        --budget;
        if (budget > 0)
            set.insert(glyph);
    }
    bool complete() const { return budget > 0; }
};

// Adds the glyphs of the coverage table at `at` to glyphs.
void addCoverage(const Table &t, qsizetype at, Glyphs &glyphs)
{
    if (at <= 0)
        return;
    const quint32 format = t.u16(at), count = t.u16(at + 2);
    if (format == 1) {
        for (quint32 i = 0; i < count && glyphs.complete(); ++i)
            glyphs.insert(t.u16(at + 4 + 2 * i));
    } else if (format == 2) {
        for (quint32 i = 0; i < count; ++i) {
            const qsizetype r = at + 4 + 6 * i;
            const quint32 first = t.u16(r), last = t.u16(r + 2);
            for (quint32 g = first; g <= last && glyphs.complete(); ++g)
                glyphs.insert(g);
        }
    }
}

// The glyphs a subtable of the lookup type (after any extension) can start
// at: the coverage each type is applied through.
void addSubtable(const Table &t, bool positioning, quint32 type, qsizetype at, Glyphs &glyphs)
{
    --glyphs.budget;  // visiting a subtable counts too
    const quint32 format = t.u16(at);
    const bool context = positioning ? type == 7 : type == 5;
    const bool chained = positioning ? type == 8 : type == 6;
    if (context && format == 3) {
        addCoverage(t, at + t.u16(at + 6), glyphs);  // the first input glyph's
    } else if (chained && format == 3) {
        const quint32 backtrack = t.u16(at + 2);
        const qsizetype input = at + 4 + 2 * backtrack;
        if (t.u16(input) > 0)
            addCoverage(t, at + t.u16(input + 2), glyphs);
    } else {
        addCoverage(t, at + t.u16(at + 2), glyphs);
    }
}

// The glyphs the lookups of the table's default features can start at.
void addLookupGlyphs(const QByteArray &data, bool positioning, Glyphs &glyphs)
{
    const Table t{data};
    if (t.data.size() < 10)
        return;
    const qsizetype featureList = t.u16(6), lookupList = t.u16(8);
    QSet<quint32> lookups;
    const quint32 features = t.u16(featureList);
    for (quint32 i = 0; i < features; ++i) {
        const qsizetype record = featureList + 2 + 6 * i;
        if (std::none_of(DefaultFeatures.begin(), DefaultFeatures.end(),
                         [&](const char *tag) { return t.tagAt(record, tag); }))
            continue;
        const qsizetype feature = featureList + t.u16(record + 4);
        const quint32 count = t.u16(feature + 2);
        for (quint32 k = 0; k < count; ++k)
            lookups.insert(t.u16(feature + 4 + 2 * k));
    }
    const quint32 extension = positioning ? 9 : 7;
    for (quint32 index : std::as_const(lookups)) {
        if (index >= t.u16(lookupList))
            continue;
        const qsizetype lookup = lookupList + t.u16(lookupList + 2 + 2 * index);
        const quint32 type = t.u16(lookup);
        const quint32 subtables = t.u16(lookup + 4);
        for (quint32 s = 0; s < subtables; ++s) {
            qsizetype at = lookup + t.u16(lookup + 6 + 2 * s);
            quint32 actual = type;
            if (type == extension) {
                actual = t.u16(at + 2);
                at += t.u32(at + 4);
            }
            addSubtable(t, positioning, actual, at, glyphs);
        }
    }
}

// The glyphs the glyph definition table classes as marks (class 3), which a
// shaper may give no advance.
void addMarkGlyphs(const QByteArray &data, Glyphs &glyphs)
{
    const Table t{data};
    const qsizetype classDef = t.u16(4);
    if (classDef <= 0)
        return;
    const quint32 format = t.u16(classDef);
    if (format == 1) {
        const quint32 start = t.u16(classDef + 2), count = t.u16(classDef + 4);
        for (quint32 i = 0; i < count; ++i)
            if (t.u16(classDef + 6 + 2 * i) == 3)
                glyphs.insert(start + i);
    } else if (format == 2) {
        const quint32 count = t.u16(classDef + 2);
        for (quint32 i = 0; i < count; ++i) {
            const qsizetype r = classDef + 4 + 6 * i;
            const quint32 first = t.u16(r), last = t.u16(r + 2);
            if (t.u16(r + 4) == 3)
                for (quint32 g = first; g <= last && glyphs.complete(); ++g)
                    glyphs.insert(g);
        }
    }
}

// A character that a shaper puts down as its own glyph at its own advance,
// left to right, when the face's tables leave it alone: Chinese, Japanese
// kana, Latin, Greek and Cyrillic letters, digits and the common
// punctuation; never a mark, a formatting or control character, a
// right-to-left one, a surrogate, a separator of lines or the fraction
// slash.
bool plainCharacter(char16_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c < 0xE000) || c == 0x2044)
        return false;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return false;
    default: break;
    }
    switch (QChar::direction(c)) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON: break;
    default: return false;
    }
    switch (QChar::script(c)) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo: return true;
    default: return false;
    }
}

}  // namespace

class PlainFace {
public:
    explicit PlainFace(const QRawFont &raw) : m_raw(raw)
    {
        // A face with an old-style kerning table, or with the tables of
        // Apple's layout, is shaped by those: no text in it is plain.
        m_usable = raw.isValid();
        for (const char *table : {"kern", "morx", "mort", "kerx", "trak"})
            m_usable = m_usable && raw.fontTable(table).isEmpty();
        if (!m_usable)
            return;
        Glyphs shaped;
        addLookupGlyphs(raw.fontTable("GSUB"), false, shaped);
        addLookupGlyphs(raw.fontTable("GPOS"), true, shaped);
        addMarkGlyphs(raw.fontTable("GDEF"), shaped);
        m_usable = shaped.complete();
        m_shaped = std::move(shaped.set);
    }

    // The glyph of c when it is plain in this face, else 0.
    quint32 glyph(char16_t c)
    {
        if (!m_usable)
            return 0;
        std::unique_ptr<Block> &block = m_glyphs[c >> 8];
        if (!block) {
            block = std::make_unique<Block>();
            block->fill(kUnknown);
        }
        quint32 &known = (*block)[c & 0xFF];
        if (known != kUnknown)
            return known;
        quint32 g = 0;
        if (plainCharacter(c)) {
            const QChar ch(c);
            quint32 index = 0;
            int count = 1;
            if (m_raw.glyphIndexesForChars(&ch, 1, &index, &count) && count == 1 && index != 0
                && !m_shaped.contains(index))
                g = index;
        }
        known = g;
        return g;
    }

private:
    QRawFont m_raw;
    bool m_usable = false;
    QSet<quint32> m_shaped;  // glyphs the tables may change
    // Character -> plain glyph (0: not plain), in blocks of 256 characters
    // made when a character of the block is first met: a list uses a few
    // dozen blocks of the Chinese characters, looked up without hashing.
    static constexpr quint32 kUnknown = 0xFFFFFFFF;
    using Block = std::array<quint32, 256>;
    std::array<std::unique_ptr<Block>, 256> m_glyphs;
};

PlainFaces::PlainFaces() = default;
PlainFaces::~PlainFaces() = default;

std::shared_ptr<PlainFace> PlainFaces::face(const QRawFont &raw)
{
    // The face by its own naming and header tables: Qt 6.4 cannot name
    // every face it falls back on (asking it the family crashes).
    const QByteArray key = raw.fontTable("name") + raw.fontTable("head") + QByteArray::number(raw.weight()) + ' '
        + QByteArray::number(int(raw.style()));
    if (auto it = m_faces.constFind(key); it != m_faces.constEnd())
        return *it;
    auto face = std::make_shared<PlainFace>(raw);
    m_faces.insert(key, face);
    return face;
}

PlainGlyphs::PlainGlyphs(const QFont &font, PlainFaces &faces) : m_raw(QRawFont::fromFont(font))
{
    // Underlined or struck-out text is more than its glyphs.
    if (m_raw.isValid() && !font.underline() && !font.strikeOut() && !font.overline() && font.letterSpacing() == 0
        && font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase)
        m_face = faces.face(m_raw);
}

PlainGlyphs::~PlainGlyphs() = default;

bool PlainGlyphs::layout(QStringView text)
{
    if (!m_face)
        return false;
    m_glyphs.clear();
    m_glyphAdvances.clear();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        std::unique_ptr<Block> &block = m_characters[u >> 6];
        if (!block)
            block = std::make_unique<Block>();
        Character &known = (*block)[u & 0x3F];
        if (!known.looked) {
            // The character's glyph in the face, and that glyph's advance at
            // this size, asked once.
            known.looked = true;
            known.glyph = m_face->glyph(u);
            if (known.glyph != 0) {
                QPointF advance;
                if (!m_raw.advancesForGlyphIndexes(&known.glyph, &advance, 1, QRawFont::SeparateAdvances))
                    known.glyph = 0;
                known.advance = advance.x();
            }
        }
        if (known.glyph == 0)
            return false;
        m_glyphs.push_back(known.glyph);
        m_glyphAdvances.push_back(known.advance);
    }
    return true;
}

bool PlainGlyphs::width(QStringView text, double *width)
{
    if (!layout(text))
        return false;
    double w = 0;
    for (double a : m_glyphAdvances)
        w += a;
    *width = w;
    return true;
}

bool PlainGlyphs::glyphs(QStringView text, const std::vector<quint32> **glyphs, const std::vector<double> **advances)
{
    if (!layout(text))
        return false;
    *glyphs = &m_glyphs;
    *advances = &m_glyphAdvances;
    return true;
}

bool PlainGlyphs::draw(QPainter &painter, const QPointF &origin, QStringView text)
{
    if (!layout(text))
        return false;
    if (m_glyphs.empty())
        return true;
    QList<QPointF> positions;
    positions.reserve(qsizetype(m_glyphs.size()));
    double x = 0;
    for (double a : m_glyphAdvances) {
        positions.append(QPointF(x, 0));
        x += a;
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(QList<quint32>(m_glyphs.begin(), m_glyphs.end()));
    run.setPositions(positions);
    painter.drawGlyphRun(origin, run);
    return true;
}

}  // namespace zpchj::print
