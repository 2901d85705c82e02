// SPDX-License-Identifier: Apache-2.0
#pragma once
// Measuring and drawing a line of plain text without laying it out.
//
// Laying out a text (itemizing, shaping) costs far more than the text's
// glyphs do, and a sales list prints more than a hundred thousand short
// texts. Most of them are plain: Chinese characters, digits, Latin letters
// and punctuation, every one in the face, none that the face's glyph
// substitution or positioning tables (ligatures, kerning, marks) would
// change. For such a text the shaper only puts one glyph after another by
// its advance, so the glyph indexes and advances give exactly the layout it
// would, and a glyph run drawn from them lands where the text would.
//
// Which glyphs the face's tables may touch is read from the tables once per
// face: a glyph that any lookup of a feature on by default could start at,
// and a glyph classed as a mark. A text with such a glyph, or with a
// character outside the plain scripts, one the face lacks, or one that joins
// its neighbour (marks, formatting and control characters), is not plain:
// the caller lays it out as before.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QStringView>

#include <array>
#include <memory>
#include <vector>

class QPainter;
class QPointF;

namespace zpchj::print {

// Per face (family, weight, style): which characters are plain and their
// glyphs, shared by every size of the face.
class PlainFace;

// The faces met so far, for the sizes of each to share.
class PlainFaces {
public:
    PlainFaces();
    ~PlainFaces();
    std::shared_ptr<PlainFace> face(const QRawFont &raw);

private:
    QHash<QByteArray, std::shared_ptr<PlainFace>> m_faces;
};

// One font at one size: the glyphs and advances of plain texts.
class PlainGlyphs {
public:
    // font: the font as measured and drawn (made for the device). A font
    // that cannot give a raw font of its own takes no text as plain.
    PlainGlyphs(const QFont &font, PlainFaces &faces);
    ~PlainGlyphs();
    PlainGlyphs(const PlainGlyphs &) = delete;
    PlainGlyphs &operator=(const PlainGlyphs &) = delete;

    // The width of text in pixels when it is plain; false (and nothing
    // else) when it is not.
    bool width(QStringView text, double *width);
    // Draws text with its baseline starting at origin when it is plain;
    // false, and nothing drawn, when it is not.
    bool draw(QPainter &painter, const QPointF &origin, QStringView text);
    // The glyphs of text, one for each of its characters, and their
    // advances in pixels when it is plain; false when it is not. The
    // vectors hold until the next call.
    bool glyphs(QStringView text, const std::vector<quint32> **glyphs, const std::vector<double> **advances);
    // The face at the size measured and drawn in.
    const QRawFont &rawFont() const { return m_raw; }

private:
    // The glyphs of text and their advances, false when it is not plain.
    bool layout(QStringView text);

    std::shared_ptr<PlainFace> m_face;
    QRawFont m_raw;
    // Character -> its plain glyph (0: not plain) and that glyph's advance
    // in pixels, in blocks of 64 characters made as they are first met (a
    // list of Chinese names meets a few hundred characters, spread thin over
    // 20 000, at each of some twenty sizes).
    struct Character {
        double advance = 0;
        quint32 glyph = 0;
        bool looked = false;
    };
    using Block = std::array<Character, 64>;
    std::array<std::unique_ptr<Block>, 1024> m_characters;
    std::vector<quint32> m_glyphs;  // of the last text laid out
    std::vector<double> m_glyphAdvances;
};

}  // namespace zpchj::print
