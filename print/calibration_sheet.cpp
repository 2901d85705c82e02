// SPDX-License-Identifier: Apache-2.0
#include "print/calibration_sheet.h"

#include "core/runtime_error.h"
#include "core/step_log.h"
#include "fonts/face_names.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace zpchj::print {

namespace {

using fonts::kSongTi;

// The items of the sheet's own furniture, as a skipped step names them.
const QString kSheetItem = QStringLiteral("校准单");
const QString kRulersItem = QStringLiteral("标尺");
const QString kOriginItem = QStringLiteral("原点");
const QString kNotesItem = QStringLiteral("说明");
const QString kUnnamedBox = QStringLiteral("方框");

// The printer the sheet is drawn on and the record of the steps it skipped.
struct Sheet {
    PrinterSurface &device;
    StepLog &log;
};

struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool overlaps(const Rect &o) const
    {
        // Rects that only touch do not overlap.
        constexpr double e = 0.05;
        return left < o.right - e && o.left < right - e && top < o.bottom - e && o.top < bottom - e;
    }
    bool inside(double width, double height) const
    {
        return left >= 0 && top >= 0 && right <= width && bottom <= height;
    }
};

struct Point {
    double x, y;
};

// The four corners of a box, clockwise from its top-left corner as it
// lies on the page.
std::array<Point, 4> corners(const SheetBox &b)
{
    const double a = b.angle * std::numbers::pi / 180;
    // Counter-clockwise on the page, whose y runs down.
    const Point u{std::cos(a), -std::sin(a)}, v{std::sin(a), std::cos(a)};
    const Point p0{b.x, b.y};
    const Point p1{p0.x + b.width * u.x, p0.y + b.width * u.y};
    const Point p3{p0.x + b.height * v.x, p0.y + b.height * v.y};
    const Point p2{p1.x + b.height * v.x, p1.y + b.height * v.y};
    return {p0, p1, p2, p3};
}

Rect bounds(const SheetBox &b)
{
    const auto c = corners(b);
    Rect r{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Point &p : c) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

// The area a box covers, for keeping labels and ruler numbers off it: the
// box itself when upright; a turned box as slices 2 mm long along its
// length, each by its bounding rectangle, so that the corners of its one
// bounding rectangle are not taken as covered.
std::vector<Rect> cover(const SheetBox &b)
{
    if (b.angle == 0)
        return {bounds(b)};
    std::vector<Rect> slices;
    const int n = std::max(1, int(std::ceil(b.width / 2)));
    for (int i = 0; i < n; ++i) {
        const double a = b.angle * std::numbers::pi / 180;
        SheetBox slice = b;
        slice.width = b.width / n;
        slice.x = b.x + i * slice.width * std::cos(a);
        slice.y = b.y - i * slice.width * std::sin(a);
        slices.push_back(bounds(slice));
    }
    return slices;
}

void font(Sheet &sheet, const QString &item, float size)
{
    guarded(sheet.log, item, QStringLiteral("字体"), [&] { sheet.device.setFontName(kSongTi); });
    guarded(sheet.log, item, QStringLiteral("字号"), [&] { sheet.device.setFontSize(size); });
}

void text(Sheet &sheet, const QString &item, float size, double x, double y, const QString &s)
{
    font(sheet, item, size);
    guarded(sheet.log, item, QStringLiteral("位置"), [&] {
        sheet.device.setX(x);
        sheet.device.setY(y);
    });
    guarded(sheet.log, item, QStringLiteral("打印"), [&] { sheet.device.drawText(s); });
}

struct Extent {
    double width = 0, height = 0;
};

Extent measure(Sheet &sheet, const QString &item, float size, const QString &s)
{
    Extent e;
    font(sheet, item, size);
    guarded(sheet.log, item, QStringLiteral("量宽"), [&] { e.width = sheet.device.textWidth(s); });
    guarded(sheet.log, item, QStringLiteral("量高"), [&] { e.height = sheet.device.textHeight(s); });
    return e;
}

void line(Sheet &sheet, const QString &item, double x1, double y1, double x2, double y2)
{
    guarded(sheet.log, item, QStringLiteral("划线"), [&] { sheet.device.drawLine(x1, y1, x2, y2); });
}

// Millimetre rulers along the top and the left edge, counted from the
// origin: a short tick every millimetre, a longer one every 5, a long one
// with its number every 10. The number stands beyond the end of its tick;
// where that would cover a box (a field near the edge, as the cheque's stub
// is, or moved there by the shifts) it stands beside its tick instead, in
// the corner the short ticks leave free, and only where that too would
// cover a box is it left out. The ticks always stay.
void rulers(Sheet &sheet, double width, double height, const std::vector<Rect> &boxes)
{
    auto clear = [&](const Rect &r) {
        return std::none_of(boxes.begin(), boxes.end(), [&](const Rect &b) { return b.overlaps(r); });
    };
    // Past the short ticks (1.5 mm) and the tick itself, clear of the
    // 5-millimetre tick (2.5 mm long) that follows.
    constexpr double beside = 1.7, offTick = 0.3;
    const auto number = [&](const Rect &first, const Rect &second, const QString &n) {
        for (const Rect &r : {first, second})
            if (clear(r)) {
                text(sheet, kRulersItem, kSheetRulerNumberSize, r.left, r.top, n);
                return;
            }
    };
    line(sheet, kRulersItem, 0, 0, width, 0);
    line(sheet, kRulersItem, 0, 0, 0, height);
    auto tick = [](int mm) { return mm % 10 == 0 ? 4.0 : mm % 5 == 0 ? 2.5 : 1.5; };
    for (int mm = 1; mm <= int(width); ++mm) {
        line(sheet, kRulersItem, mm, 0, mm, tick(mm));
        if (mm % 10 == 0) {
            const QString n = QString::number(mm);
            const Extent e = measure(sheet, kRulersItem, kSheetRulerNumberSize, n);
            number({mm - e.width / 2, 4.3, mm + e.width / 2, 4.3 + e.height},
                   {mm + offTick, beside, mm + offTick + e.width, beside + e.height}, n);
        }
    }
    for (int mm = 1; mm <= int(height); ++mm) {
        line(sheet, kRulersItem, 0, mm, tick(mm), mm);
        if (mm % 10 == 0) {
            const QString n = QString::number(mm);
            const Extent e = measure(sheet, kRulersItem, kSheetRulerNumberSize, n);
            number({4.6, mm - e.height / 2, 4.6 + e.width, mm + e.height / 2},
                   {beside, mm + offTick, beside + e.width, mm + offTick + e.height}, n);
        }
    }
}

// An arrow from the caption to the origin, the corner every position
// counts from.
void originMark(Sheet &sheet)
{
    line(sheet, kOriginItem, 11, 11, 0.5, 0.5);
    line(sheet, kOriginItem, 0.5, 0.5, 2.6, 0.9);
    line(sheet, kOriginItem, 0.5, 0.5, 0.9, 2.6);
    text(sheet, kOriginItem, kSheetRulerNumberSize, 11.5, 10.2, QStringLiteral("原点 (0, 0)"));
}

// A box's item, as a skipped step of it is named: its label.
QString boxItem(const SheetBox &b)
{
    return b.label.isEmpty() ? kUnnamedBox : b.label;
}

void outline(Sheet &sheet, const SheetBox &b)
{
    const QString item = boxItem(b);
    if (b.angle == 0) {
        guarded(sheet.log, item, QStringLiteral("划线"),
                [&] { sheet.device.drawLine(b.x, b.y, b.x + b.width, b.y + b.height, true); });
        return;
    }
    const auto c = corners(b);
    for (int i = 0; i < 4; ++i)
        line(sheet, item, c[i].x, c[i].y, c[(i + 1) % 4].x, c[(i + 1) % 4].y);
}

// Where a box's label goes: above it, else right of it, below it or left
// of it, at the first of these places that covers no other box and no label
// placed before and stays on the page; above it when none does.
Rect labelPlace(const SheetBox &box, const Rect &own, const Extent &label, const std::vector<Rect> &taken, double width,
                double height)
{
    constexpr double gap = 0.3;
    const double middle = (own.top + own.bottom) / 2 - label.height / 2;
    std::vector<Rect> candidates;
    if (box.angle != 0) {
        // Beyond the end of a turned text's top edge.
        const Point end = corners(box)[1];
        candidates.push_back({end.x + gap, end.y - label.height, end.x + gap + label.width, end.y});
    }
    candidates.push_back({own.left, own.top - gap - label.height, own.left + label.width, own.top - gap});
    candidates.push_back({own.right + gap, middle, own.right + gap + label.width, middle + label.height});
    candidates.push_back({own.left, own.bottom + gap, own.left + label.width, own.bottom + gap + label.height});
    candidates.push_back({own.left - gap - label.width, middle, own.left - gap, middle + label.height});
    for (const Rect &c : candidates) {
        if (!c.inside(width, height))
            continue;
        if (std::none_of(taken.begin(), taken.end(), [&](const Rect &t) { return t.overlaps(c); }))
            return c;
    }
    return candidates[box.angle != 0 ? 1 : 0];
}

}  // namespace

std::vector<std::optional<QPointF>> sheetLabelPlaces(const std::vector<SheetBox> &boxes, double width, double height,
                                                     const std::function<QSizeF(const QString &)> &measure,
                                                     const std::vector<QRectF> &kept)
{
    std::vector<Rect> taken;
    for (const QRectF &k : kept)
        taken.push_back({k.left(), k.top(), k.right(), k.bottom()});
    for (const SheetBox &b : boxes) {
        const std::vector<Rect> c = cover(b);
        taken.insert(taken.end(), c.begin(), c.end());
    }
    std::vector<std::optional<QPointF>> places;
    for (const SheetBox &b : boxes) {
        if (b.label.isEmpty()) {
            places.emplace_back();
            continue;
        }
        const QSizeF size = measure(b.label);
        const Rect at = labelPlace(b, bounds(b), Extent{size.width(), size.height()}, taken, width, height);
        taken.push_back(at);
        places.emplace_back(QPointF(at.left, at.top));
    }
    return places;
}

namespace {

void notes(Sheet &sheet, const QStringList &lines, const std::vector<Rect> &taken, double height)
{
    if (lines.isEmpty())
        return;
    constexpr double left = 16, rulers = 14;  // clear of the rulers along the top and left edges
    const auto blockAt = [&](float size) {
        return measure(sheet, kNotesItem, size, QStringLiteral("校")).height * 1.15 * lines.size();
    };
    double top = height, bottom = taken.empty() ? rulers : 0;
    for (const Rect &r : taken) {
        top = std::min(top, r.top);
        bottom = std::max(bottom, r.bottom);
    }
    float size = kSheetNoteSize;
    const double block = blockAt(size);
    // Below every box where that fits, else above them all.
    double y = std::max(rulers, height - 2 - block);
    if (bottom + 5 + block <= height - 2)
        y = bottom + 5;
    else if (rulers + block < top - 2)
        y = rulers;
    else {
        // Else in a band between the boxes that is free in the notes'
        // columns (a box right of the longest line leaves the band beside it
        // free), in smaller print down to 5 points where it must; a sheet
        // with no such band gets them at its foot.
        for (const float tried : {kSheetNoteSize, 6.5f, 6.0f, 5.5f, 5.0f}) {
            double width = 0;
            for (const QString &l : lines)
                width = std::max(width, measure(sheet, kNotesItem, tried, l).width);
            std::vector<Rect> inWay;
            for (const Rect &r : taken)
                if (r.left < left + width + 1 && r.right > left - 1)
                    inWay.push_back(r);
            std::sort(inWay.begin(), inWay.end(), [](const Rect &a, const Rect &b) { return a.top < b.top; });
            const double need = blockAt(tried);
            double reached = rulers, found = -1;
            const auto consider = [&](double bandTop, double bandBottom) {
                if (found < 0 && bandBottom - bandTop >= need + 1)
                    found = bandTop + (bandBottom - bandTop - need) / 2;
            };
            for (const Rect &r : inWay) {
                consider(reached, r.top);
                reached = std::max(reached, r.bottom);
            }
            consider(reached, height - 2);
            if (found >= 0) {
                size = tried;
                y = found;
                break;
            }
        }
    }
    const double step = measure(sheet, kNotesItem, size, QStringLiteral("校")).height * 1.15;
    for (const QString &l : lines) {
        text(sheet, kNotesItem, size, left, y, l);
        y += step;
    }
}

}  // namespace

std::vector<SheetBox> sheetBoxes(const std::vector<LaidOutItem> &items, double twipsPerPixel,
                                 const std::function<QString(const LaidOutItem &)> &labelOf)
{
    std::vector<SheetBox> boxes;
    for (const LaidOutItem &item : items) {
        if (item.kind != LaidOutItem::Kind::Text && item.kind != LaidOutItem::Kind::AngledText)
            continue;
        if (!(item.width > 0))
            continue;
        SheetBox b;
        b.page = item.page;
        b.x = toMillimetres(item.x, item.unit, twipsPerPixel);
        b.y = toMillimetres(item.y, item.unit, twipsPerPixel);
        b.width = toMillimetres(item.width, item.unit, twipsPerPixel);
        b.height = toMillimetres(item.height, item.unit, twipsPerPixel);
        b.angle = item.kind == LaidOutItem::Kind::AngledText ? item.angle : 0;
        if (labelOf)
            b.label = labelOf(item);
        if (b.label.isEmpty())
            b.label = item.text;
        boxes.push_back(std::move(b));
    }
    return boxes;
}

StepLog printCalibrationSheet(PrinterSurface &device, const CalibrationSheet &sheet)
{
    StepLog log;
    Sheet on{device, log};
    const QString title = QStringLiteral("任务名"), unit = QStringLiteral("单位"), paper = QStringLiteral("纸张");
    std::optional<QString> savedTitle;
    std::optional<int> savedUnit;
    guarded(log, kSheetItem, title, [&] { savedTitle = device.jobTitle(); });
    guarded(log, kSheetItem, title, [&] { device.setJobTitle(sheet.jobTitle); });
    guarded(log, kSheetItem, unit, [&] { savedUnit = device.unit(); });
    guarded(log, kSheetItem, unit, [&] { device.setUnit(kUnitMillimetres); });
    double width = 210, height = 297;
    guarded(log, kSheetItem, paper, [&] { width = device.printableWidth(); });
    guarded(log, kSheetItem, paper, [&] { height = device.printableHeight(); });

    int pages = 1;
    for (const SheetBox &b : sheet.boxes)
        pages = std::max(pages, b.page + 1);

    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            guarded(log, kSheetItem, QStringLiteral("换页"), [&] { device.newPage(); });
        std::vector<const SheetBox *> boxes;
        std::vector<Rect> outlines;
        for (const SheetBox &b : sheet.boxes)
            if (b.page == page) {
                boxes.push_back(&b);
                const std::vector<Rect> c = cover(b);
                outlines.insert(outlines.end(), c.begin(), c.end());
            }
        rulers(on, width, height, outlines);
        originMark(on);

        // Labels keep off the rulers and the origin's caption.
        std::vector<SheetBox> own;
        for (const SheetBox *b : boxes)
            own.push_back(*b);
        const auto places = sheetLabelPlaces(own, width, height,
                                             [&](const QString &label) {
                                                 const Extent e = measure(on, label, kSheetLabelSize, label);
                                                 return QSizeF(e.width, e.height);
                                             },
                                             {QRectF(0, 0, width, 7.5), QRectF(0, 0, 8, height), QRectF(0, 0, 30, 13)});
        std::vector<Rect> taken = outlines;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const SheetBox *b = boxes[i];
            outline(on, *b);
            if (!places[i])
                continue;
            const Extent e = measure(on, b->label, kSheetLabelSize, b->label);
            taken.push_back({places[i]->x(), places[i]->y(), places[i]->x() + e.width, places[i]->y() + e.height});
            text(on, b->label, kSheetLabelSize, places[i]->x(), places[i]->y(), b->label);
        }
        if (page == 0)
            notes(on, sheet.notes, taken, height);
    }

    // The printer's title and unit as they were, whatever became of the
    // document.
    const auto restore = [&] {
        if (savedTitle)
            guarded(log, kSheetItem, title, [&] { device.setJobTitle(*savedTitle); });
        if (savedUnit)
            guarded(log, kSheetItem, unit, [&] { device.setUnit(*savedUnit); });
    };
    // The document goes to the printer; a sheet that did not is an error.
    try {
        device.endDocument();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return log;
}

void useSheetPrinter(Printers &printers, int position)
{
    const bool listed = position >= 0 && position < printers.count();
    if (!listed || !printers.setCurrent(position))
        throw RuntimeError(errors::kPrinterError,
                           QStringLiteral("打印机“%1”无法使用")
                               .arg(listed ? printers.deviceName(position) : QString::number(position))
                               .toStdString());
}

}  // namespace zpchj::print
