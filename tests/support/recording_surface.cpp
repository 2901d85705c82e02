// SPDX-License-Identifier: Apache-2.0
#include "tests/support/recording_surface.h"

#include "core/directional_formatting.h"
#include "core/runtime_error.h"

#include <cmath>
#include <memory>

namespace zpchj::print {

using namespace destinations;

RecordingSurface::RecordingSurface(QString deviceName) : m_deviceName(std::move(deviceName)) {}

// Operations here call this before they touch any state, so one made to fail through failOn
// records nothing and leaves position, font and page as they were. The name must match the string
// passed here exactly.
void RecordingSurface::check(const char *operation) const
{
    if (m_failing.contains(QLatin1String(operation)))
        throw RuntimeError(errors::kInvalidArgument, std::string("recording surface: ") + operation + " fails");
}

double RecordingSurface::toUnit(double twips) const
{
    return twips / twipsPerUnit(m_unit, m_twipsPerPixel);
}

// The reference points into m_items and holds only until the next item is added, so callers fill
// it in at once. Fields they leave alone keep their defaults, such as an empty font name for a
// line.
RecordedItem &RecordingSurface::record(RecordedItem::Kind kind)
{
    RecordedItem &item = m_items.emplace_back();
    item.kind = kind;
    item.page = m_page;
    item.unit = m_unit;
    return item;
}

void RecordingSurface::setUnit(int mode)
{
    check("setUnit");
    // A refused mode leaves the old unit in force. An accepted one does not convert m_x and m_y:
    // the same numbers then count in the new unit.
    if (mode != kUnitTwips && mode != kUnitPoints && mode != kUnitPixels && mode != kUnitMillimetres
        && mode != kUnitCentimetres)
        throw RuntimeError(errors::kInvalidArgument, "unsupported unit");
    m_unit = mode;
}

void RecordingSurface::setFontName(const QString &face)
{
    check("setFontName");
    m_fontName = face;
}
void RecordingSurface::setFontSize(float points)
{
    check("setFontSize");
    m_fontSize = points;
}
void RecordingSurface::setFontBold(bool bold)
{
    check("setFontBold");
    m_bold = bold;
}
void RecordingSurface::setX(double x)
{
    check("setX");
    m_x = x;
}
void RecordingSurface::setY(double y)
{
    check("setY");
    m_y = y;
}

double RecordingSurface::textWidth(const QString &text)
{
    check("textWidth");
    double ems = 0;
    // Stripped before measuring, as drawText strips before recording, so that width and printed
    // text agree.
    const QString printed = withoutDirectionalFormatting(text);
    for (qsizetype i = 0; i < printed.size(); ++i) {
        // "A中" at 12 points is 0.5 + 1.0 = 1.5 ems, which makes 1.5 * 12 * 20 = 360 twips, or 18
        // in points. An unpaired surrogate counts as one em.
        ems += printed[i].unicode() < 0x80 ? 0.5 : 1.0;
        if (printed[i].isHighSurrogate() && i + 1 < printed.size() && printed[i + 1].isLowSurrogate())
            ++i;  // a character outside the Basic Multilingual Plane is one character
    }
    return toUnit(ems * m_fontSize * 20.0);
}

double RecordingSurface::textHeight(const QString &)
{
    check("textHeight");
    return toUnit(m_fontSize * 20.0);
}

// The current position does not advance: a second text drawn without setX or setY lands on the
// same spot.
void RecordingSurface::drawText(const QString &text)
{
    check("drawText");
    RecordedItem &item = record(RecordedItem::Kind::Text);
    item.fontName = m_fontName;
    item.fontSize = m_fontSize;
    item.bold = m_bold;
    item.x = m_x;
    item.y = m_y;
    item.text = withoutDirectionalFormatting(text);
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, bool box)
{
    check("drawLine");
    RecordedItem &item = record(box ? RecordedItem::Kind::Box : RecordedItem::Kind::Line);
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
}

void RecordingSurface::newPage()
{
    check("newPage");
    // Recorded before the page number goes up, so the item belongs to the page it ends.
    record(RecordedItem::Kind::NewPage);
    ++m_page;
}

void RecordingSurface::endDocument()
{
    check("endDocument");
    record(RecordedItem::Kind::EndDocument);
    m_ended = true;
}

Delivery RecordingSurface::lastDelivery() const
{
    // Until endDocument has succeeded the result is a default Delivery, even when a test has set
    // one.
    if (!m_ended)
        return {};
    if (m_delivery)
        return *m_delivery;
    Delivery d;
    d.pages = pageCount();
    return d;
}

bool RecordingSurface::setCopies(int copies)
{
    check("setCopies");
    // Noted before the answer is worked out, so a refused number can be read back too. A single
    // copy is accepted whatever m_makesCopies says.
    m_copiesAsked = copies;
    return copies == 1 || m_makesCopies;
}

int RecordingSurface::pageWidthTwips() const
{
    check("pageWidthTwips");
    return m_width;
}
void RecordingSurface::setPageWidthTwips(int twips)
{
    check("setPageWidthTwips");
    m_width = twips;
}
int RecordingSurface::pageHeightTwips() const
{
    check("pageHeightTwips");
    return m_height;
}
void RecordingSurface::setPageHeightTwips(int twips)
{
    check("setPageHeightTwips");
    m_height = twips;
}
double RecordingSurface::printableWidth() const
{
    check("printableWidth");
    // Margins are in millimetres: 6.35 on the left and on the right take 12.7 / 25.4 * 1440 = 720
    // twips off, leaving 11186 of an A4 width of 11906.
    return toUnit(m_width - (m_margins.left() + m_margins.right()) / 25.4 * kTwipsPerInch);
}

double RecordingSurface::printableHeight() const
{
    check("printableHeight");
    return toUnit(m_height - (m_margins.top() + m_margins.bottom()) / 25.4 * kTwipsPerInch);
}

// Position and height are kept as passed, in device pixels, whatever unit the item carries; the
// current font and position are neither used nor changed.
void RecordingSurface::textAtAngle(double x, double y, double angle, const QString &face, int pixelHeight, bool bold,
                                   const QString &text)
{
    check("textAtAngle");
    RecordedItem &item = record(RecordedItem::Kind::AngledText);
    item.x = x;
    item.y = y;
    item.angle = angle;
    item.fontName = face;
    item.pixelHeight = pixelHeight;
    item.bold = bold;
    item.text = withoutDirectionalFormatting(text);
}

bool RecordingSurface::setPaper(const QString &name, double widthMm, double heightMm)
{
    check("setPaper");
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(widthMm > 0) || !(heightMm > 0))
        throw RuntimeError(errors::kInvalidArgument, "paper size must be positive");
    m_papers.push_back({name, widthMm, heightMm});
    // Rounded, not cut off: 210 mm is 11905.5 twips and becomes 11906. The page takes the new size
    // even when the answer is that the printer lacks the paper.
    m_width = int(std::lround(widthMm / 25.4 * kTwipsPerInch));
    m_height = int(std::lround(heightMm / 25.4 * kTwipsPerInch));
    return m_hasPaper;
}

namespace {

std::vector<RecordedItem> itemsOf(const std::vector<RecordedItem> &items, RecordedItem::Kind kind)
{
    std::vector<RecordedItem> out;
    for (const auto &i : items)
        if (i.kind == kind)
            out.push_back(i);
    return out;
}

}  // namespace

std::vector<RecordedItem> RecordingSurface::texts() const
{
    return itemsOf(m_items, RecordedItem::Kind::Text);
}

std::vector<RecordedItem> RecordingSurface::angledTexts() const
{
    return itemsOf(m_items, RecordedItem::Kind::AngledText);
}

RecordingPrinters::RecordingPrinters(const QStringList &names)
{
    for (const QString &n : names)
        m_surfaces.push_back(std::make_unique<RecordingSurface>(n));
    // -1 makes current() fall back to the stand-alone surface; otherwise the first printer starts
    // as the current one.
    m_current = m_surfaces.empty() ? -1 : 0;
}

QString RecordingPrinters::deviceName(int position) const
{
    if (position < 0 || position >= count())
        throw RuntimeError(errors::kSubscriptOutOfRange, "no printer at that position");
    return m_surfaces[position]->deviceName();
}

bool RecordingPrinters::setCurrent(int position)
{
    // A refusal keeps the previous printer current. A removed position still counts in count() and
    // still has a name, but is turned down here.
    if (position < 0 || position >= count() || m_gone.count(position))
        return false;
    m_current = position;
    return true;
}

}  // namespace zpchj::print
