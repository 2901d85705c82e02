// SPDX-License-Identifier: Apache-2.0
#include "saleslist/list_calibration.h"

#include "core/runtime_error.h"
#include "dialogs/calibration_run.h"
#include "numerals/amount_format.h"
#include "saleslist/list_dialog_rules.h"
#include "saleslist/list_items.h"
#include "saleslist/list_page.h"
#include "saleslist/list_print.h"

#include <QSet>

#include <array>
#include <optional>

namespace zpchj::saleslist {

namespace {

// Cents as a decimal text with two decimals: 113985 gives "1139.85".
QString centsText(int64_t cents)
{
    // The remainder is padded to two digits, so 5 cents gives "0.05" and not "0.5". Cents must not
    // be negative, because the remainder would carry its own minus sign into the decimals.
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

SalesListShifts storedSalesListShifts()
{
    // The section name must stay equal to kSalesListSection, under which the dialog keeps its
    // choices. Otherwise the sheet would be drawn with shifts the dialog does not use.
    return dialogs::storedShifts<SalesListShifts>(QStringLiteral("fpqddy"));
}

SalesListData sampleSalesList()
{
    // The table below needs exactly kLinesPerPage entries. Surplus entries do not compile, but
    // missing ones would silently become null pointers and give empty cells, whose empty texts
    // could not name a field.
    struct Goods {
        const char16_t *name, *specification, *unit;
    };
    // No spaces inside a cell, so that each reads back from a PDF as one word.
    static constexpr std::array<Goods, kLinesPerPage> goods = {{
        {u"复印纸", u"A4/70g", u"箱"}, {u"复印纸", u"A3/80g", u"箱"},  {u"签字笔", u"0.5mm黑", u"盒"},
        {u"订书机", u"12号", u"个"},   {u"订书钉", u"24/6", u"盒"},    {u"文件夹", u"A4双夹", u"个"},
        {u"档案盒", u"55mm", u"个"},   {u"笔记本", u"B5/60页", u"本"}, {u"计算器", u"12位", u"台"},
        {u"墨盒", u"803黑色", u"个"},  {u"硒鼓", u"12A", u"个"},       {u"便利贴", u"76×76", u"本"},
        {u"长尾夹", u"32mm", u"盒"},   {u"回形针", u"29mm", u"盒"},    {u"胶水", u"40ml", u"支"},
        {u"透明胶带", u"48mm", u"卷"}, {u"剪刀", u"170mm", u"把"},     {u"美工刀", u"18mm", u"把"},
        {u"直尺", u"30cm", u"把"},     {u"白板笔", u"红色", u"盒"},    {u"荧光笔", u"6色", u"盒"},
        {u"印台", u"方形红", u"个"},   {u"复写纸", u"8开", u"盒"},     {u"信封", u"5号", u"包"},
        {u"标签纸", u"60×40", u"卷"},  {u"收据", u"二联", u"本"},
    }};

    SalesListData list;
    // Headers stand in the order of the dialog's boxes T1(0) to T1(5). Their texts must differ
    // from each other and from every cell, since sampleSalesListFieldNames uses them as keys. The
    // sixth has no entry in pageTexts, so it gives no box.
    list.headers = {QStringLiteral("北京某某商贸有限责任公司"),
                    QStringLiteral("上海某某办公用品有限公司"),
                    QStringLiteral("3100201130"),
                    QStringLiteral("01234567"),
                    QStringLiteral("2024年11月28日"),
                    QStringLiteral("王某")};
    // Money is summed in whole cents, so the totals are exact and no binary fraction can make them
    // differ from the sum of the printed lines.
    int64_t amountCents = 0, taxCents = 0;
    for (int r = 1; r <= kLinesPerPage; ++r) {
        // Quantities 110 to 360, unit prices 10.3623 to 19.1123 (in
        // ten-thousandths below), amounts from 1139.85 to 6880.43 and taxes
        // at 13 % below 1000: no text of one column stands in another.
        const int64_t quantity = 100 + 10 * r;
        const int64_t price = 100000 + 3500 * r + 123;
        const int64_t amount = (quantity * price + 50) / 100;
        const int64_t tax = (amount * 13 + 50) / 100;
        amountCents += amount;
        taxCents += tax;
        const Goods &g = goods[size_t(r - 1)];
        list.addRow({QString::fromUtf16(g.name), QString::fromUtf16(g.specification), QString::fromUtf16(g.unit),
                     QString::number(quantity),
                     QStringLiteral("%1.%2").arg(price / 10000).arg(price % 10000, 4, 10, QLatin1Char('0')),
                     centsText(amount), QStringLiteral("13%"), centsText(tax)});
    }
    // The total tax is the sum of the rounded line taxes, not 13 % of the total amount, which
    // could differ by some cents from the subtotal of the page.
    list.amountTotal = centsText(amountCents);
    list.taxTotal = centsText(taxCents);
    return list;
}

// Maps each printed text to its field, because a recorded item is looked up by its text alone. A
// later insert replaces an earlier one with the same text, so equal texts must belong to fields of
// the same name, as with "13%" on every line or the issue date, which pageTexts holds once for
// each layout. Keys must be spelt exactly as printed, hence pageNumberText and formatAmount. Fixed
// page texts are left out, since overlay print does not print them.
QHash<QString, QString> sampleSalesListFieldNames(const SalesListData &sample)
{
    // The names are the printed items' own (list_items.h).
    QHash<QString, QString> names;
    for (const PageText &t : pageTexts()) {
        if (t.value == PageValue::Header)
            names.insert(sample.header(t.header), t.field);
        else if (t.value == PageValue::PageNumber)
            names.insert(pageNumberText(PageCount(sample.rowCount()), 1, false), t.field);
    }
    for (int32_t r = 1; r <= sample.rowCount(); ++r)
        for (const GoodsCell &c : goodsCells()) {
            switch (c.value) {
            case CellValue::RowNumber: names.insert(QString::number(r), c.field); break;
            case CellValue::Cell: names.insert(sample.cell(r, c.cell), c.field); break;
            // The amount and the tax print through the pattern "0.00".
            case CellValue::Amount: names.insert(numerals::formatAmount(sample.cell(r, c.cell)), c.field); break;
            }
        }
    for (const ClosingText &c : closingTexts()) {
        switch (c.value) {
        case ClosingValue::Label: names.insert(c.text, c.field); break;
        case ClosingValue::TotalAmount: names.insert(numerals::formatAmount(sample.totalAmount()), c.field); break;
        case ClosingValue::TotalTax: names.insert(numerals::formatAmount(sample.totalTax()), c.field); break;
        // The sample's subtotals are its totals.
        case ClosingValue::SubtotalAmount:
        case ClosingValue::SubtotalTax: break;
        }
    }
    return names;
}

std::vector<print::LaidOutItem> recordSampleSalesList(print::Printers &printers, int position,
                                                      const SalesListShifts &shifts)
{
    const SalesListData sample = sampleSalesList();

    // The shifts as the dialog hands them over, refused where it refuses
    // them.
    const std::optional<float> top = shiftMillimetres(shifts.Tt);
    const std::optional<float> left = shiftMillimetres(shifts.Tl);
    // Both shifts are parsed before either is refused. If the vertical one is usable, the
    // horizontal one must be at fault; if both are bad, the vertical one is named, in the same
    // order as in checkSalesList.
    if (!top || !left)
        throw RuntimeError(errors::kInvalidArgument,
                           refusedShiftMillimetres(top ? QStringLiteral("水平调整") : QStringLiteral("垂直调整"),
                                                   top ? shifts.Tl : shifts.Tt)
                               .toStdString());
    // The lambda holds references to sample, top and left, so it must have run by the time this
    // function returns.
    return dialogs::recordSampleJob(printers, [&](print::LayoutRecorderPrinters &recording) {
        dyfpqd(salesListJob(sample, position, *top, *left, false), recording);
    });
}

print::CalibrationSheet salesListCalibrationSheet(const std::vector<print::LaidOutItem> &items, double twipsPerPixel,
                                                  const SalesListShifts &shifts, const QString &printerName)
{
    // The sample is built anew here. It has no random or stored input, so its texts equal those
    // recordSampleSalesList printed. An item whose text is not in the table gets an empty label
    // and keeps its box.
    const QHash<QString, QString> names = sampleSalesListFieldNames(sampleSalesList());
    print::CalibrationSheet sheet;
    sheet.jobTitle = QStringLiteral("校准 发票清单");
    sheet.boxes = print::sheetBoxes(items, twipsPerPixel,
                                    [&](const print::LaidOutItem &item) { return names.value(item.text); });
    // Each name once a page, at the field's first box: the goods lines are
    // printed from the top, so the columns are named at the first line.
    QSet<QString> named;
    // Starting at -1 makes a first page numbered 0 count as new. The loop relies on boxes grouped
    // by page: if pages alternated, the set would be emptied at each change and names would
    // repeat. Subtotal and total amounts share the name of their column, so they stay unlabelled
    // once a goods line has used it.
    int page = -1;
    for (print::SheetBox &b : sheet.boxes) {
        if (b.page != page) {
            page = b.page;
            named.clear();
        }
        if (named.contains(b.label))
            b.label.clear();
        else
            named.insert(b.label);
    }
    // The three texts go into one arg call, which replaces all markers in a single pass, so a "%2"
    // inside a printer name is left as it is. The horizontal shift comes before the vertical one
    // here, matching markers %2 and %3.
    sheet.notes = {
        QStringLiteral("校准 发票清单（套打）　打印机：%1　水平调整 %2　垂直调整 "
                       "%3（发票清单打印窗口“打印设置”中的两个框，单位毫米）")
            .arg(printerName, shifts.Tl, shifts.Tt),
        QStringLiteral("每个框是清单该栏文字打印的位置。在白纸上打印本页，叠在空白清单上对着光看，用标尺（毫米）量出清"
                       "单栏目离框多远："),
        QStringLiteral(
            "栏目在框右边 d 毫米，水平调整加 d，在左边则减；栏目在框下边 d 毫米，垂直调整加 d，在上边则减。"),
    };
    return sheet;
}

print::PrintOutcome printSalesListCalibration(print::Printers &printers, int position)
{
    // Read once and used by both callbacks below, so the shifts named in the notes are the ones
    // the boxes were recorded with, even if the settings change meanwhile.
    const SalesListShifts shifts = storedSalesListShifts();
    return dialogs::printSampleCalibration(
        printers, position, [&](print::Printers &p, int at) { return recordSampleSalesList(p, at, shifts); },
        [&](const std::vector<print::LaidOutItem> &items, double twipsPerPixel, const QString &printerName) {
            return salesListCalibrationSheet(items, twipsPerPixel, shifts, printerName);
        });
}

}  // namespace zpchj::saleslist
