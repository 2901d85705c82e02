// SPDX-License-Identifier: Apache-2.0
// The cheque's preview: the job's own texts where the job prints them, over
// the fields' outline at the shifts the dialog stored; and the page painted
// into an image, the outline in light grey and the print in black.

#include "cheque/cheque_calibration.h"
#include "cheque/cheque_preview.h"
#include "cheque/cheque_print.h"
#include "settings/settings.h"
#include "tests/support/config_home.h"
#include "tests/support/gui_application.h"
#include "tests/support/preview_marks.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <functional>
#include <tuple>

namespace zpchj::cheque {
namespace {

using print::recorded::Mark;

// Previews a sample cheque on recording printers and checks the two layers that come back: the
// items of the job and the outline of the fields. The items follow the shifts in the job, while
// the outline follows the shifts in the settings, so tests that compare places write the settings
// first. Some tests compare the laid-out data with a real print run or with the calibration sheet;
// others render the page to an image and look at its pixels. Printer 1, the second of the two, is
// the one the cheque asks for.
class ChequePreview : public tests::GuiApplicationTest {
protected:
    // Shifts are typed in hundredths of a centimetre, so -40 and 25 become H = -0.4 and V = 0.25.
    // Tests that want the outline at the same place store the same two texts in the settings.
    static ChequeJob cheque()
    {
        ChequeJob c = sampleCheque(ChequeShifts{QStringLiteral("-40"), QStringLiteral("25")}, 1);
        c.printerName = QStringLiteral("乙");
        return c;
    }

    // GoogleTest builds a new fixture for each test, so the config home and the printers are set
    // up again each time.
    tests::ScopedConfigHome m_config;
    print::RecordingPrinters m_printers{{QStringLiteral("甲"), QStringLiteral("乙")}};
};

// Prints the cheque for real on one set of printers, previews it on another and compares the two
// lists of marks.
TEST_F(ChequePreview, ShowsTheTextsTheJobPrintsWhereItPrintsThem)
{
    // Kept apart from m_printers, because the checks at the end need printer 1 there to be
    // untouched by this real print.
    print::RecordingPrinters printed{{QStringLiteral("甲"), QStringLiteral("乙")}};
    ASSERT_EQ(printCheque(cheque(), printed).result, print::PrintResult::Printed);
    const std::vector<Mark> expected = print::recorded::marksOf(printed.surface(1).items(), 0);
    // Counts down: it starts at the one slanted text the job printed, and each slanted item in the
    // preview takes one off. 0 at the end means equal numbers; a lost one would leave 1, an extra
    // one -1.
    int angled = int(printed.surface(1).angledTexts().size());
    // Without a lower bound, two empty lists would also compare equal.
    ASSERT_GT(expected.size(), 10u);
    ASSERT_EQ(angled, 1);

    print::PrintOutcome outcome;
    const std::optional<print::PreviewPages> pages = previewCheque(cheque(), m_printers, outcome);
    ASSERT_TRUE(pages);
    // A preview that succeeds still reports NotPrinted, so the returned optional, not the outcome,
    // tells whether there is something to show.
    EXPECT_EQ(outcome.result, print::PrintResult::NotPrinted);
    EXPECT_EQ(pages->pageCount, 1);
    for (const print::LaidOutItem &i : pages->items)
        if (i.kind == print::LaidOutItem::Kind::AngledText)
            --angled;
    EXPECT_EQ(print::recorded::marksOf(pages->items, 0), expected);
    EXPECT_EQ(angled, 0);
    // Nothing reached the printer.
    EXPECT_TRUE(m_printers.surface(1).items().empty());
    // A print run ends its surface even when a step is skipped; a preview must not get that far.
    EXPECT_FALSE(m_printers.surface(1).ended());
}

TEST_F(ChequePreview, TheOutlineIsTheCalibrationSheetsBoxesAtTheStoredShifts)
{
    settings::WriteSetting(QStringLiteral("zhpdy"), QStringLiteral("Tl"), QStringLiteral("-40"));
    settings::WriteSetting(QStringLiteral("zhpdy"), QStringLiteral("Tt"), QStringLiteral("25"));
    print::PrintOutcome outcome;
    ChequeJob moved = cheque();
    // H goes from -0.4 to -0.1 in the job only. An outline that followed the job instead of the
    // settings would be 3 mm off the boxes compared below.
    moved.H += 0.3;  // typed 30 further right in the dialog than stored
    const std::optional<print::PreviewPages> pages = previewCheque(moved, m_printers, outcome);
    ASSERT_TRUE(pages);

    print::RecordingPrinters sheet{{QStringLiteral("甲"), QStringLiteral("乙")}};
    const auto items = recordSampleCheque(sheet, 1, ChequeShifts{QStringLiteral("-40"), QStringLiteral("25")});
    // The places come from the items, already laid out at -40 and 25, so the default shifts and
    // the empty printer name given here do not move the boxes.
    const auto boxes = chequeCalibrationSheet(items, 2.4, {}, QString()).boxes;
    // Stops the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(pages->outline.boxes.size(), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_DOUBLE_EQ(pages->outline.boxes[i].x, boxes[i].x);
        EXPECT_DOUBLE_EQ(pages->outline.boxes[i].y, boxes[i].y);
        EXPECT_EQ(pages->outline.boxes[i].label, boxes[i].label);
    }
    // The payee box and the payee printed 3 mm right of it.
    const auto payee = std::find_if(pages->items.begin(), pages->items.end(), [](const print::LaidOutItem &i) {
        // The payee on the face stands at -0.1 + 6.9 = 6.8 cm; the 5 cm bound keeps out a match on
        // the stub to its left.
        return i.kind == print::LaidOutItem::Kind::Text && i.text == sampleChequePayee() && i.x > 5;
    });
    ASSERT_NE(payee, pages->items.end());
    const auto box = std::find_if(boxes.begin(), boxes.end(),
                                  [](const print::SheetBox &b) { return b.label == QStringLiteral("收款人"); });
    ASSERT_NE(box, boxes.end());
    // Items are in centimetres and boxes in millimetres, hence the conversion: 68 for the text
    // less 65 for the box gives 3.
    EXPECT_NEAR(print::toMillimetres(payee->x, payee->unit) - box->x, 3, 1e-4);
}

// Without its stub (无存根联) the cheque prints 5.5 cm left: the outline is
// that of the form it is printed on, the face's boxes moved as far and no
// stub box left, each face text still over its own box.
TEST_F(ChequePreview, WithoutTheStubTheOutlineIsTheFaceMovedLeftWithNoStubBox)
{
    settings::WriteSetting(QStringLiteral("zhpdy"), QStringLiteral("Tl"), QStringLiteral("-40"));
    settings::WriteSetting(QStringLiteral("zhpdy"), QStringLiteral("Tt"), QStringLiteral("25"));
    print::PrintOutcome outcome;
    // An ASSERT cannot be used in a lambda that returns a value. A missing preview is therefore
    // noted by EXPECT and gives an empty list, on which the ASSERTs below stop.
    const auto outline = [&](bool noStub) {
        ChequeJob c = cheque();
        c.noStub = noStub;
        const std::optional<print::PreviewPages> pages = previewCheque(c, m_printers, outcome);
        EXPECT_TRUE(pages);
        return pages ? pages->outline.boxes : std::vector<print::SheetBox>{};
    };
    const std::vector<print::SheetBox> withStub = outline(false), noStub = outline(true);
    // The loop over the labels would pass on an empty list without checking anything.
    ASSERT_FALSE(noStub.empty());
    for (const print::SheetBox &b : noStub)
        EXPECT_FALSE(b.label.startsWith(QStringLiteral("存根"))) << b.label.toStdString();
    // Takes the first box with exactly this label. 百 and 十 occur twice on the sheet, so only
    // labels that occur once are looked up below.
    const auto find = [](const std::vector<print::SheetBox> &boxes, const QString &label) {
        return std::find_if(boxes.begin(), boxes.end(), [&](const print::SheetBox &b) { return b.label == label; });
    };
    for (const QString &label : {QStringLiteral("收款人"), QStringLiteral("人民币（大写）"), QStringLiteral("用途")}) {
        SCOPED_TRACE(label.toStdString());
        const auto moved = find(noStub, label), kept = find(withStub, label);
        ASSERT_NE(moved, noStub.end());
        ASSERT_NE(kept, withStub.end());
        // Boxes are in millimetres, so 5.5 cm is 55, and kept less moved is positive for a move to
        // the left: the payee's box goes from 65 to 10.
        EXPECT_NEAR(kept->x - moved->x, 55, 1e-4);
        EXPECT_NEAR(kept->y - moved->y, 0, 1e-9);
    }
}

TEST_F(ChequePreview, ThePageImageHasTheOutlineInLightGreyAndThePrintInBlack)
{
    print::PrintOutcome outcome;
    const std::optional<print::PreviewPages> pages = previewCheque(cheque(), m_printers, outcome);
    ASSERT_TRUE(pages);
    const QImage image = print::renderPreviewPage(*pages, 0);
    // A4 at 150 dpi.
    EXPECT_EQ(image.width(), 1240);
    EXPECT_EQ(image.height(), 1754);
    int grey = 0, black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Drops the alpha byte, so that the pixel can be compared with the plain RGB value of
            // the outline's grey.
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            grey += p == print::kOutlineGrey;
            black += qGray(p) < 64;
        }
    EXPECT_GT(grey, 1000);
    EXPECT_GT(black, 1000);

    // The outline alone is no ink.
    print::PreviewPages outlineOnly = *pages;
    // The bound below is 128, stricter than the 64 that counts as black above, so the outline may
    // not even come near the print's darkness.
    outlineOnly.items.clear();
    const QImage paper = print::renderPreviewPage(outlineOnly, 0);
    int dark = 0;
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x)
            dark += qGray(paper.pixel(x, y)) < 128;
    EXPECT_EQ(dark, 0);
}

// The box around every pixel of the image that passes.
template <class Test> QRect pixelsWhere(const QImage &image, Test test)
{
    // Starts as a null rectangle, which the union ignores. If no pixel passes, the box stays
    // empty, and callers must check that before reading its edges.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y) & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(ChequePreview, ThePrintAndTheOutlineStandWhereThePrintersMarginsPutThem)
{
    // A printer whose printable corner lies 10.16 mm right of and 12.7 mm
    // below the paper's: 60 and 75 pixels at 150 dpi. Shifts that keep
    // the print and the outline on the paper either way.
    settings::WriteSetting(QStringLiteral("zhpdy"), QStringLiteral("Tl"), QStringLiteral("50"));
    settings::WriteSetting(QStringLiteral("zhpdy"), QStringLiteral("Tt"), QStringLiteral("0"));
    ChequeJob c = cheque();
    // 0.5 cm is the stored 50, so the job and the outline have the same shifts here.
    c.H = 0.5;
    c.V = 0;
    print::PrintOutcome outcome;
    // Has to come before the margins are set, as both previews ask the same printer surface.
    const std::optional<print::PreviewPages> flush = previewCheque(c, m_printers, outcome);
    m_printers.surface(1).setPrintableMargins({10.16, 12.7, 6.35, 6.35});
    const std::optional<print::PreviewPages> inset = previewCheque(c, m_printers, outcome);
    ASSERT_TRUE(flush && inset);
    EXPECT_DOUBLE_EQ(inset->printableLeftMm, 10.16);
    EXPECT_DOUBLE_EQ(inset->printableTopMm, 12.7);
    const QImage a = print::renderPreviewPage(*flush, 0), b = print::renderPreviewPage(*inset, 0);
    EXPECT_EQ(b.size(), a.size());  // the same paper
    // Print and outline are measured separately, so a margin applied to just one of them is
    // caught. std::function gives the two lambdas the common type that the list needs.
    for (const auto &test : {std::function<bool(QRgb)>([](QRgb p) { return qGray(p) < 64; }),
                             std::function<bool(QRgb)>([](QRgb p) { return p == print::kOutlineGrey; })}) {
        const QRect before = pixelsWhere(a, test), after = pixelsWhere(b, test);
        ASSERT_FALSE(before.isEmpty());
        // 10.16 / 25.4 * 150 = 60 and 12.7 / 25.4 * 150 = 75; one pixel either way allows for
        // rounding.
        EXPECT_NEAR(after.left() - before.left(), 60, 1);
        EXPECT_NEAR(after.top() - before.top(), 75, 1);
    }
}

// Both cases give no pages but different outcomes: no printer chosen is NotPrinted, while a chosen
// printer that has gone is Failed.
TEST_F(ChequePreview, NoPrinterOrAPrinterThatIsGoneShowsNothing)
{
    print::PrintOutcome outcome;
    ChequeJob none = cheque();
    none.printer = -1;
    EXPECT_FALSE(previewCheque(none, m_printers, outcome));
    EXPECT_EQ(outcome.result, print::PrintResult::NotPrinted);

    // The job still asks for printer 1 under the name 乙, and the reason must tell the clerk that
    // name.
    m_printers.remove(1);
    EXPECT_FALSE(previewCheque(cheque(), m_printers, outcome));
    EXPECT_EQ(outcome.result, print::PrintResult::Failed);
    EXPECT_TRUE(outcome.reason.contains(QStringLiteral("乙")));
}

}  // namespace
}  // namespace zpchj::cheque
