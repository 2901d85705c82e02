// SPDX-License-Identifier: Apache-2.0
// The cheque dialog, headless: opening on fresh and stored settings, the
// option rules and the cover, the date, payee and amount boxes, the pick list,
// and the settings written on every way of closing.

#include "cheque/zhpdy1.h"

#include "automation/zpchj.h"
#include "cheque/cheque_calibration.h"
#include "cheque/cheque_print.h"
#include "cheque/field_rules.h"
#include "core/runtime_error.h"
#include "dialogs/print_outcome.h"
#include "dialogs/setting_rules.h"
#include "document/document_store.h"
#include "forms/dialog_script.h"
#include "forms/dialog_toolkit.h"
#include "settings/settings.h"
#include "tests/support/config_home.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/host_runner.h"
#include "tests/support/recording_surface.h"
#include "tests/support/settings_section_lines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>
#include <memory>

namespace zpchj::cheque {
namespace {

using forms::CheckBox;
using forms::ComboBox;
using forms::Control;
using forms::Label;
using forms::MessageBox;
using forms::TextBox;

QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const char *const kFirm = "上海云柏达五金机电有限公司";

class ChequeDialogTest : public ::testing::Test, public testsupport::DialogDriver<Zhpdy1> {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        usePrinters({QStringLiteral("Printer A"), QStringLiteral("Printer B")});
        dialogs::DialogEnvironment &env = dialogs::dialogEnvironment();
        env.today = [] { return QDate(2024, 3, 9); };
        env.printers = [this]() -> print::Printers & { return *m_printers; };
        document::DocumentStore &store = document::documentStore();
        store.ChequePayee = q("上海五金公司");
        store.ChequeAmount.clear();
        MessageBox::clearQueue();
        MessageBox::clearLog();
        MessageBox::setFallbackAnswer(MessageBox::Answer::Cancel);
    }

    void TearDown() override
    {
        dialogs::dialogEnvironment() = {};
        MessageBox::setFallbackAnswer(std::nullopt);
        MessageBox::clearQueue();
    }

    CheckBox *check(const char *name) const { return get<CheckBox>(name); }

    // A key pressed and released on the control (classic key code: 13 Enter,
    // 27 Esc); the click is the driver's (tests/support/dialog_driver.h).
    void key(const char *name, int keyCode)
    {
        QWidget *w = control(name)->widget();
        const Qt::Key k = keyCode == 13 ? Qt::Key_Return : keyCode == 27 ? Qt::Key_Escape : Qt::Key(keyCode);
        QWidget *target = w->focusProxy() ? w->focusProxy() : w;
        QTest::keyClick(target, k);
    }

    // The cells from L(8) down to L(1), then L1 and L2; "." for an empty one.
    QString cells() const
    {
        QString s;
        auto add = [&](Label *l) { s += l->caption().isEmpty() ? QStringLiteral(".") : l->caption(); };
        for (int i = 8; i >= 1; --i)
            add(m_dialog->L(i));
        s += u'|';
        add(label("L1"));
        add(label("L2"));
        return s;
    }
    // Visibility of the same cells: "v" shown, "h" hidden.
    QString cellsShown() const
    {
        QString s;
        auto add = [&](Label *l) { s += l->visible() ? u'v' : u'h'; };
        for (int i = 8; i >= 1; --i)
            add(m_dialog->L(i));
        s += u'|';
        add(label("L1"));
        add(label("L2"));
        return s;
    }

    // The lines of section "zhpdy" of the settings file, in file order.
    QStringList storedLines() const
    {
        return testsupport::sectionLines(settings::settingsFilePath(), QStringLiteral("zhpdy"));
    }

    static void store(const char *key, const char *value)
    {
        settings::WriteSetting(QStringLiteral("zhpdy"), QString::fromUtf8(key), QString::fromUtf8(value));
    }

    tests::ScopedConfigHome m_config;
};

// ------------------------------------------------------------------ opening

TEST_F(ChequeDialogTest, FirstOpeningOnFreshSettings)
{
    document::documentStore().ChequeAmount = QStringLiteral("1234.5");
    run([&](Zhpdy1 &d) {
        forms::Form &f = d.form();
        EXPECT_EQ(f.caption(), q("支票打印"));
        EXPECT_TRUE(f.staysOnTop());

        // Today's date, capital on the face and digits on the stub.
        EXPECT_EQ(box("Tdn")->text(), q("贰零贰肆"));
        EXPECT_EQ(box("Tdy")->text(), q("零叁"));
        EXPECT_EQ(box("Tdr")->text(), q("零玖"));
        EXPECT_EQ(box("Txn")->text(), q("2024"));
        EXPECT_EQ(box("Txy")->text(), q("03"));
        EXPECT_EQ(box("Txr")->text(), q("09"));

        EXPECT_EQ(box("Tskr")->text(), q("上海五金公司"));
        EXPECT_EQ(box("Tsk")->text(), q("上海五金公司"));
        EXPECT_FALSE(control("Label18")->visible());
        EXPECT_EQ(box("Tl")->text(), q("-59"));
        EXPECT_EQ(box("Tt")->text(), q("-18"));
        // The calibration sheet outlines the cheque with the shifts the dialog opens with.
        EXPECT_EQ(storedChequeShifts().Tl, box("Tl")->text());
        EXPECT_EQ(storedChequeShifts().Tt, box("Tt")->text());
        // No stored "L" reads as 0: the left edge of the screen.
        EXPECT_EQ(f.left(), 0);
        EXPECT_GT(f.top(), 0);

        for (const char *c : {"Ch1", "Ch2", "Ch3", "Ch4", "Ch5", "Chxb"})
            EXPECT_EQ(check(c)->value(), 1) << c;
        EXPECT_FALSE(check("Chxb")->enabled());
        EXPECT_EQ(check("Chcg")->value(), 0);
        EXPECT_TRUE(control("Sh1")->visible());
        EXPECT_FALSE(control("Pcg")->visible());
        EXPECT_FALSE(control("F2")->visible());
        EXPECT_FALSE(control("Li1")->visible());

        ComboBox *cb1 = get<ComboBox>("Cb1");
        EXPECT_EQ(cb1->items(), (QStringList{q("无"), "Printer A", "Printer B"}));
        EXPECT_EQ(cb1->listIndex(), 0);

        // The newer stub form.
        EXPECT_EQ(control("Lfj")->top(), 840);
        EXPECT_EQ(control("L21")->top(), 2370);
        EXPECT_EQ(control("Tje")->top(), 2777);
        EXPECT_EQ(control("Txn")->top(), 2080);
        EXPECT_EQ(control("L14")->top(), 2080);
        for (const char *c : {"L22", "L32", "L42"})
            EXPECT_FALSE(control(c)->visible()) << c;
        for (const char *c : {"Shx1", "Lx1", "Lx2", "Lfj", "Lfj1", "Lfj4"})
            EXPECT_TRUE(control(c)->visible()) << c;

        // The host's amount through the amount rule.
        EXPECT_EQ(box("Trmb")->text(), q("壹仟贰佰叁拾肆元伍角"));
        EXPECT_EQ(box("Tje")->text(), q("1234.50"));
        EXPECT_EQ(cells(), q("...￥1234|50"));
        EXPECT_EQ(cellsShown(), q("vvvvvvvv|vv"));

        // Activation puts the focus on 打印; resizing sizes the cover.
        EXPECT_TRUE(control("Cm2")->hasFocus());
        EXPECT_EQ(control("Pcg")->height(), 3870);
        EXPECT_EQ(control("Pcg")->width(), 2992);
    });
}

// The picture as the stationery has it: every control inside its container,
// the stub's fields wholly left of the dotted dividing line and the face's
// wholly right of it, the date parts and the digit cells in reading order
// without overlapping, each cell under its place in 千百十万千百十元角分.
// The shift boxes, borderless on the violet, say in their tips what they
// take: hundredths of a centimetre, which way, how far. The printer list
// shows each queue's description and marks one that is paused or refuses
// jobs, before anything is printed to it.
TEST_F(ChequeDialogTest, ShiftBoxesAndPrinterEntriesSayWhatTheyAre)
{
    m_printers->setState(0, {.description = q("前台 激光打印机"), .paused = true, .rejecting = false});
    m_printers->setState(1, {.description = {}, .paused = false, .rejecting = true});
    run([&](Zhpdy1 &) {
        EXPECT_EQ(box("Tl")->toolTipText(),
                  q("水平调整：单位为 0.01 厘米（100 即 1 厘米）。正数把打印内容向右移，负数向左移。最多移动 10000（即 "
                    "1000 毫米）。"));
        EXPECT_EQ(box("Tt")->toolTipText(),
                  q("垂直调整：单位为 0.01 厘米（100 即 1 厘米）。正数把打印内容向下移，负数向上移。最多移动 10000（即 "
                    "1000 毫米）。"));
        // Every control stays where it was.
        EXPECT_EQ(box("Tl")->left(), 3720);
        EXPECT_EQ(box("Tt")->top(), 240);

        ComboBox *cb1 = get<ComboBox>("Cb1");
        EXPECT_EQ(cb1->items(), (QStringList{q("无"), "Printer A", "Printer B"}));
        EXPECT_EQ(cb1->itemToolTip(1), q("前台 激光打印机\r这台打印机已暂停：打印的文档会在队列中等候，不会打印出来"));
        EXPECT_EQ(cb1->itemToolTip(2), q("这台打印机现在不接受打印任务：打印会失败"));
        EXPECT_FALSE(cb1->itemMarked(0));
        EXPECT_TRUE(cb1->itemMarked(1));
        EXPECT_TRUE(cb1->itemMarked(2));
    });
}

TEST_F(ChequeDialogTest, LayoutKeepsTheStubAndTheFaceOnTheirSidesOfTheDividingLine)
{
    run([&](Zhpdy1 &d) {
        for (Control *c : d.form().controls()) {
            SCOPED_TRACE(c->fullName().toStdString());
            const double width = c->container() ? c->container()->width() : d.form().scaleWidth();
            const double height = c->container() ? c->container()->height() : d.form().scaleHeight();
            EXPECT_GE(c->left(), 0);
            EXPECT_GE(c->top(), 0);
            EXPECT_LE(c->left() + c->width(), width);
            // The dividing line runs the full height of the window and past it.
            if (c->fullName() != QStringLiteral("Line1")) {
                EXPECT_LE(c->top() + c->height(), height);
            }
        }
        const double dividingLine = control("Line1")->left();
        EXPECT_EQ(dividingLine, 3000);
        for (const char *name : {"Txn", "Txy", "Txr", "Tsk", "Tje", "Tyt", "Image1", "Sh1", "Chcg", "Chxb", "Pcg"}) {
            SCOPED_TRACE(name);
            EXPECT_LE(control(name)->left() + control(name)->width(), dividingLine);
        }
        for (const char *name : {"Tdn", "Tdy", "Tdr", "Tskr", "Trmb", "Tytu", "L(8)", "L2", "Frame1", "Cm2", "Cm3"}) {
            SCOPED_TRACE(name);
            EXPECT_GE(control(name)->left(), dividingLine);
        }
        // Year, month and day, on one row, left to right.
        for (const auto &row : {std::array{"Tdn", "Tdy", "Tdr"}, std::array{"Txn", "Txy", "Txr"}}) {
            for (int k = 0; k < 2; ++k) {
                SCOPED_TRACE(row[k]);
                EXPECT_EQ(control(row[k])->top(), control(row[k + 1])->top());
                EXPECT_LE(control(row[k])->left() + control(row[k])->width(), control(row[k + 1])->left());
            }
        }
        // The ten cells under the ten place names, left to right; each cell's
        // middle within a tenth of the place names' caption around its place.
        std::vector<Control *> cells;
        for (int i = 8; i >= 1; --i)
            cells.push_back(d.L(i));
        cells.push_back(control("L1"));
        cells.push_back(control("L2"));
        const Control *places = control("Label17");
        const double placeWidth = places->width() / 10;
        for (size_t k = 0; k < cells.size(); ++k) {
            SCOPED_TRACE(cells[k]->fullName().toStdString());
            if (k > 0) {
                EXPECT_LT(cells[k - 1]->left(), cells[k]->left());
            }
            const double middle = cells[k]->left() + cells[k]->width() / 2;
            EXPECT_GE(middle, places->left() + placeWidth * double(k));
            EXPECT_LE(middle, places->left() + placeWidth * double(k + 1));
        }
        EXPECT_EQ(d.form().scaleWidth(), 10890);
        EXPECT_EQ(d.form().scaleHeight(), 3870);
        EXPECT_EQ(box("Tdn")->maxLength(), 7);
        EXPECT_EQ(box("Tskr")->maxLength(), 30);
        EXPECT_EQ(box("Tytu")->maxLength(), 4);
        EXPECT_EQ(box("Tje")->maxLength(), 11);
        EXPECT_TRUE(box("Tje")->locked());
        EXPECT_TRUE(box("Txn")->locked());
        EXPECT_EQ(box("Tytu")->text(), q("货款"));
        EXPECT_EQ(box("Tyt")->text(), q("货款"));
        EXPECT_EQ(get<forms::LineControl>("Line7")->borderWidth(), 2);  // x 9085
        EXPECT_EQ(get<forms::LineControl>("Line6")->borderWidth(), 1);
        EXPECT_EQ(get<forms::LineControl>("Line1")->style(), forms::LineControl::Style::Dotted);
        EXPECT_EQ(d.form().upperBound(QStringLiteral("L")), 8);
        EXPECT_TRUE(get<forms::Image>("Image1")->hasPicture());
    });
}

TEST_F(ChequeDialogTest, TabGoesThroughTheFaceFieldsToPrintThenTheStubAndTheOptions)
{
    run([&](Zhpdy1 &d) {
        // Tab is the window system's business: it needs the active window.
        d.form().widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.form().widget()));
        // The print settings frame open, so that its boxes take part; the pick
        // list takes no focus and the disabled 新版 is passed over, so Tab
        // comes round through 预览, the last, to the year box again.
        click("Cm5");
        box("Tdn")->setFocus();
        const char *order[] = {"Tdy", "Tdr", "Tskr", "Trmb", "Tytu", "Cm2", "Txn",  "Txy", "Txr",
                               "Tsk", "Tje", "Tyt",  "Cm1",  "Ch1",  "Ch2", "Ch3",  "Ch4", "Cm3",
                               "Tl",  "Tt",  "Cb1",  "Cm5",  "Chcg", "Ch5", "Cmyl", "Tdn"};
        const char *from = "Tdn";
        for (const char *next : order) {
            SCOPED_TRACE(next);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(control(next)->hasFocus()) << "Tab from " << from;
            from = next;
        }
        // Tabbing through the date boxes left their capital wording in place;
        // the year box, focused again, holds its digits for editing.
        EXPECT_EQ(box("Tdy")->text(), q("零叁"));
        EXPECT_EQ(box("Tdr")->text(), q("零玖"));
        EXPECT_EQ(box("Tdn")->text(), q("2024"));
    });
}

TEST_F(ChequeDialogTest, OpeningWithStoredSettings)
{
    store("Tskr", "存储的收款人有限公司一二三");
    store("Tl", "3.50");
    store("Tt", "abc");
    store("L", "-500");
    store("T", "0");
    store("C2", "0");
    store("C4", "2");
    store("C5", "x");
    store("sh1", "0");
    store("Cb1t", "Printer B");
    document::documentStore().ChequeAmount = QStringLiteral("0.5");
    // The stored payee stands in only when the host gives none.
    document::documentStore().ChequePayee.clear();
    run([&](Zhpdy1 &d) {
        EXPECT_EQ(box("Tskr")->text(), q("存储的收款人有限公司一二三"));
        EXPECT_EQ(box("Tsk")->text(), q("存储的收款人有限公"));
        EXPECT_EQ(box("Tl")->text(), q("3.5"));
        EXPECT_EQ(box("Tt")->text(), q("0"));
        EXPECT_EQ(storedChequeShifts().Tl, box("Tl")->text());
        EXPECT_EQ(storedChequeShifts().Tt, box("Tt")->text());
        EXPECT_EQ(d.form().left(), -500);
        EXPECT_GT(d.form().top(), 0);  // a stored top of 0 is not applied
        EXPECT_EQ(check("Ch2")->value(), 0);
        EXPECT_FALSE(check("Ch3")->enabled());
        EXPECT_EQ(check("Ch4")->value(), 1);  // "2" is not a state
        EXPECT_EQ(check("Ch5")->value(), 1);  // nor is "x"
        EXPECT_FALSE(control("Sh1")->visible());
        EXPECT_EQ(get<ComboBox>("Cb1")->listIndex(), 2);
        // 小写金额 unticked: the cells hold the amount but none is shown.
        EXPECT_EQ(cells(), q("......￥0|50"));
        EXPECT_EQ(cellsShown(), q("hhhhhhhh|hh"));
    });
}

TEST_F(ChequeDialogTest, StoredOptionsWrittenInHexadecimalOrOctalAreRestored)
{
    store("C2", "&H0");
    store("C4", "&o0");
    store("C5", "&O1");
    store("C3", "&H");  // the prefix alone is no number: stays checked
    run([&](Zhpdy1 &) {
        EXPECT_EQ(check("Ch2")->value(), 0);
        EXPECT_FALSE(check("Ch3")->enabled());  // the rule of 小写金额 ran
        EXPECT_EQ(check("Ch4")->value(), 0);
        EXPECT_FALSE(control("Txn")->visible());
        EXPECT_EQ(check("Ch5")->value(), 1);
        EXPECT_EQ(check("Ch3")->value(), 1);
    });
}

TEST_F(ChequeDialogTest, EmptyStoredPayeeGivesWayToTheHostsAndLongPayeeIsCut)
{
    store("Tskr", "");
    document::documentStore().ChequePayee = q("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十超出");
    run([&](Zhpdy1 &) {
        EXPECT_EQ(box("Tskr")->text(), q("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"));
        EXPECT_EQ(box("Tskr")->toolTipText(), box("Tskr")->text());
        EXPECT_EQ(box("Tsk")->text(), q("一二三四五六七八九"));
    });
}

// A payee of 30 characters whose last is two 16-bit units (𠀀) is kept
// whole, face and stub, stored as typed and shown again the next time;
// counted in units, its last character was cut in half and came back "?".
TEST_F(ChequeDialogTest, APayeeIsCutInCharactersNeverInsideOne)
{
    const QString payee = QString(29, QChar(u'中')) + q("𠀀");
    document::documentStore().ChequePayee = payee;
    run([&](Zhpdy1 &) {
        EXPECT_EQ(box("Tskr")->text(), payee);
        EXPECT_EQ(box("Tsk")->text(), QString(9, QChar(u'中')));
    });
    EXPECT_EQ(settings::ReadSetting(QStringLiteral("zhpdy"), QStringLiteral("Tskr")), payee);
    document::documentStore().ChequePayee.clear();
    run([&](Zhpdy1 &) { EXPECT_EQ(box("Tskr")->text(), payee); });

    // One character too many: the last goes whole.
    store("Tskr", "");
    document::documentStore().ChequePayee = QString(29, QChar(u'中')) + q("𠀀𠀀");
    run([&](Zhpdy1 &) {
        EXPECT_EQ(box("Tskr")->text(), payee);
        EXPECT_TRUE(box("Tskr")->text().isValidUtf16());
    });
    EXPECT_EQ(settings::ReadSetting(QStringLiteral("zhpdy"), QStringLiteral("Tskr")), payee);
}

// The payee the host hands over is the one shown and printed, with the
// stub's diagonal payee, whatever the last cheque's payee was; the stored
// payee fills the box only when the host gives none. Before, the stored one
// came first: every cheque went to the first payee.
TEST_F(ChequeDialogTest, TheHostsPayeeComesBeforeTheLastChequesPayee)
{
    struct Case {
        const char *stored, *host, *shown;
    };
    const Case cases[] = {
        {"甲公司", "乙公司", "乙公司"},
        {"", "乙公司", "乙公司"},
        {"甲公司", "", "甲公司"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host);
        store("Tskr", c.stored);
        document::documentStore().ChequePayee = q(c.host);
        usePrinters({QStringLiteral("Printer A")});
        run([&](Zhpdy1 &) {
            EXPECT_EQ(box("Tskr")->text(), q(c.shown));
            EXPECT_EQ(box("Tsk")->text(), q(c.shown));
            get<ComboBox>("Cb1")->setListIndex(1);
            MessageBox::queueAnswer(MessageBox::Answer::Ok);
            click("Cm2");
        });
        const auto texts = m_printers->surface(0).texts();
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [&](const auto &t) { return t.text == q(c.shown); }), 2)
            << "face and stub";
        // Written across the stub for the host's payee (Sh1 is shown), not
        // for one the host did not give.
        const auto across = m_printers->surface(0).angledTexts();
        EXPECT_EQ(across.size(), *c.host ? 1u : 0u);
        if (!across.empty()) {
            EXPECT_EQ(across[0].text, q(c.host));
        }
        EXPECT_EQ(settings::ReadSetting(QStringLiteral("zhpdy"), QStringLiteral("Tskr")), q(c.shown));
    }
}

// Amounts typed as clerks type them print as they meant them; an amount
// that cannot go on a cheque is refused when 打印 or 预览 is pressed, before
// the confirmation, with a box that says why and what the largest amount
// is, and nothing prints. Before, they printed as another amount or none,
// and the cheque was reported printed.
TEST_F(ChequeDialogTest, AmountsAreReadAsClerksTypeThemAndTheRestIsRefused)
{
    struct Case {
        const char *amount, *stub, *cells;
    };
    const Case read[] = {
        {"12,345.67", "12345.67", "..￥12345|67"},
        {"１２３４５.６７", "12345.67", "..￥12345|67"},
        {"￥12345.67", "12345.67", "..￥12345|67"},
        {"¥ 12345.67", "12345.67", "..￥12345|67"},
    };
    for (const Case &c : read) {
        SCOPED_TRACE(c.amount);
        document::documentStore().ChequeAmount = q(c.amount);
        usePrinters({QStringLiteral("Printer A")});
        run([&](Zhpdy1 &) {
            EXPECT_EQ(box("Tje")->text(), q(c.stub));
            EXPECT_EQ(cells(), q(c.cells));
            EXPECT_EQ(box("Trmb")->text(), q("壹万贰仟叁佰肆拾伍元陆角柒分"));
            get<ComboBox>("Cb1")->setListIndex(1);
            MessageBox::queueAnswer(MessageBox::Answer::Ok);
            click("Cm2");
        });
        const auto texts = m_printers->surface(0).texts();
        for (const char *printed : {"12345.67", "壹万贰仟叁佰肆拾伍元陆角柒分"})
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const auto &t) { return t.text == q(printed); }))
                << printed;
    }

    const char *refused[] = {"123456789", "-5", "abc", "1,2,3", "12,34.5", "0"};
    for (const char *amount : refused) {
        SCOPED_TRACE(amount);
        MessageBox::clearLog();
        document::documentStore().ChequeAmount = q(amount);
        usePrinters({QStringLiteral("Printer A")});
        run([&](Zhpdy1 &d) {
            get<ComboBox>("Cb1")->setListIndex(1);
            for (const char *button : {"Cmyl", "Cm2"}) {
                MessageBox::queueAnswer(MessageBox::Answer::Ok);
                click(button);
                EXPECT_TRUE(d.form().isOpen());
            }
            EXPECT_EQ(d.outcome().result, print::PrintResult::Failed);
            EXPECT_EQ(d.outcome().reason, amountRefusal(q(amount)));
        });
        // One box each, the refusal and never the confirmation.
        // The refusal sends the clerk back to the button pressed.
        ASSERT_EQ(MessageBox::log().size(), 2u);
        EXPECT_EQ(MessageBox::log()[0].text, amountRefusal(q(amount)) + q("\r\r请改正金额后再按‘预览’。"));
        EXPECT_EQ(MessageBox::log()[1].text, amountRefusal(q(amount)) + q("\r\r请改正金额后再按‘打印’。"));
        for (const auto &shown : MessageBox::log())
            EXPECT_TRUE(shown.text.contains(q("99,999,999.99"))) << shown.text.toStdString();
        EXPECT_TRUE(m_printers->surface(0).items().empty());
        EXPECT_FALSE(m_printers->surface(0).ended());
    }
}

// A cheque may be issued with its amount left blank: it prints, and the
// confirmation says the amount is left blank.
TEST_F(ChequeDialogTest, ABlankAmountPrintsAndTheConfirmationSaysSo)
{
    document::documentStore().ChequeAmount = QStringLiteral("  ");
    run([&](Zhpdy1 &d) {
        get<ComboBox>("Cb1")->setListIndex(1);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        click("Cm2");
        EXPECT_EQ(d.outcome().result, print::PrintResult::Printed);
    });
    ASSERT_EQ(MessageBox::log().size(), 1u);
    EXPECT_TRUE(MessageBox::log()[0].text.contains(q("  金  额：（空白：金额不填，支票上不打印金额）")))
        << MessageBox::log()[0].text.toStdString();
    EXPECT_TRUE(m_printers->surface(0).ended());
}

TEST_F(ChequeDialogTest, EmptyPayeeEmptiesTheStubPayee)
{
    document::documentStore().ChequePayee.clear();
    run([&](Zhpdy1 &) {
        EXPECT_EQ(box("Tskr")->text(), QString());
        EXPECT_EQ(box("Tsk")->text(), QString());
    });
}

TEST_F(ChequeDialogTest, FirmMarkOnlyForTheFirmsOwnPayee)
{
    // The host's payee decides, not the payee shown.
    document::documentStore().ChequePayee = q(kFirm);
    store("Tskr", "别的公司");
    run([&](Zhpdy1 &) {
        EXPECT_EQ(box("Tskr")->text(), q(kFirm));
        box("Tskr")->setText(q("别的公司"));
        EXPECT_TRUE(control("Label18")->visible());
    });

    document::documentStore().ChequePayee.clear();
    store("Tskr", kFirm);
    run([&](Zhpdy1 &) {
        EXPECT_EQ(box("Tskr")->text(), q(kFirm));
        EXPECT_FALSE(control("Label18")->visible());
    });
}

// The cheque must never go to a printer the user did not choose: a printer
// remembered by name that is gone leaves "无", whatever now stands at its
// place, and 打印 does nothing until the user chooses.
TEST_F(ChequeDialogTest, StoredPrinterThatIsGoneSelectsNone)
{
    store("Cb1t", "Old printer");
    store("Cb1", "1");
    run([&](Zhpdy1 &) {
        EXPECT_EQ(get<ComboBox>("Cb1")->listIndex(), 0);
        EXPECT_EQ(get<ComboBox>("Cb1")->text(), q("无"));
        // 打印 names the printer that is gone and sends the clerk to 打印设置.
        click("Cm2");
        ASSERT_EQ(MessageBox::log().size(), 1u);
        EXPECT_EQ(MessageBox::log()[0].text, dialogs::noPrinterText(dialogs::FlowButton::Print, q("Old printer")));
    });

    // A stored index outside the list changes nothing about that.
    store("Cb1t", "Printer A");
    store("Cb1", "7");
    usePrinters({QStringLiteral("Printer C")});
    run([&](Zhpdy1 &) { EXPECT_EQ(get<ComboBox>("Cb1")->listIndex(), 0); });

    // Only a choice stored without its name goes by its place.
    store("Cb1t", "");
    store("Cb1", "1");
    run([&](Zhpdy1 &) { EXPECT_EQ(get<ComboBox>("Cb1")->text(), "Printer C"); });
}

// A printer list that cannot be read costs the opening its printers alone:
// Cb1 holds "无" only, every other step ran (the date, the payee, the host's
// amount after the list), and the dialog works and closes with all its keys.
TEST_F(ChequeDialogTest, APrinterListThatCannotBeReadLeavesTheRestOfTheOpening)
{
    dialogs::dialogEnvironment().printers = []() -> print::Printers & {
        throw RuntimeError(errors::kInvalidArgument, "the printer list cannot be read");
    };
    store("Cb1t", "Printer A");
    document::documentStore().ChequeAmount = QStringLiteral("1234.5");
    run([&](Zhpdy1 &d) {
        EXPECT_EQ(get<ComboBox>("Cb1")->items(), QStringList{q("无")});
        EXPECT_EQ(get<ComboBox>("Cb1")->listIndex(), 0);
        EXPECT_EQ(box("Tdn")->text(), q("贰零贰肆"));
        EXPECT_EQ(box("Tskr")->text(), q("上海五金公司"));
        EXPECT_EQ(box("Trmb")->text(), q("壹仟贰佰叁拾肆元伍角"));
        EXPECT_EQ(cells(), q("...￥1234|50"));
        EXPECT_TRUE(control("Cm2")->hasFocus());

        // The rules still work; 打印 with "无" prints nothing and sends the
        // clerk to 打印设置.
        box("Trmb")->setFocus();
        box("Trmb")->setText(QStringLiteral("88"));
        click("Cm2");
        EXPECT_EQ(box("Trmb")->text(), q("捌拾捌元整"));
        ASSERT_EQ(MessageBox::log().size(), 1u);
        EXPECT_TRUE(MessageBox::log()[0].text.contains(q("‘打印设置’"))) << MessageBox::log()[0].text.toStdString();
        EXPECT_TRUE(d.form().isOpen());
    });
    const QStringList lines = storedLines();
    EXPECT_EQ(lines.size(), 14) << lines.join(u' ').toStdString();
    EXPECT_TRUE(lines.contains(q("Cb1t=无"))) << lines.join(u' ').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Cb1=0"))) << lines.join(u' ').toStdString();
}

// A printer whose name cannot be read loses its entry alone.
TEST_F(ChequeDialogTest, APrinterWhoseNameCannotBeReadLosesItsEntryAlone)
{
    class NamelessFirst : public print::Printers {
    public:
        explicit NamelessFirst(print::Printers &list) : m_list(list) {}
        int count() const override { return m_list.count(); }
        QString deviceName(int position) const override
        {
            if (position == 0)
                throw RuntimeError(errors::kInvalidArgument, "no name");
            return m_list.deviceName(position);
        }
        bool setCurrent(int position) override { return m_list.setCurrent(position); }
        print::PrinterSurface &current() override { return m_list.current(); }

    private:
        print::Printers &m_list;
    } printers(*m_printers);
    dialogs::dialogEnvironment().printers = [&]() -> print::Printers & { return printers; };
    run([&](Zhpdy1 &) { EXPECT_EQ(get<ComboBox>("Cb1")->items(), (QStringList{q("无"), "Printer B"})); });
}

// A clock that cannot be read leaves the date empty, nothing else.
TEST_F(ChequeDialogTest, AClockThatCannotBeReadLeavesTheDateEmpty)
{
    dialogs::dialogEnvironment().today = []() -> QDate { throw RuntimeError(errors::kInvalidArgument, "no clock"); };
    document::documentStore().ChequeAmount = QStringLiteral("5");
    run([&](Zhpdy1 &) {
        for (const char *name : {"Tdn", "Tdy", "Tdr", "Txn", "Txy", "Txr"})
            EXPECT_EQ(box(name)->text(), QString()) << name;
        EXPECT_EQ(box("Tskr")->text(), q("上海五金公司"));
        EXPECT_EQ(box("Trmb")->text(), q("伍元整"));
        EXPECT_EQ(get<ComboBox>("Cb1")->items(), (QStringList{q("无"), "Printer A", "Printer B"}));
    });
    EXPECT_EQ(storedLines().size(), 14);
}

// A press of 打印 while the printer list has become unreadable costs that
// press alone: the amount's focus-lost rule before it ran, the cheque is not
// printed and the box says why, the dialog stays open and working, and the
// next press prints.
TEST_F(ChequeDialogTest, AHandlerThatFailsLeavesTheDialogWorking)
{
    bool listGone = false;
    dialogs::dialogEnvironment().printers = [&]() -> print::Printers & {
        if (listGone)
            throw RuntimeError(errors::kInvalidArgument, "the printer list cannot be read");
        return *m_printers;
    };
    run([&](Zhpdy1 &d) {
        get<ComboBox>("Cb1")->setListIndex(1);
        listGone = true;
        box("Trmb")->setFocus();
        box("Trmb")->setText(QStringLiteral("88"));
        MessageBox::queueAnswer(MessageBox::Answer::Ok);  // the confirmation
        MessageBox::queueAnswer(MessageBox::Answer::Ok);  // the failure notice
        click("Cm2");
        EXPECT_EQ(box("Trmb")->text(), q("捌拾捌元整"));
        EXPECT_EQ(box("Tje")->text(), q("88.00"));
        EXPECT_TRUE(d.form().isOpen());
        ASSERT_EQ(MessageBox::log().size(), 2u);
        EXPECT_EQ(MessageBox::log()[1].text,
                  q("支票没有打印出来：the printer list cannot be read。\r\r请检查打印机后再按‘打印’。"));
        EXPECT_EQ(MessageBox::log()[1].icon, MessageBox::Icon::Warning);
        EXPECT_EQ(d.outcome().result, print::PrintResult::Failed);
        EXPECT_FALSE(m_printers->surface(0).ended());

        listGone = false;
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        click("Cm2");
        EXPECT_FALSE(d.form().isOpen());
    });
    EXPECT_TRUE(m_printers->surface(0).ended());
    EXPECT_EQ(settings::ReadSetting(QStringLiteral("zhpdy"), QStringLiteral("Cb1t")), QStringLiteral("Printer A"));
}

// A payee with a character no installed face has (𓀀 U+13000): 打印 says so
// in place of the confirmation and 预览 says the same; nothing is printed
// and the dialog stays open.
TEST_F(ChequeDialogTest, APayeeThatCannotPrintWholeIsSaidInsteadOfTheConfirmation)
{
    run([&](Zhpdy1 &d) {
        get<ComboBox>("Cb1")->setListIndex(1);
        box("Tskr")->setText(QString::fromUcs4(U"上海\U00013000公司"));
        bool previewShown = false;  // a preview window must not open: closed at once if it does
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
            const QString text = MessageBox::log()[0].text;
            EXPECT_TRUE(text.startsWith(q("支票不能打印："))) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUcs4(U"收款人中的 U+13000「\U00013000」打印不出来")))
                << text.toStdString();
            EXPECT_EQ(MessageBox::log()[0].icon, MessageBox::Icon::Warning);
            EXPECT_FALSE(previewShown);
            EXPECT_FALSE(m_printers->surface(0).ended());
            EXPECT_TRUE(m_printers->surface(0).items().empty());
            ASSERT_TRUE(d.form().isOpen());
        }
        EXPECT_EQ(d.outcome().result, print::PrintResult::Failed);
        EXPECT_TRUE(d.outcome().reason.contains(q("收款人中的 U+13000"))) << d.outcome().reason.toStdString();
    });
    forms::Form::setNextShownHook(nullptr);
}

// ------------------------------------------------------------ option rules

TEST_F(ChequeDialogTest, StubOptionsShowAndHideTheStubFields)
{
    run([&](Zhpdy1 &) {
        check("Ch1")->setValue(0);
        for (const char *c : {"Txn", "Txy", "Txr", "Tsk", "Tje", "Tyt"})
            EXPECT_FALSE(control(c)->visible()) << c;
        EXPECT_FALSE(check("Ch4")->enabled());

        check("Ch4")->setValue(0);
        check("Ch1")->setValue(1);
        EXPECT_TRUE(control("Tsk")->visible());
        EXPECT_TRUE(control("Tje")->visible());
        EXPECT_FALSE(control("Txn")->visible());  // 小写日期 stays unticked
        EXPECT_TRUE(check("Ch4")->enabled());
        check("Ch4")->setValue(1);
        EXPECT_TRUE(control("Txn")->visible());

        check("Ch5")->setValue(0);
        for (const char *c : {"Tdn", "Tdy", "Tdr"})
            EXPECT_FALSE(control(c)->visible()) << c;
        check("Ch5")->setValue(1);
        EXPECT_TRUE(control("Tdr")->visible());
    });
}

TEST_F(ChequeDialogTest, DigitCellOptionsFollowTheCurrencySign)
{
    document::documentStore().ChequeAmount = QStringLiteral("1234.5");
    run([&](Zhpdy1 &) {
        check("Ch3")->setValue(0);
        EXPECT_EQ(cellsShown(), q("vvvhvvvv|vv"));  // only the ￥ cell hidden
        check("Ch2")->setValue(0);
        EXPECT_EQ(cellsShown(), q("hhhhhhhh|hh"));
        EXPECT_FALSE(check("Ch3")->enabled());
        check("Ch2")->setValue(1);
        EXPECT_EQ(cellsShown(), q("vvvhvvvv|vv"));
        EXPECT_TRUE(check("Ch3")->enabled());
        check("Ch3")->setValue(1);
        EXPECT_EQ(cellsShown(), q("vvvvvvvv|vv"));

        // A new amount with 货币符号 unticked hides its ￥ cell at once.
        check("Ch3")->setValue(0);
        box("Trmb")->setFocus();
        box("Trmb")->setText(QStringLiteral("56"));
        box("Tskr")->setFocus();
        EXPECT_EQ(cells(), q(".....￥56|00"));
        EXPECT_EQ(cellsShown(), q("vvvvvhvv|vv"));
    });
}

TEST_F(ChequeDialogTest, CoverButtonsAndPictures)
{
    run([&](Zhpdy1 &) {
        click("Chcg");
        EXPECT_TRUE(control("Pcg")->visible());
        EXPECT_FALSE(check("Ch1")->enabled());
        EXPECT_EQ(control("Chcg")->backColor(), 0xC0C0C0);
        EXPECT_EQ(check("Chcg")->value(), 1);
        click("Chcg");
        EXPECT_FALSE(control("Pcg")->visible());
        EXPECT_TRUE(check("Ch1")->enabled());
        EXPECT_EQ(control("Chcg")->backColor(), forms::systemColor(forms::kSystemColorInactiveCaptionText));

        click("Cm5");
        EXPECT_TRUE(control("F2")->visible());
        click("Cm5");
        EXPECT_FALSE(control("F2")->visible());

        QWidget *image = control("Image1")->widget();
        const QPoint middle = image->rect().center();
        QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(middle), image->mapToGlobal(QPointF(middle)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(image, &press);
        EXPECT_FALSE(control("Sh1")->visible());
        QApplication::sendEvent(image, &press);
        EXPECT_TRUE(control("Sh1")->visible());

        // … opens the recent payees (recent_payees_test.cpp); closed again,
        // it leaves the dialog as it was.
        forms::Form::setNextShownHook([](forms::Form &w) { w.close(); });
        click("Cm1");
        EXPECT_TRUE(m_dialog->form().isOpen());
    });
}

// On the cover, 无存根联 is the cover's grey all over: the caption's
// background too, not only the tick box. Taken off again, it is the
// dialog's own background all over.
TEST_F(ChequeDialogTest, NoStubCheckBoxTakesTheCoversGreyAllOver)
{
    run([&](Zhpdy1 &) {
        QWidget *chcg = control("Chcg")->widget();
        // The caption's background: the top and bottom rows, and the columns
        // right of the caption's last character.
        auto background = [&]() {
            const QImage shot = chcg->grab().toImage();
            QList<QRgb> seen;
            for (int x = 0; x < shot.width(); ++x)
                seen << shot.pixel(x, 0) << shot.pixel(x, shot.height() - 1);
            for (int x = shot.width() - 4; x < shot.width(); ++x)
                for (int y = 0; y < shot.height(); ++y)
                    seen << shot.pixel(x, y);
            return seen;
        };
        click("Chcg");
        ASSERT_TRUE(control("Pcg")->visible());
        for (QRgb px : background())
            ASSERT_EQ(px & 0xFFFFFF, 0xC0C0C0u) << std::hex << (px & 0xFFFFFF);
        click("Chcg");
        ASSERT_FALSE(control("Pcg")->visible());
        const forms::Rgb dialog = forms::systemColor(forms::kSystemColorInactiveCaptionText);
        for (QRgb px : background())
            ASSERT_EQ(px & 0xFFFFFF, dialog) << std::hex << (px & 0xFFFFFF);
    });
}

// -------------------------------------------------------------- date boxes

TEST_F(ChequeDialogTest, DateBoxesRoundTripThroughTheFocus)
{
    run([&](Zhpdy1 &) {
        TextBox *tdn = box("Tdn");
        tdn->setFocus();
        EXPECT_EQ(tdn->text(), q("2024"));
        EXPECT_EQ(tdn->selLength(), 4);
        box("Tdy")->setFocus();
        EXPECT_EQ(tdn->text(), q("贰零贰肆"));
        EXPECT_EQ(box("Txn")->text(), q("2024"));
        EXPECT_EQ(box("Tdy")->text(), q("03"));

        // Typing reaches the stub's twin at once; leaving applies the rule.
        box("Tdy")->setText(QStringLiteral("13"));
        EXPECT_EQ(box("Txy")->text(), q("13"));
        box("Tdr")->setFocus();
        EXPECT_EQ(box("Tdy")->text(), q("壹拾贰"));
        EXPECT_EQ(box("Txy")->text(), q("12"));

        box("Tdr")->setText(QStringLiteral("45"));
        tdn->setFocus();
        EXPECT_EQ(box("Tdr")->text(), q("叁拾壹"));
        EXPECT_EQ(box("Txr")->text(), q("31"));

        tdn->setText(QStringLiteral("abc"));
        box("Tskr")->setFocus();
        EXPECT_EQ(tdn->text(), QString());
        EXPECT_EQ(box("Txn")->text(), QString());

        tdn->setFocus();
        tdn->setText(QStringLiteral("24"));
        box("Tskr")->setFocus();
        EXPECT_EQ(tdn->text(), q("贰零贰肆"));
        EXPECT_EQ(box("Txn")->text(), q("2024"));
    });
}

TEST_F(ChequeDialogTest, EnterInADateBoxAppliesTheRuleAndMovesToTheDotsButton)
{
    run([&](Zhpdy1 &) {
        box("Tdy")->setFocus();
        box("Tdy")->setText(QStringLiteral("7"));
        key("Tdy", 13);
        EXPECT_TRUE(control("Cm1")->hasFocus());
        EXPECT_EQ(box("Tdy")->text(), q("零柒"));
        EXPECT_EQ(box("Txy")->text(), q("07"));
        EXPECT_TRUE(m_dialog->form().isOpen());
    });
}

// The widest texts the date boxes hold, on screen: 壹拾贰 and 零叁拾 fill the
// capital month and day boxes, two digits the stub's. Each shows all of its
// ink, as wide as the same text drawn on its own in the same font.
TEST_F(ChequeDialogTest, DateBoxesShowTheirWholeText)
{
    dialogs::dialogEnvironment().today = [] { return QDate(2024, 12, 30); };
    // The columns, left to right, where a pixel differs clearly from the
    // background.
    auto inkWidth = [](const QImage &image, QRgb background) {
        int left = image.width(), right = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QRgb p = image.pixel(x, y);
                const int d = std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background))
                    + std::abs(qBlue(p) - qBlue(background));
                if (d > 96) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        return right - left + 1;
    };
    run([&](Zhpdy1 &) {
        ASSERT_TRUE(control("Cm2")->hasFocus());
        struct Shown {
            const char *box;
            const char *text;
        };
        const Shown cases[] = {
            {"Tdn", "贰零贰肆"}, {"Tdy", "壹拾贰"}, {"Tdr", "零叁拾"}, {"Txn", "2024"}, {"Txy", "12"}, {"Txr", "30"},
        };
        for (const Shown &c : cases) {
            SCOPED_TRACE(c.box);
            TextBox *b = box(c.box);
            ASSERT_EQ(b->text(), q(c.text));
            QWidget *w = b->widget();
            const QRgb background = QColor(forms::toQColor(b->backColor())).rgb();
            QImage alone(w->width() * 3, w->height(), QImage::Format_RGB32);
            alone.fill(background);
            {
                QPainter p(&alone);
                p.setFont(w->font());
                p.setPen(forms::toQColor(b->foreColor()));
                p.drawText(alone.rect(), Qt::AlignCenter | Qt::TextSingleLine, b->text());
            }
            const int whole = inkWidth(alone, background);
            ASSERT_LE(whole, w->width()) << "the font's text is wider than the box itself";
            // A pixel either way where the text starts between two pixels.
            EXPECT_NEAR(inkWidth(w->grab().toImage(), background), whole, 1);
        }
    });
}

// A click into a box whose focus rule selects the whole text selects it as
// Tab does, so that typing replaces the text instead of mixing with it.
TEST_F(ChequeDialogTest, ClickIntoAFieldSelectsItsWholeText)
{
    document::documentStore().ChequeAmount = QStringLiteral("55");
    run([&](Zhpdy1 &d) {
        // A press gives the focus as it does for a user: in the active window.
        d.form().widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.form().widget()));
        click("Trmb");
        ASSERT_TRUE(control("Trmb")->hasFocus());
        EXPECT_EQ(box("Trmb")->selText(), q("55.00"));
        QTest::keyClicks(control("Trmb")->widget(), QStringLiteral("1"));
        click("Tdy");
        EXPECT_EQ(box("Trmb")->text(), q("壹元整"));
        EXPECT_EQ(box("Tje")->text(), q("1.00"));

        ASSERT_TRUE(control("Tdy")->hasFocus());
        EXPECT_EQ(box("Tdy")->selText(), q("03"));
        QTest::keyClicks(control("Tdy")->widget(), QStringLiteral("1"));
        click("Tskr");
        EXPECT_EQ(box("Tdy")->text(), q("零壹"));
        EXPECT_EQ(box("Txy")->text(), q("01"));

        ASSERT_TRUE(control("Tskr")->hasFocus());
        EXPECT_EQ(box("Tskr")->selText(), q("上海五金公司"));
        QTest::keyClicks(control("Tskr")->widget(), QStringLiteral("ABC"));
        EXPECT_EQ(box("Tskr")->text(), q("ABC"));
        EXPECT_EQ(box("Tsk")->text(), q("ABC"));
    });
}

// -------------------------------------------------------- payee and amount

TEST_F(ChequeDialogTest, PayeeIsTrimmedOnLeavingAndLongOnesGetATip)
{
    run([&](Zhpdy1 &) {
        TextBox *tskr = box("Tskr");
        tskr->setFocus();
        tskr->setText(q("  上海新公司  "));
        EXPECT_EQ(box("Tsk")->text(), q("上海新公司"));  // trimmed while typing
        box("Trmb")->setFocus();
        EXPECT_EQ(tskr->text(), q("上海新公司"));

        const QString longPayee = q("一二三四五六七八九十一二三四五六七八九十一二三四五");
        tskr->setText(longPayee);
        EXPECT_EQ(tskr->toolTipText(), longPayee);
        EXPECT_EQ(box("Tsk")->text(), q("一二三四五六七八九"));
        tskr->setText(longPayee.left(20));
        EXPECT_EQ(tskr->toolTipText(), QString());
    });
}

TEST_F(ChequeDialogTest, AmountRoundTripsThroughTheFocusAndEnterGoesToPrint)
{
    document::documentStore().ChequeAmount = QStringLiteral("1234.5");
    run([&](Zhpdy1 &) {
        TextBox *trmb = box("Trmb");
        trmb->setFocus();
        EXPECT_EQ(trmb->text(), q("1234.50"));
        EXPECT_EQ(trmb->selLength(), 7);
        box("Tskr")->setFocus();
        EXPECT_EQ(trmb->text(), q("壹仟贰佰叁拾肆元伍角"));
        EXPECT_EQ(box("Tje")->text(), q("1234.50"));

        trmb->setFocus();
        trmb->setText(QStringLiteral("88"));
        key("Trmb", 13);
        EXPECT_TRUE(control("Cm2")->hasFocus());
        EXPECT_EQ(trmb->text(), q("捌拾捌元整"));
        EXPECT_EQ(box("Tje")->text(), q("88.00"));
        EXPECT_EQ(cells(), q(".....￥88|00"));
        EXPECT_TRUE(m_dialog->form().isOpen());  // Enter moved the focus, it did not print
        EXPECT_TRUE(MessageBox::log().empty());
    });
}

TEST_F(ChequeDialogTest, RefusedAmountAfterAValidOneLeavesNoDigit)
{
    document::documentStore().ChequeAmount = QStringLiteral("12345678.9");
    run([&](Zhpdy1 &) {
        EXPECT_EQ(cells(), q("12345678|90"));
        for (const char *typed : {"123456789", "0.004", "-5"}) {
            SCOPED_TRACE(typed);
            box("Trmb")->setFocus();
            box("Trmb")->setText(QString::fromUtf8(typed));
            box("Tskr")->setFocus();
            // The refused text stays in view, for 打印 to refuse.
            EXPECT_EQ(box("Trmb")->text(), QString::fromUtf8(typed));
            EXPECT_EQ(box("Tje")->text(), QString());
            EXPECT_EQ(cells(), q("........|.."));
            box("Trmb")->setFocus();
            box("Trmb")->setText(QStringLiteral("12345678.9"));
            box("Tskr")->setFocus();
            EXPECT_EQ(cells(), q("12345678|90"));
        }
    });
}

TEST_F(ChequeDialogTest, PurposePickList)
{
    run([&](Zhpdy1 &) {
        click("Tytu");
        forms::ListBox *li1 = get<forms::ListBox>("Li1");
        EXPECT_TRUE(li1->visible());
        EXPECT_TRUE(control("Tytu")->hasFocus());

        QWidget *list = li1->widget();
        auto *area = list->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport"));
        QWidget *target = area ? area : list;
        // 420 twips high: the empty item above 105 twips, 货款 down to 210.
        const int y = forms::twipsToPixelsY(150);
        QMouseEvent move(QEvent::MouseMove, QPointF(5, y), target->mapToGlobal(QPointF(5, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        EXPECT_EQ(li1->listIndex(), 1);
        const int top = forms::twipsToPixelsY(20);
        QMouseEvent moveUp(QEvent::MouseMove, QPointF(5, top), target->mapToGlobal(QPointF(5, top)), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &moveUp);
        EXPECT_EQ(li1->listIndex(), 0);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, top), target->mapToGlobal(QPointF(5, top)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, top), target->mapToGlobal(QPointF(5, top)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        // The empty item empties the purpose on the face and the stub.
        EXPECT_EQ(box("Tytu")->text(), QString());
        EXPECT_EQ(box("Tyt")->text(), QString());
        EXPECT_FALSE(li1->visible());

        box("Tytu")->setText(q("货款"));
        EXPECT_EQ(box("Tyt")->text(), q("货款"));
        click("Tytu");
        EXPECT_TRUE(li1->visible());
        box("Tskr")->setFocus();
        EXPECT_FALSE(li1->visible());

        // With the print settings frame open, the list still lies on top
        // where the two overlap (the frame starts at 4920, 2400).
        click("Cm5");
        click("Tytu");
        ASSERT_TRUE(li1->visible());
        QWidget *client = list->parentWidget();
        const QPoint overlap(forms::twipsToPixelsX(5100), forms::twipsToPixelsY(2550));
        QWidget *hit = client->childAt(overlap);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit == list || list->isAncestorOf(hit));
    });
}

// The pick list by its rule alone: the pointer's move selects item
// y / (420 / 4) twips, an index past the last item changes nothing, and the
// press copies the item selected, never the row Qt would find under the
// pointer.
TEST_F(ChequeDialogTest, PickListCopiesTheItemThePointerSelectedByTheQuarterRule)
{
    run([&](Zhpdy1 &) {
        forms::ListBox *li1 = get<forms::ListBox>("Li1");
        auto *list = static_cast<QListWidget *>(li1->widget());
        struct Pick {
            double y;
            int selected;
            const char *purpose;
        };
        const Pick picks[] = {
            {210, -1, ""},  // nothing selected yet, and 210 lies past the two items
            {150, 1, "货款"}, {30, 0, ""},      {105, 1, "货款"},
            {195, 1, "货款"}, {400, 1, "货款"},  // past the items: 货款 stays selected
            {104, 0, ""},
        };
        for (const Pick &p : picks) {
            SCOPED_TRACE(p.y);
            box("Tytu")->setText(q("运费"));
            click("Tytu");
            ASSERT_TRUE(li1->visible());
            QWidget *viewport = list->viewport();
            // The pointer in twips from the list box's top, frame included.
            const QPoint at(viewport->width() / 2,
                            int(std::floor(p.y / forms::screenTwipsPerPixelY())) - viewport->y());
            QTest::mouseMove(viewport, at);
            EXPECT_EQ(li1->listIndex(), p.selected);
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
            EXPECT_EQ(box("Tytu")->text(), q(p.purpose));
            EXPECT_EQ(box("Tyt")->text(), q(p.purpose));
            EXPECT_FALSE(li1->visible());
        }
    });
}

// The two faults that only the mouse shows, through the host driver's real
// mouse and key events: a click into the amount and the month selects their
// digits, so the typed 1 replaces them; a click into the pick list copies
// the item its rule selected (none yet: the empty purpose).
TEST_F(ChequeDialogTest, HostDriverClicksSelectTheFieldAndPickByTheRule)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString dump = home.filePath(QStringLiteral("state.json"));
    const tools::HostRun r = tools::runHost({"cheque",  "--payee", q("上海五金公司"), "--amount", "55",
                                             "--click", "Trmb",    "--key",           "Trmb=49",  "--click",
                                             "Tdy",     "--key",   "Tdy=49",          "--type",   q("Tytu=运费"),
                                             "--click", "Tytu",    "--click",         "Li1",      "--dump",
                                             dump},
                                            tools::HostOptions()
                                                .config(home.filePath(QStringLiteral("config")))
                                                .set(QStringLiteral("HOME"), home.path())
                                                .set(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")));
    const QString output = r.output();
    ASSERT_FALSE(r.crashed) << output.toStdString();
    ASSERT_EQ(r.exitCode, 0) << output.toStdString();
    QFile file(dump);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << output.toStdString();
    const QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
    const auto text = [&](const char *name) {
        return state.value(QLatin1String(name)).toObject().value("text").toString();
    };
    EXPECT_EQ(text("Trmb"), q("壹元整"));
    EXPECT_EQ(text("Tje"), q("1.00"));
    EXPECT_EQ(text("Tdy"), q("零壹"));
    EXPECT_EQ(text("Txy"), q("01"));
    EXPECT_EQ(text("Tytu"), QString());
    EXPECT_EQ(text("Tyt"), QString());
}

// ------------------------------------------------------------------ closing

TEST_F(ChequeDialogTest, ClosingWritesEveryKeyInOrderAndTheNextOpeningRestoresThem)
{
    double top = 0;
    run([&](Zhpdy1 &d) {
        box("Tskr")->setText(q("新收款人"));
        box("Tl")->setText(QStringLiteral("-60"));
        check("Ch3")->setValue(0);
        check("Ch5")->setValue(0);
        get<ComboBox>("Cb1")->setListIndex(1);
        control("Sh1")->setVisible(false);
        d.form().setLeft(300);
        top = d.form().top();
    });
    const QStringList lines = storedLines();
    ASSERT_EQ(lines.size(), 14) << lines.join(u' ').toStdString();
    const QStringList expected = {
        q("Tskr=新收款人"),
        "Tl=-60",
        "Tt=-18",
        "L=300",
        "T=" + dialogs::positionText(float(top)),
        "C1=1",
        "C2=1",
        "C3=0",
        "C4=1",
        "C5=0",
        "Chxb=1",
        "Cb1t=Printer A",
        "Cb1=1",
        "sh1=0",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_GT(top, 0);

    document::documentStore().ChequePayee.clear();
    run([&](Zhpdy1 &d) {
        EXPECT_EQ(box("Tskr")->text(), q("新收款人"));
        EXPECT_EQ(box("Tl")->text(), q("-60"));
        EXPECT_EQ(d.form().left(), 300);
        EXPECT_EQ(d.form().top(), top);
        EXPECT_EQ(check("Ch3")->value(), 0);
        EXPECT_EQ(check("Ch5")->value(), 0);
        EXPECT_FALSE(control("Tdn")->visible());
        EXPECT_EQ(get<ComboBox>("Cb1")->text(), "Printer A");
        EXPECT_FALSE(control("Sh1")->visible());
        // The cover and the print settings frame always start put away.
        EXPECT_FALSE(control("Pcg")->visible());
        EXPECT_FALSE(control("F2")->visible());
    });
}

TEST_F(ChequeDialogTest, EveryWayOfClosingSavesTheSettings)
{
    closeEachWay(
        {
            {"退出", [this](Zhpdy1 &) { click("Cm3"); }},
            {"Esc", [this](Zhpdy1 &) { key("Tskr", 27); }},
            {"close box", [](Zhpdy1 &d) { d.form().widget()->close(); }},
            {"after printing",
             [this](Zhpdy1 &) {
                 get<ComboBox>("Cb1")->setListIndex(2);
                 MessageBox::queueAnswer(MessageBox::Answer::Ok);
                 click("Cm2");
             }},
        },
        [](int) { settings::WriteSetting(QStringLiteral("zhpdy"), QStringLiteral("Tskr"), QStringLiteral("before")); },
        [this](int n) { box("Tskr")->setText(QStringLiteral("payee %1").arg(n)); },
        [this](int n) {
            EXPECT_EQ(settings::ReadSetting(QStringLiteral("zhpdy"), QStringLiteral("Tskr")),
                      QStringLiteral("payee %1").arg(n));
            EXPECT_EQ(storedLines().size(), 14);
        });
    // The print went to Printer B.
    EXPECT_TRUE(m_printers->surface(1).ended());
}

TEST_F(ChequeDialogTest, PrintStopsWithoutAPrinterOrWhenCancelled)
{
    document::documentStore().ChequeAmount = QStringLiteral("1234.5");
    run([&](Zhpdy1 &d) {
        // "无" selected: nothing prints, and a box (warning icon, 确定)
        // says where to choose a printer; before, nothing at all happened.
        click("Cm2");
        ASSERT_EQ(MessageBox::log().size(), 1u);
        EXPECT_EQ(MessageBox::log()[0].text, dialogs::noPrinterText(dialogs::FlowButton::Print));
        EXPECT_EQ(MessageBox::log()[0].icon, MessageBox::Icon::Warning);
        EXPECT_EQ(MessageBox::log()[0].buttons, QStringList{q("确定")});
        EXPECT_TRUE(d.form().isOpen());
        EXPECT_FALSE(m_printers->surface(0).ended());
        MessageBox::clearLog();

        get<ComboBox>("Cb1")->setListIndex(1);
        MessageBox::queueAnswer(MessageBox::Answer::Cancel);
        click("Cm2");
        ASSERT_EQ(MessageBox::log().size(), 1u);
        EXPECT_EQ(MessageBox::log()[0].title, q("支票打印"));
        EXPECT_TRUE(MessageBox::log()[0].text.contains(q("上海五金公司")));
        EXPECT_TRUE(MessageBox::log()[0].text.contains(q("1234.50")));
        EXPECT_TRUE(d.form().isOpen());
        EXPECT_FALSE(m_printers->surface(0).ended());
    });
}

// A shift that would move the cheque off the paper (1e18 hundredths of a
// centimetre) is refused with its reason; before, it printed a page with no
// text on it and closed as printed.
TEST_F(ChequeDialogTest, AShiftOffThePaperIsRefusedAndNothingPrints)
{
    for (const char *typed : {"1e18", "1e20", "-9e9"}) {
        SCOPED_TRACE(typed);
        MessageBox::clearLog();
        run([&](Zhpdy1 &d) {
            get<ComboBox>("Cb1")->setListIndex(1);
            box("Tt")->setText(QString::fromUtf8(typed));
            MessageBox::queueAnswer(MessageBox::Answer::Ok);  // the refusal
            click("Cm2");
            // Said before the confirmation, which is never asked.
            ASSERT_EQ(MessageBox::log().size(), 1u);
            EXPECT_EQ(MessageBox::log()[0].text,
                      q("支票不能打印：垂直调整“") + QString::fromUtf8(typed)
                          + q("”不是可用的调整值（单位 0.01 厘米，最多移动 10000，即 1000 毫米）。\r\r"
                              "什么也没有打印。请按‘打印设置’，把这个调整值改小（或改回 0），再按‘打印’。"));
            EXPECT_TRUE(d.form().isOpen());
            EXPECT_EQ(d.outcome().result, print::PrintResult::Failed);
        });
        EXPECT_TRUE(m_printers->surface(0).items().empty());
        EXPECT_FALSE(m_printers->surface(0).ended());
    }

    // The largest shift either way still prints.
    MessageBox::clearLog();
    run([&](Zhpdy1 &d) {
        get<ComboBox>("Cb1")->setListIndex(1);
        box("Tl")->setText(QStringLiteral("9999"));
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        click("Cm2");
        EXPECT_FALSE(d.form().isOpen());
    });
    EXPECT_TRUE(m_printers->surface(0).ended());
}

TEST_F(ChequeDialogTest, PrinterRefusingTheDocumentKeepsTheDialogOpenAndSaysSo)
{
    m_printers->surface(0).failOn(QStringLiteral("endDocument"));
    run([&](Zhpdy1 &d) {
        get<ComboBox>("Cb1")->setListIndex(1);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);  // the confirmation
        MessageBox::queueAnswer(MessageBox::Answer::Ok);  // the failure notice
        click("Cm2");
        ASSERT_EQ(MessageBox::log().size(), 2u);
        EXPECT_TRUE(MessageBox::log()[1].text.startsWith(q("支票没有打印出来")));
        EXPECT_EQ(MessageBox::log()[1].icon, MessageBox::Icon::Warning);
        EXPECT_TRUE(MessageBox::log()[1].text.contains(QStringLiteral("endDocument")))
            << MessageBox::log()[1].text.toStdString();
        EXPECT_TRUE(d.form().isOpen());
    });
}

// A printer deleted between opening the dialog and 打印: the cheque goes
// nowhere, not to another printer, and the box names the printer.
TEST_F(ChequeDialogTest, APrinterDeletedSinceOpeningPrintsNothing)
{
    run([&](Zhpdy1 &d) {
        get<ComboBox>("Cb1")->setListIndex(2);  // Printer B
        m_printers->remove(1);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        click("Cm2");
        EXPECT_TRUE(d.form().isOpen());
        ASSERT_EQ(MessageBox::log().size(), 2u);
        EXPECT_TRUE(MessageBox::log()[1].text.startsWith(q("支票没有打印出来：打印机“Printer B”已不存在或无法使用。")))
            << MessageBox::log()[1].text.toStdString();
        EXPECT_EQ(d.outcome().result, print::PrintResult::Failed);
        EXPECT_EQ(d.outcome().printer, QStringLiteral("Printer B"));
    });
    EXPECT_TRUE(m_printers->surface(0).items().empty());
    EXPECT_TRUE(m_printers->surface(1).items().empty());
}

// A queue that takes the cheque but holds it: the dialog closes (the cheque
// will print once the printer goes on; a second one must not), after saying
// the printer is paused and the cheque waits.
TEST_F(ChequeDialogTest, AHeldChequeClosesTheDialogAndSaysItWaits)
{
    m_printers->surface(0).setDelivery({.job = 9, .pages = 1, .held = true, .reason = q("打印机已停止")});
    print::PrintOutcome outcome;
    run([&](Zhpdy1 &d) {
        get<ComboBox>("Cb1")->setListIndex(1);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        click("Cm2");
        EXPECT_FALSE(d.form().isOpen());
        outcome = d.outcome();
    });
    ASSERT_EQ(MessageBox::log().size(), 2u);
    EXPECT_TRUE(MessageBox::log()[1].text.contains(q("但还没有打印出来：打印机已停止。")))
        << MessageBox::log()[1].text.toStdString();
    EXPECT_EQ(MessageBox::log()[1].icon, MessageBox::Icon::Warning);
    EXPECT_EQ(outcome.result, print::PrintResult::Held);
    EXPECT_EQ(outcome.job, 9);
}

// A cheque sent while CUPS stopped answering: nobody can tell whether it
// came out, so the dialog closes (another 打印 could make a second cheque)
// and sends the clerk to the printer and the queue first.
TEST_F(ChequeDialogTest, AChequeOfUnknownFateClosesTheDialogAndSaysWhatToLookAt)
{
    m_printers->surface(0).setDelivery({.job = 13, .pages = 1, .unknown = true, .reason = q("CUPS 没有应答")});
    print::PrintOutcome outcome;
    run([&](Zhpdy1 &d) {
        get<ComboBox>("Cb1")->setListIndex(1);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        click("Cm2");
        EXPECT_FALSE(d.form().isOpen());
        outcome = d.outcome();
    });
    ASSERT_EQ(MessageBox::log().size(), 2u);
    EXPECT_TRUE(MessageBox::log()[1].text.contains(q("不知道它是否打印出来：CUPS 没有应答")))
        << MessageBox::log()[1].text.toStdString();
    EXPECT_EQ(MessageBox::log()[1].icon, MessageBox::Icon::Warning);
    EXPECT_EQ(outcome.result, print::PrintResult::Unknown);
    EXPECT_EQ(outcome.job, 13);
}

// The host's route: Zptt and Je, then zpdy, which returns once the dialog
// has closed.
TEST_F(ChequeDialogTest, ZpdyShowsTheDialogModallyWithTheHostsData)
{
    automation::Zpchj host;
    host.Zptt(q("主机收款人"));
    host.Je(QStringLiteral("66"));
    QString payee, amount;
    bool wasOpen = false;
    forms::Form::setNextShownHook([&](forms::Form &form) {
        wasOpen = form.isOpen();
        payee = form.find<TextBox>(QStringLiteral("Tskr"))->text();
        amount = form.find<TextBox>(QStringLiteral("Tje"))->text();
        form.close();
    });
    host.zpdy();
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(payee, q("主机收款人"));
    EXPECT_EQ(amount, q("66.00"));
    EXPECT_EQ(settings::ReadSetting(QStringLiteral("zhpdy"), QStringLiteral("Tskr")), q("主机收款人"));
}

// What the dialog hands the print job: its controls' texts and visibility,
// the shifts read as centimetres, the printer chosen.
TEST_F(ChequeDialogTest, TheJobIsFilledFromTheControls)
{
    document::documentStore().ChequeAmount = QStringLiteral("0.5");
    run([&](Zhpdy1 &d) {
        ChequeJob cheque = d.chequeJob();
        EXPECT_EQ(cheque.L[1].text, q("￥"));  // L(2)
        EXPECT_EQ(cheque.Tje.text, q("0.50"));
        EXPECT_TRUE(cheque.circleMark);
        EXPECT_FALSE(cheque.noStub);
        EXPECT_DOUBLE_EQ(cheque.H, -0.59);
        EXPECT_DOUBLE_EQ(cheque.V, -0.18);
        EXPECT_EQ(cheque.printer, -1);  // "无"
        EXPECT_EQ(cheque.chequePayee, document::documentStore().ChequePayee);

        get<ComboBox>("Cb1")->setListIndex(2);
        check("Ch5")->setValue(0);  // the capital date hidden
        box("Tl")->setText(QStringLiteral("12ab"));
        cheque = d.chequeJob();
        EXPECT_EQ(cheque.printer, 1);
        EXPECT_EQ(cheque.printerName, get<ComboBox>("Cb1")->text());
        EXPECT_FALSE(cheque.Tdn.shown);
        EXPECT_FALSE(cheque.Tdr.shown);
        EXPECT_DOUBLE_EQ(cheque.H, 0.12);
    });
}

// ------------------------------------------------------------------ 预览

using testsupport::PreviewWindow;

TEST_F(ChequeDialogTest, PreviewDoesNothingWhileNoPrinterIsChosen)
{
    store("Cb1", "0");
    run([&](Zhpdy1 &d) {
        EXPECT_FALSE(previewOpens());
        EXPECT_TRUE(d.form().isOpen());
    });
    // The box says where to choose one; before, 预览 did nothing, silently.
    ASSERT_EQ(MessageBox::log().size(), 1u);
    EXPECT_EQ(MessageBox::log()[0].text, dialogs::noPrinterText(dialogs::FlowButton::Preview));
}

// The preview refuses a shift off the paper as 打印 does, and shows no page.
TEST_F(ChequeDialogTest, PreviewRefusesAShiftOffThePaper)
{
    store("Cb1", "1");
    run([&](Zhpdy1 &d) {
        box("Tl")->setText(QStringLiteral("1e18"));
        MessageBox::queueAnswer(MessageBox::Answer::Ok);
        EXPECT_FALSE(previewOpens());
        EXPECT_TRUE(d.form().isOpen());
    });
    ASSERT_EQ(MessageBox::log().size(), 1u);
    EXPECT_TRUE(MessageBox::log()[0].text.startsWith(q("支票不能打印：水平调整“1e18”不是可用的调整值")))
        << MessageBox::log()[0].text.toStdString();
}

TEST_F(ChequeDialogTest, PreviewClosedLeavesTheDialogAsItWas)
{
    store("Cb1", "2");
    document::documentStore().ChequeAmount = QStringLiteral("1234.5");
    run([&](Zhpdy1 &d) {
        click("Cm5");
        const QJsonObject before = forms::dumpForm(d.form());
        bool shown = false;
        preview([&](forms::Form &w) {
            shown = true;
            EXPECT_EQ(w.name(), QStringLiteral("yl"));
            EXPECT_EQ(w.caption(), q("打印预览"));
            auto *count = w.find<Label>("PvCount");
            ASSERT_NE(count, nullptr);
            EXPECT_EQ(count->caption(), q("共 1 页"));
            // The cheque is printed whole: no page range, no copies.
            EXPECT_EQ(w.control(QStringLiteral("PvFrom")), nullptr);
            EXPECT_EQ(w.control(QStringLiteral("PvCopies")), nullptr);
            PreviewWindow{w}.click("PvClose");
            EXPECT_FALSE(w.isOpen());
        });
        EXPECT_TRUE(shown);
        EXPECT_TRUE(d.form().isOpen());
        EXPECT_EQ(forms::dumpForm(d.form()), before);
    });
    EXPECT_TRUE(MessageBox::log().empty());
    EXPECT_TRUE(m_printers->surface(1).items().empty());
}

TEST_F(ChequeDialogTest, PrintInThePreviewIsTheDialogsPrintWithItsConfirmation)
{
    store("Cb1", "2");
    document::documentStore().ChequeAmount = QStringLiteral("1234.5");
    run([&](Zhpdy1 &d) {
        preview([&](forms::Form &w) {
            MessageBox::queueAnswer(MessageBox::Answer::Ok);
            PreviewWindow{w}.click("PvPrint");
        });
        EXPECT_FALSE(d.form().isOpen());
        EXPECT_EQ(d.outcome().result, print::PrintResult::Printed);
    });
    ASSERT_EQ(MessageBox::log().size(), 1u);
    EXPECT_EQ(MessageBox::log()[0].text, chequeConfirmText(q("上海五金公司"), QStringLiteral("1234.50")));
    EXPECT_TRUE(m_printers->surface(1).ended());
}

TEST_F(ChequeDialogTest, PreviewIsLastInTheTabOrderAndMovesNothing)
{
    run([&](Zhpdy1 &) {
        Control *cmyl = control("Cmyl");
        EXPECT_EQ(get<forms::CommandButton>("Cmyl")->caption(), q("预览"));
        EXPECT_EQ(cmyl->left(), control("Cm2")->left());
        EXPECT_EQ(cmyl->width(), control("Cm2")->width());
        EXPECT_EQ(cmyl->height(), control("Cm2")->height());
        EXPECT_LE(cmyl->top() + cmyl->height(), control("Cm2")->top());
    });
}

}  // namespace
}  // namespace zpchj::cheque
