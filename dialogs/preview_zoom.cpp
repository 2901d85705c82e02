// SPDX-License-Identifier: Apache-2.0
#include "dialogs/preview_zoom.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace zpchj::dialogs {

namespace {

// Must stay in ascending order, since zoomStep searches it by bisection. Its ends must equal
// kMinZoomPercent and kMaxZoomPercent, so that stepping stops where the clamps do.
constexpr std::array<double, 15> kSteps = {25, 33, 50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};

}  // namespace

double zoomStep(double percent, int steps)
{
    double z = std::clamp(percent, kMinZoomPercent, kMaxZoomPercent);
    for (; steps > 0; --steps) {
        // The half percent treats a zoom that reads as a step as being on it: a fitted 109.7 shows
        // as 110%, so one step in gives 125, not 110. At 400 the search runs off the end and the
        // zoom stays at 400.
        const auto next = std::upper_bound(kSteps.begin(), kSteps.end(), z + 0.5);
        z = next == kSteps.end() ? kSteps.back() : *next;
    }
    for (; steps < 0; ++steps) {
        // The same tolerance outwards: from 110.4 the search for 109.9 finds 110, and the entry
        // before it, 100, is the result.
        const auto next = std::lower_bound(kSteps.begin(), kSteps.end(), z - 0.5);
        z = next == kSteps.begin() ? kSteps.front() : *(next - 1);
    }
    return z;
}

QRectF printedArea(const print::PreviewPages &pages, int page)
{
    const QRectF paper(0, 0, pages.paperWidthMm, pages.paperHeightMm);
    const QPointF corner(pages.printableLeftMm, pages.printableTopMm);
    const double tpp = pages.twipsPerPixel;
    const auto mm = [&](const print::LaidOutItem &item, double v) { return print::toMillimetres(v, item.unit, tpp); };
    QRectF area;
    for (const print::LaidOutItem &item : pages.items) {
        if (item.page != page)
            continue;
        // Items count from the printable corner, each in its own unit; the result counts from the
        // paper's corner.
        const QPointF at = corner + QPointF(mm(item, item.x), mm(item, item.y));
        QRectF r;
        switch (item.kind) {
        case print::LaidOutItem::Kind::Text: r = QRectF(at, QSizeF(mm(item, item.width), mm(item, item.height))); break;
        case print::LaidOutItem::Kind::AngledText: {
            // Turned about its top-left corner, counter-clockwise.
            QTransform turn;
            turn.translate(at.x(), at.y());
            // Qt turns clockwise for a positive angle, hence the minus. The rotation acts on the
            // rectangle before the translation written above it.
            turn.rotate(-item.angle);
            r = turn.mapRect(QRectF(0, 0, mm(item, item.width), mm(item, item.height)));
            break;
        }
        case print::LaidOutItem::Kind::Line:
        case print::LaidOutItem::Kind::Box:
            r = QRectF(at, corner + QPointF(mm(item, item.x2), mm(item, item.y2))).normalized();
            break;
        }
        // A line has no breadth, and still counts; a point does not.
        if (!r.isNull())
            area = area.isNull() ? r : area.united(r);
    }
    if (area.isNull())
        return paper;
    const double m = kPrintedMarginMm;
    // Print 2 mm from the left edge would reach -3 mm with its margin and is cut back to 0.
    const QRectF within = area.adjusted(-m, -m, m, m).intersected(paper);
    return within.isEmpty() ? paper : within;
}

double fitPercent(double mm, double pixels, double pixelsPerMm)
{
    // The negated tests also catch NaN, which a plain "<= 0" would let through.
    if (!(mm > 0) || !(pixels > 0) || !(pixelsPerMm > 0))
        return 100;
    return std::clamp(100 * pixels / (mm * pixelsPerMm), kMinZoomPercent, kMaxZoomPercent);
}

double fitPagePercent(const print::PreviewPages &pages, QSizeF viewport, double pixelsPerMm)
{
    return std::min(fitPercent(pages.paperWidthMm, viewport.width(), pixelsPerMm),
                    fitPercent(pages.paperHeightMm, viewport.height(), pixelsPerMm));
}

double fitWidthPercent(const print::PreviewPages &pages, QSizeF viewport, double pixelsPerMm)
{
    return fitPercent(pages.paperWidthMm, viewport.width(), pixelsPerMm);
}

double openingPercent(const QRectF &printed, QSizeF viewport, double pixelsPerMm)
{
    // Print 100 mm wide in 1000 pixels at 4 pixels per mm would fit at 250 and opens at 200.
    return std::clamp(fitPercent(printed.width(), viewport.width(), pixelsPerMm), kOpeningMinPercent,
                      kOpeningMaxPercent);
}

QString zoomText(double percent)
{
    return QStringLiteral("%1%").arg(std::lround(percent));
}

}  // namespace zpchj::dialogs
