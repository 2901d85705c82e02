// SPDX-License-Identifier: Apache-2.0
#include "saleslist/list_items.h"

#include <vector>

namespace zpchj::saleslist {

namespace {

using enum PrintedOn;
using enum PageTextRule;
using enum ListFace;

// The header line: 宋体 11 pt; the header labels stand only on blank paper,
// their values 5 mm after them in both modes (the label is measured either
// way, so that the value lands on the same place of the stationery).
PageText label(const char16_t *field, const char16_t *text, double x, double y)
{
    return {.field = QString::fromUtf16(field),
            .on = BlankPaper,
            .value = PageValue::Fixed,
            .text = QString::fromUtf16(text),
            .face = SongTi,
            .sizeStep = 2,
            .bold = false,
            .rule = At,
            .x = x,
            .y = y};
}

PageText headerValue(const char16_t *field, int header, PrintedOn on, PageTextRule rule, double x, double y,
                     const char16_t *after = u"")
{
    return {.field = QString::fromUtf16(field),
            .on = on,
            .value = PageValue::Header,
            .header = header,
            .face = SongTi,
            .sizeStep = 2,
            .bold = false,
            .rule = rule,
            .x = x,
            .y = y,
            .label = QString::fromUtf16(after)};
}

// Column headings; the gaps are U+0020 in 序 号, 单 位 and 备 注, U+3000 in
// 数　量, 单　价 and 金　额, and three U+0020 in 税   额, as on the
// stationery. 宋体 9 pt, centred in their columns on the heading band.
PageText heading(int column, const char16_t *text)
{
    return {.field = QStringLiteral("栏目"),
            .on = BlankPaper,
            .value = PageValue::Fixed,
            .text = QString::fromUtf16(text),
            .face = SongTi,
            .sizeStep = 0,
            .bold = false,
            .rule = Heading,
            .column = column};
}

std::vector<PageText> makePageTexts()
{
    std::vector<PageText> t;
    // The title in 华文细黑 18 pt bold, spread evenly whatever the face.
    t.push_back({.field = QStringLiteral("标题"),
                 .on = BlankPaper,
                 .value = PageValue::Fixed,
                 .text = QStringLiteral("销售货物或者提供应税劳务清单"),
                 .face = XiHei,
                 .sizeStep = 9,
                 .bold = true,
                 .rule = Spread,
                 .x = 55,
                 .y = 15});
    // Header: buyer, seller, invoice code and number, page number.
    t.push_back(label(u"购货单位名称", u"购货单位名称：", 5, 31));
    t.push_back(headerValue(u"购货单位名称", kHeaderBuyer, Both, AfterLabel, 5, 31, u"购货单位名称："));
    t.push_back(label(u"销售单位名称", u"销售单位名称：", 5, 40));
    t.push_back(headerValue(u"销售单位名称", kHeaderSeller, Both, AfterLabel, 5, 40, u"销售单位名称："));
    t.push_back(label(u"发票代码", u"所属增值税专用发票代码：", 5, 49));
    t.push_back(headerValue(u"发票代码", kHeaderInvoiceCode, Both, AfterLabel, 5, 49, u"所属增值税专用发票代码："));
    t.push_back(label(u"发票号码", u"号码：", 87, 49));
    t.push_back(headerValue(u"发票号码", kHeaderInvoiceNumber, Both, At, 100, 49));
    t.push_back({.field = QStringLiteral("页码"),
                 .on = Both,
                 .value = PageValue::PageNumber,
                 .face = SongTi,
                 .sizeStep = 2,
                 .bold = false,
                 .rule = At,
                 .x = 163,
                 .y = 49});
    // Footer. The stationery's date field lies 10 mm lower on the sheet than
    // the date line of the blank-paper layout: at 264 on the lowered offset.
    t.push_back(label(u"填开日期", u"填开日期：", 145, 244));
    t.push_back(headerValue(u"填开日期", kHeaderIssueDate, BlankPaper, AfterLabel, 145, 244, u"填开日期："));
    t.push_back(label(u"销售方（章）", u"销售方（章）：", 12, 244));
    t.push_back(headerValue(u"填开日期", kHeaderIssueDate, Stationery, At, 116, 264));
    // The footnote in 楷体 9 pt.
    t.push_back({.field = QStringLiteral("注"),
                 .on = BlankPaper,
                 .value = PageValue::Fixed,
                 .text = QStringLiteral("注：本清单一式两份：第一联，销售方留存；第二联，销售方送交购买方。"),
                 .face = KaiTi,
                 .sizeStep = 0,
                 .bold = false,
                 .rule = At,
                 .x = 12,
                 .y = 252});
    // Column headings; "备 注" under "序 号" in the remarks band, printed
    // right after it.
    t.push_back(heading(kColumnNumber, u"序 号"));
    t.push_back({.field = QStringLiteral("栏目"),
                 .on = BlankPaper,
                 .value = PageValue::Fixed,
                 .text = QStringLiteral("备 注"),
                 .face = SongTi,
                 .sizeStep = 0,
                 .bold = false,
                 .rule = Remarks,
                 .column = kColumnNumber});
    t.push_back(heading(kColumnName, u"货物(劳务)名称"));
    t.push_back(heading(kColumnSpecification, u"规格型号"));
    t.push_back(heading(kColumnUnit, u"单 位"));
    t.push_back(heading(kColumnQuantity, u"数　量"));
    t.push_back(heading(kColumnUnitPrice, u"单　价"));
    t.push_back(heading(kColumnAmount, u"金　额"));
    t.push_back(heading(kColumnTaxRate, u"税率"));
    t.push_back(heading(kColumnTax, u"税   额"));
    return t;
}

std::vector<StationeryText> makeStationeryTexts()
{
    // The date as each layout prints it: the footer of the stationery stands
    // around the overlay's date as the blank-paper footer stands around its.
    const PageText *overlayDate = nullptr, *blankPaperDate = nullptr;
    for (const PageText &t : pageTexts())
        if (t.value == PageValue::Header && t.header == kHeaderIssueDate)
            (t.on == Stationery ? overlayDate : blankPaperDate) = &t;

    std::vector<StationeryText> s;
    for (const PageText &t : pageTexts()) {
        if (t.on != BlankPaper || t.value != PageValue::Fixed)
            continue;
        if (t.y > kGridBottom) {
            // Below the grid: on the overlay date's line and after it; the
            // date's own label in front of the overlay's date.
            const double y = overlayDate->y + (t.y - blankPaperDate->y);
            if (t.text == blankPaperDate->label)
                s.push_back({t.text, t.face, t.sizeStep, t.bold, overlayDate->x, y, false, true});
            else
                s.push_back({t.text, t.face, t.sizeStep, t.bold, t.x, y, false});
        } else if (t.rule == At && t.y < kGridTop) {
            // The header labels stand where the overlay measures them.
            s.push_back({t.text, t.face, t.sizeStep, t.bold, t.x, t.y, false});
        } else {
            // The title, the headings and the remarks label where the
            // blank-paper layout has them, fitted with the grid.
            s.push_back({t.text, t.face, t.sizeStep, t.bold, t.x, t.y, true, false, t.rule == Spread});
        }
    }
    return s;
}

}  // namespace

const QString &faceName(ListFace face)
{
    switch (face) {
    case ListFace::KaiTi: return kKaiTi;
    case ListFace::XiHei: return kXiHei;
    case ListFace::SongTi: break;
    }
    return kSongTi;
}

std::span<const PageText> pageTexts()
{
    static const std::vector<PageText> texts = makePageTexts();
    return texts;
}

const PageText &pageNumberItem()
{
    for (const PageText &t : pageTexts())
        if (t.value == PageValue::PageNumber)
            return t;
    return pageTexts().front();  // not reached: the table has one
}

std::span<const GoodsCell> goodsCells()
{
    using enum CellRule;
    using enum CellValue;
    // 宋体 9 pt; the unit price, often with many decimals, one size smaller.
    // Right-aligned cells keep 3 mm from the column's right rule, the unit
    // price 1 mm; a long quantity or price may run into the column on its
    // left.
    static const std::vector<GoodsCell> cells = {
        {QStringLiteral("序号"), -1, kColumnNumber, RowNumber, Centred, 0, 0},
        {QStringLiteral("货物名称"), kCellName, kColumnName, Cell, Fitted, 0, 0},
        {QStringLiteral("规格型号"), kCellSpecification, kColumnSpecification, Cell, Fitted, 0, 0},
        {QStringLiteral("单位"), kCellUnit, kColumnUnit, Cell, Centred, 0, 0},
        {QStringLiteral("数量"), kCellQuantity, kColumnQuantity, Cell, RightAligned, 3, 0},
        {QStringLiteral("单价"), kCellUnitPrice, kColumnUnitPrice, Cell, RightAligned, 1, -1},
        {QStringLiteral("金额"), kCellAmount, kColumnAmount, Amount, RightAligned, 3, 0},
        {QStringLiteral("税率"), kCellTaxRate, kColumnTaxRate, Cell, Centred, 0, 0},
        {QStringLiteral("税额"), kCellTax, kColumnTax, Amount, RightAligned, 3, 0},
    };
    return cells;
}

std::span<const ClosingText> closingTexts()
{
    using enum CellRule;
    using enum ClosingValue;
    static const std::vector<ClosingText> texts = {
        {QStringLiteral("小计"), kSubtotalSlot, kColumnNumber, Label, Centred, 0, QStringLiteral("小计")},
        {QStringLiteral("金额"), kSubtotalSlot, kColumnAmount, SubtotalAmount, RightAligned, 3},
        {QStringLiteral("税额"), kSubtotalSlot, kColumnTax, SubtotalTax, RightAligned, 3},
        {QStringLiteral("总计"), kTotalSlot, kColumnNumber, Label, Centred, 0, QStringLiteral("总计")},
        {QStringLiteral("金额"), kTotalSlot, kColumnAmount, TotalAmount, RightAligned, 3},
        {QStringLiteral("税额"), kTotalSlot, kColumnTax, TotalTax, RightAligned, 3},
    };
    return texts;
}

std::span<const StationeryText> stationeryTexts()
{
    static const std::vector<StationeryText> texts = makeStationeryTexts();
    return texts;
}

}  // namespace zpchj::saleslist
