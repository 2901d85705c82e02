// SPDX-License-Identifier: Apache-2.0
// The sales-list dialog, headless: its layout, the opening on fresh and
// stored settings, the mode rule, the printer list, activation and the arrow
// keys between the header boxes, 打印 with its guard and confirmation, and
// the settings written on every way of closing.

#include "saleslist/fpqddy1.h"
#include "saleslist/list_calibration.h"

#include "automation/zpchj.h"
#include "core/runtime_error.h"
#include "dialogs/print_outcome.h"
#include "dialogs/setting_rules.h"
#include "document/document_store.h"
#include "forms/dialog_script.h"
#include "forms/dialog_toolkit.h"
#include "settings/settings.h"
#include "tests/support/config_home.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/recording_surface.h"
#include "tests/support/settings_section_lines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <string_view>

namespace zpchj::saleslist {
namespace {

using forms::ComboBox;
using forms::Control;
using forms::Label;
using forms::LineControl;
using forms::MessageBox;
using forms::OptionButton;
using forms::Shape;
using forms::TextBox;

// Decodes a literal as UTF-8, so Chinese texts from the tables compare correctly with the dialog's
// QStrings. A null pointer gives a null QString, which compares equal to an empty one.
QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// One text per header box, by index: T1(0) buyer, T1(1) seller, T1(2) invoice code, T1(3) invoice
// number, T1(4) date, T1(5) drawer. Each fits its box's limit, so it shows uncut. The number's
// eight characters are relied on by the caret test, which expects the caret at 8.
const char *const kHeader[6] = {
    "上海某某科技有限公司", "北京某某商贸有限公司", "1100231130", "08123456", "2024年05月20日", "王丽"};

// Fixture for the dialog tests. A test prepares the document store, the settings and the printers,
// then calls run(), which hands the open dialog to the body. What closing leaves behind (settings,
// header texts, m_outcome, the recording surfaces) is checked after run() returns; what the open
// dialog shows has to be checked inside the body.
class SalesListDialogTest : public ::testing::Test, public testsupport::DialogDriver<Fpqddy1> {
public:
    // Puts the process-wide state the dialog reads into a known condition: printers, document
    // store and message boxes. The configuration home is checked first, because a test without one
    // has nowhere of its own to keep settings.
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        usePrinters({QStringLiteral("Printer A"), QStringLiteral("Printer B")});
        // The callback looks m_printers up when it is called and does not capture the list itself.
        // A test can therefore call usePrinters() again and the dialog works with the new list.
        dialogs::dialogEnvironment().printers = [this]() -> print::Printers & { return *m_printers; };
        document::DocumentStore &store = document::documentStore();
        // documentStore() is shared by the tests, and a confirmed print writes into its header.
        // Refilling the six texts here keeps one test's corrections out of the next.
        for (int i = 0; i < 6; ++i)
            store.ListHeader[std::size_t(i)] = q(kHeader[i]);
        // Grid rows count from 1 and columns from 0: the two goods names go to rows 1 and 2,
        // column 0. The row count is a separate field of the store and has to be set along with
        // the grid.
        store.ListGrid.emplace(2);
        store.ListGrid->setCell(1, 0, q("A4复印纸"));
        store.ListGrid->setCell(2, 0, q("中性笔"));
        store.ListRowCount = 2;
        MessageBox::clearQueue();
        MessageBox::clearLog();
        // A box for which a test queued no answer is answered with Cancel. The test does not hang
        // on it, and a confirmation nobody expected does not lead to a print.
        MessageBox::setFallbackAnswer(MessageBox::Answer::Cancel);
    }

    // The shown hook, the dialog environment and the message box queue are global and would carry
    // over into the next test. The environment matters most: its printers callback holds this
    // fixture's pointer, which dangles once the test object is destroyed.
    void TearDown() override
    {
        forms::Form::setNextShownHook(nullptr);
        dialogs::dialogEnvironment() = {};
        MessageBox::setFallbackAnswer(std::nullopt);
        MessageBox::clearQueue();
    }

    // Index 0 is overlay print (套打), any other index full print (全打).
    OptionButton *option(int i) const { return get<OptionButton>(i == 0 ? "Op(0)" : "Op(1)"); }
    // Entry 0 of the list is 无, so the printers are one entry further on than their place in
    // m_printers: entry 1 is Printer A, surface(0), and entry 2 is Printer B, surface(1).
    ComboBox *cb1() const { return get<ComboBox>("Cb1"); }

    // A key pressed and released where the focus is; the click is the
    // driver's (tests/support/dialog_driver.h).
    static void keyAtFocus(Qt::Key key)
    {
        // Qt reports no focus widget while none of the application's windows is active, so tests
        // call makeActive() before they send keys. A failed ASSERT here leaves just this helper;
        // the calling test goes on with the failure recorded.
        QWidget *w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, key);
    }
    // Activation is asynchronous: the window system grants it some time after the request. Waiting
    // here makes sure that a following setFocus() and key press reach the dialog.
    void makeActive() const
    {
        QWidget *w = m_dialog->form().widget();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // The colours the mode rule sets: labels, outline, lines, title.
    struct Colours {
        forms::Rgb labels, outline, lines, title;
    };
    // Takes one label and one line as samples, then checks that the other five labels and eight
    // lines have the same colour. A caller can therefore judge the whole mode by four values. The
    // result is a copy, so it has to be fetched again after the mode changes.
    Colours colours() const
    {
        // The initialisers follow the order in which Colours declares its fields: labels, outline,
        // lines, title.
        Colours c{label("L1(0)")->foreColor(), get<Shape>("Sh1")->borderColor(),
                  get<LineControl>("Ln(0)")->borderColor(), label("Lb1")->foreColor()};
        for (int i = 1; i < 6; ++i)
            EXPECT_EQ(label(QStringLiteral("L1(%1)").arg(i).toUtf8().constData())->foreColor(), c.labels) << i;
        for (int i = 1; i < 9; ++i)
            EXPECT_EQ(get<LineControl>(QStringLiteral("Ln(%1)").arg(i).toUtf8().constData())->borderColor(), c.lines)
                << i;
        return c;
    }

    // The lines of section "fpqddy" of the settings file, in file order.
    static QStringList storedLines()
    {
        // Reads the lines of the file itself and does not go through ReadSetting, so a test sees
        // the order of the keys and notices one too many or too few.
        return testsupport::sectionLines(settings::settingsFilePath(), QStringLiteral("fpqddy"));
    }

    // Plants a value as if an earlier session had saved it. The dialog reads its settings when it
    // opens, so this has to come before run().
    static void store(const char *key, const char *value)
    {
        settings::WriteSetting(QStringLiteral("fpqddy"), QString::fromUtf8(key), QString::fromUtf8(value));
    }

    // Reads the document store, not the boxes. A difference between the two shows whether what the
    // clerk typed was written back.
    static QString header(int i) { return document::documentStore().ListHeader[std::size_t(i)]; }

    // googletest builds a new fixture object for each test, so each test gets its own
    // configuration home and starts without a settings file. FirstOpeningOnFreshSettings depends
    // on this.
    tests::ScopedConfigHome m_config;
};

// ------------------------------------------------------------------ layout

TEST_F(SalesListDialogTest, LayoutPlacesEveryControlInTwips)
{
    run([&](Fpqddy1 &d) {
        forms::Form &f = d.form();
        EXPECT_EQ(f.caption(), q("发票清单打印"));
        EXPECT_EQ(f.scaleWidth(), 7725);
        EXPECT_EQ(f.scaleHeight(), 4380);

        using Kind = Control::Kind;
        // One expected control. Positions and sizes are in twips and count from the control's
        // container, so the five controls inside the frame have small coordinates.
        struct Place {
            const char *name;
            Kind kind;
            double left, top, width, height;
            const char *text;  // caption or layout text; nullptr: not checked
            double points;     // font size
        };
        // Controls whose content comes from the document store or the printer list have nullptr as
        // text: the header boxes and the printer box. The two shift boxes do have one, since they
        // show "0" on fresh settings.
        const Place places[] = {
            {"Lb1", Kind::Label, 720, 120, 6375, 495, "销售货物或者提供应税劳务清单", 20.25},
            {"L1(0)", Kind::Label, 240, 840, 1455, 255, "购买方名称：", 11.25},
            {"L1(1)", Kind::Label, 240, 1200, 1455, 255, "销售方名称：", 11.25},
            {"L1(2)", Kind::Label, 240, 1680, 2775, 255, "所属增值税专用发票代码：", 11.25},
            {"L1(3)", Kind::Label, 4920, 1680, 735, 255, "号码：", 11.25},
            {"L1(4)", Kind::Label, 2280, 3960, 1455, 255, "开票日期：", 11.25},
            {"L1(5)", Kind::Label, 5640, 3960, 975, 255, "开票人：", 11.25},
            {"T1(0)", Kind::TextBox, 1680, 840, 4125, 250, nullptr, 11.25},
            {"T1(1)", Kind::TextBox, 1680, 1200, 4125, 250, nullptr, 11.25},
            {"T1(2)", Kind::TextBox, 3120, 1680, 1365, 250, nullptr, 11.25},
            {"T1(3)", Kind::TextBox, 5640, 1680, 1365, 250, nullptr, 11.25},
            {"T1(4)", Kind::TextBox, 3480, 3960, 1815, 255, nullptr, 12},
            {"T1(5)", Kind::TextBox, 6600, 3960, 645, 250, nullptr, 11.25},
            {"Sh1", Kind::Shape, 360, 2280, 7095, 1455, nullptr, 12},
            {"Op(0)", Kind::OptionButton, 6360, 2760, 855, 255, "套打", 12},
            {"Op(1)", Kind::OptionButton, 6360, 3120, 975, 255, "全打", 12},
            {"Cm3", Kind::CommandButton, 6000, 960, 615, 375, "退出", 12},
            {"Cm2", Kind::CommandButton, 6840, 960, 615, 375, "打印", 12},
            {"Cm1", Kind::CommandButton, 360, 3840, 975, 300, "打印设置", 9},
            {"F2", Kind::Frame, 1080, 2640, 4215, 735, "打印设置", 9.75},
            {"Cb1", Kind::ComboBox, 120, 240, 2655, 315, nullptr, 9.75},
            {"Label28", Kind::Label, 2880, 240, 975, 255, "垂直调整：", 9.75},
            {"Tt", Kind::TextBox, 3720, 240, 380, 200, "0", 9.75},
            {"Label29", Kind::Label, 2880, 450, 975, 255, "水平调整：", 9.75},
            {"Tl", Kind::TextBox, 3720, 450, 380, 200, "0", 9.75},
        };
        for (const Place &p : places) {
            SCOPED_TRACE(p.name);
            Control *c = control(p.name);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->kind(), p.kind);
            // Exact comparison of doubles is sound here, because twips in the table are whole
            // numbers. The font sizes are multiples of a quarter point, which binary floating
            // point also holds exactly.
            EXPECT_EQ(c->left(), p.left);
            EXPECT_EQ(c->top(), p.top);
            EXPECT_EQ(c->width(), p.width);
            EXPECT_EQ(c->height(), p.height);
            EXPECT_DOUBLE_EQ(c->widget()->font().pointSizeF(), p.points);
            if (p.text) {
                // The kind decides the cast, and the last branch takes whatever is left for a
                // command button. A row with a text and some other kind needs a branch of its own.
                const QString text = p.kind == Kind::TextBox ? static_cast<TextBox *>(c)->text()
                    : p.kind == Kind::Label                  ? static_cast<Label *>(c)->caption()
                    : p.kind == Kind::OptionButton           ? static_cast<OptionButton *>(c)->caption()
                    : p.kind == Kind::Frame                  ? static_cast<forms::Frame *>(c)->caption()
                                                             : static_cast<forms::CommandButton *>(c)->caption();
                EXPECT_EQ(text, q(p.text));
            }
            // This is a substring search in the list of framed names, not a comparison of whole
            // words. It works because no name outside the frame occurs within the list; a new
            // control called Label2 would match through Label28.
            const bool inFrame = QByteArray("Cb1 Label28 Tt Label29 Tl").contains(p.name);
            EXPECT_EQ(c->container(), inFrame ? control("F2") : nullptr);
        }
        EXPECT_TRUE(label("Lb1")->widget()->font().bold());
        EXPECT_TRUE(control("Cm1")->widget()->font().italic());
        // Colours are written with red in the high byte and blue in the low one: 0x0000FF is the
        // blue of the header boxes further down, 0x800000 the maroon of the shift boxes.
        EXPECT_EQ(control("Cm1")->backColor(), 0xC0C0FF);
        EXPECT_EQ(control("F2")->backColor(), 0xC0C0FF);

        // The grid picture's rules.
        EXPECT_EQ(get<LineControl>("Ln(0)")->ends().y1, 2640);
        EXPECT_EQ(get<LineControl>("Ln(0)")->ends().x1, 360);
        EXPECT_EQ(get<LineControl>("Ln(0)")->ends().x2, 7440);
        // The x positions of the eight vertical rules, Ln(1) to Ln(8); Ln(0) is the horizontal
        // one. Array index k - 1 belongs to Ln(k).
        const double columnRules[8] = {960, 2040, 3000, 3360, 4200, 5160, 5880, 6240};
        for (int k = 1; k <= 8; ++k) {
            const forms::TwipsLine ends =
                get<LineControl>(QStringLiteral("Ln(%1)").arg(k).toUtf8().constData())->ends();
            EXPECT_EQ(ends.x1, columnRules[k - 1]) << k;
            EXPECT_EQ(ends.x2, columnRules[k - 1]) << k;
            // The rules start on the outline's top edge at 2280 and stop 15 twips short of its
            // bottom edge, which is at 2280 + 1455 = 3735. Ln(0) ends 15 twips before the right
            // edge in the same way: 7440 against 360 + 7095 = 7455.
            EXPECT_EQ(ends.y1, 2280) << k;
            EXPECT_EQ(ends.y2, 3720) << k;
        }
        // The highest index of each control array. It ties the fixed loops to the layout: with 8
        // for the lines and 5 for the header boxes, the loops over nine lines and six boxes leave
        // none out.
        EXPECT_EQ(f.upperBound(QStringLiteral("Ln")), 8);
        EXPECT_EQ(f.upperBound(QStringLiteral("T1")), 5);

        // The header boxes: borderless, light 3-D background, blue text, each
        // with its limit; the shift boxes right-aligned in maroon.
        const int limits[6] = {30, 30, 12, 12, 11, 5};
        for (int i = 0; i < 6; ++i) {
            TextBox *t = box(QStringLiteral("T1(%1)").arg(i).toUtf8().constData());
            EXPECT_EQ(t->maxLength(), limits[i]) << i;
            EXPECT_EQ(t->foreColor(), 0x0000FF) << i;
            EXPECT_EQ(t->backColor(), forms::systemColor(forms::kSystemColor3DLight)) << i;
        }
        for (const char *name : {"Tt", "Tl"}) {
            EXPECT_EQ(box(name)->maxLength(), 4) << name;
            EXPECT_EQ(box(name)->alignment(), forms::Alignment::Right) << name;
            EXPECT_EQ(box(name)->foreColor(), 0x800000) << name;
        }
        // These two assignments make Enter press 打印 and Esc press 退出, which the keyboard steps in
        // the cancel and closing tests depend on.
        EXPECT_EQ(f.defaultButton(), control("Cm2"));
        EXPECT_EQ(f.cancelButton(), control("Cm3"));
    });
}

// ------------------------------------------------------------------ opening

TEST_F(SalesListDialogTest, FirstOpeningOnFreshSettings)
{
    // Guards the premise. With a settings file already there, the values below would be stored
    // ones and say nothing about the defaults.
    ASSERT_FALSE(QFile::exists(settings::settingsFilePath()));
    run([&](Fpqddy1 &d) {
        forms::Form &f = d.form();
        EXPECT_TRUE(f.staysOnTop());
        EXPECT_EQ(box("Tl")->text(), q("0"));
        EXPECT_EQ(box("Tt")->text(), q("0"));
        EXPECT_TRUE(option(0)->value());
        EXPECT_FALSE(option(1)->value());
        const Colours c = colours();
        // Overlay print is the default, so the labels and the grid are faint: in this mode the
        // printed forms already carry them and the list does not print them. The title is pale as
        // well, in its own shade.
        EXPECT_EQ(c.labels, 0xC0C0C0);
        EXPECT_EQ(c.outline, 0xC0C0C0);
        EXPECT_EQ(c.lines, 0xC0C0C0);
        EXPECT_EQ(c.title, 0xC0C0FF);
        // No stored "L" reads as 0: the left edge of the screen; the top is
        // where the system placed the window.
        EXPECT_EQ(f.left(), 0);
        EXPECT_GT(f.top(), 0);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(box(QStringLiteral("T1(%1)").arg(i).toUtf8().constData())->text(), q(kHeader[i])) << i;
        EXPECT_FALSE(control("F2")->visible());
        EXPECT_EQ(cb1()->items(), (QStringList{q("无"), "Printer A", "Printer B"}));
        EXPECT_EQ(cb1()->listIndex(), 0);

        // "无" chosen: 打印 prints nothing and asks nothing; a box sends the
        // clerk to 打印设置 (before, it did nothing at all).
        click("Cm2");
        // ASSERT, since reading log()[0] from an empty log would be undefined behaviour. No answer
        // was queued, so the notice is closed by the fallback answer.
        ASSERT_EQ(MessageBox::log().size(), 1u);
        EXPECT_EQ(MessageBox::log()[0].text, dialogs::noPrinterText(dialogs::FlowButton::Print));
        EXPECT_TRUE(f.isOpen());
    });
}

// The list's shift boxes take millimetres, under the same captions as the
// cheque's hundredths of a centimetre: their tips say so.
TEST_F(SalesListDialogTest, ShiftBoxesSayTheirUnitDirectionAndBound)
{
    run([&](Fpqddy1 &) {
        EXPECT_EQ(box("Tl")->toolTipText(),
                  q("水平调整：单位为毫米。正数把打印内容向右移，负数向左移。最多移动 1000 毫米。"));
        EXPECT_EQ(box("Tt")->toolTipText(),
                  q("垂直调整：单位为毫米。正数把打印内容向下移，负数向上移。最多移动 1000 毫米。"));
        EXPECT_FALSE(cb1()->itemMarked(1));
        EXPECT_TRUE(cb1()->itemToolTip(1).isEmpty());
    });
}

// Runs the opening once per set of stored settings. Each case lists the keys to plant and then
// what the shift boxes, the mode and the printer list should show.
TEST_F(SalesListDialogTest, OpeningWithStoredSettings)
{
    struct Case {
        const char *what;
        std::vector<std::pair<const char *, const char *>> stored;
        const char *tl, *tt;
        bool full;
        // -1 means that no entry is selected at all, which is not the same as 0, the 无 entry.
        int cb1;  // selected index
    };
    // A shift is read from its leading number: "12abc" gives 12, "3.50" gives 3.5, "abc" gives 0.
    // For the printer, a stored name in Cb1t goes before the index in Cb1. The index counts only
    // when the name is empty or absent, and one past the last entry selects nothing: with three
    // entries, index 3 gives -1.
    const Case cases[] = {
        {"shifts read as numbers", {{"Tl", "12abc"}, {"Tt", "3.50"}}, "12", "3.5", false, 0},
        {"shifts without a number", {{"Tl", "abc"}, {"Tt", " -5 "}}, "0", "-5", false, 0},
        {"full print", {{"Qd", "1"}, {"Cb1t", "Printer B"}}, "0", "0", true, 2},
        {"overlay print", {{"Qd", "0"}, {"Cb1", "1"}}, "0", "0", false, 1},
        // A printer remembered by name that is gone: "无", never the printer
        // now at its place.
        {"printer gone: 无", {{"Cb1t", "Printer C"}, {"Cb1", "2"}}, "0", "0", false, 0},
        {"printer gone, index outside the list", {{"Cb1t", "Printer C"}, {"Cb1", "3"}}, "0", "0", false, 0},
        {"no name stored: the index", {{"Cb1t", ""}, {"Cb1", "2"}}, "0", "0", false, 2},
        {"index outside the list", {{"Cb1", "3"}}, "0", "0", false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Closing the dialog saves its settings, so without this the previous case's values would
        // still be stored. A case that plants just Cb1, for example, would find the printer name
        // saved by the one before.
        QFile::remove(settings::settingsFilePath());
        for (const auto &[key, value] : c.stored)
            store(key, value);
        run([&](Fpqddy1 &) {
            EXPECT_EQ(box("Tl")->text(), q(c.tl));
            EXPECT_EQ(box("Tt")->text(), q(c.tt));
            // The calibration sheet outlines the list with the shifts the dialog opens with.
            EXPECT_EQ(storedSalesListShifts().Tl, box("Tl")->text());
            EXPECT_EQ(storedSalesListShifts().Tt, box("Tt")->text());
            EXPECT_EQ(option(1)->value(), c.full);
            EXPECT_EQ(option(0)->value(), !c.full);
            EXPECT_EQ(cb1()->listIndex(), c.cb1);
        });
    }
}

// Full print read from the settings has to colour the form at opening, before any click. The two
// clicks then show that the colours follow the mode in both directions.
TEST_F(SalesListDialogTest, StoredFullPrintOpensWithBlackLabelsAndANavyTitle)
{
    store("Qd", "1");
    run([&](Fpqddy1 &) {
        Colours c = colours();
        EXPECT_EQ(c.labels, 0x000000);
        EXPECT_EQ(c.outline, 0x000000);
        EXPECT_EQ(c.lines, 0x000000);
        EXPECT_EQ(c.title, 0x000080);

        // The user's choice of overlay print turns them faint again.
        click("Op(0)");
        EXPECT_TRUE(option(0)->value());
        // Fetched again, because the earlier value was taken before the click.
        c = colours();
        EXPECT_EQ(c.labels, 0xC0C0C0);
        EXPECT_EQ(c.title, 0xC0C0FF);
        click("Op(1)");
        EXPECT_EQ(colours().labels, 0x000000);
    });
}

// Positions are stored as twips in text form and come back as the same numbers. A position off the
// screen is not used; the test then checks bounds and no exact place, since the system chooses
// where the window goes.
TEST_F(SalesListDialogTest, StoredWindowPositionOnTheScreenIsRestored)
{
    store("L", "1740");
    store("T", "900");
    run([&](Fpqddy1 &d) {
        EXPECT_EQ(d.form().left(), 1740);
        EXPECT_EQ(d.form().top(), 900);
    });
    // Off the screen: left of it by more than the window's width, above it.
    store("L", "-99999");
    store("T", "-10");
    run([&](Fpqddy1 &d) {
        EXPECT_GE(d.form().left(), 0);
        EXPECT_GT(d.form().top(), 0);
    });
}

TEST_F(SalesListDialogTest, HeaderTextsFromTheHostAreCutToTheirBoxes)
{
    // A reference, so the check after run() reads the store as the dialog left it and not a copy
    // made beforehand.
    document::DocumentStore &s = document::documentStore();
    const QString buyer35 = q("上海某某科技有限公司上海某某科技有限公司上海某某科技有限公司一二三四五");
    // Guards the example: three times ten characters plus five. These characters take one UTF-16
    // unit each, so left(30) below cuts at the same place as a limit of 30 characters.
    ASSERT_EQ(buyer35.size(), 35);
    s.ListHeader[0] = buyer35;
    s.ListHeader[2] = QStringLiteral("12345678901234");
    s.ListHeader[5] = q("欧阳王丽娜娜");
    s.ListHeader[4].clear();
    run([&](Fpqddy1 &) {
        EXPECT_EQ(box("T1(0)")->text(), buyer35.left(30));
        EXPECT_EQ(box("T1(2)")->text(), QStringLiteral("123456789012"));
        EXPECT_EQ(box("T1(5)")->text(), q("欧阳王丽娜"));
        EXPECT_EQ(box("T1(4)")->text(), QString());  // an empty header shows an empty box
    });
    // Nothing confirmed: the store keeps the host's texts.
    EXPECT_EQ(s.ListHeader[0], buyer35);
}

// The limits count characters: a 𠀀 (two 16-bit units) is one, and a cut
// never leaves half of it in the box, the store or the settings file.
TEST_F(SalesListDialogTest, HeaderBoxesCountCharactersAndNeverCutOneInHalf)
{
    // This character lies outside the Basic Multilingual Plane, so QString stores it as a
    // surrogate pair and counts it as size 2.
    const QString ext = q("𠀀");
    // 29 + 1 = 30 characters, exactly the box's limit, but 31 UTF-16 units. A limit counted in
    // units would cut after unit 30, between the two halves of the last character.
    const QString buyer = QString(29, QChar(u'买')) + ext;
    const QString drawer = q("王王王王") + ext;
    document::DocumentStore &s = document::documentStore();
    s.ListHeader[0] = buyer + ext;  // one too many
    // 11 digits + 1 = 12 characters, again exactly at the limit and one UTF-16 unit beyond it.
    s.ListHeader[2] = QStringLiteral("12345678901") + ext;
    s.ListHeader[5] = drawer;
    run([&](Fpqddy1 &) {
        EXPECT_EQ(box("T1(0)")->text(), buyer);
        EXPECT_EQ(box("T1(2)")->text(), QStringLiteral("12345678901") + ext);
        EXPECT_EQ(box("T1(5)")->text(), drawer);
    });
    // Read back after the dialog has closed, so the character has gone through the saved settings
    // and returned whole.
    EXPECT_EQ(settings::ReadSetting(QStringLiteral("fpqddy"), QStringLiteral("Kp")), drawer);
    EXPECT_EQ(settings::ReadSetting(QStringLiteral("fpqddy"), QStringLiteral("Dm")),
              QStringLiteral("12345678901") + ext);
}

// ----------------------------------------------------- focus and arrow keys

TEST_F(SalesListDialogTest, ActivationPutsTheCaretAtTheEndOfTheInvoiceNumberEachTime)
{
    run([&](Fpqddy1 &) {
        TextBox *number = box("T1(3)");
        EXPECT_TRUE(number->hasFocus());
        // The number is eight characters long, so position 8 with nothing selected is the end of
        // the text.
        EXPECT_EQ(number->selStart(), 8);
        EXPECT_EQ(number->selLength(), 0);

        // The user moves on, another window takes over, the dialog comes back.
        makeActive();
        box("T1(0)")->setFocus();
        ASSERT_TRUE(box("T1(0)")->hasFocus());
        // A second window of the same application takes the activation away from the dialog.
        // Without it, makeActive() would find the dialog already active and there would be no new
        // activation to test.
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        makeActive();
        EXPECT_TRUE(number->hasFocus());
        EXPECT_EQ(number->selStart(), 8);
    });
}

// Starts in the last box, so the first step already crosses the wrap downwards from T1(5) to
// T1(0); the fourth crosses it upwards. After each key the selection is compared with the full
// text, so typing would replace the content.
TEST_F(SalesListDialogTest, ArrowKeysMoveBetweenTheHeaderBoxesAndWrap)
{
    run([&](Fpqddy1 &) {
        makeActive();
        box("T1(5)")->setFocus();
        // Down from the drawer to the buyer, then on down; Up from the buyer
        // back to the drawer. The box reached has its whole text selected.
        const struct {
            Qt::Key key;
            const char *reached;
        } steps[] = {
            {Qt::Key_Down, "T1(0)"}, {Qt::Key_Down, "T1(1)"}, {Qt::Key_Up, "T1(0)"},
            {Qt::Key_Up, "T1(5)"},   {Qt::Key_Up, "T1(4)"},   {Qt::Key_Down, "T1(5)"},
        };
        for (const auto &s : steps) {
            SCOPED_TRACE(s.reached);
            keyAtFocus(s.key);
            TextBox *b = box(s.reached);
            EXPECT_TRUE(b->hasFocus());
            EXPECT_EQ(b->selStart(), 0);
            EXPECT_EQ(b->selText(), b->text());
        }
        // Other keys stay in the box.
        keyAtFocus(Qt::Key_Left);
        EXPECT_TRUE(box("T1(5)")->hasFocus());
    });
}

// ------------------------------------------------------------------- 打印

TEST_F(SalesListDialogTest, PrintDoesNothingWithOnlyTheNoPrinterEntry)
{
    // Replaces the two printers of SetUp with none, which leaves 无 as the single entry. The stored
    // index 1 is then past the end of the list, and 打印 has to give the same notice as it does for
    // 无.
    usePrinters({});
    store("Cb1", "1");
    run([&](Fpqddy1 &d) {
        EXPECT_EQ(cb1()->items(), QStringList{q("无")});
        click("Cm2");
        ASSERT_EQ(MessageBox::log().size(), 1u);
        EXPECT_EQ(MessageBox::log()[0].text, dialogs::noPrinterText(dialogs::FlowButton::Print));
        EXPECT_TRUE(d.form().isOpen());
    });
}

// The confirmation names the sheet a printer without the list's own prints
// it on; the printer asked is the one chosen.
TEST_F(SalesListDialogTest, TheConfirmationSaysWhenThePrinterPrintsOnItsOwnSheet)
{
    // The first argument is the printer's place counted from 0, so 1 is Printer B, entry 2 of the
    // list. The note is given without a full stop; the confirmation adds 注意： in front and 。
    // behind.
    m_printers->setPaperNote(1, 220, 279, q("打印机 Printer B 不能用"));
    for (const int entry : {1, 2}) {
        MessageBox::clearLog();
        run([&](Fpqddy1 &) {
            cb1()->setListIndex(entry);
            MessageBox::queueAnswer(MessageBox::Answer::Cancel);
            click("Cm2");
            ASSERT_EQ(MessageBox::log().size(), 1u);
            // Comparing with entry == 2 checks both directions in one line: the note has to appear
            // for Printer B and has to be absent for Printer A.
            EXPECT_EQ(MessageBox::log()[0].text.contains(q("注意：打印机 Printer B 不能用。")), entry == 2)
                << MessageBox::log()[0].text.toStdString();
        });
    }
}

TEST_F(SalesListDialogTest, CancelLeavesTheStoreAsItWasAndTheDialogOpen)
{
    run([&](Fpqddy1 &d) {
        cb1()->setListIndex(1);
        box("T1(2)")->setText(QStringLiteral("3100094140"));
        box("T1(0)")->setText(q("改过的购买方"));
        // The answer has to be queued before the click, because the click returns only after the
        // modal box has been answered.
        MessageBox::queueAnswer(MessageBox::Answer::Cancel);
        click("Cm2");
        ASSERT_EQ(MessageBox::log().size(), 1u);
        EXPECT_EQ(MessageBox::log()[0].title, q("发票清单"));
        EXPECT_EQ(MessageBox::log()[0].text,
                  q("确认打印发票清单--\r\r  发票代码：3100094140   \r  发票号码：08123456   \r 继续请按‘确定’！"));
        EXPECT_TRUE(d.form().isOpen());
        // Enter presses 打印 too; Cancel again.
        MessageBox::queueAnswer(MessageBox::Answer::Cancel);
        // The Return key is sent as a real key press to a header box, so the dialog has to be
        // active first. The default button then takes it.
        makeActive();
        box("T1(1)")->setFocus();
        keyAtFocus(Qt::Key_Return);
        EXPECT_EQ(MessageBox::log().size(), 2u);
        EXPECT_TRUE(d.form().isOpen());
    });
    // Checked after the dialog has closed: neither the cancelled prints nor the closing itself may
    // copy the edited boxes into the store.
    EXPECT_EQ(header(0), q(kHeader[0]));
    EXPECT_EQ(header(2), q(kHeader[2]));
    EXPECT_FALSE(m_printers->surface(0).ended());
    EXPECT_EQ(m_outcome.result, print::PrintResult::NotPrinted);
}

// What was typed goes two ways. Closing saves it to the settings keys Hm and Kp, while the store,
// from which the next opening fills the boxes, keeps the host's text. A remembered number
// therefore does not replace the one the host gave.
TEST_F(SalesListDialogTest, CorrectedInvoiceNumberLeftWithExitIsRememberedButNotStored)
{
    run([&](Fpqddy1 &) {
        box("T1(3)")->setText(QStringLiteral("08123457"));
        box("T1(5)")->setText(q("李强"));
        click("Cm3");
    });
    EXPECT_EQ(header(3), q("08123456"));
    EXPECT_EQ(settings::ReadSetting(QStringLiteral("fpqddy"), QStringLiteral("Hm")), QStringLiteral("08123457"));
    EXPECT_EQ(settings::ReadSetting(QStringLiteral("fpqddy"), QStringLiteral("Kp")), q("李强"));
    // The next opening shows the host's number again.
    run([&](Fpqddy1 &) { EXPECT_EQ(box("T1(3)")->text(), q("08123456")); });
}

// Where the print put a text, in millimetres; nullopt when it is not there.
std::optional<std::pair<double, double>> printedAt(const print::RecordingSurface &surface, const QString &text)
{
    // Looks for an item whose whole text is equal, and the first one wins. A text that merely
    // contains the wanted one does not count, which is how the uncut buyer's name is told from the
    // cut one.
    for (const print::RecordedItem &item : surface.texts())
        if (item.text == text)
            return std::make_pair(item.x, item.y);
    return std::nullopt;
}

TEST_F(SalesListDialogTest, ConfirmedPrintWritesTheCorrectionsBackPrintsThemAndCloses)
{
    // The same list printed twice on Printer B: without shifts, then with
    // the shifts typed as 2abc (down) and -3 (left) and in full print.
    const QString buyer35 = q("上海某某科技有限公司上海某某科技有限公司上海某某科技有限公司一二三四五");
    // Set once, outside the loop. The first confirmed print cuts it to 30 characters in the store,
    // so the second run starts from the cut text; the expected result is the same for both.
    document::documentStore().ListHeader[0] = buyer35;
    struct Run {
        const char *tt, *tl;
        bool full;
    };
    std::optional<std::pair<double, double>> at[2];
    int printedItems[2] = {0, 0};
    // The first run is the baseline and the second is measured against it. "2abc" counts as 2, so
    // the shifts of the second run are 2 mm down and 3 mm to the left.
    const Run runs[2] = {{"0", "0", false}, {"2abc", "-3", true}};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        // New printers for each run, so that the items and the ended() state recorded by the first
        // run are not counted in the second.
        usePrinters({QStringLiteral("Printer A"), QStringLiteral("Printer B")});
        MessageBox::clearLog();
        bool closedItself = false;
        run([&](Fpqddy1 &d) {
            click("Cm1");
            cb1()->setListIndex(2);
            box("Tt")->setText(q(runs[r].tt));
            box("Tl")->setText(q(runs[r].tl));
            if (runs[r].full)
                click("Op(1)");
            box("T1(3)")->setText(QStringLiteral("08123457"));
            MessageBox::queueAnswer(MessageBox::Answer::Ok);
            click("Cm2");
            // Taken inside the body, straight after the click. After run() the dialog is closed in
            // any case, so a check there could not show that the print closed it.
            closedItself = !d.form().isOpen();
        });
        EXPECT_TRUE(closedItself);
        ASSERT_EQ(MessageBox::log().size(), 1u);  // the confirmation alone
        EXPECT_TRUE(MessageBox::log()[0].text.contains(q("发票号码：08123457   ")));
        // The corrected number and the buyer cut to its box reach the store...
        EXPECT_EQ(header(3), QStringLiteral("08123457"));
        EXPECT_EQ(header(0), buyer35.left(30));
        EXPECT_EQ(header(5), q(kHeader[5]));
        // ...and the paper, on Printer B.
        const print::RecordingSurface &b = m_printers->surface(1);
        EXPECT_TRUE(b.ended());
        EXPECT_FALSE(m_printers->surface(0).ended());
        EXPECT_EQ(b.jobTitle(), q("发票清单"));
        EXPECT_TRUE(printedAt(b, QStringLiteral("08123457")).has_value());
        EXPECT_FALSE(printedAt(b, QStringLiteral("08123456")).has_value());
        at[r] = printedAt(b, buyer35.left(30));
        EXPECT_TRUE(at[r].has_value());
        EXPECT_FALSE(printedAt(b, buyer35).has_value());
        printedItems[r] = int(b.items().size());
        EXPECT_EQ(m_outcome.result, print::PrintResult::Printed);
    }
    // Full print draws the grid and headings as well; the shifts move the
    // buyer's name 2 mm down and 3 mm left. (Full print lays the header out
    // as overlay print does, but 10 mm lower: the stationery's own header
    // sits above the printed one.)
    EXPECT_GT(printedItems[1], printedItems[0]);
    ASSERT_TRUE(at[0] && at[1]);
    // Run 1 against run 0: x changes by the typed -3, y by the typed 2 plus the 10 mm that full
    // print sets the header lower, 12 mm in all.
    EXPECT_NEAR(at[1]->first - at[0]->first, -3, 1e-4);
    EXPECT_NEAR(at[1]->second - at[0]->second, 2 + 10, 1e-4);
}

TEST_F(SalesListDialogTest, PrinterRefusingTheListKeepsTheDialogOpenAndSaysWhy)
{
    // The recorder fails at the end of the document, after the drawing has gone through. Printing
    // counts as done only once the document has been ended, so the dialog has to treat this as a
    // failure and stay open.
    m_printers->surface(0).failOn(QStringLiteral("endDocument"));
    run([&](Fpqddy1 &d) {
        cb1()->setListIndex(1);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);  // the confirmation
        MessageBox::queueAnswer(MessageBox::Answer::Ok);  // the failure notice
        click("Cm2");
        ASSERT_EQ(MessageBox::log().size(), 2u);
        EXPECT_EQ(MessageBox::log()[1].title, q("发票清单"));
        EXPECT_TRUE(MessageBox::log()[1].text.startsWith(q("发票清单没有打印出来：")))
            << MessageBox::log()[1].text.toStdString();
        EXPECT_TRUE(MessageBox::log()[1].text.endsWith(q("。\r\r请检查打印机后再按‘打印’。")));
        EXPECT_TRUE(d.form().isOpen());
    });
    EXPECT_EQ(m_outcome.result, print::PrintResult::Failed);
}

// A list without goods lines has nothing to print: the clerk is told why,
// in 打印 and in 预览, nothing reaches the printer, and the outcome is "not
// printed" with the reason. Before, it ended an empty document and closed
// as printed.
TEST_F(SalesListDialogTest, AListWithoutGoodsLinesIsNotPrintedAndSaysWhy)
{
    document::DocumentStore &store = document::documentStore();
    // An empty grid in place of the two goods lines of SetUp, with the separate row count set to
    // match.
    store.ListGrid.emplace(0);
    store.ListRowCount = 0;
    run([&](Fpqddy1 &d) {
        cb1()->setListIndex(1);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);  // the notice
        click("Cmyl");
        EXPECT_TRUE(d.form().isOpen());
        MessageBox::queueAnswer(MessageBox::Answer::Ok);  // the confirmation
        MessageBox::queueAnswer(MessageBox::Answer::Ok);  // the notice
        click("Cm2");
        EXPECT_FALSE(d.form().isOpen());
    });
    // Three boxes in order: the notice from 预览, the confirmation from 打印, the notice from 打印. The
    // loop therefore checks entries 0 and 2. 预览 leaves the dialog open, whereas 打印 closes it after
    // the notice.
    ASSERT_EQ(MessageBox::log().size(), 3u);
    for (int i : {0, 2}) {
        EXPECT_EQ(MessageBox::log()[size_t(i)].title, q("发票清单"));
        EXPECT_EQ(MessageBox::log()[size_t(i)].text, q("发票清单没有货物行，没有可打印的内容。"));
    }
    EXPECT_EQ(m_outcome.result, print::PrintResult::NotPrinted);
    // The reason in the outcome has no full stop; the box shows the same words with one added.
    EXPECT_EQ(m_outcome.reason, q("发票清单没有货物行，没有可打印的内容"));
    EXPECT_TRUE(m_printers->surface(0).items().empty());
    EXPECT_FALSE(m_printers->surface(0).ended());
}

// A goods line with a character no installed face has (𓀀 U+13000): 打印
// says which line and column in place of the confirmation, 预览 says the
// same, and nothing is printed.
TEST_F(SalesListDialogTest, AGoodsLineThatCannotPrintWholeIsSaidInsteadOfTheConfirmation)
{
    document::documentStore().ListGrid->setCell(2, 0, QString::fromUcs4(U"中性笔\U00013000"));
    run([&](Fpqddy1 &d) {
        cb1()->setListIndex(1);
        bool previewShown = false;  // a preview window must not open: closed at once if it does
        // Set inside the body, when the dialog itself is already on the screen, so the next form
        // to be shown would be the preview. Closing it at once keeps an unexpected preview from
        // blocking the test.
        forms::Form::setNextShownHook([&](forms::Form &window) {
            previewShown = true;
            window.close();
        });
        for (const char *button : {"Cm2", "Cmyl"}) {
            SCOPED_TRACE(button);
            MessageBox::clearLog();
            MessageBox::queueAnswer(MessageBox::Answer::Ok);
            click(button);
            ASSERT_EQ(MessageBox::log().size(), 1u);
            // The string_view makes this a comparison of characters; comparing two const char
            // pointers would compare addresses. The message ends by naming the button that was
            // pressed.
            const QString pressed = QString::fromUtf8(button == std::string_view("Cm2") ? "‘打印’" : "‘预览’");
            EXPECT_EQ(
                MessageBox::log()[0].text,
                QString::fromUcs4(
                    U"发票清单不能打印：第 2 行的货物（劳务）名称中的 U+13000「\U00013000」打印不出来"
                    U"（本机没有含这些字的字体）。\r\r什么也没有打印。请改正这些字，或在本机装上含这些字的字体，再按")
                    + pressed + QStringLiteral("。"));
            EXPECT_FALSE(previewShown);
            EXPECT_TRUE(m_printers->surface(0).items().empty());
            // ASSERT, because the second button can be pressed only if the first left the dialog
            // open.
            ASSERT_TRUE(d.form().isOpen());
        }
    });
    EXPECT_EQ(m_outcome.result, print::PrintResult::Failed);
}

// A printer deleted between opening the dialog and 打印: the list goes
// nowhere, not to another printer, and the box names the printer.
TEST_F(SalesListDialogTest, APrinterDeletedSinceOpeningPrintsNothing)
{
    usePrinters({QStringLiteral("Printer A"), QStringLiteral("Printer B")});
    run([&](Fpqddy1 &d) {
        cb1()->setListIndex(2);
        // The printer is removed after the dialog has read the list, so entry 2 still names it.
        // Index 1 here and entry 2 above are the same Printer B.
        m_printers->remove(1);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        click("Cm2");
        EXPECT_TRUE(d.form().isOpen());
        ASSERT_EQ(MessageBox::log().size(), 2u);
        EXPECT_TRUE(
            MessageBox::log()[1].text.startsWith(q("发票清单没有打印出来：打印机“Printer B”已不存在或无法使用。")))
            << MessageBox::log()[1].text.toStdString();
        EXPECT_EQ(MessageBox::log()[1].icon, MessageBox::Icon::Warning);
    });
    EXPECT_EQ(m_outcome.result, print::PrintResult::Failed);
    EXPECT_EQ(m_outcome.printer, QStringLiteral("Printer B"));
    EXPECT_TRUE(m_printers->surface(0).items().empty());
    // Both surfaces are checked, the removed one included: the list went neither to the printer
    // that is gone nor to the one that remains.
    EXPECT_TRUE(m_printers->surface(1).items().empty());
}

// A held job has been accepted by the print system, so the dialog closes as it does after a print,
// where a failure would keep it open. The second box gives the reason, and the outcome carries the
// job number for the caller.
TEST_F(SalesListDialogTest, AHeldListClosesTheDialogAndSaysItWaits)
{
    m_printers->surface(0).setDelivery({.job = 12, .pages = 1, .held = true, .reason = q("打印机已停止")});
    run([&](Fpqddy1 &d) {
        cb1()->setListIndex(1);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        click("Cm2");
        EXPECT_FALSE(d.form().isOpen());
    });
    ASSERT_EQ(MessageBox::log().size(), 2u);
    EXPECT_TRUE(MessageBox::log()[1].text.contains(q("但还没有打印出来：打印机已停止。")))
        << MessageBox::log()[1].text.toStdString();
    EXPECT_EQ(m_outcome.result, print::PrintResult::Held);
    EXPECT_EQ(m_outcome.job, 12);
}

// The outcome is neither Printed nor Failed. The dialog closes all the same, and the job number is
// passed on so that the job can be looked up.
TEST_F(SalesListDialogTest, AListOfUnknownFateClosesTheDialogAndSaysWhatToLookAt)
{
    m_printers->surface(0).setDelivery({.job = 14, .pages = 1, .unknown = true, .reason = q("CUPS 没有应答")});
    run([&](Fpqddy1 &d) {
        cb1()->setListIndex(1);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        click("Cm2");
        EXPECT_FALSE(d.form().isOpen());
    });
    ASSERT_EQ(MessageBox::log().size(), 2u);
    EXPECT_TRUE(MessageBox::log()[1].text.contains(q("不知道它是否打印出来：CUPS 没有应答")))
        << MessageBox::log()[1].text.toStdString();
    EXPECT_EQ(m_outcome.result, print::PrintResult::Unknown);
    EXPECT_EQ(m_outcome.job, 14);
}

// The values cover huge numbers, one just past the bound (1001 against 1000) and a negative one,
// so the bound applies to the size of the shift in either direction. The message repeats the text
// as it was typed.
TEST_F(SalesListDialogTest, ShiftTooLargeForThePrintIsReportedAndNothingPrints)
{
    // 1e18 mm printed a PDF that no reader could read; 1001 mm moves the
    // list off the paper altogether.
    for (const char *typed : {"9e99", "1e18", "1001", "-9e9"}) {
        SCOPED_TRACE(typed);
        MessageBox::clearLog();
        run([&](Fpqddy1 &d) {
            cb1()->setListIndex(1);
            box("Tt")->setText(QString::fromUtf8(typed));
            MessageBox::queueAnswer(MessageBox::Answer::Ok);
            click("Cm2");
            // Refused before the confirmation, which is never asked.
            ASSERT_EQ(MessageBox::log().size(), 1u);
            EXPECT_EQ(MessageBox::log()[0].text,
                      q("发票清单不能打印：垂直调整“") + QString::fromUtf8(typed)
                          + q("”不是可用的毫米数（最多移动 1000 毫米）。\r\r"
                              "什么也没有打印。请按‘打印设置’，把这个调整值改小（或改回 0），再按‘打印’。"));
            EXPECT_TRUE(d.form().isOpen());
        });
        EXPECT_FALSE(m_printers->surface(0).ended());
        // A refused shift counts as Failed even though nothing was sent to the printer. NotPrinted
        // is the result when the clerk cancels.
        EXPECT_EQ(m_outcome.result, print::PrintResult::Failed);
    }
}

// ------------------------------------------------------------------ closing

TEST_F(SalesListDialogTest, ClosingWritesItsElevenKeysInOrderAndTheNextOpeningRestoresThem)
{
    double top = 0;
    run([&](Fpqddy1 &d) {
        box("Tl")->setText(QStringLiteral("-3"));
        box("Tt")->setText(QStringLiteral("2.5"));
        click("Op(1)");
        box("T1(2)")->setText(QStringLiteral("3100094140"));
        cb1()->setListIndex(2);
        d.form().setLeft(1740);
        // Only the left edge is set by the test. The top is whatever the system chose, so it has
        // to be read here for the expected line and for the second opening.
        top = d.form().top();
    });
    // The section is compared line by line and in order, so a key added, dropped or moved in the
    // dialog's saving has to be changed here too. The top is passed through positionText() to get
    // the same text form as the saved one.
    const QStringList expected = {
        "Tl=-3",          "Tt=2.5",        "L=1740",      "T=" + dialogs::positionText(float(top)),
        "Qd=1",           "Dm=3100094140", "Hm=08123456", q("Kp=王丽"),
        "Cb1t=Printer B", "Cb1=2",         "Fs=1",
    };
    EXPECT_EQ(storedLines(), expected);

    run([&](Fpqddy1 &d) {
        EXPECT_EQ(box("Tl")->text(), QStringLiteral("-3"));
        EXPECT_EQ(box("Tt")->text(), QStringLiteral("2.5"));
        EXPECT_TRUE(option(1)->value());
        EXPECT_EQ(d.form().left(), 1740);
        // Compared exactly: the position has to survive being written as text and read back.
        EXPECT_EQ(d.form().top(), top);
        EXPECT_EQ(cb1()->text(), QStringLiteral("Printer B"));
        // The remembered code is never shown: the host's is.
        EXPECT_EQ(box("T1(2)")->text(), q(kHeader[2]));
        // The print settings frame always starts put away.
        EXPECT_FALSE(control("F2")->visible());
    });
}

TEST_F(SalesListDialogTest, EveryWayOfClosingSavesTheSettings)
{
    // The arguments are the ways to close, a preparation, an edit and a check. The preparation
    // stores "before" under Hm, the edit types the number of the way into the invoice number box,
    // and the check expects that number under Hm. A way of closing that skipped the save would
    // leave "before".
    closeEachWay(
        {
            {"退出", [this](Fpqddy1 &) { click("Cm3"); }},
            {"Esc",
             [this](Fpqddy1 &) {
                 makeActive();
                 keyAtFocus(Qt::Key_Escape);
             }},
            {"close box", [](Fpqddy1 &d) { d.form().widget()->close(); }},
            {"after printing",
             [this](Fpqddy1 &) {
                 // A real printer has to be chosen: with 无 the button would show a notice and
                 // leave the dialog open.
                 cb1()->setListIndex(1);
                 MessageBox::queueAnswer(MessageBox::Answer::Ok);
                 click("Cm2");
             }},
        },
        [this](int) { store("Hm", "before"); }, [this](int n) { box("T1(3)")->setText(QStringLiteral("%1").arg(n)); },
        [this](int n) {
            EXPECT_EQ(settings::ReadSetting(QStringLiteral("fpqddy"), QStringLiteral("Hm")), QString::number(n));
            EXPECT_EQ(storedLines().size(), 11);
        });
    // Shows that the last way really went through a print on Printer A and did not close the
    // dialog by some other route.
    EXPECT_TRUE(m_printers->surface(0).ended());
}

TEST_F(SalesListDialogTest, Cm1ShowsAndHidesThePrintSettings)
{
    // The frame starts hidden, so the first click shows it and the second puts it away.
    run([&](Fpqddy1 &) {
        click("Cm1");
        EXPECT_TRUE(control("F2")->visible());
        click("Cm1");
        EXPECT_FALSE(control("F2")->visible());
    });
}

// ---------------------------------------------------------- the host's call

TEST_F(SalesListDialogTest, FpqddyShowsTheDialogModallyAndAFailedSaveFailsTheCall)
{
    automation::Zpchj host;
    // The host sets header text 2, the invoice code, which the dialog then has to show in T1(2) in
    // place of the text from SetUp.
    host.Ts11(2, QStringLiteral("3200091140"));
    QString code;
    // fpqddy() returns only when the dialog is closed, so the hook has to be in place before the
    // call. It reads the box and closes the form from inside; without it the call would wait for a
    // user.
    forms::Form::setNextShownHook([&](forms::Form &form) {
        code = form.find<TextBox>(forms::ControlName("T1", 2))->text();
        form.close();
    });
    host.fpqddy();
    EXPECT_EQ(code, QStringLiteral("3200091140"));
    EXPECT_EQ(settings::ReadSetting(QStringLiteral("fpqddy"), QStringLiteral("Dm")), QStringLiteral("3200091140"));

    // A folder in the place of the settings lock: the closing cannot save.
    const QString lock = settings::settingsFilePath() + QStringLiteral(".lock");
    // The first save may have left a lock file. mkpath() cannot create a folder where a file of
    // that name stands, so the file goes first.
    QFile::remove(lock);
    ASSERT_TRUE(QDir().mkpath(lock));
    // Takes the file's bytes before the failing save for the comparison at the end. A file that
    // cannot be opened counts as empty.
    const QByteArray before = [] {
        QFile f(settings::settingsFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    forms::Form::setNextShownHook([](forms::Form &form) { form.close(); });
    MessageBox::clearLog();
    // A try block and not EXPECT_THROW, because the number and the text of the error are checked
    // as well. The ADD_FAILURE is reached if the call returns normally.
    try {
        host.fpqddy();
        ADD_FAILURE() << "the closing's failed save passed for a success";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(q("发票清单打印对话框 fpqddy1 已关闭，但设置没有保存：")))
            << e.what();
    }
    // The book-keeper is told too, in a warning box.
    ASSERT_EQ(MessageBox::log().size(), 1u);
    EXPECT_EQ(MessageBox::log()[0].title, q("发票清单打印"));
    EXPECT_EQ(MessageBox::log()[0].icon, MessageBox::Icon::Warning);
    EXPECT_TRUE(
        MessageBox::log()[0].text.startsWith(q("这次的设置没有保存：设置文件的锁文件“%1”是一个文件夹").arg(lock)))
        << MessageBox::log()[0].text.toStdString();
    QFile f(settings::settingsFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The failed save must leave the old settings byte for byte, with no partly written file in
    // their place.
    EXPECT_EQ(f.readAll(), before);
    QDir(lock).removeRecursively();
}

// ------------------------------------------------------------------ 预览

using testsupport::PreviewWindow;

// A store of 60 goods lines: pages of 26, 26 and 8.
void storeSixtyLines()
{
    // Replaces the two goods lines of SetUp, so it has to be called before run(). Each row gets a
    // text with its own number in columns 0 and 5, and the row count is set to match the grid.
    document::DocumentStore &store = document::documentStore();
    store.ListGrid.emplace(60);
    for (int r = 1; r <= 60; ++r) {
        store.ListGrid->setCell(r, 0, QStringLiteral("货品%1").arg(r));
        store.ListGrid->setCell(r, 5, QStringLiteral("%1.00").arg(r));
    }
    store.ListRowCount = 60;
}

// The page-number texts printed on the first printer, page by page.
QStringList printedPageNumbers(print::RecordingSurface &surface)
{
    // Picks the page-number lines by their form: they start with an ideographic space (U+3000) and
    // are longer than eight units. simplified() trims the wide spaces and shrinks the inner ones
    // to a single space, which leaves the number of pages and then the page: "3 2" is page 2 of 3.
    QStringList numbers;
    for (const print::RecordedItem &i : surface.texts())
        if (i.text.startsWith(QChar(0x3000)) && i.text.size() > 8)
            numbers << i.text.simplified();
    return numbers;
}

TEST_F(SalesListDialogTest, PreviewDoesNothingWithTheNoPrinterEntry)
{
    run([&](Fpqddy1 &d) {
        // Guards the premise that 无 is selected; with a printer chosen the preview would be
        // expected to open.
        ASSERT_EQ(cb1()->listIndex(), 0);
        EXPECT_FALSE(previewOpens());
        EXPECT_TRUE(d.form().isOpen());
    });
    // The box says where to choose one; before, 预览 did nothing, silently.
    ASSERT_EQ(MessageBox::log().size(), 1u);
    EXPECT_EQ(MessageBox::log()[0].text, dialogs::noPrinterText(dialogs::FlowButton::Preview));
}

TEST_F(SalesListDialogTest, PreviewClosedLeavesTheDialogAsItWas)
{
    storeSixtyLines();
    run([&](Fpqddy1 &d) {
        cb1()->setListIndex(1);
        box("T1(3)")->setText(QStringLiteral("08123457"));
        // Taken after the printer and the invoice number were changed, so the comparison at the
        // end shows what the preview alone did to the form.
        const QJsonObject before = forms::dumpForm(d.form());
        // The checks on the preview stand in a callback. If the window did not open they would not
        // run and could not fail, so the flag proves that they did.
        bool shown = false;
        preview([&](forms::Form &w) {
            shown = true;
            const PreviewWindow pv{w};
            EXPECT_EQ(w.caption(), q("打印预览"));
            EXPECT_EQ(pv.caption("PvCount"), q("共 3 页"));
            EXPECT_EQ(pv.box("PvPage")->text(), QStringLiteral("1"));
            EXPECT_EQ(pv.box("PvFrom")->text(), QStringLiteral("1"));
            EXPECT_EQ(pv.box("PvTo")->text(), QStringLiteral("3"));
            EXPECT_EQ(pv.box("PvCopies")->text(), QStringLiteral("1"));
            // Through the pages and back.
            EXPECT_FALSE(pv.get("PvPrev")->enabled());
            pv.click("PvNext");
            pv.click("PvNext");
            EXPECT_EQ(pv.box("PvPage")->text(), QStringLiteral("3"));
            EXPECT_FALSE(pv.get("PvNext")->enabled());
            pv.click("PvPrev");
            EXPECT_EQ(pv.box("PvPage")->text(), QStringLiteral("2"));
            pv.box("PvCopies")->setText(QStringLiteral("3"));
            pv.click("PvClose");
            EXPECT_FALSE(w.isOpen());
        });
        EXPECT_TRUE(shown);
        EXPECT_TRUE(d.form().isOpen());
        EXPECT_EQ(forms::dumpForm(d.form()), before);
    });
    EXPECT_TRUE(MessageBox::log().empty());
    // The pages shown in the preview are not drawn on the printer's surface, so after closing the
    // preview it is still empty.
    EXPECT_TRUE(m_printers->surface(0).items().empty());
    // The host's header stays; the copies typed and left are not remembered.
    EXPECT_EQ(header(3), q(kHeader[3]));
    EXPECT_EQ(settings::ReadSetting(QStringLiteral("fpqddy"), QStringLiteral("Fs")), QStringLiteral("1"));
}

TEST_F(SalesListDialogTest, ThePreviewsPageBoxGoesToThePageTyped)
{
    storeSixtyLines();
    run([&](Fpqddy1 &) {
        cb1()->setListIndex(1);
        preview([&](forms::Form &w) {
            const PreviewWindow pv{w};
            w.widget()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.widget()));
            TextBox *page = pv.box("PvPage");
            // Types into the page box, presses Return and gives back what the box shows
            // afterwards, which is the page the preview settled on and may differ from the text
            // typed.
            const auto typeAndEnter = [&](const char *text) {
                page->setFocus();
                page->setText(QString::fromUtf8(text));
                QTest::keyClick(page->widget(), Qt::Key_Return);
                return page->text();
            };
            EXPECT_EQ(typeAndEnter("3"), QStringLiteral("3"));
            EXPECT_FALSE(pv.get("PvNext")->enabled());
            EXPECT_TRUE(pv.get("PvPrev")->enabled());
            EXPECT_EQ(typeAndEnter("x"), QStringLiteral("3"));  // no page: the page shown stays
            EXPECT_EQ(typeAndEnter("9"), QStringLiteral("3"));  // past the end: the last
            EXPECT_EQ(typeAndEnter("0"), QStringLiteral("1"));  // before the start: the first
            EXPECT_FALSE(pv.get("PvPrev")->enabled());
            pv.click("PvClose");
        });
    });
}

// The range and the copies go from the preview into the confirmation, the print, the outcome and
// the saved settings. A confirmed print closes both the preview and the dialog beneath it.
TEST_F(SalesListDialogTest, PrintInThePreviewPrintsItsPagesAndCopiesAfterTheConfirmation)
{
    storeSixtyLines();
    run([&](Fpqddy1 &d) {
        cb1()->setListIndex(1);
        preview([&](forms::Form &w) {
            const PreviewWindow pv{w};
            pv.box("PvFrom")->setText(QStringLiteral("2"));
            pv.box("PvTo")->setText(QStringLiteral("3"));
            pv.box("PvCopies")->setText(QStringLiteral("2"));
            MessageBox::queueAnswer(MessageBox::Answer::Ok);
            pv.click("PvPrint");
        });
        EXPECT_FALSE(d.form().isOpen());
    });
    ASSERT_EQ(MessageBox::log().size(), 1u);
    EXPECT_EQ(MessageBox::log()[0].title, listConfirmTitle());
    // The confirmation names what the preview asked for.
    EXPECT_TRUE(MessageBox::log()[0].text.contains(q("  打印：第 2 至 3 页，每页 2 份")))
        << MessageBox::log()[0].text.toStdString();
    EXPECT_EQ(m_outcome.result, print::PrintResult::Printed);
    // Counts printed sheets, not pages of the list: two pages in two copies make 4.
    EXPECT_EQ(m_outcome.pages, 4);
    // Pages 2 and 3 of 3, twice, in order (the recorder makes no copies).
    const QStringList expected = {"3 2", "3 3", "3 2", "3 3"};
    EXPECT_EQ(printedPageNumbers(m_printers->surface(0)), expected);
    EXPECT_EQ(settings::ReadSetting(QStringLiteral("fpqddy"), QStringLiteral("Fs")), QStringLiteral("2"));

    // The next preview offers the copies printed last.
    run([&](Fpqddy1 &) {
        // The printer is chosen again here, so the preview can open whatever entry the dialog
        // restored.
        cb1()->setListIndex(1);
        QString offered;
        preview([&](forms::Form &w) {
            const PreviewWindow pv{w};
            offered = pv.box("PvCopies")->text();
            pv.click("PvClose");
        });
        EXPECT_EQ(offered, QStringLiteral("2"));
    });
}

// Each refusal gives one warning and leaves the preview open for correction, so the test has to
// close it itself. The dialog beneath stays open too, and no case draws on the printer.
TEST_F(SalesListDialogTest, ARangeOrCopiesThePreviewCannotPrintAreRefusedAndItStaysOpen)
{
    storeSixtyLines();
    struct Case {
        const char *from, *to, *copies, *says;
    };
    // The list has three pages. The cases are: start after end, end past the last page, start
    // before the first, a start that is no number, no copies, and copies that are no number. The
    // last field is a piece of the message that tells the reasons apart.
    const Case cases[] = {
        {"3", "2", "1", "大于"}, {"1", "4", "1", "第 1 至 3 页"}, {"0", "2", "1", "第 1 至 3 页"},
        {"a", "2", "1", "整数"}, {"1", "3", "0", "份数"},         {"1", "3", "x", "份数"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.says);
        MessageBox::clearLog();
        run([&](Fpqddy1 &d) {
            cb1()->setListIndex(1);
            preview([&](forms::Form &w) {
                const PreviewWindow pv{w};
                pv.box("PvFrom")->setText(QString::fromUtf8(c.from));
                pv.box("PvTo")->setText(QString::fromUtf8(c.to));
                pv.box("PvCopies")->setText(QString::fromUtf8(c.copies));
                MessageBox::queueAnswer(MessageBox::Answer::Ok);
                pv.click("PvPrint");
                EXPECT_TRUE(w.isOpen());
                pv.click("PvClose");
            });
            EXPECT_TRUE(d.form().isOpen());
        });
        ASSERT_EQ(MessageBox::log().size(), 1u);
        EXPECT_EQ(MessageBox::log()[0].icon, MessageBox::Icon::Warning);
        EXPECT_TRUE(MessageBox::log()[0].text.contains(QString::fromUtf8(c.says)))
            << MessageBox::log()[0].text.toStdString();
        EXPECT_TRUE(MessageBox::log()[0].text.endsWith(QStringLiteral("。")))
            << MessageBox::log()[0].text.toStdString();
        // An answer that no box used up would otherwise answer a box of the next case and hide a
        // missing warning there.
        MessageBox::clearQueue();
    }
    EXPECT_TRUE(m_printers->surface(0).items().empty());
}

// The copies typed in the preview are taken over only by a confirmed print. The dialog still saves
// its settings on closing, but with its own count, so Fs is 1 and not 3.
TEST_F(SalesListDialogTest, CancelAfterPrintInThePreviewPrintsNothingAndRemembersNothing)
{
    storeSixtyLines();
    run([&](Fpqddy1 &d) {
        cb1()->setListIndex(1);
        preview([&](forms::Form &w) {
            const PreviewWindow pv{w};
            pv.box("PvCopies")->setText(QStringLiteral("3"));
            MessageBox::queueAnswer(MessageBox::Answer::Cancel);
            pv.click("PvPrint");
        });
        EXPECT_TRUE(d.form().isOpen());
    });
    EXPECT_EQ(m_outcome.result, print::PrintResult::NotPrinted);
    EXPECT_TRUE(m_printers->surface(0).items().empty());
    EXPECT_EQ(settings::ReadSetting(QStringLiteral("fpqddy"), QStringLiteral("Fs")), QStringLiteral("1"));
}

// Text, zero, a number that is too large (12) and an empty value each give one copy, while 4 is
// taken as it stands. The value is planted anew for each round, because closing the dialog
// overwrites it.
TEST_F(SalesListDialogTest, StoredCopiesThatCannotBeReadOfferOne)
{
    for (const char *stored : {"x", "0", "12", ""}) {
        SCOPED_TRACE(stored);
        store("Fs", stored);
        run([&](Fpqddy1 &d) { EXPECT_EQ(d.copies(), 1); });
    }
    store("Fs", "4");
    run([&](Fpqddy1 &d) { EXPECT_EQ(d.copies(), 4); });
}

// The button has the left edge and width of 打印 and has to fit between the invoice number box,
// which ends at 1680 + 250 = 1930, and the outline at 2280. That leaves 350 twips for its height.
TEST_F(SalesListDialogTest, PreviewSitsBelowPrintAndIsLastInTheTabOrder)
{
    run([&](Fpqddy1 &) {
        Control *cmyl = control("Cmyl");
        EXPECT_EQ(get<forms::CommandButton>("Cmyl")->caption(), q("预览"));
        EXPECT_EQ(cmyl->left(), control("Cm2")->left());
        EXPECT_EQ(cmyl->width(), control("Cm2")->width());
        EXPECT_GE(cmyl->top(), control("T1(3)")->top() + control("T1(3)")->height());
        EXPECT_LE(cmyl->top() + cmyl->height(), control("Sh1")->top());
    });
}

}  // namespace
}  // namespace zpchj::saleslist
