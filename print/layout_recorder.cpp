#include "print/layout_recorder.h"

#include "core/guarded_step.h"
#include "fonts/face_names.h"

#include <QStringDecoder>

#include <cmath>
#include <utility>

namespace zpchj::print {

double toMillimetres(double value, int scaleMode, double twipsPerPixel)
{
    return value * twipsPerUnit(scaleMode, twipsPerPixel) / (kTwipsPerInch / 25.4);
}

LayoutRecorder::LayoutRecorder(PrinterSurface &measuring) : m_measuring(measuring) {}

LayoutRecorder::~LayoutRecorder() = default;

LaidOutItem &LayoutRecorder::add(LaidOutItem::Kind kind)
{
    LaidOutItem item;
    item.kind = kind;
    item.page = m_page;
    item.scaleMode = m_measuring.ScaleMode();
    item.fontName = m_measuring.FontName();
    item.fontSize = m_measuring.FontSize();
    item.bold = m_measuring.FontBold();
    if (m_probe)
        item.source = m_probe();
    m_items.push_back(std::move(item));
    return m_items.back();
}

void LayoutRecorder::Print(const QString &text)
{
    // Measured first: a text the printer cannot measure cannot print either.
    const double width = m_measuring.TextWidth(text);
    const double height = m_measuring.TextHeight(text);
    LaidOutItem &item = add(LaidOutItem::Kind::Text);
    item.text = text;
    item.x = m_x;
    item.y = m_y;
    item.width = width;
    item.height = height;
    // As after a printed line: back to the left edge, one line down.
    m_x = 0;
    m_y += height;
}

void LayoutRecorder::Line(double x1, double y1, double x2, double y2, bool box)
{
    LaidOutItem &item = add(box ? LaidOutItem::Kind::Box : LaidOutItem::Kind::Line);
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
}

void LayoutRecorder::NewPage()
{
    ++m_page;
    m_x = m_y = 0;
}

void LayoutRecorder::EndDoc()
{
    m_ended = true;
    m_x = m_y = 0;
}

DeviceContext::Handle LayoutRecorder::CreateFontIndirect(const LogFont &font)
{
    const Handle h = m_nextHandle++;
    m_fonts[h] = font;
    return h;
}

DeviceContext::Handle LayoutRecorder::SelectObject(Handle object)
{
    if (object != 1 && !m_fonts.count(object))
        return 0;
    return std::exchange(m_selected, object);
}

bool LayoutRecorder::DeleteObject(Handle object)
{
    if (object == m_selected)
        return false;  // still selected
    return m_fonts.erase(object) > 0;
}

bool LayoutRecorder::ResetDC(const DevMode &settings)
{
    DeviceContext *dc = m_measuring.hDC();
    return dc && dc->ResetDC(settings);
}

bool LayoutRecorder::TextOut(int x, int y, const QByteArray &text, int count)
{
    if (count < 0 || count > text.size())
        return false;
    const QString s = fromDeviceText(text.left(count));

    // The selected font as a face and a size in points: the height is the
    // character height in device pixels (a positive height, the cell's, is
    // taken the same way; it differs by the font's internal leading only).
    QString face = fonts::kSongTi;
    float points = 12;
    bool bold = false;
    double angle = 0;
    if (auto it = m_fonts.find(m_selected); it != m_fonts.end()) {
        const LogFont &lf = it->second;
        auto decodeName = QStringDecoder("GBK");
        face = decodeName(QByteArray(lf.lfFaceName.data(), int(qstrnlen(lf.lfFaceName.data(), lf.lfFaceName.size()))));
        if (lf.lfHeight != 0)
            points = float(std::abs(lf.lfHeight) * m_measuring.TwipsPerPixelY() / 20.0);
        bold = lf.lfWeight >= 600;
        angle = lf.lfEscapement / 10.0;
    }

    // Measured in that font on the measuring surface, whose own font is put
    // back afterwards.
    const QString savedFace = m_measuring.FontName();
    const float savedSize = m_measuring.FontSize();
    const bool savedBold = m_measuring.FontBold();
    double width = 0, height = 0;
    guarded([&] {
        m_measuring.setFontName(face);
        m_measuring.setFontSize(points);
        m_measuring.setFontBold(bold);
        width = m_measuring.TextWidth(s);
        height = m_measuring.TextHeight(s);
    });
    guarded([&] { m_measuring.setFontName(savedFace); });
    guarded([&] { m_measuring.setFontSize(savedSize); });
    guarded([&] { m_measuring.setFontBold(savedBold); });

    LaidOutItem &item = add(LaidOutItem::Kind::AngledText);
    item.text = s;
    item.fontName = face;
    item.fontSize = points;
    item.bold = bold;
    item.angle = angle;
    // Device pixels into the job's unit.
    const double pixel = m_measuring.TwipsPerPixelX() / twipsPerUnit(item.scaleMode, m_measuring.TwipsPerPixelX());
    item.x = x * pixel;
    item.y = y * m_measuring.TwipsPerPixelY() / twipsPerUnit(item.scaleMode, m_measuring.TwipsPerPixelY());
    item.width = width;
    item.height = height;
    return true;
}

PrinterSurface &LayoutRecorderPrinters::current()
{
    PrinterSurface &real = m_real.current();
    if (!m_recorder || &m_recorder->measuring() != &real) {
        m_recorder = std::make_unique<LayoutRecorder>(real);
        m_recorder->setSourceProbe(m_probe);
    }
    return *m_recorder;
}

void LayoutRecorderPrinters::setSourceProbe(std::function<QString()> probe)
{
    m_probe = std::move(probe);
    if (m_recorder)
        m_recorder->setSourceProbe(m_probe);
}

}  // namespace zpchj::print
