// SPDX-License-Identifier: Apache-2.0
// Reprinting part of a sales list and printing it more than once: the pages
// printed are the very pages of the whole list, collated copies come from
// the printer where it makes them and otherwise follow each other in the
// document, and a range or a number of copies the list cannot give prints
// nothing. Also the preview's recording of the job, and the copies a stored
// "Fs" gives.

#include "print/preview_pages.h"
#include "saleslist/list_dialog_rules.h"
#include "saleslist/list_page.h"
#include "saleslist/list_preview.h"
#include "tests/saleslist/list_print_fixture.h"
#include "tests/support/config_home.h"
#include "tests/support/preview_marks.h"

#include <gtest/gtest.h>

#include <tuple>

namespace zpchj::saleslist::printtest {
namespace {

using print::recorded::Mark;
using print::recorded::marksOf;

struct PagedJob : Job {
    print::PrintOutcome print(const SalesListView &list, bool fullPrint, int from, int to, int copies = 1)
    {
        SalesListJob job = salesListJob(list, 0, 0, 0, fullPrint);
        job.FromPage = from;
        job.ToPage = to;
        job.Copies = copies;
        last = dyfpqd(job, printers);
        return last;
    }
};

TEST(SalesListPages, APageReprintedAloneIsThatPageOfTheWholeList)
{
    const SalesListData list = numberedList(60);  // pages of 26, 26 and 8 lines
    for (const bool fullPrint : {false, true}) {
        SCOPED_TRACE(fullPrint ? "全打" : "套打");
        PagedJob whole, second;
        ASSERT_EQ(whole.run(list, fullPrint), print::PrintResult::Printed);
        ASSERT_EQ(whole.first().pageCount(), 3);
        const print::PrintOutcome reprint = second.print(list, fullPrint, 2, 2);
        ASSERT_EQ(reprint.result, print::PrintResult::Printed);
        EXPECT_EQ(second.first().pageCount(), 1);
        EXPECT_EQ(reprint.pages, 1);
        const std::vector<Mark> expected = marksOf(whole.first().items(), 1);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(marksOf(second.first().items(), 0), expected);
        // Its page number counts the whole list, its lines run on from page 1,
        // its subtotal is its own lines'.
        const auto texts = textsOf(second.first().texts());
        EXPECT_TRUE(texts.contains(pageNumberText(3, 2, fullPrint)));
        EXPECT_TRUE(texts.contains(QStringLiteral("27")));
        EXPECT_TRUE(texts.contains(QStringLiteral("52")));
        EXPECT_FALSE(texts.contains(QStringLiteral("26")));
        EXPECT_FALSE(texts.contains(QStringLiteral("53")));
        // 27.00 + ... + 52.00
        EXPECT_TRUE(texts.contains(QStringLiteral("1027.00")));
    }
}

TEST(SalesListPages, ARangeOfPagesPrintsThosePagesInOrder)
{
    const SalesListData list = numberedList(60);
    PagedJob whole, range;
    ASSERT_EQ(whole.run(list, true), print::PrintResult::Printed);
    ASSERT_EQ(range.print(list, true, 2, 3).result, print::PrintResult::Printed);
    ASSERT_EQ(range.first().pageCount(), 2);
    EXPECT_EQ(marksOf(range.first().items(), 0), marksOf(whole.first().items(), 1));
    EXPECT_EQ(marksOf(range.first().items(), 1), marksOf(whole.first().items(), 2));
    EXPECT_EQ(range.last.pages, 2);
}

TEST(SalesListPages, ARangeTheListCannotGiveIsRefusedAndNothingPrints)
{
    const SalesListData list = numberedList(60);  // 3 pages
    struct Case {
        int from, to, copies;
    };
    const Case cases[] = {{0, 1, 1}, {1, 4, 1}, {3, 2, 1}, {4, 4, 1}, {-1, 2, 1}, {1, 3, 0}, {1, 3, 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "-" << c.to << " x" << c.copies);
        PagedJob job;
        const print::PrintOutcome outcome = job.print(list, false, c.from, c.to, c.copies);
        EXPECT_EQ(outcome.result, print::PrintResult::Failed);
        EXPECT_FALSE(outcome.reason.isEmpty());
        EXPECT_EQ(outcome.pages, 0);
        EXPECT_TRUE(job.first().items().empty());
        EXPECT_FALSE(job.first().ended());
    }
}

TEST(SalesListPages, CopiesOnAPrinterThatCannotMakeThemAreSetAfterSetInTheDocument)
{
    const SalesListData list = numberedList(60);
    PagedJob whole, twice;
    ASSERT_EQ(whole.run(list, false), print::PrintResult::Printed);
    const print::PrintOutcome outcome = twice.print(list, false, 2, 3, 2);
    ASSERT_EQ(outcome.result, print::PrintResult::Printed);
    ASSERT_EQ(twice.first().pageCount(), 4);
    const int expected[] = {1, 2, 1, 2};  // pages 2, 3, 2, 3 of the whole list
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(marksOf(twice.first().items(), page), marksOf(whole.first().items(), expected[page])) << page;
    EXPECT_EQ(outcome.pages, 4);
}

TEST(SalesListPages, CopiesOnAPrinterThatMakesThemAreAskedOfItAndPrintedOnce)
{
    const SalesListData list = numberedList(60);
    PagedJob job;
    job.printers.surface(0).setMakesCopies(true);
    const print::PrintOutcome outcome = job.print(list, false, 1, 3, 3);
    ASSERT_EQ(outcome.result, print::PrintResult::Printed);
    EXPECT_EQ(job.first().copiesAsked(), 3);
    EXPECT_EQ(job.first().pageCount(), 3);
    // The pages that come out: three sets of three.
    EXPECT_EQ(outcome.pages, 9);
}

TEST(SalesListPages, TheWholeListOnceAsksForNoCopies)
{
    PagedJob job;
    ASSERT_EQ(job.run(numberedList(30), false), print::PrintResult::Printed);
    EXPECT_EQ(job.first().copiesAsked(), 1);
    EXPECT_EQ(job.first().pageCount(), 2);
}

TEST(SalesListPages, RefusalsSayWhatIsWrong)
{
    EXPECT_FALSE(print::pageRangeRefusal(1, 1, 1));
    EXPECT_FALSE(print::pageRangeRefusal(2, 3, 3));
    EXPECT_TRUE(print::pageRangeRefusal(3, 2, 3)->contains(QStringLiteral("大于")));
    EXPECT_TRUE(print::pageRangeRefusal(1, 4, 3)->contains(QStringLiteral("第 1 至 3 页")));
    EXPECT_TRUE(print::pageRangeRefusal(0, 1, 3));
    EXPECT_TRUE(print::pageRangeRefusal(1, 1, 0));
}

TEST(SalesListPages, StoredCopiesReadAsAWholeNumberFromOneToNineElseOne)
{
    const std::pair<const char16_t *, int> cases[] = {
        {u"2", 2},  {u" 9 ", 9}, {u"1", 1},   {u"", 1},    {u"0", 1},
        {u"10", 1}, {u"-2", 1},  {u"2.5", 1}, {u"3份", 1}, {u"abc", 1},
    };
    for (const auto &[stored, copies] : cases)
        EXPECT_EQ(copiesFromSetting(QStringView(stored)), copies) << QString::fromUtf16(stored).toStdString();
}

// ------------------------------------------------------------------ preview

TEST(SalesListPreview, ShowsEveryPageWithTheTextsTheJobPrintsWhereItPrintsThem)
{
    tests::ScopedConfigHome config;
    const SalesListData list = numberedList(60);
    for (const bool fullPrint : {false, true}) {
        SCOPED_TRACE(fullPrint ? "全打" : "套打");
        Job printed;
        ASSERT_EQ(printed.run(list, fullPrint, 1.5f, -2), print::PrintResult::Printed);

        print::RecordingPrinters printers{{QStringLiteral("甲"), QStringLiteral("乙")}};
        print::PrintOutcome outcome;
        SalesListJob job = salesListJob(list, 0, 1.5f, -2, fullPrint);
        job.FromPage = 2;  // the preview always shows the whole list
        job.ToPage = 2;
        job.Copies = 2;
        const std::optional<print::PreviewPages> pages = previewSalesList(job, printers, outcome);
        ASSERT_TRUE(pages);
        EXPECT_EQ(outcome.result, print::PrintResult::NotPrinted);
        ASSERT_EQ(pages->pageCount, 3);
        // Each page as printed, recorded when it is shown: the preview holds
        // no more than one page at a time, however long the list.
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(marksOf(pages->itemsOfPage(page), page), marksOf(printed.first().items(), page)) << page;
        EXPECT_LE(pages->items.size(), pages->itemsOfPage(0).size());
        // Nothing reached the printer.
        EXPECT_TRUE(printers.surface(0).items().empty());
        EXPECT_FALSE(printers.surface(0).ended());
        // The list's own paper.
        EXPECT_NEAR(pages->paperWidthMm, 220, 0.05);
        EXPECT_NEAR(pages->paperHeightMm, 279, 0.05);
        // Overlay print over the stationery's grid; full print draws its own.
        EXPECT_EQ(pages->outline.lines.empty(), fullPrint);
        EXPECT_TRUE(pages->outline.boxes.empty());
    }
}

TEST(SalesListPreview, TheGridOfTheOverlayLiesBetweenTheSameLinesAsInFullPrint)
{
    // Full print: heading rule at 65 above slot 1 (65), remarks rule at 227.
    // Overlay: slot 1 at 55, rows 6.8 mm apart.
    const std::vector<QLineF> full = {QLineF(5, 57, 210, 57), QLineF(5, 65, 210, 65), QLineF(5, 227, 210, 227),
                                      QLineF(18, 57, 18, 235)};
    const std::vector<QLineF> fitted = stationeryGrid(full, 0);
    EXPECT_DOUBLE_EQ(fitted[0].y1(), 47);
    EXPECT_DOUBLE_EQ(fitted[1].y1(), 55);
    EXPECT_NEAR(fitted[2].y1(), 55 + 162 * 6.8 / 5.8, 1e-9);
    EXPECT_NEAR(fitted[3].y2(), 55 + 170 * 6.8 / 5.8, 1e-9);
    EXPECT_DOUBLE_EQ(fitted[3].x1(), 18);
    // With a shift the band moves along with it.
    EXPECT_DOUBLE_EQ(stationeryGrid({QLineF(5, 68, 210, 68)}, 3)[0].y1(), 58);
}

// In overlay print the outline carries the stationery's pre-printed texts
// in grey, so that the page number reads 共 … 页 第 … 页 and every value
// stands after its label; full print prints them itself.
TEST(SalesListPreview, TheOverlayOutlineHasTheStationerysPrintedTexts)
{
    tests::ScopedConfigHome config;  // no stored shifts
    const SalesListData list = numberedList(3);
    auto outlineOf = [&](bool fullPrint) {
        print::RecordingPrinters printers{{QStringLiteral("甲")}};
        print::PrintOutcome outcome;
        const std::optional<print::PreviewPages> pages = previewSalesList(salesListJob(list, 0, 0, 0, fullPrint),
                                                                          printers, outcome);
        EXPECT_TRUE(pages);
        return pages ? pages->outline.texts : std::vector<print::OutlineText>{};
    };
    EXPECT_TRUE(outlineOf(true).empty());

    const std::vector<print::OutlineText> texts = outlineOf(false);
    auto expectAt = [&](const QString &text, int nth, double x, double y, float size) {
        SCOPED_TRACE(text.toStdString());
        int seen = 0;
        for (const print::OutlineText &t : texts)
            if (t.text == text && seen++ == nth) {
                EXPECT_NEAR(t.x, x, 1e-4);
                EXPECT_NEAR(t.y, y, 1e-4);
                EXPECT_FLOAT_EQ(t.fontSize, size);
                return;
            }
        ADD_FAILURE() << "not in the outline";
    };
    // The overlay's page number "　  1  　 　  1  　" at 163, 49 - 10: its
    // ideographic spaces at 0, 3.5, 5 and 8.5 ems of 11 pt.
    expectAt(u"共"_qs, 0, 163, 39, 11);
    expectAt(u"页"_qs, 0, 163 + 3.5 * Em11, 39, 11);
    expectAt(u"第"_qs, 0, 163 + 5 * Em11, 39, 11);
    expectAt(u"页"_qs, 1, 163 + 8.5 * Em11, 39, 11);
    // The header labels where the overlay measures them; the date's label in
    // front of the overlay's date (116, 264 - 10).
    expectAt(u"购货单位名称："_qs, 0, 5, 21, 11);
    expectAt(u"号码："_qs, 0, 87, 39, 11);
    expectAt(u"填开日期："_qs, 0, 116 - 5 - 5 * Em11, 254, 11);
    // The title, the headings and the remarks label fitted as the grid is.
    expectAt(u"销"_qs, 0, 55, 5, 18);
    const double headingY = 56 + (10 - Em9) / 2;
    const double numberX = 5 + (13 - 2.5 * Em9) / 2;  // "序 号": two ems and a half-em space
    expectAt(u"序 号"_qs, 0, numberX, headingY - 10, 9);
    expectAt(u"备 注"_qs, 0, numberX, stationeryGrid({QLineF(0, headingY + 171, 0, 0)}, 0)[0].y1(), 9);
    // No value of the list is pre-printed.
    for (const print::OutlineText &t : texts)
        EXPECT_FALSE(t.text.contains(u"上海某某") || t.text.contains(u'1') || t.text == u"小计")
            << t.text.toStdString();
}

TEST(SalesListPreview, NoPrinterChosenShowsNothing)
{
    print::RecordingPrinters printers{{QStringLiteral("甲")}};
    print::PrintOutcome outcome;
    const SalesListData list = numberedList(3);
    EXPECT_FALSE(previewSalesList(salesListJob(list, -1), printers, outcome));
    EXPECT_EQ(outcome.result, print::PrintResult::NotPrinted);
}

TEST(SalesListPreview, APrinterThatIsGoneIsSaidSo)
{
    print::RecordingPrinters printers{{QStringLiteral("甲")}};
    printers.remove(0);
    print::PrintOutcome outcome;
    const SalesListData list = numberedList(3);
    EXPECT_FALSE(previewSalesList(salesListJob(list, 0), printers, outcome));
    EXPECT_EQ(outcome.result, print::PrintResult::Failed);
    EXPECT_FALSE(outcome.reason.isEmpty());
}

}  // namespace
}  // namespace zpchj::saleslist::printtest
