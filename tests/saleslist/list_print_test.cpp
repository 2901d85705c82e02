// SPDX-License-Identifier: Apache-2.0
// The sales-list print job on the recording surface: printer choice, set-up,
// pages, running line numbers, page-number texts, subtotals and totals, and
// what a failing step costs.
#include "saleslist/list_print.h"

#include "core/runtime_error.h"
#include "document/document_store.h"
#include "list_print_fixture.h"
#include "saleslist/list_page.h"
#include "saleslist/list_rows.h"
#include "saleslist/store_list_view.h"
#include "tests/support/gui_application.h"

#include <gtest/gtest.h>

#include <limits>

namespace zpchj::saleslist {
namespace {

using namespace printtest;

// The y of the plain text line of slot s, full print, no shift:
// 65 + 5.8 (s - 1) + (5.8 - 3.175) / 2.
double fullSlotY(int s)
{
    return 65 + 5.8 * (s - 1) + 1.3125;
}

// Items of one kind on the whole document.
int countKind(const std::vector<RecordedItem> &items, RecordedItem::Kind kind)
{
    int n = 0;
    for (const auto &i : items)
        n += i.kind == kind;
    return n;
}

TEST(PageCount, TwentySixLinesAPageAndAPartPageCountsWhole)
{
    struct Case {
        int32_t lines, pages;
    };
    const Case cases[] = {{0, 0},  {-5, 0}, {1, 1},    {26, 1},   {27, 2},
                          {52, 2}, {53, 3}, {260, 10}, {261, 11}, {std::numeric_limits<int32_t>::max(), 82595525}};
    for (const Case &c : cases)
        EXPECT_EQ(PageCount(c.lines), c.pages) << c.lines;
}

TEST(PageNumberText, NumbersFilledOutToFourCharactersInBothModes)
{
    struct Case {
        int32_t number;
        const char *padded;
    };
    const Case cases[] = {{1, " 1  "},   {9, " 9  "},    {10, " 10 "},    {99, " 99 "},
                          {100, "100 "}, {1000, "1000"}, {12345, "12345"}};
    for (const Case &c : cases)
        EXPECT_EQ(paddedPageNumber(c.number), QString::fromUtf8(c.padded)) << c.number;

    // Two ideographic spaces between 页 and 第 in full print; in overlay
    // print U+3000 U+0020 before the count, U+3000 U+0020 U+3000 U+0020
    // between, U+3000 at the end.
    EXPECT_EQ(pageNumberText(1, 1, true), QString::fromUtf8("共 1  页\u3000\u3000第 1  页"));
    EXPECT_EQ(pageNumberText(10, 3, true), QString::fromUtf8("共 10 页\u3000\u3000第 3  页"));
    EXPECT_EQ(pageNumberText(385, 100, true), QString::fromUtf8("共385 页\u3000\u3000第100 页"));
    EXPECT_EQ(pageNumberText(1, 1, false), QString::fromUtf8("\u3000  1  \u3000 \u3000  1  \u3000"));
    EXPECT_EQ(pageNumberText(1924, 10, false), QString::fromUtf8("\u3000 1924\u3000 \u3000  10 \u3000"));
}

TEST(ListJob, PagesAndTheirPageNumbersInBothModes)
{
    struct Case {
        int lines;
        bool full;
        int pages;
        const char *firstPageNumber, *lastPageNumber;
    };
    const Case cases[] = {
        {26, true, 1, "共 1  页\u3000\u3000第 1  页", "共 1  页\u3000\u3000第 1  页"},
        {26, false, 1, "\u3000  1  \u3000 \u3000  1  \u3000", "\u3000  1  \u3000 \u3000  1  \u3000"},
        {27, true, 2, "共 2  页\u3000\u3000第 1  页", "共 2  页\u3000\u3000第 2  页"},
        {260, true, 10, "共 10 页\u3000\u3000第 1  页", "共 10 页\u3000\u3000第 10 页"},
        {260, false, 10, "\u3000  10 \u3000 \u3000  1  \u3000", "\u3000  10 \u3000 \u3000  10 \u3000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << (c.full ? " full" : " overlay"));
        Job job;
        ASSERT_EQ(job.run(numberedList(c.lines), c.full), print::PrintResult::Printed);
        const auto &items = job.first().items();
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.back().kind, RecordedItem::Kind::EndDocument);
        EXPECT_EQ(countKind(items, RecordedItem::Kind::EndDocument), 1);
        // A new page only between pages, never after the last one.
        EXPECT_EQ(countKind(items, RecordedItem::Kind::NewPage), std::max(c.pages - 1, 0));
        const auto texts = job.first().texts();
        EXPECT_EQ(countText(texts, "小计"), c.pages);
        EXPECT_EQ(countText(texts, "总计"), c.pages);
        // The page-number text at (163, 49), 10 mm higher in overlay print.
        const double y = c.full ? 49 : 39;
        expectItem(onPage(texts, 0), QString::fromUtf8(c.firstPageNumber), "宋体", 11, 163, y);
        expectItem(onPage(texts, c.pages - 1), QString::fromUtf8(c.lastPageNumber), "宋体", 11, 163, y);
        // Every line number once, on its page, in its slot.
        for (int r = 1; r <= c.lines; r += 13) {
            const auto item = findText(texts, QString::number(r));
            ASSERT_TRUE(item) << r;
            EXPECT_EQ(item->page, (r - 1) / 26);
        }
    }
}

// A list without goods lines has no page: nothing reaches the printer, not
// even an empty document, and the outcome says why it was not printed.
TEST(ListJob, AListWithoutGoodsLinesIsNotPrintedWithTheReason)
{
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full" : "overlay");
        Job job;
        ASSERT_EQ(job.run(numberedList(0), full), print::PrintResult::NotPrinted);
        EXPECT_EQ(job.last.reason, QStringLiteral("发票清单没有货物行，没有可打印的内容"));
        EXPECT_EQ(job.last.reason, emptyListReason());
        EXPECT_TRUE(job.last.file.isEmpty());
        EXPECT_EQ(job.last.pages, 0);
        EXPECT_TRUE(job.first().items().empty());
        EXPECT_FALSE(job.first().ended());
    }
}

TEST(ListJob, LineTwentySevenStandsAloneOnPageTwoWithItsOwnSubtotals)
{
    Job job;
    ASSERT_EQ(job.run(numberedList(27), true), print::PrintResult::Printed);
    const auto texts = job.first().texts();
    const auto page2 = onPage(texts, 1);

    // "27" centred in column 0 (5 to 18): 5 + (13 - 3.175) / 2.
    expectItem(page2, "27", "宋体", 9, 9.9125, fullSlotY(1));
    expectItem(page2, "货品27", "宋体", 9, 19, fullSlotY(1));
    EXPECT_FALSE(findText(page2, "26"));
    EXPECT_FALSE(findText(page2, "28"));

    // Subtotal and total lines in slots 27 and 28 although the page has one
    // line: the page's sums equal line 27's amount and tax.
    auto at = [&](const std::vector<RecordedItem> &page, double y) {
        QStringList out;
        for (const auto &i : page)
            if (std::abs(i.y - y) < 1e-4)
                out << i.text;
        return out;
    };
    EXPECT_EQ(at(page2, fullSlotY(27)), QStringList({"小计", "27.00", "0.27"}));
    EXPECT_EQ(at(page2, fullSlotY(28)), QStringList({"总计", "9999.50", "1299.94"}));
    // Page 1: 1 + ... + 26 = 351; taxes 0.1 ... 0.9 and 0.10 ... 0.26.
    const auto page1 = onPage(texts, 0);
    EXPECT_EQ(at(page1, fullSlotY(27)), QStringList({"小计", "351.00", "7.56"}));
    EXPECT_EQ(at(page1, fullSlotY(28)), QStringList({"总计", "9999.50", "1299.94"}));
    // Right edges at 169 and 207: "27.00" is 7.9375 mm wide, "9999.50" 11.1125.
    expectItem(page2, "9999.50", "宋体", 9, 157.8875, fullSlotY(28));
    expectItem(page2, "1299.94", "宋体", 9, 195.8875, fullSlotY(28));
    expectItem(page2, "小计", "宋体", 9, 8.325, fullSlotY(27));  // 5 + (13 - 6.35) / 2
}

TEST(ListJob, AmountCellsThroughThePatternAndIntoTheSubtotals)
{
    struct Cell {
        const char *amount, *printed;
    };
    // Each cell is read by its leading number for the subtotal, and printed
    // through "0.00" when it reads as a number as a whole.
    const Cell cells[] = {
        {"", nullptr},                                                // prints nothing, adds 0
        {"12.5", "12.50"},  {"abc", "abc"},                           // adds 0
        {"1,000", "1,000"},                                           // adds 1
        {" 7", "7.00"},     {"-2.345", "-2.35"}, {"12abc", "12abc"},  // adds 12
    };
    SalesListData list = numberedList(0);
    for (const Cell &c : cells)
        list.addRow(goodsLine("货品", c.amount, "3.4"));
    Job job;
    ASSERT_EQ(job.run(list, true), print::PrintResult::Printed);
    const auto texts = job.first().texts();
    for (size_t i = 0; i < std::size(cells); ++i) {
        SCOPED_TRACE(cells[i].amount);
        QStringList inAmountColumn;
        for (const auto &t : texts)
            if (std::abs(t.y - fullSlotY(int(i) + 1)) < 1e-4 && t.x > 146 && t.x < 172)
                inAmountColumn << t.text;
        EXPECT_EQ(inAmountColumn, cells[i].printed ? QStringList{cells[i].printed} : QStringList{});
    }
    EXPECT_EQ(countText(texts, "3.40"), 7);
    // 12.5 + 1 + 7 - 2.345 + 12 = 30.155; taxes 7 x 3.4.
    expectItem(texts, "30.16", "宋体", 9, 161.0625, fullSlotY(27));
    expectItem(texts, "23.80", "宋体", 9, 199.0625, fullSlotY(27));
}

TEST(ListJob, SubtotalsOfEmptyCellsAndBeyondTheCurrencyRange)
{
    struct Case {
        std::vector<const char *> amounts;
        const char *subtotal;
    };
    const Case cases[] = {
        {{"", "", ""}, "0.00"},
        // The second line would carry the sum past the currency's range
        // (about 922 337 203 685 477): the subtotal goes without it.
        {{"900000000000000", "900000000000000", "1"}, "900000000000001.00"},
        // Nor can a currency hold 1e300 on its own.
        {{"1e300", "2.5"}, "2.50"},
        // Ten-thousandths add up exactly.
        {{"0.0001", "0.0001", "0.0048"}, "0.01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.subtotal);
        SalesListData list = numberedList(0);
        for (const char *a : c.amounts)
            list.addRow(goodsLine("货品", a));
        Job job;
        ASSERT_EQ(job.run(list, true), print::PrintResult::Printed);
        QStringList subtotal;
        for (const auto &t : job.first().texts())
            if (std::abs(t.y - fullSlotY(27)) < 1e-4)
                subtotal << t.text;
        EXPECT_EQ(subtotal, QStringList({"小计", c.subtotal, "0.00"}));
    }
}

TEST(ListJob, SetUpNamesTheJobSetsMillimetresAndPutsTheListsPaper)
{
    // The printer gets the paper Xshqd and its page becomes the 220 x 279 mm
    // sheet, before anything is drawn.
    Job job;
    ASSERT_EQ(job.run(numberedList(1), true), print::PrintResult::Printed);
    EXPECT_EQ(job.first().jobTitle(), "发票清单");
    EXPECT_EQ(job.first().unit(), print::kUnitMillimetres);
    EXPECT_EQ(job.first().papers(), (std::vector<print::RecordedPaper>{{"Xshqd", 220, 279}}));
    EXPECT_EQ(job.first().pageWidthTwips(), 12472);
    EXPECT_EQ(job.first().pageHeightTwips(), 15817);
}

TEST(ListJob, PrintsOnTheChosenPrinterOrNowhere)
{
    {
        Job job;
        EXPECT_EQ(job.run(numberedList(3), true, 0, 0, 1), print::PrintResult::Printed);
        EXPECT_TRUE(job.first().items().empty());
        EXPECT_TRUE(job.printers.surface(1).ended());
        EXPECT_EQ(job.printers.surface(1).jobTitle(), "发票清单");
    }
    // A negative index: nothing happens anywhere.
    for (int16_t index : {int16_t(-1), std::numeric_limits<int16_t>::min()}) {
        Job job;
        EXPECT_EQ(job.run(numberedList(3), true, 0, 0, index), print::PrintResult::NotPrinted);
        EXPECT_TRUE(job.first().items().empty());
        EXPECT_TRUE(job.printers.surface(1).items().empty());
        EXPECT_EQ(job.first().unit(), print::kUnitTwips);
    }
    // A position past the end of the list (the printers changed since the
    // dialog listed them) must not print on the printer that happens to be
    // current.
    for (int16_t index : {int16_t(2), std::numeric_limits<int16_t>::max()}) {
        Job job;
        EXPECT_EQ(job.run(numberedList(3), true, 0, 0, index), print::PrintResult::Failed);
        EXPECT_TRUE(job.first().items().empty());
        EXPECT_TRUE(job.printers.surface(1).items().empty());
        EXPECT_EQ(job.first().jobTitle(), "");
        EXPECT_EQ(job.printers.currentPosition(), 0);
    }
    // No printers at all.
    print::RecordingPrinters none{{}};
    EXPECT_EQ(dyfpqd(salesListJob(numberedList(3), 0, 0, 0, true), none).result, print::PrintResult::Failed);
}

TEST(ListJob, ARefusedDocumentOrPageIsNotPrinted)
{
    {
        Job job;
        job.first().failOn("endDocument");
        EXPECT_EQ(job.run(numberedList(3), true), print::PrintResult::Failed);
    }
    {
        // Without a second page the rest of the list would print over the
        // first: the job stops after page 1 and ends the document.
        Job job;
        job.first().failOn("newPage");
        EXPECT_EQ(job.run(numberedList(27), true), print::PrintResult::Failed);
        const auto texts = job.first().texts();
        EXPECT_TRUE(findText(texts, "26"));
        EXPECT_FALSE(findText(texts, "27"));
        EXPECT_EQ(countText(texts, "小计"), 1);
        EXPECT_TRUE(job.first().ended());
    }
    {
        // One page needs no new page.
        Job job;
        job.first().failOn("newPage");
        EXPECT_EQ(job.run(numberedList(26), true), print::PrintResult::Printed);
    }
}

// What the host learns of the list: the printer, what it delivered, or why
// it did not go out.
TEST(ListJob, TheOutcomeSaysWhatBecameOfTheList)
{
    {
        Job refused;
        refused.first().failOn("endDocument");
        ASSERT_EQ(refused.run(numberedList(3), true), print::PrintResult::Failed);
        EXPECT_EQ(refused.last.printer, u"甲"_qs);
        EXPECT_TRUE(refused.last.reason.contains(QStringLiteral("endDocument"))) << refused.last.reason.toStdString();
    }
    {
        // The reason of a list cut short is the page that could not be
        // started, even though the part printed went out.
        Job cut;
        cut.first().failOn("newPage");
        ASSERT_EQ(cut.run(numberedList(27), true), print::PrintResult::Failed);
        EXPECT_TRUE(cut.last.reason.contains(QStringLiteral("newPage"))) << cut.last.reason.toStdString();
        EXPECT_EQ(cut.last.pages, 0);
    }
    {
        Job job;
        ASSERT_EQ(job.run(numberedList(30), true), print::PrintResult::Printed);
        EXPECT_EQ(job.last.printer, u"甲"_qs);
        EXPECT_EQ(job.last.pages, 2);
        EXPECT_TRUE(job.last.reason.isEmpty());
    }
    {
        // A queue that holds the list.
        Job job;
        job.first().setDelivery({.job = 41, .pages = 1, .held = true, .reason = QStringLiteral("打印机已停止")});
        ASSERT_EQ(job.run(numberedList(3), true), print::PrintResult::Held);
        EXPECT_EQ(job.last.job, 41);
        EXPECT_EQ(job.last.reason, u"打印机已停止"_qs);
    }
    {
        // A printer deleted since the dialog listed it: nothing anywhere.
        Job job;
        job.printers.remove(1);
        SalesListData list = numberedList(3);
        SalesListJob listJob{.header = headerOf(list), .lines = &list, .printer = 1, .printerName = u"乙"_qs};
        const print::PrintOutcome outcome = dyfpqd(listJob, job.printers);
        EXPECT_EQ(outcome.result, print::PrintResult::Failed);
        EXPECT_EQ(outcome.printer, u"乙"_qs);
        EXPECT_EQ(outcome.reason, u"打印机“乙”已不存在或无法使用"_qs);
        EXPECT_TRUE(job.first().items().empty());
        EXPECT_TRUE(job.printers.surface(1).items().empty());
    }
}

// The header printed is the one the job was handed (the dialog's corrected
// boxes), not the view's own.
TEST(ListJob, PrintsTheHeaderItWasHanded)
{
    SalesListData list = numberedList(1);
    print::RecordingPrinters printers({QStringLiteral("甲")});
    SalesListJob job{.header = headerOf(list), .lines = &list, .FullPrint = true, .printer = 0};
    job.header[0] = QStringLiteral("改过的购货单位");
    ASSERT_EQ(dyfpqd(job, printers).result, print::PrintResult::Printed);
    const auto texts = printers.surface(0).texts();
    EXPECT_TRUE(findText(texts, "改过的购货单位"));
    EXPECT_FALSE(findText(texts, "上海某某贸易有限公司"));
}

// A step that fails is skipped and the list goes on; the paper that comes out
// is not the one laid out, so the list is not reported as printed, and the
// outcome names the items that lost a step.
TEST(ListJob, FailingStepsAreSkippedAndTheListGoesOn)
{
    Job reference;
    ASSERT_EQ(reference.run(numberedList(30), true), print::PrintResult::Printed);
    const QStringList all = textsOf(reference.first().texts());

    for (const char *operation : {"textWidth", "textHeight", "setFontName", "setFontSize", "setFontBold", "setX",
                                  "setUnit", "drawLine", "setPaper"}) {
        SCOPED_TRACE(operation);
        Job job;
        job.first().failOn(operation);
        EXPECT_EQ(job.run(numberedList(30), true), print::PrintResult::Failed);
        // Every text still goes out (only where and in what font differs).
        EXPECT_EQ(textsOf(job.first().texts()), all);
        EXPECT_TRUE(job.first().ended());
        EXPECT_EQ(job.last.pages, 2);  // what went out is still said
        ASSERT_FALSE(job.last.skipped.isEmpty());
        EXPECT_TRUE(job.last.reason.contains(job.last.skipped.first())) << job.last.reason.toStdString();
    }
    {
        // A paper the printer refuses no longer leaves its own sheet in
        // silence: the list prints on it, and the outcome says so.
        Job job;
        job.first().failOn("setPaper");
        job.run(numberedList(3), true);
        EXPECT_EQ(job.last.skipped, QStringList{u"纸张"_qs});
    }
    {
        Job job;
        job.first().failOn("drawText");
        EXPECT_EQ(job.run(numberedList(30), true), print::PrintResult::Failed);
        EXPECT_TRUE(job.first().texts().empty());
        EXPECT_EQ(countKind(job.first().items(), RecordedItem::Kind::Line), 20);
        EXPECT_EQ(countKind(job.first().items(), RecordedItem::Kind::NewPage), 1);
    }
}

// A printer that refuses one text: a recording surface whose Print throws
// for that text alone.
class RefusingOneText : public RecordingSurface {
public:
    explicit RefusingOneText(QString refused) : m_refused(std::move(refused)) {}
    void drawText(const QString &text) override
    {
        if (text == m_refused)
            throw RuntimeError(errors::kPrinterError, "printer refused the text");
        RecordingSurface::drawText(text);
    }

private:
    QString m_refused;
};

// The messages of the print steps' logging category.
QStringList *g_stepMessages = nullptr;
void keepStepMessage(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (g_stepMessages && context.category && QByteArray(context.category) == "zpchj.print.steps")
        g_stepMessages->append(message);
}

TEST(ListJob, AnItemThePrinterRefusedIsNamedAndTheRestStillPrints)
{
    const SalesListData list = numberedList(30);
    Job reference;
    ASSERT_EQ(reference.run(list, true), print::PrintResult::Printed);

    // Each refused text names its own item; the totals of the closing lines
    // are those of their columns.
    struct Case {
        QString text, item;
    };
    const Case cases[] = {{u"上海某某贸易有限公司"_qs, u"购货单位名称"_qs},
                          {u"货品7"_qs, u"货物名称"_qs},
                          {u"小计"_qs, u"小计"_qs},
                          {u"9999.50"_qs, u"金额"_qs},
                          {u"销售货物或者提供应税劳务清单"_qs.left(1), u"标题"_qs}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        RefusingOneText surface(c.text);
        print::OnePrinter printers(surface);
        QStringList messages;
        g_stepMessages = &messages;
        const QtMessageHandler previous = qInstallMessageHandler(keepStepMessage);
        const print::PrintOutcome outcome = dyfpqd(salesListJob(list, 0, 0, 0, true), printers);
        qInstallMessageHandler(previous);
        g_stepMessages = nullptr;

        EXPECT_EQ(outcome.result, print::PrintResult::Failed);
        EXPECT_EQ(outcome.skipped, QStringList{c.item});
        EXPECT_TRUE(outcome.reason.contains(c.item)) << outcome.reason.toStdString();
        EXPECT_EQ(outcome.pages, 2);
        // Everything else printed, in order.
        QStringList expected = textsOf(reference.first().texts());
        expected.removeAll(c.text);
        EXPECT_EQ(textsOf(surface.texts()), expected);
        EXPECT_TRUE(surface.ended());
        // The log names the item and the step, never the text.
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.first().contains(c.item) && messages.first().contains(u"打印"_qs))
            << messages.first().toStdString();
        if (c.text != c.item && c.text.size() > 1) {
            for (const QString &m : messages)
                EXPECT_FALSE(m.contains(c.text)) << m.toStdString();
        }
    }
}

TEST(ListJob, LinesBeyondTheHostsTableAreEmpty)
{
    // Fpqds(20), then xTs(30): lines 21 to 30 print their number only.
    document::DocumentStore store;
    store.ListGrid.emplace(20);
    for (int32_t r = 0; r <= 20; ++r) {
        store.ListGrid->setCell(r, document::ColumnName, QStringLiteral("货品%1").arg(r));
        store.ListGrid->setCell(r, document::ColumnAmount, "1");
    }
    store.ListRowCount = 30;
    store.ListHeader[0] = "买方";
    store.ListTotalAmount = "20";
    store.ListTotalTax = "";

    Job job;
    ASSERT_EQ(job.run(StoreListView(store), true), print::PrintResult::Printed);
    const auto texts = job.first().texts();
    EXPECT_FALSE(findText(texts, "货品0"));  // row 0 is never printed
    EXPECT_TRUE(findText(texts, "货品20"));
    EXPECT_EQ(countText(texts, "买方"), 2);  // the header on both pages
    // What follows the furniture on each page: the lines beyond the table
    // carry their number alone, and add nothing to the subtotal.
    auto fromLine = [&](int page, const char *first) {
        const QStringList all = textsOf(onPage(texts, page));
        return all.mid(all.indexOf(first));
    };
    EXPECT_EQ(fromLine(0, "21"),
              QStringList({"21", "22", "23", "24", "25", "26", "小计", "20.00", "0.00", "总计", "20.00"}));
    EXPECT_EQ(fromLine(1, "27"), QStringList({"27", "28", "29", "30", "小计", "0.00", "0.00", "总计", "20.00"}));
}

// A text with a character that no installed face has (𓀀 U+13000) fails
// the list before anything reaches the printer, naming the header field, or
// the goods line by its number and column; a line on a page not printed is
// not looked at, and 𠀀 (U+20000) prints from a face that has it.
class ListCharacters : public tests::GuiApplicationTest {};

TEST_F(ListCharacters, ACharacterNoFaceHasFailsTheListNamingTheLineAndColumn)
{
    const QString none = QString::fromUcs4(U"\U00013000");
    const QString missing = u"中的 U+13000「"_qs + none + u"」打印不出来（本机没有含这些字的字体）"_qs;
    struct Case {
        const char *name;
        int header;       // -1: none changed
        int row, column;  // row 0: none changed
        int fromPage, toPage;
        QString text;
        QString reason;  // empty: printed
    };
    const QString extB = QString::fromUcs4(U"\U00020000");
    const Case cases[] = {
        {"buyer", 0, 0, 0, 1, 0, u"上海"_qs + none, u"购货单位名称"_qs + missing},
        {"issue date", 4, 0, 0, 1, 0, none, u"填开日期"_qs + missing},
        {"name of line 3", -1, 3, 0, 1, 0, u"货品"_qs + none, u"第 3 行的货物(劳务)名称"_qs + missing},
        {"unit of line 30, on page 2", -1, 30, 2, 1, 0, none, u"第 30 行的单位"_qs + missing},
        {"an amount that is no number", -1, 5, 5, 1, 0, none, u"第 5 行的金额"_qs + missing},
        {"line 30 while page 1 alone prints", -1, 30, 0, 1, 1, none, {}},
        {"Extension B", 1, 4, 1, 1, 0, extB, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SalesListData list = numberedList(30);
        if (c.header >= 0)
            list.headers[size_t(c.header)] = c.text;
        if (c.row > 0)
            list.rows[size_t(c.row - 1)][size_t(c.column)] = c.text;
        SalesListJob listJob = salesListJob(list, 0, 0, 0, true);
        listJob.FromPage = c.fromPage;
        listJob.ToPage = c.toPage;
        Job job;
        job.last = dyfpqd(listJob, job.printers);
        if (c.reason.isEmpty()) {
            EXPECT_EQ(job.last.result, print::PrintResult::Printed) << job.last.reason.toStdString();
            continue;
        }
        EXPECT_EQ(job.last.result, print::PrintResult::Failed);
        EXPECT_EQ(job.last.reason, c.reason);
        EXPECT_TRUE(job.first().items().empty());
        EXPECT_FALSE(job.first().ended());
    }
}

}  // namespace
}  // namespace zpchj::saleslist
