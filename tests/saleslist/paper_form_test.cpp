// SPDX-License-Identifier: Apache-2.0
// The sales list's paper "Xshqd" on the printer.
#include "saleslist/paper_form.h"

#include "core/runtime_error.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <limits>

namespace zpchj::saleslist {
namespace {

using print::RecordedPaper;
using print::RecordingSurface;

TEST(PutPaperForm, PutsTheSheetOfTheGivenSizeOnThePrinter)
{
    RecordingSurface printer(u"LQ-1600K"_qs);
    EXPECT_EQ(PutPaperForm(printer, u"Xshqd"_qs, 0x1234, 2200, 2790), kPaperFormSteps);
    EXPECT_EQ(printer.papers(), (std::vector<RecordedPaper>{{u"Xshqd"_qs, 220, 279}}));
    EXPECT_EQ(printer.pageWidthTwips(), 12472);   // 220 mm = 12472.4 twips
    EXPECT_EQ(printer.pageHeightTwips(), 15817);  // 279 mm = 15817.3 twips
    EXPECT_TRUE(printer.items().empty());         // nothing drawn
}

// The size is the one given every time, whatever the paper was before.
TEST(PutPaperForm, ASecondCallRedefinesTheSize)
{
    RecordingSurface printer;
    PutPaperForm(printer, u"Xshqd"_qs, 0, 1000, 1500);
    EXPECT_EQ(PutPaperForm(printer, u"Xshqd"_qs, 0, 2200, 2790), kPaperFormSteps);
    EXPECT_EQ(printer.papers().back(), (RecordedPaper{u"Xshqd"_qs, 220, 279}));
    EXPECT_EQ(printer.pageWidthTwips(), 12472);
}

// A printer without such paper makes the pages on its own sheet; that is
// not a failure of the form.
TEST(PutPaperForm, APrinterWithoutThePaperStillTakesTheSteps)
{
    RecordingSurface printer;
    printer.setHasPaper(false);
    EXPECT_EQ(PutPaperForm(printer, u"Xshqd"_qs, 0, 2200, 2790), kPaperFormSteps);
    EXPECT_EQ(printer.papers().size(), 1u);
}

TEST(PutPaperForm, APrinterThatIsNotThereChangesNothing)
{
    RecordingSurface printer(u"Gone"_qs);
    printer.failOn(u"setPaper"_qs);
    EXPECT_EQ(PutPaperForm(printer, u"Xshqd"_qs, 0, 2200, 2790), kPaperFormNotOpened);
    EXPECT_EQ(printer.pageWidthTwips(), 11906);  // the printer's own A4
    EXPECT_EQ(printer.pageHeightTwips(), 16838);
}

// The whole name reaches the printer, however long.
TEST(PutPaperForm, NamesGoWhole)
{
    for (const QString &name :
         {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd"_qs, u"甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午"_qs, u"x"_qs}) {
        RecordingSurface printer;
        EXPECT_EQ(PutPaperForm(printer, name, 0, 2200, 2790), kPaperFormSteps);
        ASSERT_EQ(printer.papers().size(), 1u);
        EXPECT_EQ(printer.papers()[0].name, name);
    }
}

// A paper without a name is none a printer holds: the page stays.
TEST(PutPaperForm, AnEmptyNameLeavesThePaper)
{
    RecordingSurface printer;
    EXPECT_EQ(PutPaperForm(printer, QString(), 0, 2200, 2790), kPaperFormSteps);
    EXPECT_TRUE(printer.papers().empty());
    EXPECT_EQ(printer.pageWidthTwips(), 11906);
}

TEST(PutPaperForm, BadSizesAreRefusedBeforeAnythingChanges)
{
    struct Case {
        int32_t width, height;
        int error;
    };
    const Case cases[] = {
        {0, 2790, 5},
        {2200, -1, 5},
        {std::numeric_limits<int32_t>::max(), 2790, 6},
        {2200, 21474837, 6},  // x 100 is one past the 32-bit range
    };
    for (const Case &c : cases) {
        RecordingSurface printer;
        try {
            PutPaperForm(printer, u"Xshqd"_qs, 0, c.width, c.height);
            ADD_FAILURE() << c.width << " x " << c.height;
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_TRUE(printer.papers().empty());
    }
    RecordingSurface printer;
    EXPECT_EQ(PutPaperForm(printer, u"Xshqd"_qs, 0, 2200, 21474836), kPaperFormSteps);  // x 100 still fits
}

}  // namespace
}  // namespace zpchj::saleslist
