// SPDX-License-Identifier: Apache-2.0
// Where the sales list's items land on the recording surface: the page
// furniture of both modes, the cells of a goods line, the slots, and the
// fitting of names and specifications into their columns.
#include "saleslist/list_page.h"
#include "saleslist/list_rows.h"

#include "list_print_fixture.h"

#include <gtest/gtest.h>

namespace zpchj::saleslist {
namespace {

using namespace printtest;

const QString Title = "销售货物或者提供应税劳务清单";
const QString Footnote = "注：本清单一式两份：第一联，销售方留存；第二联，销售方送交购买方。";

TEST(ListPage, FullPrintDrawsTheGridFromItsCornerPlusTheShifts)
{
    Job job;
    ASSERT_EQ(job.run(numberedList(1), true, -1.5f, 2), print::PrintResult::Printed);
    struct Expect {
        RecordedItem::Kind kind;
        double x1, y1, x2, y2;
    };
    using K = RecordedItem::Kind;
    const Expect expected[] = {
        {K::Box, 5, 57, 210, 235},    {K::Line, 5, 65, 210, 65},  // under the headings
        {K::Line, 5, 227, 210, 227},                              // over the remarks band
        {K::Line, 18, 57, 18, 235},                               // through the remarks band
        {K::Line, 62, 57, 62, 227},   {K::Line, 86, 57, 86, 227},   {K::Line, 100, 57, 100, 227},
        {K::Line, 122, 57, 122, 227}, {K::Line, 146, 57, 146, 227}, {K::Line, 172, 57, 172, 227},
        {K::Line, 182, 57, 182, 227},
    };
    std::vector<RecordedItem> lines;
    for (const auto &i : job.first().items())
        if (i.kind == K::Line || i.kind == K::Box)
            lines.push_back(i);
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t k = 0; k < lines.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(lines[k].kind, expected[k].kind);
        EXPECT_NEAR(lines[k].x, expected[k].x1 + 2, 1e-4);
        EXPECT_NEAR(lines[k].y, expected[k].y1 - 1.5, 1e-4);
        EXPECT_NEAR(lines[k].x2, expected[k].x2 + 2, 1e-4);
        EXPECT_NEAR(lines[k].y2, expected[k].y2 - 1.5, 1e-4);
        EXPECT_EQ(lines[k].unit, print::kUnitMillimetres);
        EXPECT_EQ(lines[k].page, 0);
    }
    // The grid comes before any text.
    EXPECT_EQ(job.first().items().front().kind, K::Box);
}

TEST(ListPage, FullPrintTitleLabelsHeadingsAndFootnote)
{
    Job job;
    ASSERT_EQ(job.run(numberedList(1), true, -1.5f, 2), print::PrintResult::Printed);
    const auto texts = job.first().texts();

    QStringList expectedOrder;
    for (QChar c : Title)
        expectedOrder << QString(c);
    expectedOrder << "购货单位名称："
                  << "上海某某贸易有限公司"
                  << "销售单位名称："
                  << "北京某某科技有限公司"
                  << "所属增值税专用发票代码："
                  << "3100084140"
                  << "号码："
                  << "01234567"
                  << "共 1  页\u3000\u3000第 1  页"
                  << "填开日期："
                  << "2024年03月15日"
                  << "销售方（章）：" << Footnote << "序 号"
                  << "备 注"
                  << "货物(劳务)名称"
                  << "规格型号"
                  << "单 位"
                  << "数\u3000量"
                  << "单\u3000价"
                  << "金\u3000额"
                  << "税率"
                  << "税   额"
                  // the goods line and the closing lines
                  << "1"
                  << "货品1"
                  << "1.00"
                  << "0.10"
                  << "小计"
                  << "1.00"
                  << "0.10"
                  << "总计"
                  << "9999.50"
                  << "1299.94";
    EXPECT_EQ(textsOf(texts), expectedOrder);
    EXPECT_EQ(countText(texts, "张三"), 0);  // the drawer is not printed

    auto at = [&](const QString &text, const char *face, float size, double x, double y, bool bold = false) {
        expectItem(texts, text, face, size, x + 2, y - 1.5, bold);
    };
    // Title: 华文细黑 18 pt bold, one character every 1.15 x 6.35 mm from 55.
    for (qsizetype i = 0; i < Title.size(); ++i) {
        SCOPED_TRACE(i);
        const RecordedItem &c = texts[size_t(i)];
        EXPECT_EQ(c.text, Title.mid(i, 1));
        EXPECT_EQ(c.fontName, "华文细黑");
        EXPECT_EQ(c.fontSize, 18);
        EXPECT_TRUE(c.bold);
        EXPECT_NEAR(c.x, 2 + 55 + 7.3025 * double(i), 1e-4);
        EXPECT_NEAR(c.y, -1.5 + 15, 1e-4);
    }
    // Header, 宋体 11 pt: each value 5 mm after its label, 7 and 12 characters
    // of 3.880556 mm.
    at("购货单位名称：", "宋体", 11, 5, 31);
    at("上海某某贸易有限公司", "宋体", 11, 37.163889, 31);
    at("销售单位名称：", "宋体", 11, 5, 40);
    at("北京某某科技有限公司", "宋体", 11, 37.163889, 40);
    at("所属增值税专用发票代码：", "宋体", 11, 5, 49);
    at("3100084140", "宋体", 11, 56.566667, 49);
    at("号码：", "宋体", 11, 87, 49);
    at("01234567", "宋体", 11, 100, 49);
    at("共 1  页\u3000\u3000第 1  页", "宋体", 11, 163, 49);
    // Footer: the date 5 mm after its label of 5 characters.
    at("填开日期：", "宋体", 11, 145, 244);
    at("2024年03月15日", "宋体", 11, 169.402778, 244);
    at("销售方（章）：", "宋体", 11, 12, 244);
    at(Footnote, "楷体_GB2312", 9, 12, 252);
    // Headings, 宋体 9 pt, centred in their columns at 56 + (10 - 3.175) / 2;
    // "备 注" under "序 号", 171 mm lower.
    const double hy = 59.4125;
    at("序 号", "宋体", 9, 7.53125, hy);  // 7.9375 wide in 13
    at("备 注", "宋体", 9, 7.53125, hy + 171);
    at("货物(劳务)名称", "宋体", 9, 28.8875, hy);  // 6 Chinese and 2 Latin: 22.225 in 44
    at("规格型号", "宋体", 9, 67.65, hy);
    at("单 位", "宋体", 9, 89.03125, hy);
    at("数\u3000量", "宋体", 9, 106.2375, hy);
    at("单\u3000价", "宋体", 9, 129.2375, hy);
    at("金\u3000额", "宋体", 9, 154.2375, hy);
    at("税率", "宋体", 9, 173.825, hy);
    at("税   额", "宋体", 9, 190.44375, hy);  // 11.1125 in 28
}

TEST(ListPage, OverlayPrintPlacesOnlyTheValuesTenMillimetresHigher)
{
    Job job;
    ASSERT_EQ(job.run(numberedList(1), false, 4, -3), print::PrintResult::Printed);
    for (const auto &i : job.first().items())
        EXPECT_TRUE(i.kind == RecordedItem::Kind::Text || i.kind == RecordedItem::Kind::EndDocument);
    const auto texts = job.first().texts();
    EXPECT_EQ(textsOf(texts),
              QStringList({"上海某某贸易有限公司", "北京某某科技有限公司", "3100084140", "01234567",
                           "\u3000  1  \u3000 \u3000  1  \u3000", "2024年03月15日", "1", "货品1", "1.00", "0.10",
                           "小计", "1.00", "0.10", "总计", "9999.50", "1299.94"}));
    // The labels' widths are measured although they are not printed, so the
    // values stand where they do in full print; the date goes to the
    // stationery's date field at 264 on the lowered offset.
    auto at = [&](const QString &text, double x, double y) { expectItem(texts, text, "宋体", 11, x - 3, y + 4 - 10); };
    at("上海某某贸易有限公司", 37.163889, 31);
    at("北京某某科技有限公司", 37.163889, 40);
    at("3100084140", 56.566667, 49);
    at("01234567", 100, 49);
    at("\u3000  1  \u3000 \u3000  1  \u3000", 163, 49);
    at("2024年03月15日", 116, 264);
}

TEST(ListPage, EmptyHeaderTextsPrintNothingButTheLabels)
{
    for (bool full : {true, false}) {
        SCOPED_TRACE(full);
        SalesListData list = numberedList(1);
        list.headers = {};
        Job job;
        ASSERT_EQ(job.run(list, full), print::PrintResult::Printed);
        const QStringList texts = textsOf(job.first().texts());
        EXPECT_EQ(texts.contains("填开日期："), full);
        EXPECT_EQ(texts.contains("购货单位名称："), full);
        EXPECT_EQ(texts.count(""), 0);
        // title, labels, page number, footnote, headings; goods line and closing lines
        EXPECT_EQ(texts.size(), full ? 14 + 6 + 1 + 1 + 10 + 10 : 1 + 10);
    }
}

TEST(ListPage, EveryPageCarriesTheSameHeaderOnlyThePageNumberChanges)
{
    Job job;
    ASSERT_EQ(job.run(numberedList(60), true), print::PrintResult::Printed);
    const auto texts = job.first().texts();
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        const auto items = onPage(texts, page);
        const QStringList all = textsOf(items);
        const QStringList furniture = all.mid(0, all.indexOf("序 号"));
        QStringList expected;
        for (QChar c : Title)
            expected << QString(c);
        expected << "购货单位名称："
                 << "上海某某贸易有限公司"
                 << "销售单位名称："
                 << "北京某某科技有限公司"
                 << "所属增值税专用发票代码："
                 << "3100084140"
                 << "号码："
                 << "01234567" << QStringLiteral("共 3  页\u3000\u3000第 %1  页").arg(page + 1) << "填开日期："
                 << "2024年03月15日"
                 << "销售方（章）：" << Footnote;
        EXPECT_EQ(furniture, expected);
    }
}

TEST(ListRows, CellsOfAGoodsLineWithTheirFontsAndAlignments)
{
    SalesListData list = numberedList(0);
    list.addRow({"办公椅", "A4", "把", "10", "125.5", "1255", "13%", "163.15"});
    Job job;
    ASSERT_EQ(job.run(list, true), print::PrintResult::Printed);
    const auto texts = job.first().texts();
    const QStringList all = textsOf(texts);
    EXPECT_EQ(all.mid(all.indexOf("1")),
              QStringList({"1", "办公椅", "A4", "把", "10", "125.5", "1255.00", "13%", "163.15", "小计", "1255.00",
                           "163.15", "总计", "9999.50", "1299.94"}));
    const double y = 66.3125;                                              // 65 + (5.8 - 3.175) / 2
    expectItem(texts, "1", "宋体", 9, 10.70625, y);                        // centred in 5 ... 18
    expectItem(texts, "办公椅", "宋体", 9, 19, y);                         // fitted from 19
    expectItem(texts, "A4", "宋体", 9, 63, y);                             // fitted from 63
    expectItem(texts, "把", "宋体", 9, 91.4125, y);                        // centred in 86 ... 100
    expectItem(texts, "10", "宋体", 9, 115.825, y);                        // right edge at 119
    expectItem(texts, "125.5", "宋体", 8, 137.944444, y);                  // 8 pt, right edge at 145
    EXPECT_FLOAT_EQ(texts[size_t(all.indexOf("1255.00"))].fontSize, 9);    // 9 pt again after the unit price
    EXPECT_NEAR(texts[size_t(all.indexOf("1255.00"))].x, 157.8875, 1e-4);  // right edge at 169
    expectItem(texts, "13%", "宋体", 9, 174.61875, y);                     // centred in 172 ... 182
    EXPECT_NEAR(texts[size_t(all.indexOf("163.15"))].x, 197.475, 1e-4);    // right edge at 207
}

TEST(ListRows, LongQuantitiesAndPricesRunLeftIntoTheirNeighbours)
{
    SalesListData list = numberedList(0);
    list.addRow({"", "", "", "1234567890123456", "12345678901234567890", "", "", ""});
    Job job;
    ASSERT_EQ(job.run(list, true), print::PrintResult::Printed);
    const auto texts = job.first().texts();
    expectItem(texts, "1234567890123456", "宋体", 9, 93.6, 66.3125);            // 25.4 wide
    expectItem(texts, "12345678901234567890", "宋体", 8, 116.777778, 66.3125);  // 28.222222 wide
}

TEST(ListRows, SlotsInBothModes)
{
    struct Case {
        bool full;
        double first, pitch, subtotal, total;
    };
    const Case cases[] = {
        // 65 + (5.8 - 3.175) / 2, 5.8 apart; slots 27 and 28 at 65 + 26 x 5.8 ...
        {true, 66.3125, 5.8, 217.1125, 222.9125},
        // 10 higher: 55 + (6.8 - 3.175) / 2, 6.8 apart
        {false, 56.8125, 6.8, 233.6125, 240.4125},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.full);
        Job job;
        ASSERT_EQ(job.run(numberedList(3), c.full), print::PrintResult::Printed);
        const auto texts = job.first().texts();
        for (int s = 1; s <= 3; ++s) {
            expectItem(texts, QString::number(s), "宋体", 9, 10.70625, c.first + c.pitch * (s - 1));
            expectItem(texts, QStringLiteral("货品%1").arg(s), "宋体", 9, 19, c.first + c.pitch * (s - 1));
        }
        // Slots 4 to 26 stay empty; the closing lines stand in 27 and 28.
        expectItem(texts, "小计", "宋体", 9, 8.325, c.subtotal);
        expectItem(texts, "总计", "宋体", 9, 8.325, c.total);
        for (const auto &t : texts)
            EXPECT_FALSE(t.y > c.first + 2.5 * c.pitch && t.y < c.subtotal - 0.1) << t.text.toStdString();
    }
}

struct TextLine {
    QString text;
    float size;
    double y;
};

TEST(PrintFittedCell, NamesShrinkByTenthsOfAPointThenBreakOntoTwoLines)
{
    const QString chair = "椅";
    // Slot 1 of full print: top 65, 5.8 mm high. A fitted line is centred on
    // its own height; a broken one has its first line's bottom at the
    // middle (65 + 2.9) and its second's at the bottom.
    const double y1 = 65 + 2.9 - Em7, y2 = 65 + 5.8 - Em7;
    struct Case {
        const char *what;
        int column;  // 0 name (42 mm from 19), 1 specification (22 mm from 63)
        QString text;
        std::vector<TextLine> lines;
    };
    const Case cases[] = {
        {"fits", 0, "办公用椅", {{"办公用椅", 9, 66.3125}}},
        {"just fits", 0, chair.repeated(13), {{chair.repeated(13), 9, 66.3125}}},  // 41.275
        // 14 characters: 44.45 at 9 pt, 42.47 at 8.6, 41.98 at 8.5.
        {"shrinks", 0, chair.repeated(14), {{chair.repeated(14), 8.5f, 65 + (5.8 - 8.5 * Em9 / 9) / 2}}},
        // 17 characters fit only at the last size tried, 7.0 pt: 41.98.
        {"shrinks to 7", 0, chair.repeated(17), {{chair.repeated(17), 7, 65 + (5.8 - Em7) / 2}}},
        // 18 characters are 44.45 at 7 pt: 17 of them fit on the first line.
        {"breaks", 0, chair.repeated(18), {{chair.repeated(17), 7, y1}, {chair, 7, y2}}},
        // The second line is neither measured nor cut.
        {"breaks long", 0, chair.repeated(30), {{chair.repeated(17), 7, y1}, {chair.repeated(13), 7, y2}}},
        // The character after 16 others takes two code units, and the
        // search from the 7-point width starts between them: the beginning
        // is never cut inside it (half of it would still fit on the line).
        {"keeps a character whole",
         0,
         chair.repeated(16) + "𠀀椅椅",
         {{chair.repeated(16) + "𠀀", 7, y1}, {"椅椅", 7, y2}}},
        {"Latin fits", 1, "ABCDEFGHIJKL", {{"ABCDEFGHIJKL", 9, 66.3125}}},  // 19.05 in 22
        // 7 characters: 22.225 at 9 pt, 21.978 at 8.9.
        {"specification shrinks", 1, chair.repeated(7), {{chair.repeated(7), 8.9f, 65 + (5.8 - 8.9 * Em9 / 9) / 2}}},
        {"specification breaks", 1, chair.repeated(9), {{chair.repeated(8), 7, y1}, {chair, 7, y2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SalesListData list = numberedList(0);
        SalesListData::Row row;
        row[size_t(c.column)] = c.text;
        row[2] = "把";  // the unit after the fitted cells: back at 9 pt
        list.addRow(row);
        Job job;
        ASSERT_EQ(job.run(list, true), print::PrintResult::Printed);
        std::vector<RecordedItem> cell;
        for (const auto &t : job.first().texts())
            if (std::abs(t.x - (c.column == 0 ? 19 : 63)) < 1e-4)
                cell.push_back(t);
        ASSERT_EQ(cell.size(), c.lines.size());
        for (size_t i = 0; i < cell.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(cell[i].text, c.lines[i].text);
            EXPECT_FLOAT_EQ(cell[i].fontSize, c.lines[i].size);
            EXPECT_NEAR(cell[i].y, c.lines[i].y, 1e-4);
            EXPECT_EQ(cell[i].fontName, "宋体");
        }
        expectItem(job.first().texts(), "把", "宋体", 9, 91.4125, 66.3125);
    }
}

// A printer whose widths do not scale in proportion to the size, as real
// faces at a printer's resolution do not quite: here they shrink with the
// square of the size, and Latin letters are half as wide as Chinese ones.
class CurvedSurface : public print::RecordingSurface {
public:
    static double width(const QString &text, float size)
    {
        double ems = 0;
        for (QChar c : text)
            ems += c.unicode() < 0x80 ? 0.5 : 1.0;
        return ems * Em9 * (size / 9) * (size / 9);
    }
    double textWidth(const QString &text) override
    {
        ++measures;
        return width(text, fontSize());
    }
    int measures = 0;
};

// The fitting rule as written: every size from 9 pt down in tenths, then
// every beginning from the longest down.
std::vector<std::pair<QString, float>> fittedAsWritten(const QString &text, double available)
{
    float size = 9;
    double w = CurvedSurface::width(text, size);
    for (int k = 1; k <= 20; ++k) {
        if (w <= available)
            break;
        size = float(9 - k / 10.0);
        w = CurvedSurface::width(text, size);
    }
    if (w <= available)
        return {{text, size}};
    qsizetype n = text.size() - 1;
    for (; n >= 1; --n) {
        if (text[n - 1].isHighSurrogate() && text[n].isLowSurrogate())
            continue;
        if (CurvedSurface::width(text.first(n), 7) <= available)
            break;
    }
    std::vector<std::pair<QString, float>> lines;
    if (n > 0)
        lines.push_back({text.first(n), 7});
    lines.push_back({text.sliced(n), 7});
    return lines;
}

TEST(PrintFittedCell, FindsTheSameSizeAndBreakAsTryingEveryOne)
{
    ListJobContext job;
    job.RefTextHeight = Em9;
    int cases = 0, measures = 0;
    for (const char *unit : {"椅", "A", "椅A", "AA椅", "𠀀"}) {
        for (int repeat = 1; repeat <= 40; ++repeat) {
            for (double available : {42.0, 22.0}) {
                const QString text = QString::fromUtf8(unit).repeated(repeat);
                SCOPED_TRACE(testing::Message() << text.toStdString() << " in " << available);
                CurvedSurface surface;
                surface.setUnit(print::kUnitMillimetres);
                surface.setFontSize(9);
                PrintFittedCell(surface, job, text, 19, available, 1);
                std::vector<std::pair<QString, float>> printed;
                for (const auto &t : surface.texts())
                    printed.push_back({t.text, t.fontSize});
                EXPECT_EQ(printed, fittedAsWritten(text, available));
                ++cases;
                measures += surface.measures;
            }
        }
    }
    // Far fewer measures than trying every size and every beginning.
    EXPECT_LT(measures, cases * 6) << measures << " for " << cases;
}

TEST(PrintFittedCell, AnEmptyCellPrintsNothingAndDoesNotShrink)
{
    print::RecordingSurface surface;
    surface.setUnit(print::kUnitMillimetres);
    surface.setFontSize(9);
    ListJobContext job;
    job.RefTextHeight = Em9;
    PrintFittedCell(surface, job, QString(), 19, 42, 1);
    EXPECT_TRUE(surface.items().empty());
    EXPECT_EQ(surface.fontSize(), 9);
    // A text is fitted at the size it reached, which stays for the caller
    // to set back.
    PrintFittedCell(surface, job, QString(14, QChar(0x6905)), 19, 42, 1);
    EXPECT_EQ(surface.fontSize(), 8.5f);
}

TEST(CurrencyText, ExactDecimalsForThePattern)
{
    using numerals::Currency;
    EXPECT_EQ(currencyText(Currency::fromRaw(0)), "0.0000");
    EXPECT_EQ(currencyText(Currency::fromRaw(125000)), "12.5000");
    EXPECT_EQ(currencyText(Currency::fromRaw(-5)), "-0.0005");
    EXPECT_EQ(currencyText(Currency::fromRaw(std::numeric_limits<int64_t>::max())), "922337203685477.5807");
    EXPECT_EQ(currencyText(Currency::fromRaw(std::numeric_limits<int64_t>::min())), "-922337203685477.5808");
}

}  // namespace
}  // namespace zpchj::saleslist
