// SPDX-License-Identifier: Apache-2.0
// The cheque face and the job around it: guard, confirmation, printer choice,
// shifts, unit, the seven face items, and what a failing step costs.
#include "cheque/cheque_print.h"

#include "cheque/print_steps.h"
#include "cheque_print_fixture.h"
#include "destinations/printer_list.h"

#include <QMarginsF>
#include <QPageSize>
#include <QRectF>

#include <cmath>
#include "tests/support/gui_application.h"

#include <gtest/gtest.h>

#include <functional>

namespace zpchj::cheque {
namespace {

using namespace printtest;

// Face items of the default cheque with H = -0.59, V = -0.18.
TEST(ChequeFace, DefaultChequePrintsStubThenFaceAtTheirPlaces)
{
    Job job;
    ASSERT_EQ(job.run(defaultCheque()), print::PrintResult::Printed);
    const auto texts = job.first().texts();

    EXPECT_EQ(textsOf(texts),
              QStringList({// stub
                           "2024", "03", "15", "上海某某公司", "12345.67", "货款",
                           // face
                           "贰零贰肆", "零叁", "壹拾伍", "上海某某公司", "壹万贰仟叁佰肆拾伍元陆角柒分", "￥", "1", "2",
                           "3", "4", "5", "6", "7", "货款"}));
    ASSERT_EQ(texts.size(), 20u);
    auto at = [&](size_t i, const char *face, float size, double x, double y) {
        SCOPED_TRACE(texts[i].text.toStdString());
        EXPECT_EQ(texts[i].fontName, QString::fromUtf8(face));
        EXPECT_EQ(texts[i].fontSize, size);
        EXPECT_NEAR(texts[i].x, x, 1e-5);
        EXPECT_NEAR(texts[i].y, y, 1e-5);
        EXPECT_EQ(texts[i].unit, print::kUnitCentimetres);
    };
    // year from its box's edge; month "零叁" (0.705556 wide) centred in 1.3 cm
    // from 9.76; day "壹拾伍" (1.058333) centred in 1.4 cm from 11.31
    at(6, "宋体", 10, 7.86, 1.27);
    at(7, "宋体", 10, 10.057222, 1.27);
    at(8, "宋体", 10, 11.480833, 1.27);
    at(9, "宋体", 11, 6.31, 1.81);    // payee
    at(10, "宋体", 12, 6.73, 2.49);   // 14 characters: 5.926667 cm at 12 fits
    at(11, "宋体", 11, 16.51, 2.75);  // "￥" in L(6), k = 2: 0.08 left of 16.59
    at(12, "宋体", 11, 16.98, 2.75);  // L(5), k = 3
    at(13, "宋体", 11, 17.37, 2.75);
    at(14, "宋体", 11, 17.76, 2.75);
    at(15, "宋体", 11, 18.15, 2.75);
    at(16, "宋体", 11, 18.54, 2.75);  // L(1), k = 7
    at(17, "宋体", 11, 18.93, 2.75);  // L1 (角)
    at(18, "宋体", 11, 19.32, 2.75);  // L2 (分)
    at(19, "宋体", 11, 5.91, 3.61);   // purpose
    EXPECT_TRUE(job.first().ended());
    EXPECT_EQ(job.first().items().back().kind, RecordedItem::Kind::EndDocument);
    EXPECT_TRUE(job.printers.surface(1).items().empty());
}

TEST(ChequeFace, ShiftsAreHundredthsOfACentimetreReadAsLeadingNumbers)
{
    struct Case {
        const char *tl, *tt;
        double h, v;
    };
    const Case cases[] = {
        {"-59", "-18", -0.59, -0.18},
        {"", "", 0, 0},
        {"abc", "12ab", 0, 0.12},
        {"150", " 7", 1.5, 0.07},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tl);
        auto view = defaultCheque();
        view.setText("Tl", c.tl);
        view.setText("Tt", c.tt);
        Job job;
        ASSERT_EQ(job.run(view), print::PrintResult::Printed);
        const auto texts = job.first().texts();
        expectItem(texts, "2024", "宋体", 10, c.h + 1.45, c.v + 4.50);
        expectItem(texts, "贰零贰肆", "宋体", 10, c.h + 8.45, c.v + 1.45);
        expectItem(texts, "7", "宋体", 11, c.h + 19.91, c.v + 2.93);
    }
}

// A shift too far for the printer: every X overflows single precision and
// is skipped; the items still print, at whatever X was in force, and the job
// ends. (The dialog and the calibration sheet refuse such a shift before
// any job runs.)
TEST(ChequeFace, AShiftTooFarForThePrinterSkipsThePositionsOnly)
{
    auto view = defaultCheque();
    view.setText("Tl", "1e99");
    view.setText("Tt", "0");
    Job job;
    // Every text still goes out, but none where the cheque wants it: the
    // cheque did not print.
    ASSERT_EQ(job.run(view), print::PrintResult::Failed);
    EXPECT_EQ(job.last.skipped.size(), 20);
    EXPECT_EQ(job.first().texts().size(), 20u);
    EXPECT_TRUE(job.first().ended());
}

TEST(ChequeFace, NoStubModePrintsNoStubAndMovesTheFaceLeft)
{
    auto view = defaultCheque();
    view.setVisible("Pcg", true);
    view.setVisible("Sh1", true);
    Job job;
    ASSERT_EQ(job.run(view, "上海某某公司"), print::PrintResult::Printed);  // inscription would apply
    const auto texts = job.first().texts();
    EXPECT_EQ(textsOf(texts),
              QStringList({"贰零贰肆", "零叁", "壹拾伍", "上海某某公司", "壹万贰仟叁佰肆拾伍元陆角柒分", "￥", "1", "2",
                           "3", "4", "5", "6", "7", "货款"}));
    EXPECT_TRUE(job.first().angledTexts().empty());
    // H = -0.59 - 5.5 = -6.09
    expectItem(texts, "贰零贰肆", "宋体", 10, 2.36, 1.27);
    expectItem(texts, "零叁", "宋体", 10, 4.557222, 1.27);
    expectItem(texts, "壹拾伍", "宋体", 10, 5.980833, 1.27);
    expectItem(texts, "上海某某公司", "宋体", 11, 0.81, 1.81);
    expectItem(texts, "壹万贰仟叁佰肆拾伍元陆角柒分", "宋体", 12, 1.23, 2.49);
    expectItem(texts, "￥", "宋体", 11, 11.01, 2.75);
    expectItem(texts, "7", "宋体", 11, 13.82, 2.75);
    expectItem(texts, "货款", "宋体", 11, 0.41, 3.61);
}

TEST(ChequeFace, PayeeShrinksFrom11Straight9AndDropsByTheHeightDifference)
{
    // 11 pt em 0.388056 cm: 18 characters are 6.985 cm and fit in 7.1.
    struct Case {
        int chars;
        float size;
        double y;
    };
    const Case cases[] = {
        {18, 11, 1.81},
        {19, 9, 1.81 + (0.388056 - 0.3175)},    // 7.373 at 11, 6.0325 at 9
        {23, 8, 1.81 + (0.388056 - 0.282222)},  // 7.3025 at 9, 6.491 at 8
        {41, 5, 1.81 + (0.388056 - 0.176389)},  // 7.232 even at 5: printed anyway
        {0, 11, 1.81},                          // an empty payee still prints
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chars);
        auto view = defaultCheque();
        const QString payee(c.chars, QChar(0x67D0));  // 某...
        view.setText("Tskr", payee);
        view.setText("Tsk", "stub");
        Job job;
        ASSERT_EQ(job.run(view), print::PrintResult::Printed);
        expectItem(job.first().texts(), payee, "宋体", c.size, 6.31, c.y);
    }
}

// A payee typed as U+202E (right-to-left override) then 公司ABC would print
// as "CBA司公" on the face and the stub: the directional formatting
// characters go onto neither, and take no room when the payee is measured.
TEST(ChequeFace, DirectionalFormattingCharactersPrintNowhereAndTakeNoRoom)
{
    const QString spoofed = QStringLiteral("\u202E公司ABC");
    auto view = defaultCheque();
    view.setText("Tskr", spoofed);
    view.setText("Tsk", spoofed);
    view.setVisible("Sh1", true);
    Job job;
    ASSERT_EQ(job.run(view, spoofed), print::PrintResult::Printed);
    const auto texts = job.first().texts();
    EXPECT_EQ(textsOf(texts),
              QStringList({"2024",
                           "03",
                           "15",
                           "公司ABC",
                           "12345.67",
                           "货款",
                           "贰零贰肆",
                           "零叁",
                           "壹拾伍",
                           "公司ABC",
                           "壹万贰仟叁佰肆拾伍元陆角柒分",
                           "￥",
                           "1",
                           "2",
                           "3",
                           "4",
                           "5",
                           "6",
                           "7",
                           "货款"}));
    EXPECT_NEAR(texts[3].x, 0.56, 1e-5);  // stub payee
    EXPECT_NEAR(texts[3].y, 4.90, 1e-5);
    EXPECT_NEAR(texts[9].x, 6.31, 1e-5);  // face payee
    EXPECT_NEAR(texts[9].y, 1.81, 1e-5);
    // The diagonal inscription: the payee without the override.
    const auto dc = job.first().angledTexts();
    ASSERT_EQ(dc.size(), 1u);
    EXPECT_EQ(dc[0].text, QStringLiteral("公司ABC"));

    // The dialog's box holds the payee without the override; it is still the
    // host's payee, so it is still inscribed.
    view.setText("Tskr", "公司ABC");
    Job shown;
    ASSERT_EQ(shown.run(view, spoofed), print::PrintResult::Printed);
    ASSERT_EQ(shown.first().angledTexts().size(), 1u);
    EXPECT_EQ(shown.first().angledTexts()[0].text, QStringLiteral("公司ABC"));

    // 18 characters (6.985 cm at 11 points) fit in 7.1 cm: marks around and
    // among them do not make them shrink.
    const QString name(18, QChar(0x67D0));  // 某...
    auto marked = defaultCheque();
    marked.setText("Tskr",
                   QStringLiteral("\u2067") + name.left(9) + QStringLiteral("\u200F\u202E") + name.mid(9)
                       + QStringLiteral("\u2069"));
    Job second;
    ASSERT_EQ(second.run(marked), print::PrintResult::Printed);
    expectItem(second.first().texts(), name, "宋体", 11, 6.31, 1.81);
}

TEST(ChequeFace, AmountWordingShrinksFrom12Straight9)
{
    // 12 pt em 0.423333 cm: 20 characters are 8.466667 and fit in 8.8; 21 are
    // 8.89 and would fit at 11 (8.149) or 10, but the next size tried is 9.
    struct Case {
        int chars;
        float size;
    };
    const Case cases[] = {{20, 12}, {21, 9}, {28, 8}, {60, 5}, {0, 12}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chars);
        auto view = defaultCheque();
        const QString words(c.chars, QChar(0x58F9));  // 壹...
        view.set("Trmb", words, false);               // printed even when hidden
        Job job;
        ASSERT_EQ(job.run(view), print::PrintResult::Printed);
        expectItem(job.first().texts(), words, "宋体", c.size, 6.73, 2.49);
    }
}

TEST(ChequeFace, DigitCellsPrintWhenShownAndNotEmpty)
{
    struct Case {
        const char *name;
        bool yuanShown;
        bool digitsShown;
        QStringList cells;
    };
    const Case cases[] = {
        {"all shown", true, true, {"￥", "1", "2", "3", "4", "5", "6", "7"}},
        {"sign hidden", false, true, {"1", "2", "3", "4", "5", "6", "7"}},
        {"cells hidden", false, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = defaultCheque();
        view.setVisible("L(6)", c.yuanShown);
        for (const char *cell : {"L(5)", "L(4)", "L(3)", "L(2)", "L(1)", "L1", "L2", "L(7)", "L(8)"})
            view.setVisible(cell, c.digitsShown);
        Job job;
        ASSERT_EQ(job.run(view), print::PrintResult::Printed);
        QStringList printed;
        for (const auto &t : job.first().texts())
            if (t.y > 2.74 && t.y < 2.76)
                printed << t.text;
        EXPECT_EQ(printed, c.cells);
    }
}

TEST(ChequeFace, YuanSignInAHighCellAndTenthsAreAlwaysInTheirColumn)
{
    auto view = defaultCheque();
    // 10,000,000.50: the sign would not fit, L(8) holds the leading 1.
    const char *cells[] = {"1", "0", "0", "0", "0", "0", "0", "0"};
    for (int k = 0; k < 8; ++k)
        view.setText(QStringLiteral("L(%1)").arg(8 - k), cells[k]);
    view.setText("L1", "5");
    view.setText("L2", "0");
    Job job;
    ASSERT_EQ(job.run(view), print::PrintResult::Printed);
    std::vector<double> xs;
    for (const auto &t : job.first().texts())
        if (t.y > 2.74 && t.y < 2.76)
            xs.push_back(t.x);
    ASSERT_EQ(xs.size(), 10u);
    for (int k = 0; k < 10; ++k)
        EXPECT_NEAR(xs[k], 15.81 + 0.39 * k, 1e-5) << k;
}

TEST(ChequeFace, PurposePrintsWhenNotEmptyWhetherShownOrNot)
{
    auto hidden = defaultCheque();
    hidden.set("Tytu", "材料", false);
    Job a;
    ASSERT_EQ(a.run(hidden), print::PrintResult::Printed);
    expectItem(a.first().texts(), "材料", "宋体", 11, 5.91, 3.61);

    auto empty = defaultCheque();
    empty.setText("Tytu", "");
    empty.setText("Tyt", "stub");
    Job b;
    ASSERT_EQ(b.run(empty), print::PrintResult::Printed);
    for (const auto &t : b.first().texts())
        EXPECT_GT(std::abs(t.y - 3.61), 1e-3) << t.text.toStdString();
}

TEST(ChequeFace, HiddenCapitalDateLeavesTheDateRowEmpty)
{
    auto view = defaultCheque();
    for (const char *c : {"Tdn", "Tdy", "Tdr"})
        view.setVisible(c, false);
    Job job;
    ASSERT_EQ(job.run(view), print::PrintResult::Printed);
    for (const auto &t : job.first().texts())
        EXPECT_GT(std::abs(t.y - 1.27), 1e-3) << t.text.toStdString();
}

// The sample cheque at the default shifts on the built-in PDF printer's
// printable area: every item, the stub's diagonal payee with each of its
// characters, lies wholly on the A4 sheet. (The shifts pull the print
// towards the paper corner; they were made for a printer that counts from
// its printable corner, a few millimetres in.)
TEST(ChequeJob, EveryItemOfTheSampleChequeLiesOnTheSheetOfThePdfPrinter)
{
    const QMarginsF margins = destinations::PdfDestination().printableMargins(QPageSize(QPageSize::A4));
    const QString payee = QStringLiteral("北京某某商贸有限公司");  // examples/cheque.json
    ChequeDraft cheque = defaultCheque();
    cheque.set("Tskr", payee);
    cheque.set("Tsk", payeeRule(payee).stub);
    cheque.set("Sh1", "", true);
    Job job;
    job.first().setPrintableMargins(margins);
    ASSERT_EQ(job.run(cheque, payee), print::PrintResult::Printed);
    RecordingSurface &paper = job.first();
    paper.setUnit(print::kUnitCentimetres);
    const double cmPerTwip = 2.54 / 1440;
    const QRectF sheet(0, 0, paper.pageWidthTwips() * cmPerTwip, paper.pageHeightTwips() * cmPerTwip);
    const QPointF corner(margins.left() / 10, margins.top() / 10);
    auto onSheet = [&](const QPointF &p) {
        return p.x() >= 0 && p.y() >= 0 && p.x() <= sheet.width() && p.y() <= sheet.height();
    };
    int items = 0;
    for (const RecordedItem &t : paper.texts()) {
        if (t.text.isEmpty())
            continue;
        SCOPED_TRACE(t.text.toStdString());
        paper.setFontSize(t.fontSize);
        const QPointF a = corner + QPointF(t.x, t.y);
        const QPointF b = a + QPointF(paper.textWidth(t.text), paper.textHeight(t.text));
        EXPECT_TRUE(onSheet(a) && onSheet(b)) << a.x() << ", " << a.y() << " - " << b.x() << ", " << b.y();
        ++items;
    }
    EXPECT_EQ(items, 20);
    // The inscription: its box turned 26 degrees about its top-left corner,
    // one em high and one em a character long (the recording surface's
    // metrics), in the printer's dots from the printable corner.
    const auto dc = paper.angledTexts();
    ASSERT_EQ(dc.size(), 1u);
    EXPECT_EQ(dc[0].text, payee);
    const double cmPerDot = paper.pixelWidthTwips() * cmPerTwip;
    const double em = dc[0].pixelHeight * cmPerDot, length = em * payee.size();
    const double a = 26 * M_PI / 180;
    const QPointF start = corner + QPointF(dc[0].x, dc[0].y) * cmPerDot;
    const QPointF along(std::cos(a), -std::sin(a)), down(std::sin(a), std::cos(a));
    for (const QPointF &p : {start, start + along * length, start + down * em, start + along * length + down * em})
        EXPECT_TRUE(onSheet(p)) << p.x() << ", " << p.y();
}

TEST(ChequeJob, ConfirmationTextByteForByte)
{
    const auto cheque = defaultCheque();
    const QString title = chequeConfirmTitle();
    const QString text = chequeConfirmText(cheque.Tskr.text, cheque.Tje.text);
    EXPECT_EQ(title.toUtf8(), QByteArray("\xE6\x94\xAF\xE7\xA5\xA8\xE6\x89\x93\xE5\x8D\xB0"));  // 支票打印
    EXPECT_EQ(text.toUtf8(),
              QByteArray("将打印支票--\r\r  收款人：上海某某公司   \r  金  额：12345.67\r\r"
                         " 继续请按\xE2\x80\x98确定\xE2\x80\x99！"));
    EXPECT_FALSE(text.contains(QChar('\n')));
}

// The job needs no dialog: a cheque of two fields on the first printer.
TEST(ChequeJob, BuiltInOneLineWithoutADialog)
{
    print::RecordingPrinters printers({QStringLiteral("甲")});
    const print::PrintOutcome outcome = printCheque(
        ChequeJob{.Tskr = {QStringLiteral("某人")}, .Trmb = {QStringLiteral("壹元整")}, .printer = 0}, printers);
    EXPECT_EQ(outcome.result, print::PrintResult::Printed);
    QStringList printed = textsOf(printers.surface(0).texts());
    printed.removeAll(QString());  // the fields left empty, which are shown
    EXPECT_EQ(printed, QStringList({"某人", "壹元整"}));
    EXPECT_EQ(outcome.printer, u"甲"_qs);
}

TEST(ChequeJob, NoPrinterChosenDoesNothing)
{
    for (const int position : {-1, -5}) {
        SCOPED_TRACE(position);
        auto cheque = defaultCheque();
        cheque.printer = position;
        Job job;
        job.first().setUnit(print::kUnitMillimetres);
        EXPECT_EQ(job.run(cheque), print::PrintResult::NotPrinted);
        EXPECT_TRUE(job.last.printer.isEmpty());
        EXPECT_TRUE(job.last.reason.isEmpty());
        EXPECT_TRUE(job.first().items().empty());
        EXPECT_EQ(job.first().unit(), print::kUnitMillimetres);
        EXPECT_EQ(job.printers.currentPosition(), 0);
    }
}

TEST(ChequeJob, TheChosenPrinterPrints)
{
    auto view = defaultCheque();
    view.setCb1(3, 2);  // 乙
    Job job;
    ASSERT_EQ(job.run(view), print::PrintResult::Printed);
    EXPECT_EQ(job.printers.currentPosition(), 1);
    EXPECT_TRUE(job.first().items().empty());
    EXPECT_EQ(job.printers.surface(1).texts().size(), 20u);
    EXPECT_TRUE(job.printers.surface(1).ended());
    EXPECT_EQ(job.printers.surface(1).jobTitle(), u"支票"_qs);
    EXPECT_EQ(job.last.printer, u"乙"_qs);
    EXPECT_EQ(job.last.pages, 1);
}

// A printer that cannot be used prints nothing, on it or on any other: the
// cheque must not land on a printer the user did not choose. The outcome
// names the printer and why.
TEST(ChequeJob, APrinterThatCannotBeUsedPrintsNothingAnywhere)
{
    struct Case {
        const char *name;
        int position;
        const char *shown;
        bool gone;
        const char *printer, *reason;
    };
    const Case cases[] = {
        {"deleted since the list was read", 1, "乙", true, "乙", "打印机“乙”已不存在或无法使用"},
        {"past the end of the list", 4, "", false, "", "打印机列表里没有第 5 台打印机"},
        {"another printer at its place now", 1, "丙", false, "丙", "打印机列表已改变，“丙”已不在原来的位置"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto cheque = defaultCheque();
        cheque.printer = c.position;
        cheque.printerName = QString::fromUtf8(c.shown);
        Job job;
        if (c.gone)
            job.printers.remove(c.position);
        EXPECT_EQ(job.run(cheque), print::PrintResult::Failed);
        EXPECT_EQ(job.last.printer, QString::fromUtf8(c.printer));
        EXPECT_EQ(job.last.reason, QString::fromUtf8(c.reason));
        EXPECT_TRUE(job.first().items().empty());
        EXPECT_TRUE(job.printers.surface(1).items().empty());
        EXPECT_EQ(job.printers.currentPosition(), 0);
    }
}

// What the printer did with the cheque: the file or CUPS job it delivered,
// or that its queue holds it.
TEST(ChequeJob, TheOutcomeSaysWhatThePrinterDelivered)
{
    {
        Job job;
        job.first().setDelivery({.file = QStringLiteral("/tmp/支票.pdf"), .pages = 1});
        ASSERT_EQ(job.run(defaultCheque()), print::PrintResult::Printed);
        EXPECT_EQ(job.last.printer, u"甲"_qs);
        EXPECT_EQ(job.last.file, u"/tmp/支票.pdf"_qs);
        EXPECT_EQ(job.last.job, 0);
        EXPECT_EQ(job.last.pages, 1);
        EXPECT_TRUE(job.last.reason.isEmpty());
    }
    {
        Job job;
        job.first().setDelivery({.job = 17, .pages = 1, .held = true, .reason = QStringLiteral("打印机已停止")});
        ASSERT_EQ(job.run(defaultCheque()), print::PrintResult::Held);
        EXPECT_EQ(job.last.job, 17);
        EXPECT_EQ(job.last.reason, u"打印机已停止"_qs);
    }
    {
        Job job;
        job.first().setDelivery({.job = 18, .pages = 1, .held = true});
        ASSERT_EQ(job.run(defaultCheque()), print::PrintResult::Held);
        EXPECT_FALSE(job.last.reason.isEmpty());
    }
}

TEST(ChequeJob, UnitIsPutBackAfterPrinting)
{
    Job job;
    job.first().setUnit(print::kUnitMillimetres);
    ASSERT_EQ(job.run(defaultCheque()), print::PrintResult::Printed);
    EXPECT_EQ(job.first().unit(), print::kUnitMillimetres);
    for (const auto &t : job.first().texts())
        EXPECT_EQ(t.unit, print::kUnitCentimetres);
}

// A printer that rejects one particular text.
class RejectingSurface : public print::RecordingSurface {
public:
    QString rejected;
    void drawText(const QString &text) override
    {
        if (text == rejected)
            throw RuntimeError(errors::kInvalidArgument, "rejected");
        RecordingSurface::drawText(text);
    }
};

using print::OnePrinter;

TEST(ChequeJobFailures, ARejectedItemCostsOnlyThatItem)
{
    RejectingSurface surface;
    surface.rejected = QStringLiteral("贰零贰肆");
    OnePrinter printers(surface);
    auto view = defaultCheque();
    view.setCb1(2, 1);
    const print::PrintOutcome outcome = printCheque(view, printers);
    ASSERT_EQ(outcome.result, print::PrintResult::Failed);
    EXPECT_EQ(outcome.skipped, QStringList{u"出票日期 年"_qs});
    const auto texts = surface.texts();
    EXPECT_EQ(texts.size(), 19u);
    EXPECT_FALSE(findText(texts, "贰零贰肆"));
    expectItem(texts, "零叁", "宋体", 10, 10.057222, 1.27);
    expectItem(texts, "壹拾伍", "宋体", 10, 11.480833, 1.27);
    EXPECT_EQ(texts.back().text, "货款");
    EXPECT_NEAR(texts.back().y, 3.61, 1e-5);
    EXPECT_TRUE(surface.ended());
}

TEST(ChequeJobFailures, APrinterThatPrintsNothingStillEndsTheDocumentAndRestoresTheUnit)
{
    Job job;
    job.first().failOn("drawText");
    ASSERT_EQ(job.run(defaultCheque()), print::PrintResult::Failed);
    EXPECT_EQ(job.last.skipped.size(), 20);
    EXPECT_TRUE(job.first().texts().empty());
    EXPECT_TRUE(job.first().ended());
    EXPECT_EQ(job.first().unit(), print::kUnitTwips);
}

TEST(ChequeJobFailures, AFailingSettingCostsEachItemOnlyThatSetting)
{
    for (const char *op : {"setFontName", "setFontSize", "textWidth", "textHeight", "setX"}) {
        SCOPED_TRACE(op);
        Job job;
        job.first().failOn(op);
        ASSERT_EQ(job.run(defaultCheque()), print::PrintResult::Failed);
        EXPECT_FALSE(job.last.skipped.isEmpty());
        EXPECT_TRUE(job.first().ended());
        EXPECT_EQ(job.first().unit(), print::kUnitTwips);
        EXPECT_EQ(job.first().texts().size(), 20u);
    }
}

// A printer that refuses one call: drawText or textHeight of one text, a
// size, or the text at an angle.
class RefusingSurface : public print::RecordingSurface {
public:
    QString call, text;
    float size = 0;
    void drawText(const QString &t) override
    {
        refuse("drawText", t);
        RecordingSurface::drawText(t);
    }
    double textHeight(const QString &t) override
    {
        refuse("textHeight", t);
        return RecordingSurface::textHeight(t);
    }
    void setFontSize(float points) override
    {
        if (call == u"setFontSize" && points == size)
            throw RuntimeError(errors::kInvalidArgument, "size refused");
        RecordingSurface::setFontSize(points);
    }
    void textAtAngle(double x, double y, double angle, const QString &face, int pixelHeight, bool bold,
                     const QString &t) override
    {
        refuse("textAtAngle", t);
        RecordingSurface::textAtAngle(x, y, angle, face, pixelHeight, bold, t);
    }

private:
    void refuse(const char *name, const QString &t) const
    {
        if (call == QLatin1StringView(name) && (text.isEmpty() || t == text))
            throw RuntimeError(errors::kInvalidArgument, "refused");
    }
};

// The messages of the skipped steps' log category.
QStringList g_stepMessages;
void keepStepMessage(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QLatin1StringView(context.category) == u"zpchj.print.steps")
        g_stepMessages << message;
}

// A step that fails is skipped, the rest of the cheque prints, and the
// cheque that went out is not reported as printed: the outcome names the
// item, and so does the log.
TEST(ChequeJobFailures, ASkippedStepFailsTheChequeNamingItsItemAndTheRestPrints)
{
    struct Case {
        const char *call, *text;
        float size;
        QStringList skipped;
        size_t printed;  // upright texts that went out
    } cases[] = {
        {"drawText", "壹万贰仟叁佰肆拾伍元陆角柒分", 0, {u"人民币（大写）"_qs}, 19},
        // The payee's shrinking cannot measure it: it prints, but at a size
        // nobody checked, and the cheque says so.
        {"textHeight", "", 0, {u"收款人"_qs}, 20},
        {"setFontSize",
         "",
         10,
         {u"存根 年"_qs, u"存根 月"_qs, u"存根 日"_qs, u"存根 收款人（斜写）"_qs, u"出票日期 年"_qs, u"出票日期 月"_qs,
          u"出票日期 日"_qs},
         20},
        {"textAtAngle", "", 0, {u"存根 收款人（斜写）"_qs}, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        RefusingSurface surface;
        surface.call = QString::fromLatin1(c.call);
        surface.text = QString::fromUtf8(c.text);
        surface.size = c.size;
        OnePrinter printers(surface);
        auto view = defaultCheque();
        view.setCb1(2, 1);
        view.setVisible("Sh1", true);
        view.chequePayee = u"上海某某公司"_qs;  // the inscription prints
        g_stepMessages.clear();
        const QtMessageHandler before = qInstallMessageHandler(keepStepMessage);
        const print::PrintOutcome outcome = printCheque(view, printers);
        qInstallMessageHandler(before);

        EXPECT_EQ(outcome.result, print::PrintResult::Failed);
        EXPECT_EQ(outcome.skipped, c.skipped);
        for (const QString &item : c.skipped) {
            EXPECT_TRUE(outcome.reason.contains(item)) << outcome.reason.toStdString();
            EXPECT_TRUE(g_stepMessages.filter(item).size() > 0) << item.toStdString();
        }
        EXPECT_EQ(surface.texts().size(), c.printed);
        EXPECT_TRUE(surface.ended());
        EXPECT_EQ(surface.unit(), print::kUnitTwips);
    }
}

TEST(ChequeJobFailures, ADocumentRefusedAtItsEndDidNotPrint)
{
    // The unit is put back all the same, and the dialog is told so that it
    // stays open.
    Job job;
    job.first().failOn("endDocument");
    ASSERT_EQ(job.run(defaultCheque()), print::PrintResult::Failed);
    EXPECT_EQ(job.first().unit(), print::kUnitTwips);
}

TEST(ChequeJobFailures, TheReasonOfARefusedDocumentIsKept)
{
    Job refused;
    refused.first().failOn("endDocument");
    ASSERT_EQ(refused.run(defaultCheque()), print::PrintResult::Failed);
    EXPECT_TRUE(refused.last.reason.contains(QStringLiteral("endDocument"))) << refused.last.reason.toStdString();
    EXPECT_EQ(refused.last.printer, u"甲"_qs);
    EXPECT_EQ(refused.last.pages, 0);
}

// A character that no installed face has (𓀀 U+13000, an Egyptian
// hieroglyph) in a printed field fails the cheque before anything reaches
// the printer, naming the field and the character; a field that does not
// print is not named. 𠀀 (U+20000) is drawn from a face that has it and
// prints, across the stub too.
class ChequeCharacters : public tests::GuiApplicationTest {};

TEST_F(ChequeCharacters, ACharacterNoFaceHasFailsTheChequeNamingTheField)
{
    const QString none = QString::fromUcs4(U"\U00013000");
    const QString extB = QString::fromUcs4(U"\U00020000");
    const QString missing = u"中的 U+13000「"_qs + none + u"」打印不出来（本机没有含这些字的字体）"_qs;
    struct Case {
        const char *name;
        std::function<void(ChequeDraft &)> change;
        QString reason;  // empty: printed
    };
    const Case cases[] = {
        {"payee, face and stub",
         [&](ChequeDraft &c) {
             c.setText("Tskr", u"上海"_qs + none + u"公司"_qs);
             c.setText("Tsk", u"上海"_qs + none + u"公司"_qs);
         },
         u"收款人"_qs + missing + u"；存根联收款人"_qs + missing},
        {"payee written across the stub",
         [&](ChequeDraft &c) {
             c.setText("Tskr", u"上海"_qs + none);
             c.setVisible("Tsk", false);
             c.setVisible("Sh1", true);
             c.chequePayee = u"上海"_qs + none;
         },
         u"收款人"_qs + missing + u"；存根联斜写的收款人"_qs + missing},
        {"purpose without a stub",
         [&](ChequeDraft &c) {
             c.setText("Tytu", none);
             c.setText("Tyt", none);
             c.setVisible("Pcg", true);
         },
         u"用途"_qs + missing},
        {"a hidden stub payee is not printed",
         [&](ChequeDraft &c) {
             c.setText("Tsk", none);
             c.setVisible("Tsk", false);
         },
         {}},
        {"Extension B everywhere",
         [&](ChequeDraft &c) {
             c.setText("Tskr", extB);
             c.setText("Tsk", extB);
             c.setVisible("Sh1", true);
             c.chequePayee = extB;
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChequeDraft cheque = defaultCheque();
        cheque.chequePayee = u"某人"_qs;
        c.change(cheque);
        Job job;
        job.last = printCheque(cheque, job.printers);
        if (c.reason.isEmpty()) {
            EXPECT_EQ(job.last.result, print::PrintResult::Printed) << job.last.reason.toStdString();
            continue;
        }
        EXPECT_EQ(job.last.result, print::PrintResult::Failed);
        EXPECT_EQ(job.last.reason, c.reason);
        EXPECT_EQ(job.last.printer, cheque.printerName);
        EXPECT_TRUE(job.first().items().empty());
        EXPECT_FALSE(job.first().ended());
    }
    // Written across the stub, 𠀀 reaches the device whole.
    ChequeDraft cheque = defaultCheque();
    cheque.setText("Tskr", u"上海"_qs + extB);
    cheque.setVisible("Sh1", true);
    Job job;
    ASSERT_EQ(job.run(cheque, u"上海"_qs + extB), print::PrintResult::Printed);
    const auto angled = job.first().angledTexts();
    ASSERT_EQ(angled.size(), 1u);
    EXPECT_EQ(angled[0].text, u"上海"_qs + extB);
}

}  // namespace
}  // namespace zpchj::cheque
