// SPDX-License-Identifier: Apache-2.0
#include "print/layout_recorder.h"

#include "core/guarded_step.h"

#include <cmath>
#include <utility>

namespace zpchj::print {

double toMillimetres(double value, int unit, double twipsPerPixel)
{
    // The divisor is the twips in one millimetre, so 1440 twips (one inch) give 25.4.
    return value * twipsPerUnit(unit, twipsPerPixel) / (kTwipsPerInch / 25.4);
}

LayoutRecorder::LayoutRecorder(PrinterSurface &measuring) : m_measuring(measuring) {}

LayoutRecorder::~LayoutRecorder() = default;

// Copies the font and unit in force on the measuring surface; the caller then fills in text and
// places. The reference holds only until the next add(), since a growing vector moves its items.
LaidOutItem &LayoutRecorder::add(LaidOutItem::Kind kind)
{
    LaidOutItem item;
    item.kind = kind;
    item.page = m_page;
    item.unit = m_measuring.unit();
    item.fontName = m_measuring.fontName();
    item.fontSize = m_measuring.fontSize();
    item.bold = m_measuring.fontBold();
    if (m_probe)
        item.source = m_probe();
    m_items.push_back(std::move(item));
    return m_items.back();
}

void LayoutRecorder::drawText(const QString &text)
{
    // Measured first: a text the printer cannot measure cannot print either.
    const double width = m_measuring.textWidth(text);
    const double height = m_measuring.textHeight(text);
    LaidOutItem &item = add(LaidOutItem::Kind::Text);
    item.text = text;
    item.x = m_x;
    item.y = m_y;
    item.width = width;
    item.height = height;
    // As after a printed line: back to the left edge, one line down.
    m_x = 0;
    // The height was measured in the job's unit, as m_y is, so the two add up directly.
    m_y += height;
}

void LayoutRecorder::drawLine(double x1, double y1, double x2, double y2, bool box)
{
    LaidOutItem &item = add(box ? LaidOutItem::Kind::Box : LaidOutItem::Kind::Line);
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
}

// Items already written down keep their page number; only later ones get the new one.
void LayoutRecorder::newPage()
{
    ++m_page;
    m_x = m_y = 0;
}

void LayoutRecorder::endDocument()
{
    m_ended = true;
    m_x = m_y = 0;
}

// The position comes in device pixels but is recorded in the job's unit, while the font size is
// always in points. A character 50 pixels high at 4.8 twips a pixel is 240 twips, or 12 points.
void LayoutRecorder::textAtAngle(double x, double y, double angle, const QString &face, int pixelHeight, bool bold,
                                 const QString &text)
{
    // The character height in device pixels as a size in points.
    const float points = pixelHeight > 0 ? float(pixelHeight * m_measuring.pixelHeightTwips() / 20.0) : 12.0f;

    // Measured in that font on the measuring surface, whose own font is put
    // back afterwards.
    const QString savedFace = m_measuring.fontName();
    const float savedSize = m_measuring.fontSize();
    const bool savedBold = m_measuring.fontBold();
    // These stay 0 when the printer refuses the font or the measure; the item is recorded all the
    // same.
    double width = 0, height = 0;
    guarded([&] {
        m_measuring.setFontName(face);
        m_measuring.setFontSize(points);
        m_measuring.setFontBold(bold);
        width = m_measuring.textWidth(text);
        height = m_measuring.textHeight(text);
    });
    // A guard for each, so that a refused face does not keep size and weight from being put back.
    guarded([&] { m_measuring.setFontName(savedFace); });
    guarded([&] { m_measuring.setFontSize(savedSize); });
    guarded([&] { m_measuring.setFontBold(savedBold); });

    // add() has just copied the restored font, so the text's own face, size and weight must
    // overwrite it.
    LaidOutItem &item = add(LaidOutItem::Kind::AngledText);
    item.text = text;
    item.fontName = face;
    item.fontSize = points;
    item.bold = bold;
    item.angle = angle;
    // Device pixels into the job's unit.
    const double pixel = m_measuring.pixelWidthTwips() / twipsPerUnit(item.unit, m_measuring.pixelWidthTwips());
    // In a job using twips, x = 300 at 4.8 twips a pixel becomes 1440.
    item.x = x * pixel;
    item.y = y * m_measuring.pixelHeightTwips() / twipsPerUnit(item.unit, m_measuring.pixelHeightTwips());
    item.width = width;
    item.height = height;
}

PrinterSurface &LayoutRecorderPrinters::current()
{
    PrinterSurface &real = m_real.current();
    // Surfaces are compared by address. A new recorder starts without items, and those of the old
    // one go with it.
    if (!m_recorder || &m_recorder->measuring() != &real) {
        m_recorder = std::make_unique<LayoutRecorder>(real);
        m_recorder->setSourceProbe(m_probe);
    }
    return *m_recorder;
}

void LayoutRecorderPrinters::setSourceProbe(std::function<QString()> probe)
{
    // Kept for recorders made later, and handed at once to the one in use.
    m_probe = std::move(probe);
    if (m_recorder)
        m_recorder->setSourceProbe(m_probe);
}

}  // namespace zpchj::print
