// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether a text can come out on paper whole, asked before a job prints.
//
// A character that the face a layout names lacks is drawn in another
// installed face that has it (print/face_runs.h). One that no installed
// face has would print as the face's empty box: on a cheque a payee with a
// character missing, on a desk without the Chinese faces no Chinese at all.
// Such a text must not be printed as if it were whole, so the print jobs
// ask here first, through the very faces and fallbacks the printer surface
// draws with, and refuse the job naming the characters and the field.

#include "print/printer_surface.h"

#include <QFontMetricsF>
#include <QList>
#include <QString>

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zpchj::print {

// The characters of a text that neither the installed family standing in
// for a face name (fonts/font_mapping.h) nor any face the printer surface
// falls back to can draw, each once, in the order of the text; empty when
// the text prints whole. Made once per face for many texts. Without a GUI
// application there is no font database, nothing can be drawn in a face,
// and nothing is found.
class PrintableCheck {
public:
    explicit PrintableCheck(const QString &face, bool bold = false);
    QList<char32_t> unprintable(const QString &text) const;

private:
    std::optional<QFontMetricsF> m_coverage;
    // Characters of the Basic Multilingual Plane found printable so far, a
    // bit each: a list of many lines asks about the same few thousand.
    mutable std::vector<uint64_t> m_printable;
};

// The same for one text.
QList<char32_t> unprintableCharacters(const QString &face, bool bold, const QString &text);

// The characters for a message: their code point and the character itself,
// "U+13000「𓀀」、U+20000「𠀀」"; after the first eight, only how many
// there are in all.
QString characterList(const QList<char32_t> &characters);

// A field's characters that cannot print, for a job's reason: the field's
// name as the book-keeper sees it and the characters.
struct UnprintableField {
    QString field;
    QList<char32_t> characters;
};

// The reason a job with such fields is refused, in Chinese; empty for none.
QString unprintableReason(const QList<UnprintableField> &fields);

// A printer surface that prints on no printer: it keeps unit, font and
// position as a job sets them and answers for a plain sheet of Letter paper
// at 600 dots per inch, measuring every text as empty. A job run on a
// LayoutRecorder in front of it writes down what it would print, with the
// faces, without a printer and without measuring a glyph.
class DrySurface : public PrinterSurface {
public:
    int unit() const override { return m_unit; }
    void setUnit(int mode) override { m_unit = mode; }
    QString fontName() const override { return m_fontName; }
    void setFontName(const QString &face) override { m_fontName = face; }
    float fontSize() const override { return m_fontSize; }
    void setFontSize(float points) override { m_fontSize = points; }
    bool fontBold() const override { return m_bold; }
    void setFontBold(bool bold) override { m_bold = bold; }
    double x() const override { return m_x; }
    void setX(double x) override { m_x = x; }
    double y() const override { return m_y; }
    void setY(double y) override { m_y = y; }
    double textWidth(const QString &) override { return 0; }
    double textHeight(const QString &) override { return 0; }
    void drawText(const QString &) override {}
    void drawLine(double, double, double, double, bool) override {}
    void newPage() override {}
    void endDocument() override {}
    int pageWidthTwips() const override { return m_width; }
    void setPageWidthTwips(int twips) override { m_width = twips; }
    int pageHeightTwips() const override { return m_height; }
    void setPageHeightTwips(int twips) override { m_height = twips; }
    double printableWidth() const override;
    double printableHeight() const override;
    double pixelWidthTwips() const override { return kTwipsPerPixel; }
    double pixelHeightTwips() const override { return kTwipsPerPixel; }
    void textAtAngle(double, double, double, const QString &, int, bool, const QString &) override {}
    bool setPaper(const QString &, double widthMm, double heightMm) override
    {
        m_width = int(std::lround(widthMm / 25.4 * kTwipsPerInch));
        m_height = int(std::lround(heightMm / 25.4 * kTwipsPerInch));
        return true;
    }
    QString deviceName() const override { return {}; }
    QString jobTitle() const override { return m_jobTitle; }
    void setJobTitle(const QString &title) override { m_jobTitle = title; }

private:
    static constexpr double kTwipsPerPixel = 2.4;  // 600 dots per inch

    int m_unit = kUnitTwips;
    QString m_fontName;
    float m_fontSize = 9;
    bool m_bold = false;
    double m_x = 0, m_y = 0;
    int m_width = 12240, m_height = 15840;  // Letter
    QString m_jobTitle;
};

}  // namespace zpchj::print
