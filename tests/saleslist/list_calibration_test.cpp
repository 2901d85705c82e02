// SPDX-License-Identifier: Apache-2.0
// The sales list's calibration sheet on the recording printer surface: the
// sample list, the shifts taken from the settings, the items the print job
// lays out for it in overlay print (compared with a real run of the job) and
// their labels. Recording-surface metrics in millimetres: one em is 3.175 mm
// at 9 pt, every text one em high.

#include "saleslist/list_calibration.h"

#include "core/runtime_error.h"
#include "numerals/amount_format.h"
#include "saleslist/list_print.h"
#include "settings/settings.h"
#include "tests/support/config_home.h"
#include "tests/support/recording_surface.h"
#include "tests/support/stored_shift_cases.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <map>

namespace zpchj::saleslist {
namespace {

using print::LaidOutItem;
using print::RecordedItem;
using print::RecordingPrinters;

class SalesListCalibration : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_config.isValid()); }

    tests::ScopedConfigHome m_config;
};

TEST_F(SalesListCalibration, ShiftsAreTheOnesTheDialogOpensWith)
{
    testsupport::expectStoredShifts(QStringLiteral("fpqddy"),
                                    {
                                        {nullptr, nullptr, "0", "0"},
                                        {"-5", "3.50", "-5", "3.5"},
                                        {"12abc", "", "12", "0"},
                                        {"abc", " 7 ", "0", "7"},
                                    },
                                    [] { return storedSalesListShifts(); });
}

TEST_F(SalesListCalibration, SampleIsOneFullPageWhoseTotalsAreItsSums)
{
    const SalesListData list = sampleSalesList();
    ASSERT_EQ(list.rowCount(), 26);
    EXPECT_EQ(PageCount(list.rowCount()), 1);
    for (int f = 0; f < 5; ++f)
        EXPECT_FALSE(list.header(f).isEmpty()) << f;
    for (int32_t r = 1; r <= 26; ++r)
        for (int c = 0; c < kListColumns; ++c)
            EXPECT_FALSE(list.cell(r, c).isEmpty()) << r << "," << c;
    // Line 1: 110 at 10.3623 is 1139.853, so 1139.85, with 13 % tax 148.18.
    const SalesListData::Row first = {"复印纸", "A4/70g", "箱", "110", "10.3623", "1139.85", "13%", "148.18"};
    for (int c = 0; c < kListColumns; ++c)
        EXPECT_EQ(list.cell(1, c), first[size_t(c)]) << c;
    EXPECT_EQ(list.cell(26, 3), QStringLiteral("360"));
    EXPECT_EQ(list.cell(26, 4), QStringLiteral("19.1123"));

    // The totals the subtotal line also prints.
    RecordingPrinters printers({QStringLiteral("甲")});
    ASSERT_EQ(dyfpqd(salesListJob(list, 0, 0, 0, false), printers).result, print::PrintResult::Printed);
    QStringList printed;
    for (const RecordedItem &i : printers.surface(0).texts())
        printed << i.text;
    EXPECT_EQ(printed.count(numerals::formatAmount(list.totalAmount())), 2);
    EXPECT_EQ(printed.count(numerals::formatAmount(list.totalTax())), 2);
}

// The recorded items are those the job prints in overlay print on a
// printer, with the dialog's shifts, and nothing reaches the printer.
TEST_F(SalesListCalibration, RecordedItemsAreWhatTheJobPrintsInOverlayPrint)
{
    const SalesListShifts shifts{QStringLiteral("-3"), QStringLiteral("2.5")};
    RecordingPrinters printed({QStringLiteral("甲"), QStringLiteral("乙")});
    ASSERT_EQ(dyfpqd(salesListJob(sampleSalesList(), 1, 2.5f, -3.0f, false), printed).result,
              print::PrintResult::Printed);
    const auto texts = printed.surface(1).texts();

    RecordingPrinters measured({QStringLiteral("甲"), QStringLiteral("乙")});
    const std::vector<LaidOutItem> items = recordSampleSalesList(measured, 1, shifts);
    EXPECT_TRUE(measured.surface(1).items().empty());
    EXPECT_FALSE(measured.surface(1).ended());
    ASSERT_EQ(items.size(), texts.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(texts[i].text.toStdString());
        EXPECT_EQ(items[i].kind, LaidOutItem::Kind::Text);
        EXPECT_EQ(items[i].text, texts[i].text);
        EXPECT_EQ(items[i].fontName, texts[i].fontName);
        EXPECT_EQ(items[i].fontSize, texts[i].fontSize);
        EXPECT_EQ(items[i].unit, print::kUnitMillimetres);
        EXPECT_EQ(items[i].x, texts[i].x);
        EXPECT_EQ(items[i].y, texts[i].y);
    }
    // No grid, title or label: overlay print. The first goods line's number
    // is centred in 5 to 18 and stands in slot 1, 65 mm below the offset
    // lowered by 10, centred on the height of "翔".
    const auto one = std::find_if(items.begin(), items.end(), [](const LaidOutItem &i) { return i.text == u"1"_qs; });
    ASSERT_NE(one, items.end());
    EXPECT_NEAR(one->x, -3 + 5 + (13 - 3.175 / 2) / 2, 1e-4);
    EXPECT_NEAR(one->y, 2.5 - 10 + 65 + (6.8 - 3.175) / 2, 1e-4);
    // The job's paper, 220 x 279 mm, stays on the printer for the sheet.
    EXPECT_EQ(measured.surface(1).pageWidthTwips(), printed.surface(1).pageWidthTwips());
    EXPECT_EQ(measured.surface(1).pageHeightTwips(), printed.surface(1).pageHeightTwips());
}

TEST_F(SalesListCalibration, EveryFieldIsNamedAtItsFirstBox)
{
    RecordingPrinters printers({QStringLiteral("甲")});
    const SalesListShifts shifts;
    const auto items = recordSampleSalesList(printers, 0, shifts);
    const print::CalibrationSheet sheet = salesListCalibrationSheet(items, 2.4, shifts, QStringLiteral("甲"));
    EXPECT_EQ(sheet.jobTitle, QStringLiteral("校准 发票清单"));
    // 5 header fields and the page number, 26 lines of 9 cells, 2 closing
    // lines of 3.
    ASSERT_EQ(sheet.boxes.size(), 6u + 26 * 9 + 6);
    QStringList labels;
    for (const print::SheetBox &b : sheet.boxes)
        if (!b.label.isEmpty())
            labels << b.label;
    const QStringList expected = {"购货单位名称", "销售单位名称", "发票代码", "发票号码", "页码", "填开日期",
                                  "序号",         "货物名称",     "规格型号", "单位",     "数量", "单价",
                                  "金额",         "税率",         "税额",     "小计",     "总计"};
    EXPECT_EQ(labels, expected);
    // Every text of the sample has its field's name: none is named by its
    // own text, which a box gets when the sample's texts mix up columns.
    const QHash<QString, QString> names = sampleSalesListFieldNames(sampleSalesList());
    for (const LaidOutItem &i : items)
        EXPECT_TRUE(names.contains(i.text)) << i.text.toStdString();
    // No text of the sample stands in two columns: the names tell the fields.
    std::map<QString, QSet<int>> columnsOf;
    const SalesListData sample = sampleSalesList();
    for (int32_t r = 1; r <= sample.rowCount(); ++r) {
        columnsOf[QString::number(r)].insert(-1);
        for (int c = 0; c < kListColumns; ++c)
            columnsOf[sample.cell(r, c)].insert(c);
    }
    for (const auto &[text, columns] : columnsOf)
        EXPECT_EQ(columns.size(), 1) << text.toStdString();
    ASSERT_FALSE(sheet.notes.isEmpty());
    EXPECT_TRUE(sheet.notes[0].contains(QStringLiteral("套打")));
    EXPECT_TRUE(sheet.notes[0].contains(QStringLiteral("水平调整 0")));
}

// The printed sheet names the shift boxes as the clerk sees them in the
// dialog, with their unit, never by the settings keys behind them.
TEST_F(SalesListCalibration, ThePrintedSheetNamesTheShiftBoxesByTheirCaptions)
{
    RecordingPrinters printers({QStringLiteral("甲")});
    const SalesListShifts shifts;
    const auto items = recordSampleSalesList(printers, 0, shifts);
    print::RecordingSurface surface;
    print::printCalibrationSheet(surface, salesListCalibrationSheet(items, 2.4, shifts, QStringLiteral("甲")));
    QString printed;
    for (const RecordedItem &t : surface.texts())
        printed += t.text + u'\n';
    EXPECT_TRUE(printed.contains(QStringLiteral("水平调整"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("垂直调整"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("“打印设置”中的两个框，单位毫米"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Tl"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Tt"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("fpqddy"))) << printed.toStdString();
}

TEST_F(SalesListCalibration, SheetPrintsOnTheListsPaperWithTheStoredShifts)
{
    settings::WriteSetting(QStringLiteral("fpqddy"), QStringLiteral("Tl"), QStringLiteral("4"));
    settings::WriteSetting(QStringLiteral("fpqddy"), QStringLiteral("Tt"), QStringLiteral("-6"));
    RecordingPrinters printers({QStringLiteral("甲"), QStringLiteral("乙")});
    printSalesListCalibration(printers, 1);
    EXPECT_TRUE(printers.surface(0).items().empty());
    const print::RecordingSurface &s = printers.surface(1);
    EXPECT_TRUE(s.ended());
    EXPECT_EQ(s.pageCount(), 1);
    // On the list's paper.
    EXPECT_NEAR(s.pageWidthTwips() * 25.4 / 1440, 220, 0.05);
    EXPECT_NEAR(s.pageHeightTwips() * 25.4 / 1440, 279, 0.05);
    std::vector<RecordedItem> boxes;
    for (const RecordedItem &i : s.items())
        if (i.kind == RecordedItem::Kind::Box)
            boxes.push_back(i);
    ASSERT_EQ(boxes.size(), 6u + 26 * 9 + 6);
    // The buyer at 5 + W("购货单位名称：") + 5 = 32.225 mm across, 31 mm down,
    // at 11 pt, moved 4 right and 6 up, less the overlay's 10.
    const auto buyer = std::find_if(boxes.begin(), boxes.end(), [](const RecordedItem &b) {
        return std::abs(b.x - (4 + 5 + 7 * 3.8805556 + 5)) < 1e-3 && std::abs(b.y - (-6 - 10 + 31)) < 1e-3;
    });
    EXPECT_NE(buyer, boxes.end());
}

TEST_F(SalesListCalibration, AShiftTheDialogWouldNotPrintWithIsAnError)
{
    // Stored values between 1e20 and 3.4e38 fit a single-precision number
    // but printed a sheet no PDF reader could read.
    for (const char *stored : {"9e99", "1e20", "3.4e38", "1001"}) {
        SCOPED_TRACE(stored);
        settings::WriteSetting(QStringLiteral("fpqddy"), QStringLiteral("Tt"), QString::fromUtf8(stored));
        RecordingPrinters printers({QStringLiteral("甲")});
        try {
            printSalesListCalibration(printers, 0);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), errors::kInvalidArgument);
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("垂直调整“"))) << e.what();
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("最多移动 1000 毫米"))) << e.what();
        }
        EXPECT_TRUE(printers.surface(0).items().empty());
    }
}

TEST_F(SalesListCalibration, APrinterThatCannotBeChosenIsAnError)
{
    RecordingPrinters printers({QStringLiteral("甲")});
    try {
        printSalesListCalibration(printers, -1);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
    }
    EXPECT_TRUE(printers.surface(0).items().empty());
}

}  // namespace
}  // namespace zpchj::saleslist
