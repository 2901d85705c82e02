// SPDX-License-Identifier: Apache-2.0
// The cheque's calibration sheet on the recording printer surface: the
// sample cheque, the shifts taken from the settings, the items the print
// job lays out for it (compared with a real run of the job) and their labels.

#include "cheque/cheque_calibration.h"

#include "cheque/cheque_print.h"
#include "core/runtime_error.h"
#include "settings/settings.h"
#include "tests/support/config_home.h"
#include "tests/support/recording_surface.h"
#include "tests/support/stored_shift_cases.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QRectF>
#include <QTemporaryDir>

namespace zpchj::cheque {
namespace {

using print::LaidOutItem;
using print::RecordedItem;
using print::RecordingPrinters;

constexpr double TwipsPerCm = 1440 / 2.54;

class ChequeCalibration : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_config.isValid()); }

    tests::ScopedConfigHome m_config;
};

TEST_F(ChequeCalibration, ShiftsAreTheOnesTheDialogOpensWith)
{
    testsupport::expectStoredShifts(QStringLiteral("zhpdy"),
                                    {
                                        {nullptr, nullptr, "-59", "-18"},  // the dialog's default texts
                                        {"73", " -41 ", "73", "-41"},
                                        {"3.50", "abc", "3.5", "0"},
                                        {"", "12x", "-59", "12"},  // an empty value keeps the default text
                                    },
                                    [] { return storedChequeShifts(); });
}

TEST_F(ChequeCalibration, SampleChequeFillsEveryField)
{
    const ChequeJob v = sampleCheque({QStringLiteral("12"), QStringLiteral("-7")}, 2);
    auto text = [&](const char *c) { return v.field(QString::fromLatin1(c))->text; };
    EXPECT_EQ(text("Tdn"), QStringLiteral("贰零贰肆"));
    EXPECT_EQ(text("Tdy"), QStringLiteral("壹拾壹"));
    EXPECT_EQ(text("Tdr"), QStringLiteral("贰拾捌"));
    EXPECT_EQ(text("Txn"), QStringLiteral("2024"));
    EXPECT_EQ(text("Txy"), QStringLiteral("11"));
    EXPECT_EQ(text("Txr"), QStringLiteral("28"));
    EXPECT_EQ(text("Tskr"), sampleChequePayee());
    EXPECT_EQ(text("Tsk"), sampleChequePayee().left(9));
    EXPECT_EQ(text("Trmb"), QStringLiteral("玖佰捌拾柒万陆仟伍佰肆拾叁元贰角壹分"));
    EXPECT_EQ(text("Tje"), QStringLiteral("9876543.21"));
    const char *cells[] = {"L(8)", "L(7)", "L(6)", "L(5)", "L(4)", "L(3)", "L(2)", "L(1)", "L1", "L2"};
    QString digits;
    for (const char *c : cells) {
        EXPECT_TRUE(v.field(QString::fromLatin1(c))->shown) << c;
        digits += text(c);
    }
    EXPECT_EQ(digits, QStringLiteral("￥987654321"));
    EXPECT_DOUBLE_EQ(v.H, 0.12);
    EXPECT_DOUBLE_EQ(v.V, -0.07);
    EXPECT_FALSE(v.noStub);
    EXPECT_TRUE(v.circleMark);
    EXPECT_EQ(v.chequePayee, sampleChequePayee());
    EXPECT_EQ(v.printer, 2);
}

// The recorded items are those the job prints on a printer, at the same
// places, in the same fonts, and nothing reaches the printer.
TEST_F(ChequeCalibration, RecordedItemsAreWhatTheJobPrints)
{
    const ChequeShifts shifts{QStringLiteral("73"), QStringLiteral("-41")};
    RecordingPrinters printed({QStringLiteral("甲"), QStringLiteral("乙")});
    ASSERT_EQ(printCheque(sampleCheque(shifts, 1), printed).result, print::PrintResult::Printed);
    const auto texts = printed.surface(1).texts();
    const auto angled = printed.surface(1).angledTexts();
    ASSERT_EQ(angled.size(), 1u);

    RecordingPrinters measured({QStringLiteral("甲"), QStringLiteral("乙")});
    const std::vector<LaidOutItem> items = recordSampleCheque(measured, 1, shifts);
    EXPECT_TRUE(measured.surface(1).items().empty());
    EXPECT_TRUE(measured.surface(0).items().empty());
    EXPECT_EQ(measured.currentPosition(), 1);
    EXPECT_EQ(measured.surface(1).unit(), print::kUnitTwips);  // the job put its unit back

    size_t t = 0;
    for (const LaidOutItem &item : items) {
        if (item.kind == LaidOutItem::Kind::AngledText) {
            EXPECT_EQ(item.text, angled[0].text);
            EXPECT_NEAR(item.x, angled[0].x * 2.4 / TwipsPerCm, 1e-9);
            EXPECT_NEAR(item.y, angled[0].y * 2.4 / TwipsPerCm, 1e-9);
            EXPECT_EQ(item.angle, 26);
            continue;
        }
        ASSERT_EQ(item.kind, LaidOutItem::Kind::Text);
        ASSERT_LT(t, texts.size());
        const RecordedItem &p = texts[t++];
        SCOPED_TRACE(p.text.toStdString());
        EXPECT_EQ(item.text, p.text);
        EXPECT_EQ(item.fontName, p.fontName);
        EXPECT_EQ(item.fontSize, p.fontSize);
        EXPECT_EQ(item.unit, print::kUnitCentimetres);
        EXPECT_EQ(item.x, p.x);
        EXPECT_EQ(item.y, p.y);
        EXPECT_NEAR(item.height, p.fontSize * 20 / TwipsPerCm, 1e-9);
    }
    EXPECT_EQ(t, texts.size());
    // The shifts are in the places: the payee at H + 6.9, V + 1.99.
    const auto payee = std::find_if(items.begin(), items.end(), [](const LaidOutItem &i) {
        return i.text == sampleChequePayee() && i.kind == LaidOutItem::Kind::Text;
    });
    ASSERT_NE(payee, items.end());
    EXPECT_NEAR(payee->x, 0.73 + 6.9, 1e-6);
    EXPECT_NEAR(payee->y, -0.41 + 1.99, 1e-6);
}

TEST_F(ChequeCalibration, EveryFieldHasItsNameOnTheSheet)
{
    RecordingPrinters printers({QStringLiteral("甲")});
    const ChequeShifts shifts;
    const auto items = recordSampleCheque(printers, 0, shifts);
    const print::CalibrationSheet sheet = chequeCalibrationSheet(items, 2.4, shifts, QStringLiteral("甲"));
    EXPECT_EQ(sheet.jobTitle, QStringLiteral("校准 支票"));
    QStringList labels;
    for (const print::SheetBox &b : sheet.boxes)
        labels << b.label;
    // In the order the job prints them: the stub, then the face.
    const QStringList expected = {"存根 年",
                                  "存根 月",
                                  "存根 日",
                                  "存根 收款人",
                                  "存根 收款人（斜写）",
                                  "存根 金额",
                                  "存根 用途",
                                  "出票日期 年",
                                  "月",
                                  "日",
                                  "收款人",
                                  "人民币（大写）",
                                  "￥",
                                  "百",
                                  "十",
                                  "万",
                                  "千",
                                  "百",
                                  "十",
                                  "元",
                                  "角",
                                  "分",
                                  "用途"};
    EXPECT_EQ(labels, expected);
    const auto angled = std::find_if(sheet.boxes.begin(), sheet.boxes.end(),
                                     [](const print::SheetBox &b) { return b.angle != 0; });
    ASSERT_NE(angled, sheet.boxes.end());
    EXPECT_EQ(angled->label, QStringLiteral("存根 收款人（斜写）"));
    EXPECT_EQ(angled->angle, 26);
    // The notes name the printer and the shifts.
    ASSERT_FALSE(sheet.notes.isEmpty());
    EXPECT_TRUE(sheet.notes[0].contains(QStringLiteral("打印机：甲")));
    EXPECT_TRUE(sheet.notes[0].contains(QStringLiteral("水平调整 -59")));
    EXPECT_TRUE(sheet.notes[0].contains(QStringLiteral("垂直调整 -18")));
}

// The sheet as the book-keeper reads it at the default shifts: every ruler
// number, also the left ruler's 50 and 60 beside the stub's boxes, none of
// them over a box; the shift boxes named by their captions in the dialog,
// not by the settings keys; the labels in the dialog's face, large enough
// that "Tl" is not read as "T1".
TEST_F(ChequeCalibration, ThePrintedSheetHasEveryRulerNumberNamesTheShiftBoxesAndReadableLabels)
{
    RecordingPrinters printers({QStringLiteral("甲")});
    const ChequeShifts shifts;
    const auto items = recordSampleCheque(printers, 0, shifts);
    const print::CalibrationSheet sheet = chequeCalibrationSheet(items, 2.4, shifts, QStringLiteral("甲"));
    print::RecordingSurface surface;
    print::printCalibrationSheet(surface, sheet);

    const auto texts = surface.texts();
    std::vector<QRectF> boxes;
    for (const RecordedItem &i : surface.items())
        if (i.kind == RecordedItem::Kind::Box)
            boxes.emplace_back(QPointF(i.x, i.y), QPointF(i.x2, i.y2));
    ASSERT_FALSE(boxes.empty());
    QList<int> leftNumbers;
    for (const RecordedItem &t : texts) {
        bool number = false;
        const int n = t.text.toInt(&number);
        if (!number || t.fontSize != print::kSheetRulerNumberSize)
            continue;
        const double side = t.fontSize * 20 / (1440 / 25.4) * t.text.size() / 2;  // digits: half an em each
        const QRectF at(t.x, t.y, side, t.fontSize * 20 / (1440 / 25.4));
        for (const QRectF &b : boxes)
            EXPECT_FALSE(at.intersected(b).width() > 0.05 && at.intersected(b).height() > 0.05) << n;
        if (t.x < 8 && t.y > 8)
            leftNumbers << n;
    }
    for (int mm = 10; mm <= 290; mm += 10)
        EXPECT_TRUE(leftNumbers.contains(mm)) << mm;

    const QString notes = sheet.notes.join(u'\n');
    EXPECT_TRUE(notes.contains(QStringLiteral("水平调整")));
    EXPECT_TRUE(notes.contains(QStringLiteral("垂直调整")));
    EXPECT_FALSE(notes.contains(QStringLiteral("Tl")));
    EXPECT_FALSE(notes.contains(QStringLiteral("Tt")));

    for (const print::SheetBox &b : sheet.boxes) {
        const auto label = std::find_if(texts.begin(), texts.end(),
                                        [&](const RecordedItem &t) { return t.text == b.label; });
        ASSERT_NE(label, texts.end()) << b.label.toStdString();
        EXPECT_GE(label->fontSize, 8) << b.label.toStdString();
        EXPECT_EQ(label->fontName, QStringLiteral("宋体"));
    }
}

TEST_F(ChequeCalibration, SheetPrintsOnTheChosenPrinterWithTheStoredShifts)
{
    settings::WriteSetting(QStringLiteral("zhpdy"), QStringLiteral("Tl"), QStringLiteral("100"));
    settings::WriteSetting(QStringLiteral("zhpdy"), QStringLiteral("Tt"), QStringLiteral("50"));
    RecordingPrinters printers({QStringLiteral("甲"), QStringLiteral("乙")});
    printChequeCalibration(printers, 1);
    EXPECT_TRUE(printers.surface(0).items().empty());
    const print::RecordingSurface &s = printers.surface(1);
    EXPECT_TRUE(s.ended());
    std::vector<RecordedItem> boxes;
    for (const RecordedItem &i : s.items())
        if (i.kind == RecordedItem::Kind::Box)
            boxes.push_back(i);
    // 22 upright fields; the diagonal payee is outlined by four lines.
    ASSERT_EQ(boxes.size(), 22u);
    // The payee's box at (1.0 + 6.9 cm, 0.5 + 1.99 cm), 12 characters at 11 points.
    const auto payee = std::find_if(boxes.begin(), boxes.end(), [](const RecordedItem &b) {
        return std::abs(b.x - 79) < 1e-4 && std::abs(b.y - 24.9) < 1e-4;
    });
    ASSERT_NE(payee, boxes.end());
    EXPECT_NEAR(payee->x2 - payee->x, 12 * 220 / (TwipsPerCm / 10), 1e-4);
    EXPECT_NEAR(payee->y2 - payee->y, 220 / (TwipsPerCm / 10), 1e-4);
    EXPECT_EQ(payee->unit, print::kUnitMillimetres);
}

// A sheet with its rulers or a box left off is no sheet to calibrate by:
// the printer that refused the lines makes its outcome failed, naming them.
TEST_F(ChequeCalibration, ASheetWithASkippedStepIsNotReportedPrinted)
{
    RecordingPrinters printers({QStringLiteral("甲")});
    printers.surface(0).failOn(QStringLiteral("drawLine"));
    const print::PrintOutcome outcome = printChequeCalibration(printers, 0);
    EXPECT_EQ(outcome.result, print::PrintResult::Failed);
    EXPECT_TRUE(outcome.skipped.contains(QStringLiteral("标尺"))) << outcome.skipped.join(u',').toStdString();
    EXPECT_TRUE(outcome.skipped.contains(QStringLiteral("收款人"))) << outcome.skipped.join(u',').toStdString();
    EXPECT_TRUE(outcome.reason.contains(QStringLiteral("标尺"))) << outcome.reason.toStdString();
    EXPECT_TRUE(printers.surface(0).ended());
}

// A stored shift that moves the cheque off the paper is refused: the sheet
// printed with it was one no PDF reader could read.
TEST_F(ChequeCalibration, AShiftTheDialogWouldNotPrintWithIsAnError)
{
    for (const char *stored : {"1e20", "3.4e38", "10001"}) {
        SCOPED_TRACE(stored);
        settings::WriteSetting(QStringLiteral("zhpdy"), QStringLiteral("Tl"), QString::fromUtf8(stored));
        RecordingPrinters printers({QStringLiteral("甲")});
        try {
            printChequeCalibration(printers, 0);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), errors::kInvalidArgument);
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("水平调整“"))) << e.what();
        }
        EXPECT_TRUE(printers.surface(0).items().empty());
    }
}

TEST_F(ChequeCalibration, APrinterThatCannotBeChosenIsAnError)
{
    RecordingPrinters printers({QStringLiteral("甲")});
    try {
        printChequeCalibration(printers, 3);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
    }
    EXPECT_TRUE(printers.surface(0).items().empty());
}

}  // namespace
}  // namespace zpchj::cheque
