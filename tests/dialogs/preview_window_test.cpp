// SPDX-License-Identifier: Apache-2.0
// The preview window on a desk's screen (1366 x 768 at 96 dpi): it opens on
// the part of the sheet that holds print, large enough to read; it zooms to
// the page, the width, 100 %, 200 % and by steps (buttons, Ctrl with the
// wheel, Ctrl with + and -, + and -); it can be sized and remembers its size
// in a section of its own.

#include "dialogs/preview_window.h"

#include "dialogs/preview_zoom.h"
#include "forms/dialog_toolkit.h"
#include "print/printer_surface.h"
#include "settings/settings.h"
#include "tests/support/config_home.h"
#include "tests/support/settings_section_lines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>

namespace zpchj::dialogs {
namespace {

// Pixels of a millimetre at 100 % on a 96 dpi screen.
constexpr double kPxPerMm = 96 / 25.4;

// An A4 sheet whose print, in centimetres from the printable corner 5 mm in
// from the paper's edges, spans 0.5 to 19.5 cm across and 0.5 to 8 cm down,
// as a cheque's does.
print::PreviewPages chequeLikePages()
{
    print::PreviewPages pages;
    pages.paperWidthMm = 210;
    pages.paperHeightMm = 297;
    pages.printableLeftMm = 5;
    pages.printableTopMm = 5;
    pages.pageCount = 1;
    const auto text = [&](double x, double y, double w) {
        print::LaidOutItem item;
        item.unit = print::kUnitCentimetres;
        item.text = QStringLiteral("上海某某商贸有限公司");
        item.fontName = QStringLiteral("宋体");
        item.fontSize = 10;
        item.x = x;
        item.y = y;
        item.width = w;
        item.height = 0.5;
        pages.items.push_back(item);
    };
    text(0.5, 0.5, 4);
    text(15.5, 7.5, 4);
    return pages;
}

class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_config.isValid()); }

    // Shows the window on pages and runs whileShown on it, then closes it.
    static void show(const print::PreviewPages &pages, const std::function<void(forms::Form &)> &whileShown)
    {
        forms::Form::setNextShownHook([&](forms::Form &w) {
            whileShown(w);
            if (w.isOpen())
                w.close();
        });
        showPreviewWindow(pages);
        forms::Form::setNextShownHook(nullptr);
    }
    static forms::PictureView *view(forms::Form &w) { return w.find<forms::PictureView>("PvView"); }
    static QString zoomShown(forms::Form &w) { return w.find<forms::Label>("PvZoomShown")->caption(); }
    static void click(forms::Form &w, const char *name)
    {
        QWidget *b = w.control(QString::fromUtf8(name))->widget();
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    }
    // Pixels of a paper millimetre as the page is shown now.
    static double shownPxPerMm(forms::Form &w) { return view(w)->pictureWidth() / 210.0; }

    tests::ScopedConfigHome m_config;
};

TEST(PreviewZoom, StepsAndFits)
{
    struct Case {
        double from;
        int steps;
        double to;
    };
    constexpr Case kCases[] = {{100, 1, 110}, {118, 1, 125}, {118, -1, 110}, {100, -2, 75},
                               {400, 1, 400}, {25, -1, 25},  {200, 3, 400},  {30, 1, 33}};
    for (const Case &c : kCases)
        EXPECT_EQ(zoomStep(c.from, c.steps), c.to) << c.from << " " << c.steps;

    // 200 mm into 756 pixels at 3.78 pixels a millimetre: 100 %.
    EXPECT_NEAR(fitPercent(200, 756, 3.78), 100, 1e-9);
    // A narrow window never opens below 100 %, a wide one not above 200 %.
    EXPECT_EQ(openingPercent(QRectF(0, 0, 200, 80), QSizeF(400, 300), 3.78), 100);
    EXPECT_EQ(openingPercent(QRectF(0, 0, 50, 20), QSizeF(1000, 700), 3.78), 200);
}

TEST(PreviewZoom, ThePrintedAreaIsThePrintWithAMargin)
{
    const QRectF area = printedArea(chequeLikePages(), 0);
    // 5 mm corner + 5 mm - 5 mm margin; 5 + 195 + 5 mm; 5 + 80 + 5 mm.
    EXPECT_NEAR(area.left(), 5, 1e-9);
    EXPECT_NEAR(area.top(), 5, 1e-9);
    EXPECT_NEAR(area.right(), 205, 1e-9);
    EXPECT_NEAR(area.bottom(), 90, 1e-9);
    // A page with nothing on it: the whole sheet.
    EXPECT_EQ(printedArea(chequeLikePages(), 1), QRectF(0, 0, 210, 297));
}

// The window first opens 1020 pixels wide (as high as the screen allows),
// zoomed to the print: 10-point text at least 12 pixels high, the print's
// whole width in view, scrolled to where the print starts.
TEST_F(PreviewWindowTest, FirstSizeOpensOnThePrintLargeEnoughToRead)
{
    show(chequeLikePages(), [&](forms::Form &w) {
        EXPECT_TRUE(w.sizable());
        EXPECT_EQ(w.widget()->width(), 1020);
        const double scale = shownPxPerMm(w);
        const double tenPointPixels = 10.0 / 72 * 25.4 * scale;
        EXPECT_GE(tenPointPixels, 12) << scale;
        // The print's 200 mm fit the view's width.
        EXPECT_LE(200 * scale, view(w)->viewportWidth() + 1);
        EXPECT_GT(200 * scale, view(w)->viewportWidth() - 3);
        EXPECT_EQ(zoomShown(w), zoomText(100 * scale / kPxPerMm));
        EXPECT_NEAR(view(w)->scrollX(), 5 * scale, 1);
        EXPECT_NEAR(view(w)->scrollY(), 5 * scale, 1);
        // The page is drawn, its print in view: dark pixels in the view.
        const QImage shot = view(w)->widget()->grab().toImage();
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark += qGray(shot.pixel(x, y)) < 96;
        EXPECT_GT(dark, 50);
    });
}

TEST_F(PreviewWindowTest, ZoomButtonsWheelAndKeys)
{
    show(chequeLikePages(), [&](forms::Form &w) {
        click(w, "PvZoom100");
        EXPECT_EQ(view(w)->pictureWidth(), std::lround(210 * kPxPerMm));
        EXPECT_EQ(zoomShown(w), QStringLiteral("100%"));
        click(w, "PvZoom200");
        EXPECT_EQ(view(w)->pictureWidth(), std::lround(210 * 2 * kPxPerMm));
        click(w, "PvFitWidth");
        EXPECT_LE(view(w)->pictureWidth(), view(w)->viewportWidth());
        EXPECT_GE(view(w)->pictureWidth(), view(w)->viewportWidth() - 2);
        click(w, "PvFitPage");
        EXPECT_LE(view(w)->pictureHeight(), view(w)->viewportHeight());
        EXPECT_GE(view(w)->pictureHeight(), view(w)->viewportHeight() - 2);

        click(w, "PvZoom100");
        click(w, "PvZoomIn");
        EXPECT_EQ(zoomShown(w), QStringLiteral("110%"));
        click(w, "PvZoomOut");
        click(w, "PvZoomOut");
        EXPECT_EQ(zoomShown(w), QStringLiteral("90%"));

        // Ctrl with the wheel: one notch in; without Ctrl the wheel scrolls.
        auto *area = static_cast<QScrollArea *>(view(w)->widget());
        const auto wheel = [&](Qt::KeyboardModifiers mods) {
            const QPointF at(area->viewport()->width() / 2.0, area->viewport()->height() / 2.0);
            QWheelEvent e(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(area->viewport(), &e);
        };
        wheel(Qt::ControlModifier);
        EXPECT_EQ(zoomShown(w), QStringLiteral("100%"));
        wheel(Qt::NoModifier);
        EXPECT_EQ(zoomShown(w), QStringLiteral("100%"));

        // The keys, wherever the focus is outside a text box.
        QWidget *print = w.control(QStringLiteral("PvPrint"))->widget();
        print->setFocus();
        QTest::keyClick(print, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_EQ(zoomShown(w), QStringLiteral("110%"));
        QTest::keyClick(print, Qt::Key_Equal, Qt::ControlModifier);
        EXPECT_EQ(zoomShown(w), QStringLiteral("125%"));
        QTest::keyClick(print, Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_EQ(zoomShown(w), QStringLiteral("110%"));
        QTest::keyClick(print, Qt::Key_Minus);
        EXPECT_EQ(zoomShown(w), QStringLiteral("100%"));
        QTest::keyClick(print, Qt::Key_Plus);
        EXPECT_EQ(zoomShown(w), QStringLiteral("110%"));
    });
}

// Zooming in from the opening view keeps the print where it starts in the
// view: 200 % shows the print's first lines larger, not the blank paper that
// lay in the middle of the view below the print.
TEST_F(PreviewWindowTest, ZoomingInFromTheOpeningViewKeepsThePrintInView)
{
    show(chequeLikePages(), [&](forms::Form &w) {
        const QRectF printed = printedArea(chequeLikePages(), 0);
        click(w, "PvZoom200");
        const double scale = shownPxPerMm(w);
        EXPECT_NEAR(scale, 2 * kPxPerMm, 0.01);
        EXPECT_NEAR(view(w)->scrollX(), printed.left() * scale, 1);
        EXPECT_NEAR(view(w)->scrollY(), printed.top() * scale, 1);
        // Scrolled into the print, a zoom keeps the corner of the view.
        view(w)->scrollTo(std::lround(50 * scale), std::lround(40 * scale));
        ASSERT_NEAR(view(w)->scrollX(), 50 * scale, 1);
        ASSERT_NEAR(view(w)->scrollY(), 40 * scale, 1);
        click(w, "PvZoomIn");
        const double in = shownPxPerMm(w);
        EXPECT_GT(in, scale);
        EXPECT_NEAR(view(w)->scrollX(), 50 * in, 2);
        EXPECT_NEAR(view(w)->scrollY(), 40 * in, 2);
    });
}

// A fit follows the window's size; the size is kept in section "yl" when
// the window closes and comes back the next time, every other line of the
// settings file as it was.
TEST_F(PreviewWindowTest, SizedByTheUserAndRememberedInASectionOfItsOwn)
{
    settings::WriteSetting(QStringLiteral("zhpdy"), QStringLiteral("Tskr"), QStringLiteral("甲"));
    settings::WriteSetting(QStringLiteral("zhpdy"), QStringLiteral("Tl"), QStringLiteral("-59"));
    show(chequeLikePages(), [&](forms::Form &w) {
        click(w, "PvFitWidth");
        const int before = view(w)->pictureWidth();
        w.widget()->resize(1200, 650);
        QApplication::processEvents();
        EXPECT_EQ(w.scaleWidth(), 1200 * 15);
        EXPECT_GT(view(w)->pictureWidth(), before);
        EXPECT_LE(view(w)->pictureWidth(), view(w)->viewportWidth());
        // 打印 and 关闭 keep to the right edge, the row to the bottom.
        const forms::Control *close = w.control(QStringLiteral("PvClose"));
        EXPECT_EQ(close->left() + close->width() + 120, 1200 * 15);
        EXPECT_EQ(close->top() + close->height() + 120, 650 * 15);
    });
    const QString path = settings::settingsFilePath();
    EXPECT_EQ(testsupport::sectionLines(path, QStringLiteral("yl")), (QStringList{"W=18000", "H=9750"}));
    EXPECT_EQ(testsupport::sectionLines(path, QStringLiteral("zhpdy")), (QStringList{"Tskr=甲", "Tl=-59"}));
    show(chequeLikePages(), [&](forms::Form &w) {
        EXPECT_EQ(w.widget()->width(), 1200);
        EXPECT_EQ(w.widget()->height(), 650);
    });
    // A size the screen has no room for gives way to the first size.
    settings::WriteSetting(QStringLiteral("yl"), QStringLiteral("W"), QStringLiteral("90000"));
    show(chequeLikePages(), [&](forms::Form &w) { EXPECT_EQ(w.widget()->width(), 1020); });
}

}  // namespace
}  // namespace zpchj::dialogs
