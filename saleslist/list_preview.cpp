// SPDX-License-Identifier: Apache-2.0
#include "saleslist/list_preview.h"

#include "core/guarded_step.h"
#include "print/layout_recorder.h"
#include "saleslist/list_calibration.h"
#include "saleslist/list_dialog_rules.h"
#include "saleslist/list_items.h"
#include "saleslist/list_page.h"
#include "saleslist/list_print.h"

#include <algorithm>

namespace zpchj::saleslist {

std::vector<QLineF> stationeryGrid(std::vector<QLineF> lines, double offsetTop)
{
    // Full print's body starts 65 mm down with rows of 5.8 mm; the
    // stationery's lies 10 mm higher with rows of 6.8 mm.
    const double bodyTop = offsetTop + kBodyTop;
    const auto fit = [&](double y) {
        return y - kOverlayLift + std::max(0.0, y - bodyTop) * (kOverlayRowHeight / kFullPrintRowHeight - 1);
    };
    for (QLineF &l : lines)
        l = QLineF(l.x1(), fit(l.y1()), l.x2(), fit(l.y2()));
    return lines;
}

namespace {

double mm(const print::LaidOutItem &item, double value, double twipsPerPixel)
{
    return print::toMillimetres(value, item.unit, twipsPerPixel);
}

}  // namespace

std::vector<print::OutlineText> stationeryTexts(const std::vector<print::LaidOutItem> &blankPaper,
                                                const QString &pageNumber, double twipsPerPixel, double offsetTop,
                                                double offsetLeft, print::PrinterSurface &measuring)
{
    std::vector<print::OutlineText> texts;
    auto widthOf = [&](const StationeryText &s, const QString &text) {
        double w = 0;
        guarded([&] {
            measuring.setFontName(faceName(s.face));
            measuring.setFontSize(kBaseFontSize + s.sizeStep);
            measuring.setFontBold(s.bold);
            w = measuring.textWidth(text);
        });
        return w;
    };
    for (const StationeryText &s : saleslist::stationeryTexts()) {
        const QString face = faceName(s.face);
        const float size = kBaseFontSize + s.sizeStep;
        if (!s.fittedToGrid) {
            // At the overlay's own places, 10 mm above the blank-paper
            // layout's.
            const double x = s.beforeValue ? s.x - kLabelGap - widthOf(s, s.text) : s.x;
            texts.push_back({s.text, face, size, s.bold, offsetLeft + x, offsetTop - kOverlayLift + s.y});
            continue;
        }
        // Where the blank-paper layout printed it, fitted as the grid is.
        for (const print::LaidOutItem &item : blankPaper) {
            if (item.page != 0 || item.kind != print::LaidOutItem::Kind::Text || item.fontName != face
                || item.bold != s.bold)
                continue;
            if (item.text == s.text || (s.spread && item.text.size() == 1 && s.text.contains(item.text)))
                texts.push_back(
                    {item.text, face, item.fontSize, s.bold, mm(item, item.x, twipsPerPixel),
                     stationeryGrid({QLineF(0, mm(item, item.y, twipsPerPixel), 0, 0)}, offsetTop)[0].y1()});
        }
    }
    // 共, 页, 第, 页 where the overlay's page-number text keeps its
    // ideographic spaces.
    const PageText &number = pageNumberItem();
    const StationeryText font{{}, number.face, number.sizeStep, number.bold, 0, 0, false};
    qsizetype label = 0;
    for (qsizetype i = 0; i < pageNumber.size() && label < kPageNumberLabels.size(); ++i) {
        if (pageNumber[i] != u'\u3000')
            continue;
        texts.push_back({kPageNumberLabels.mid(label++, 1), faceName(number.face), kBaseFontSize + number.sizeStep,
                         number.bold, offsetLeft + number.x + widthOf(font, pageNumber.first(i)),
                         offsetTop - kOverlayLift + number.y});
    }
    return texts;
}

std::optional<print::PreviewPages> previewSalesList(const SalesListJob &job, print::Printers &printers,
                                                    print::PrintOutcome &outcome)
{
    outcome = {};
    if (job.printer < 0)
        return std::nullopt;
    SalesListJob whole = job;
    whole.FromPage = 1;
    whole.ToPage = 0;
    whole.Copies = 1;
    int32_t lines = 0;
    guarded([&] { lines = whole.lines ? whole.lines->rowCount() : 0; });
    const int32_t pageCount = PageCount(lines);
    // Whether every text of the whole list can print, as printing it would
    // ask first: a list that cannot print shows no page.
    QString unprintable;
    guarded([&] { unprintable = listUnprintableText(whole); });

    // A list of more than one page is recorded a page at a time, when the
    // page is shown: the job run for that page alone prints it exactly as
    // in the whole list (its page number, its running line numbers, its
    // subtotal, the totals of the whole list), and the preview holds no
    // more than the page shown, however long the list.
    SalesListJob first = whole;
    const bool pageByPage = pageCount > 1 && unprintable.isEmpty();
    if (pageByPage)
        first.ToPage = 1;
    print::LayoutRecorderPrinters recording(printers);
    outcome = dyfpqd(first, recording);
    if (outcome.result == print::PrintResult::Failed || !recording.recorder())
        return std::nullopt;
    outcome = {};
    print::PreviewPages pages = print::previewPagesOf(*recording.recorder());
    pages.pageCount = std::max(pages.pageCount, 1);
    if (pageByPage) {
        pages.items.clear();
        pages.items.shrink_to_fit();
        pages.pageCount = pageCount;
        pages.pageItems = [whole, &printers, pageCount](int page) {
            std::vector<print::LaidOutItem> items;
            if (page < 0 || page >= pageCount)
                return items;
            SalesListJob one = whole;
            one.FromPage = page + 1;
            one.ToPage = page + 1;
            print::LayoutRecorderPrinters pageRecording(printers);
            if (dyfpqd(one, pageRecording).result == print::PrintResult::Failed || !pageRecording.recorder())
                return items;
            items = pageRecording.recorder()->items();
            for (print::LaidOutItem &item : items)
                item.page = page;
            return items;
        };
    }

    // The stationery's grid: full print's page furniture of one empty line,
    // its lines alone, fitted to the overlay's rows (stationeryGrid).
    if (!job.FullPrint) {
        guarded([&] {
            const SalesListShifts shifts = storedSalesListShifts();
            const float top = shiftMillimetres(shifts.Tt).value_or(0);
            const float left = shiftMillimetres(shifts.Tl).value_or(0);
            SalesListData empty;
            empty.count = 1;
            SalesListJob grid = salesListJob(empty, job.printer, top, left, true);
            grid.printerName = job.printerName;
            print::LayoutRecorderPrinters furniture(printers);
            dyfpqd(grid, furniture);
            if (furniture.recorder()) {
                pages.outline.lines = stationeryGrid(
                    print::outlineLines(furniture.recorder()->items(), pages.twipsPerPixel), top);
                pages.outline.texts = stationeryTexts(furniture.recorder()->items(),
                                                      pageNumberText(pages.pageCount, 1, false), pages.twipsPerPixel,
                                                      top, left, *furniture.recorder());
            }
        });
    }
    return pages;
}

}  // namespace zpchj::saleslist
