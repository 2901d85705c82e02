// SPDX-License-Identifier: Apache-2.0
#include "print/face_runs.h"

#include "fonts/font_mapping.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointF>

#include <optional>

namespace zpchj::print {

using fonts::fallbackFamily;

namespace {

// Characters that draw nothing of their own and belong to the one before
// (at the start of a text, to the mapped face): combining marks (variation
// selectors among them), format characters such as the zero-width joiner,
// and control characters. No other face is sought for them.
bool joinsPrevious(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Other_Control: return true;
    default: return false;
    }
}

// The code point at i (a whole surrogate pair where there is one) and its
// length in 16-bit units; a lone surrogate is one unit of its own.
char32_t codePointAt(const QString &text, qsizetype i, qsizetype *length)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    *length = 1;
    return c.unicode();
}

QFont inFamily(const QFont &font, const QString &family)
{
    QFont f = font;
    f.setFamilies({family});
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::NoFontMerging));
    return f;
}

}  // namespace

QFontMetricsF faceCoverage(const QFont &font)
{
    QFont mapped = font;
    mapped.setStyleStrategy(QFont::StyleStrategy(mapped.styleStrategy() | QFont::NoFontMerging));
    return QFontMetricsF(mapped);
}

bool coveredWhole(const QFontMetricsF &coverage, const QString &text)
{
    for (qsizetype i = 0, length = 0; i < text.size(); i += length) {
        const char32_t c = codePointAt(text, i, &length);
        if (!coverage.inFontUcs4(c) && !joinsPrevious(c))  // the face's own lookup first: it is the usual answer
            return false;
    }
    return true;
}

QList<FaceRun> faceRuns(const QFont &font, const QString &text)
{
    if (text.isEmpty())
        return {};
    const QFontMetricsF coverage = faceCoverage(font);

    // Nearly every text the layouts print is covered whole: one run, the
    // text itself.
    if (coveredWhole(coverage, text))
        return {{font, text}};

    // For each code point, the family it is drawn in: empty for the mapped
    // face. A run in another face goes on while that face has the next
    // character too, so that neighbouring rare characters share one face.
    QList<FaceRun> runs;
    QString runFamily;
    std::optional<QFontMetricsF> runCoverage;  // of the other face in use
    bool first = true;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 0;
        const char32_t c = codePointAt(text, i, &length);
        QString family = runFamily;  // at the start: the mapped face
        if (!joinsPrevious(c)) {
            if (coverage.inFontUcs4(c))
                family.clear();
            else if (!runCoverage || !runCoverage->inFontUcs4(c))
                family = fallbackFamily(c);  // empty too when no installed face has it
        }
        if (first || family != runFamily) {
            runs.append({family.isEmpty() ? font : inFamily(font, family), QString()});
            runFamily = family;
            runCoverage.reset();
            if (!family.isEmpty())
                runCoverage.emplace(runs.last().font);
            first = false;
        }
        runs.last().text += QStringView(text).mid(i, length);
        i += length;
    }
    return runs;
}

QList<char32_t> undrawableCharacters(const QFontMetricsF &coverage, const QString &text)
{
    QList<char32_t> missing;
    if (coveredWhole(coverage, text))
        return missing;
    for (qsizetype i = 0, length = 0; i < text.size(); i += length) {
        const char32_t c = codePointAt(text, i, &length);
        if (joinsPrevious(c) || coverage.inFontUcs4(c) || missing.contains(c))
            continue;
        // The same search faceRuns makes for this character.
        if (fallbackFamily(c).isEmpty())
            missing.append(c);
    }
    return missing;
}

double faceRunsWidth(const QList<FaceRun> &runs, QPaintDevice *device)
{
    double width = 0;
    for (const FaceRun &run : runs)
        width += QFontMetricsF(run.font, device).horizontalAdvance(run.text);
    return width;
}

void drawFaceRuns(QPainter &painter, const QPointF &origin, const QList<FaceRun> &runs)
{
    QPointF at = origin;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        painter.setFont(runs[i].font);
        painter.drawText(at, runs[i].text);
        if (i + 1 < runs.size())
            at.rx() += QFontMetricsF(runs[i].font, painter.device()).horizontalAdvance(runs[i].text);
    }
}

}  // namespace zpchj::print
