// SPDX-License-Identifier: Apache-2.0
#include "print/preview_pages.h"

#include "core/directional_formatting.h"
#include "core/guarded_step.h"
#include "fonts/font_mapping.h"
#include "print/face_runs.h"
#include "fonts/face_names.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace zpchj::print {

namespace {

// Turns a recorder's items into page data and paints one page of that data into an image.
// previewPagesOf fills the data, and renderPreviewPage then draws the outline and, over it, the
// items, which come from pageItems when it is set and otherwise from items. Positions pass through
// mm() to millimetres and are multiplied by pxPerMm to reach image pixels, while font sizes go
// from points to pixels by dpi alone. pageRangeRefusal and copiesAllowed stand apart from this and
// only check numbers.
constexpr double kMmPerInch = 25.4;

// Sizes the outline's labels are drawn in, as on the calibration sheet.
constexpr double kOutlineLabelPoints = kSheetLabelSize;

// Millimetres of a recorded measure.
double mm(const LaidOutItem &item, double value, double twipsPerPixel)
{
    // The unit is the item's own, so items recorded in different units can share a page.
    return toMillimetres(value, item.unit, twipsPerPixel);
}

QFont fontAt(const QString &face, double points, bool bold, double dpi)
{
    // The points passed here are replaced by the pixel size below: 12 points at 150 dpi become 25
    // pixels. The floor of 1 is needed because Qt refuses a pixel size of zero.
    QFont font = fonts::mappedFont(face, points, bold);
    // Pixels of the image, so that the size does not depend on the screen.
    font.setPixelSize(std::max(1, int(std::lround(points / 72.0 * dpi))));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// One text with its top-left corner at the painter's origin, line by line.
void drawText(QPainter &painter, const QFont &font, const QString &text)
{
    // Measured for the painter's device, so that ascent and height are in the pixels being drawn
    // on.
    const QFontMetricsF fm(font, painter.device());
    double y = 0;
    for (const QString &line : withoutDirectionalFormatting(text).split(u'\n')) {
        // y is the top of the line and the runs are placed by their baseline, hence the ascent. An
        // empty line still moves y down by one height.
        drawFaceRuns(painter, QPointF(0, y + fm.ascent()), faceRuns(font, line));
        y += fm.height();
    }
}

}  // namespace

std::vector<LaidOutItem> PreviewPages::itemsOfPage(int page) const
{
    // Once pageItems is set, items is not consulted. The list is assigned only when the callback
    // returns, so one that throws leaves it empty.
    if (pageItems) {
        std::vector<LaidOutItem> of;
        guarded([&] { of = pageItems(page); });
        return of;
    }
    std::vector<LaidOutItem> of;
    for (const LaidOutItem &item : items)
        if (item.page == page)
            of.push_back(item);
    return of;
}

PreviewPages previewPagesOf(LayoutRecorder &recorder)
{
    PreviewPages pages;
    pages.items = recorder.items();
    pages.twipsPerPixel = recorder.pixelWidthTwips();
    // The count is the highest page number plus one: items on pages 0 and 2 give three pages, the
    // middle one blank.
    for (const LaidOutItem &item : pages.items)
        pages.pageCount = std::max(pages.pageCount, item.page + 1);
    const double width = recorder.pageWidthTwips() / kTwipsPerInch * kMmPerInch;
    const double height = recorder.pageHeightTwips() / kTwipsPerInch * kMmPerInch;
    // Both measures must be positive, otherwise both defaults stay; one recorded side is never
    // paired with one default side.
    if (width > 0 && height > 0) {
        pages.paperWidthMm = width;
        pages.paperHeightMm = height;
    }
    // Guarded one by one, so that a failure to read one margin leaves that one at 0 and the other
    // is still asked for.
    guarded([&] { pages.printableLeftMm = recorder.printableLeftMm(); });
    guarded([&] { pages.printableTopMm = recorder.printableTopMm(); });
    return pages;
}

std::vector<QLineF> outlineLines(const std::vector<LaidOutItem> &items, double twipsPerPixel)
{
    std::vector<QLineF> lines;
    for (const LaidOutItem &item : items) {
        if (item.page != 0)
            continue;
        const QPointF a(mm(item, item.x, twipsPerPixel), mm(item, item.y, twipsPerPixel));
        const QPointF b(mm(item, item.x2, twipsPerPixel), mm(item, item.y2, twipsPerPixel));
        if (item.kind == LaidOutItem::Kind::Line) {
            lines.emplace_back(a, b);
        } else if (item.kind == LaidOutItem::Kind::Box) {
            // The sides run round from a back to a, each starting where the one before it ended.
            lines.emplace_back(a, QPointF(b.x(), a.y()));
            lines.emplace_back(QPointF(b.x(), a.y()), b);
            lines.emplace_back(b, QPointF(a.x(), b.y()));
            lines.emplace_back(QPointF(a.x(), b.y()), a);
        }
    }
    return lines;
}

QImage renderPreviewPage(const PreviewPages &pages, int page, double dpi)
{
    const double pxPerMm = dpi / kMmPerInch;
    // At 150 dpi a sheet of 210 by 297 mm becomes 1240 by 1754 pixels. At least one pixel each
    // way, since an image of size zero is null and cannot be painted on.
    const QSize size(std::max(1, int(std::lround(pages.paperWidthMm * pxPerMm))),
                     std::max(1, int(std::lround(pages.paperHeightMm * pxPerMm))));
    QImage image(size, QImage::Format_RGB32);
    // Font metrics taken for this image read its resolution from here.
    image.setDotsPerMeterX(int(std::lround(dpi / kMmPerInch * 1000)));
    image.setDotsPerMeterY(int(std::lround(dpi / kMmPerInch * 1000)));
    // A new QImage holds uninitialized pixels until it is filled.
    image.fill(Qt::white);

    QPainter p(&image);
    // Crisp lines in their own colour; smooth text.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor grey = QColor::fromRgb(kOutlineGrey);
    const QColor ink = Qt::black;
    // Every position counts from the printable corner.
    p.translate(pages.printableLeftMm * pxPerMm, pages.printableTopMm * pxPerMm);

    // The stationery first, so that the ink lies on it.
    p.setPen(QPen(grey, std::max(1.0, dpi / 150)));
    p.setBrush(Qt::NoBrush);
    for (const QLineF &l : pages.outline.lines)
        p.drawLine(QLineF(l.p1() * pxPerMm, l.p2() * pxPerMm));
    for (const OutlineText &t : pages.outline.texts) {
        // The save and restore undo the shift, so each text is placed from the printable corner
        // and not from the text before it.
        p.save();
        p.setPen(grey);
        p.translate(t.x * pxPerMm, t.y * pxPerMm);
        drawText(p, fontAt(t.fontName, t.fontSize, t.bold, dpi), t.text);
        p.restore();
    }
    const QFont labelFont = fontAt(fonts::kSongTi, kOutlineLabelPoints, false, dpi);
    const QFontMetricsF labelMetrics(labelFont, &image);
    // Each field's name where the calibration sheet puts it: next to its
    // box, clear of the other boxes and names.
    const auto places = sheetLabelPlaces(pages.outline.boxes, pages.paperWidthMm - pages.printableLeftMm,
                                         pages.paperHeightMm - pages.printableTopMm, [&](const QString &label) {
                                             // Measured in pixels with the font the labels are
                                             // drawn in, then divided back to millimetres, the
                                             // unit of the boxes.
                                             return QSizeF(labelMetrics.horizontalAdvance(label) / pxPerMm,
                                                           labelMetrics.height() / pxPerMm);
                                         });
    for (size_t i = 0; i < pages.outline.boxes.size(); ++i) {
        const SheetBox &b = pages.outline.boxes[i];
        p.save();
        p.translate(b.x * pxPerMm, b.y * pxPerMm);
        // QPainter turns clockwise for a positive angle, so the minus makes the box's angle count
        // anticlockwise, about its top-left corner.
        p.rotate(-b.angle);
        p.setPen(QPen(grey, 1));
        p.drawRect(QRectF(0, 0, b.width * pxPerMm, b.height * pxPerMm));
        p.restore();
        // places is read by the box's index, so it must have an entry for each box. An empty entry
        // leaves the box without its name. The name is drawn after the restore, so it stays
        // upright beside a turned box.
        if (places[i]) {
            p.save();
            p.setPen(grey);
            p.translate(places[i]->x() * pxPerMm, places[i]->y() * pxPerMm);
            drawText(p, labelFont, b.label);
            p.restore();
        }
    }

    // The job's own print.
    const std::vector<LaidOutItem> recorded = pages.pageItems ? pages.itemsOfPage(page) : std::vector<LaidOutItem>();
    // Without pageItems the stored items are walked in place, not copied. The page test below
    // applies to both sources, so pageItems has to number its items with the page it was asked
    // for, or they are not drawn.
    for (const LaidOutItem &item : pages.pageItems ? recorded : pages.items) {
        if (item.page != page)
            continue;
        const double tpp = pages.twipsPerPixel;
        const QPointF at(mm(item, item.x, tpp) * pxPerMm, mm(item, item.y, tpp) * pxPerMm);
        switch (item.kind) {
        case LaidOutItem::Kind::Text:
        case LaidOutItem::Kind::AngledText: {
            p.save();
            p.setPen(ink);
            p.translate(at);
            if (item.kind == LaidOutItem::Kind::AngledText)
                p.rotate(-item.angle);
            drawText(p, fontAt(item.fontName, item.fontSize, item.bold, dpi), item.text);
            p.restore();
            break;
        }
        case LaidOutItem::Kind::Line:
        case LaidOutItem::Kind::Box: {
            // At 150 dpi the quotient is 0.5, so the floor gives one pixel; from 300 dpi up the
            // width grows with the resolution.
            p.setPen(QPen(ink, std::max(1.0, dpi / 300)));
            p.setBrush(Qt::NoBrush);
            const QPointF to(mm(item, item.x2, tpp) * pxPerMm, mm(item, item.y2, tpp) * pxPerMm);
            // The second corner may lie left of or above the first; normalizing gives a rectangle
            // of positive width and height either way.
            if (item.kind == LaidOutItem::Kind::Box)
                p.drawRect(QRectF(at, to).normalized());
            else
                p.drawLine(at, to);
            break;
        }
        }
    }
    // The painter must let go of the image before the image is handed back.
    p.end();
    return image;
}

std::optional<QString> pageRangeRefusal(int from, int to, int pageCount)
{
    // Tested first, so that the range message below never speaks of pages 1 to 0.
    if (pageCount <= 0)
        return QStringLiteral("清单没有可打印的页");
    if (from > to)
        return QStringLiteral("起始页 %1 大于结束页 %2，请重新输入页码").arg(from).arg(to);
    // from is no greater than to by now, so one bound on each covers the whole range: of 5 pages,
    // both 0 to 3 and 4 to 6 are refused.
    if (from < 1 || to > pageCount)
        return QStringLiteral("页码 %1 至 %2 不在清单的第 1 至 %3 页之内，请重新输入页码")
            .arg(from)
            .arg(to)
            .arg(pageCount);
    return std::nullopt;
}

bool copiesAllowed(int copies)
{
    return copies >= 1 && copies <= kMaxCopies;
}

}  // namespace zpchj::print
