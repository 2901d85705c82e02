// SPDX-License-Identifier: Apache-2.0
// End to end: the sales-list job on the built-in PDF printer, read back with
// poppler (pdftotext -bbox, pdfinfo, pdffonts, pdftoppm).
//
// Positions are compared within 0.1 mm where they follow from the layout
// alone: left-aligned texts by their top-left corner, right-aligned ones by
// their right edge, centred ones by their middle, a value after its label by
// the label's right edge. The heights the layout centres texts on are the
// printer's own measures of 宋体 at 9 and 7 pt.
#include "saleslist/list_print.h"

#include "fonts/font_mapping.h"
#include "destinations/printer_list.h"
#include "print/system_printer_surface.h"
#include "saleslist/list_view.h"

#include "../print/pdf_tools.h"
#include "tests/support/pdf_printer_origin.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace zpchj::saleslist {
namespace {

using namespace print::pdftest;

constexpr double Tolerance = 0.1;           // mm
constexpr double ShiftX = 1.5, ShiftY = 2;  // the user's shifts
// Where the layout's origin lies on the paper: the shifts from the PDF
// printer's printable corner, itself a quarter inch in from the paper's.
constexpr double O = tests::kPdfOriginMm;
constexpr double Dx = O + ShiftX, Dy = O + ShiftY;

QDateTime jobTime()
{
    return QDateTime(QDate(2026, 12, 30), QTime(15, 30, 0));
}

// The built-in PDF printer as the only entry of a printer list, writing
// into a folder of the test's own.
class PdfPrinters : public print::Printers {
public:
    explicit PdfPrinters(const QString &folder)
        : m_surface(destinations::pdfPrinterName(), std::make_unique<destinations::PdfDestination>(folder, jobTime))
    {
    }
    int count() const override { return 1; }
    QString deviceName(int) const override { return m_surface.deviceName(); }
    bool setCurrent(int position) override { return position == 0; }
    print::PrinterSurface &current() override { return m_surface; }

private:
    print::SystemPrinterSurface m_surface;
};

// Texts measured as the PDF printer measures them, in millimetres.
struct Probe {
    print::SystemPrinterSurface surface{destinations::pdfPrinterName(),
                                        std::make_unique<destinations::PdfDestination>(QDir::tempPath())};
    Probe() { surface.setUnit(print::kUnitMillimetres); }
    double width(const QString &text, float points, const char *face = "宋体", bool bold = false)
    {
        surface.setFontName(QString::fromUtf8(face));
        surface.setFontSize(points);
        surface.setFontBold(bold);
        return surface.textWidth(text);
    }
    double height(float points)
    {
        surface.setFontName("宋体");
        surface.setFontSize(points);
        surface.setFontBold(false);
        return surface.textHeight("翔");
    }
};

const QString Shrinking = "高级办公用品套装组合装礼盒版";         // 14 characters: too wide at 9 pt, fits at 8.x
const QString Breaking = "高级办公用品套装组合装礼盒版本大全集";  // 18: too wide even at 7 pt

SalesListData twoPages()
{
    SalesListData list;
    list.headers = {"上海某某贸易有限公司", "北京某某科技有限公司", "3100084140", "01234567", "2024年03月15日", "张三"};
    list.addRow({"办公椅", "A4", "把", "10", "125.5", "1255", "13%", "163.15"});
    list.addRow({Shrinking, "", "套", "1", "80", "80", "13%", "10.4"});
    list.addRow({Breaking, "", "套", "2", "60", "120", "13%", "15.6"});
    for (int n = 4; n <= 30; ++n)
        list.addRow({QStringLiteral("货品%1").arg(n), "", "个", "1", "1", "1", "13%", "0.13"});
    list.amountTotal = "1482";
    list.taxTotal = "192.66";
    return list;
}

class ListPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"pdftotext", "pdfinfo", "pdffonts", "pdftoppm"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " (poppler-utils) is needed";
        ASSERT_TRUE(m_dir.isValid());
    }
    QString file() const { return m_dir.filePath("发票清单 2026-12-30 153000.pdf"); }

    QTemporaryDir m_dir;
};

const Word *wordAt(const std::vector<Word> &all, int page, const QString &text, double nearX = -1)
{
    const Word *best = nullptr;
    for (const Word &w : all)
        if (w.page == page && w.text == text
            && (!best || (nearX >= 0 && std::abs(w.xMin - nearX) < std::abs(best->xMin - nearX))))
            best = &w;
    return best;
}

// Compares the family a face maps to with the name a PDF gives its font
// ("AR PL UMing CN" is embedded as "UMingCN").
bool embedded(const QString &fonts, const char *face)
{
    auto squeeze = [](QString s) { return s.remove(QRegularExpression("[^A-Za-z0-9]")).toLower(); };
    const QString family = squeeze(fonts::mappedFamily(QString::fromUtf8(face)));
    for (const QString &row : fonts.split('\n', Qt::SkipEmptyParts).mid(2)) {
        QString name = row.section(' ', 0, 0, QString::SectionSkipEmpty);
        if (name.size() > 7 && name[6] == '+')
            name = name.mid(7);
        if (!squeeze(name).isEmpty() && family.endsWith(squeeze(name)))
            return true;
    }
    return false;
}

TEST_F(ListPdf, TwoPagesOfFullPrintLandAtTheirPlacesOnTheListsPaper)
{
    PdfPrinters printers(m_dir.path());
    ASSERT_EQ(dyfpqd(salesListJob(twoPages(), 0, float(ShiftY), float(ShiftX), true), printers).result,
              print::PrintResult::Printed);
    ASSERT_TRUE(QFileInfo::exists(file())) << QDir(m_dir.path()).entryList().join(", ").toStdString();

    // The paper form: both pages are the 220 x 279 mm sheet.
    const auto sizes = pageSizes(file());
    ASSERT_EQ(sizes.size(), 2u);
    for (const QSizeF &s : sizes) {
        EXPECT_NEAR(s.width(), 220, 0.05);
        EXPECT_NEAR(s.height(), 279, 0.05);
    }

    const auto all = words(file());
    Probe probe;
    const double ref = probe.height(9);
    auto plainY = [&](int slot) { return Dy + 65 + 5.8 * (slot - 1) + (5.8 - ref) / 2; };
    auto left = [&](int page, const QString &text, double x, double y) {
        SCOPED_TRACE(text.toStdString());
        const Word *w = wordAt(all, page, text, x + Dx);
        ASSERT_TRUE(w) << "not on page " << page + 1;
        EXPECT_NEAR(w->xMin, x + Dx, Tolerance);
        EXPECT_NEAR(w->yMin, y, Tolerance);
    };
    auto right = [&](int page, const QString &text, double x, double y) {
        SCOPED_TRACE(text.toStdString());
        const Word *w = nullptr;
        for (const Word &c : all)
            if (c.page == page && c.text == text && std::abs(c.yMin - y) < 1)
                w = &c;
        ASSERT_TRUE(w) << "not on page " << page + 1;
        EXPECT_NEAR(w->xMax, x + Dx, Tolerance);
        EXPECT_NEAR(w->yMin, y, Tolerance);
    };
    auto centred = [&](int page, const QString &text, double x, double y) {
        SCOPED_TRACE(text.toStdString());
        const Word *w = nullptr;
        for (const Word &c : all)
            if (c.page == page && c.text == text && std::abs(c.yMin - y) < 1)
                w = &c;
        ASSERT_TRUE(w) << "not on page " << page + 1;
        EXPECT_NEAR((w->xMin + w->xMax) / 2, x + Dx, Tolerance);
        EXPECT_NEAR(w->yMin, y, Tolerance);
    };

    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page + 1);
        // The title's first character at 55; the others follow at an even pitch.
        const Word *title = nullptr;
        for (const Word &w : all)
            if (w.page == page && w.text.startsWith("销售货物"))
                title = &w;
        ASSERT_TRUE(title);
        EXPECT_NEAR(title->xMin, 55 + Dx, Tolerance);
        EXPECT_NEAR(title->yMin, 15 + Dy, Tolerance);
        // 13 pitches of 1.15 W("翔") and the last character's own width.
        EXPECT_EQ(title->text, "销售货物或者提供应税劳务清单");
        const double w = probe.width("翔", 18, "华文细黑", true);
        EXPECT_NEAR(title->xMax - title->xMin, 13 * 1.15 * w + probe.width("单", 18, "华文细黑", true), Tolerance);

        // Header values 5 mm after their labels.
        const double y31 = 31 + Dy, y40 = 40 + Dy, y49 = 49 + Dy;
        left(page, "购货单位名称：", 5, y31);
        left(page, "销售单位名称：", 5, y40);
        left(page, "所属增值税专用发票代码：", 5, y49);
        for (auto [label, value] :
             {std::pair{"购货单位名称：", "上海某某贸易有限公司"}, std::pair{"销售单位名称：", "北京某某科技有限公司"},
              std::pair{"所属增值税专用发票代码：", "3100084140"}}) {
            const Word *l = wordAt(all, page, label);
            ASSERT_TRUE(l);
            left(page, value, l->xMax + 5 - Dx, l->yMin);
        }
        left(page, "号码：", 87, y49);
        left(page, "01234567", 100, y49);
        left(page, "共", 163, y49);  // the page-number text starts with 共
        left(page, "填开日期：", 145, 244 + Dy);
        const Word *dateLabel = wordAt(all, page, "填开日期：");
        ASSERT_TRUE(dateLabel);
        left(page, "2024年03月15日", dateLabel->xMax + 5 - Dx, 244 + Dy);
        left(page, "销售方（章）：", 12, 244 + Dy);
        left(page, "注：本清单一式两份：第一联，销售方留存；第二联，销售方送交购买方。", 12, 252 + Dy);

        // Column headings centred in their columns; the subtotal and total
        // lines in slots 27 and 28.
        const double hy = Dy + 56 + (10 - ref) / 2;
        centred(page, "规格型号", 74, hy);
        centred(page, "税率", 177, hy);
        centred(page, "小计", 11.5, plainY(27));
        centred(page, "总计", 11.5, plainY(28));
        right(page, "1482.00", 169, plainY(28));
        right(page, "192.66", 207, plainY(28));
    }

    // The page-number texts: "共 2  页　　第 1  页" and "... 第 2  页".
    for (int page = 0; page < 2; ++page) {
        QStringList line;
        for (const Word &w : all)
            if (w.page == page && std::abs(w.yMin - (49 + Dy)) < 0.5 && w.xMin > 160 + Dx)
                line << w.text;
        // Word boxes end at U+0020 and U+3000 alike.
        EXPECT_EQ(line, QStringList({"共", "2", "页", "第", QString::number(page + 1), "页"}));
    }

    // Goods line 1: every cell by its own alignment.
    const double y1 = plainY(1);
    centred(0, "1", 11.5, y1);
    left(0, "办公椅", 19, y1);
    left(0, "A4", 63, y1);
    centred(0, "把", 93, y1);
    right(0, "10", 119, y1);
    right(0, "125.5", 145, y1);
    right(0, "1255.00", 169, y1);
    centred(0, "13%", 177, y1);
    right(0, "163.15", 207, y1);

    // A name too wide for 42 mm at 9 pt prints at the first size, a tenth
    // of a point at a time, at which the printer measures it as fitting.
    {
        float size = 9;
        for (int k = 1; k <= 20 && probe.width(Shrinking, size) > 42; ++k)
            size = float(9 - k / 10.0);
        ASSERT_LT(size, 9);
        ASSERT_LE(probe.width(Shrinking, size), 42);
        const Word *w = wordAt(all, 0, Shrinking);
        ASSERT_TRUE(w);
        EXPECT_NEAR(w->xMin, 19 + Dx, Tolerance);
        EXPECT_NEAR(w->xMax - w->xMin, probe.width(Shrinking, size), Tolerance);
        EXPECT_NEAR(w->yMin, Dy + 65 + 5.8 + (5.8 - probe.height(size)) / 2, Tolerance);
    }
    // One too wide even at 7 pt breaks after the longest beginning that
    // fits: the first line's bottom at the slot's middle, the second's at
    // its bottom.
    {
        ASSERT_GT(probe.width(Breaking, 7), 42);
        qsizetype n = Breaking.size() - 1;
        while (n > 0 && probe.width(Breaking.first(n), 7) > 42)
            --n;
        ASSERT_GE(n, 15);
        const double h7 = probe.height(7);
        const double top = Dy + 65 + 2 * 5.8;
        left(0, Breaking.first(n), 19, top + 2.9 - h7);
        left(0, Breaking.sliced(n), 19, top + 5.8 - h7);
    }

    // Page 2 begins with line 27; its subtotal is lines 27 to 30.
    centred(1, "27", 11.5, plainY(1));
    left(1, "货品27", 19, plainY(1));
    left(1, "货品30", 19, plainY(4));
    right(1, "4.00", 169, plainY(27));
    right(1, "0.52", 207, plainY(27));
    // Page 1: 1255 + 80 + 120 + 23 x 1, 163.15 + 10.4 + 15.6 + 23 x 0.13.
    right(0, "1478.00", 169, plainY(27));
    right(0, "192.14", 207, plainY(27));

    // The faces the layout names, each as its mapped family.
    const QString fonts = run("pdffonts", {file()});
    for (const char *face : {"宋体", "华文细黑", "楷体_GB2312"})
        EXPECT_TRUE(embedded(fonts, face)) << face << " as " << fonts::mappedFamily(face).toStdString() << " in\n"
                                           << fonts.toStdString();

    // The grid: the rule at 18 runs on through the remarks band, the rule at
    // 62 stops over it; the frame closes at 235.
    const int dpi = 300;
    const QImage img = render(file(), 0, dpi);
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(darkNear(img, dpi, 18 + Dx, 231 + Dy));
    EXPECT_TRUE(darkNear(img, dpi, 18 + Dx, 100 + Dy));
    EXPECT_TRUE(darkNear(img, dpi, 62 + Dx, 100 + Dy));
    EXPECT_FALSE(darkNear(img, dpi, 62 + Dx, 231 + Dy));
    EXPECT_TRUE(darkNear(img, dpi, 100 + Dx, 235 + Dy));
    EXPECT_TRUE(darkNear(img, dpi, 100 + Dx, 227 + Dy));
    EXPECT_TRUE(darkNear(img, dpi, 210 + Dx, 150 + Dy));
}

// At no shift, in either mode, every word lies wholly on the list's
// 220 x 279 mm sheet, as on a desk printer's.
TEST_F(ListPdf, EveryWordLiesOnTheSheetInBothModes)
{
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full print" : "overlay print");
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        PdfPrinters printers(m_dir.path());
        ASSERT_EQ(dyfpqd(salesListJob(twoPages(), 0, 0, 0, full), printers).result, print::PrintResult::Printed);
        const auto sizes = pageSizes(file());
        const auto all = words(file());
        ASSERT_GT(all.size(), 50u);
        for (const Word &w : all) {
            SCOPED_TRACE(w.text.toStdString());
            ASSERT_LT(size_t(w.page), sizes.size());
            EXPECT_GE(w.xMin, 0);
            EXPECT_GE(w.yMin, 0);
            EXPECT_LE(w.xMax, sizes[size_t(w.page)].width());
            EXPECT_LE(w.yMax, sizes[size_t(w.page)].height());
        }
    }
}

// Long enough for a file of well over a megabyte: every page, however far
// into the file, is the exact sheet, and the last one carries its number.
TEST_F(ListPdf, EveryPageOfALongListIsTheListsPaper)
{
    SalesListData list;
    for (int n = 1; n <= 8000; ++n)
        list.addRow({QStringLiteral("货品%1").arg(n), QStringLiteral("XH-%1").arg(n * 7919 % 100000), "个",
                     QString::number(n % 97), QString::number(n * 0.0173, 'f', 4), QString::number(n * 1.37, 'f', 2),
                     "13%", QString::number(n * 0.1781, 'f', 2)});
    PdfPrinters printers(m_dir.path());
    ASSERT_EQ(dyfpqd(salesListJob(list, 0, 0, 0, true), printers).result, print::PrintResult::Printed);
    ASSERT_GT(QFileInfo(file()).size(), 1 << 20);
    const auto sizes = pageSizes(file());
    ASSERT_EQ(sizes.size(), 308u);  // 8000 / 26, the last page with 18 lines
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_NEAR(sizes[i].width(), 220, 0.05) << i;
        EXPECT_NEAR(sizes[i].height(), 279, 0.05) << i;
    }
    const auto all = words(file());
    QStringList last;
    for (const Word &w : all)
        if (w.page == 307 && std::abs(w.yMin - (O + 49)) < 0.5 && w.xMin > O + 160)
            last << w.text;
    EXPECT_EQ(last, QStringList({"共308", "页", "第308", "页"}));  // three digits: no space before
    EXPECT_TRUE(wordAt(all, 307, "货品8000"));
}

TEST_F(ListPdf, OverlayPrintPutsOnlyTheValuesOnThePaper)
{
    PdfPrinters printers(m_dir.path());
    ASSERT_EQ(dyfpqd(salesListJob(twoPages(), 0, 0, 0, false), printers).result, print::PrintResult::Printed);
    const auto all = words(file());
    ASSERT_FALSE(all.empty());
    for (const Word &w : all) {
        EXPECT_FALSE(w.text.contains("名称：") || w.text.contains("规格型号") || w.text.startsWith("销售货物")
                     || w.text.startsWith("注："))
            << w.text.toStdString();
    }
    const double ref = Probe().height(9);
    // 10 mm higher than full print, 6.8 mm slots.
    const Word *first = wordAt(all, 0, "办公椅");
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->xMin, O + 19, Tolerance);
    EXPECT_NEAR(first->yMin, O + 55 + (6.8 - ref) / 2, Tolerance);
    const Word *date = wordAt(all, 0, "2024年03月15日");
    ASSERT_TRUE(date);
    EXPECT_NEAR(date->xMin, O + 116, Tolerance);
    EXPECT_NEAR(date->yMin, O + 254, Tolerance);
    const QImage img = render(file(), 0, 150);
    ASSERT_FALSE(img.isNull());
    EXPECT_FALSE(darkNear(img, 150, O + 18, O + 100));  // no grid
}

}  // namespace
}  // namespace zpchj::saleslist
