// SPDX-License-Identifier: Apache-2.0
#pragma once
// One line of printed text split by glyph coverage. Fonts never merge
// glyphs on their own (see fonts/font_mapping.h), so a character the mapped
// face lacks, such as 𠀀 (U+20000, CJK Extension B) in a payee's name, would
// print as the face's empty box. Instead the text is cut into runs: every character the
// mapped face has stays in it, each other one is drawn in an installed face
// that has it, at the same size and weight, on the same baseline. A
// character that no installed face has stays in the mapped face and prints
// as its box. The printer surface measures and draws through these runs
// alone, so a text's width always agrees with what lands on the paper.

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>

class QPaintDevice;
class QPainter;
class QPointF;

namespace zpchj::print {

struct FaceRun {
    QFont font;
    QString text;
};

// The runs of one line of text in font, left to right. Combining marks,
// variation selectors and other invisible formatting or control characters
// stay in the run of the character before them, so a sequence is never torn
// apart. A run in another face goes on as long as that face has the next
// character too. A text the face covers whole is one run in font itself;
// the empty text is no run.
QList<FaceRun> faceRuns(const QFont &font, const QString &text);

// What FaceRuns tells the mapped face's characters by: the metrics of font
// with merging off. A caller that measures or draws many texts in one font
// keeps it, and then FaceRuns only for a text not covered whole.
QFontMetricsF faceCoverage(const QFont &font);

// True when the face of coverage has every character of text (those that
// join the one before need not be in it): faceRuns(font, text) is then the
// one run of text in font itself, and measuring or drawing text in font
// alone gives the same.
bool coveredWhole(const QFontMetricsF &coverage, const QString &text);

// The characters of text that neither the face of font nor any installed
// face faceRuns would take instead can draw: on paper they would be the
// face's empty box, or nothing. Each is listed once, in the order of the
// text; characters that join the one before (marks, formatting and control
// characters) are never listed, as faceRuns seeks no face for them.
// coverage: faceCoverage(font).
QList<char32_t> undrawableCharacters(const QFontMetricsF &coverage, const QString &text);

// Width of the runs side by side, in pixels of device.
double faceRunsWidth(const QList<FaceRun> &runs, QPaintDevice *device);

// Draws the runs side by side, the first starting at baseline point origin,
// each next one where the one before ends by its measured width (pixels of
// the painter's device). Sets the painter's font; the pen is the caller's.
void drawFaceRuns(QPainter &painter, const QPointF &origin, const QList<FaceRun> &runs);

}  // namespace zpchj::print
