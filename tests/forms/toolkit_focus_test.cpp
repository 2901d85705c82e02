// SPDX-License-Identifier: Apache-2.0
// Modal forms and the order of focus and click events, driven with real
// mouse and key events on a small dialog.

#include "forms/dialog_toolkit.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zpchj::forms;

namespace {

// An amount field whose rule runs on leaving it, a print button (default) and
// a quit button (cancel), as on the cheque and sales-list dialogs.
struct SmallDialog {
    SmallDialog()
    {
        form.setCaption(QStringLiteral("支票打印"));
        form.setClientSize(6000, 3000);
        form.setStaysOnTop(true);
        amount = form.addTextBox("Trmb", {120, 120, 3000, 330});
        other = form.addTextBox("Tytu", {120, 600, 1095, 230});
        print = form.addCommandButton("Cm2", {3600, 2400, 615, 375});
        print->setCaption(QStringLiteral("打印"));
        print->setDefault(true);
        quit = form.addCommandButton("Cm3", {4320, 2400, 615, 375});
        quit->setCaption(QStringLiteral("退出"));
        quit->setCancel(true);
        form.setTabOrder({amount, other, print, quit});

        amount->onGotFocus([this] { log << QStringLiteral("Trmb.got"); });
        amount->onLostFocus([this] {
            log << QStringLiteral("Trmb.lost");
            amount->setText(QStringLiteral("壹元整"));
        });
        other->onGotFocus([this] { log << QStringLiteral("Tytu.got"); });
        other->onLostFocus([this] { log << QStringLiteral("Tytu.lost"); });
        print->onGotFocus([this] { log << QStringLiteral("Cm2.got"); });
        print->onLostFocus([this] { log << QStringLiteral("Cm2.lost"); });
        print->onClick([this] { log << QStringLiteral("Cm2.click:") + amount->text(); });
        quit->onGotFocus([this] { log << QStringLiteral("Cm3.got"); });
        quit->onClick([this] {
            log << QStringLiteral("Cm3.click:") + amount->text();
            form.close();
        });
        form.onLoad([this] { log << QStringLiteral("load"); });
        form.onResize([this] { log << QStringLiteral("resize"); });
        form.onActivate([this] {
            log << QStringLiteral("activate");
            amount->setFocus();
        });
        form.onUnload([this] { log << QStringLiteral("unload"); });
    }

    // Shows the dialog modally and runs the script inside its event loop; the
    // log starts from the moment the script starts.
    void run(const std::function<void()> &script)
    {
        Form::setNextShownHook([this, script](Form &) {
            (void)QTest::qWaitForWindowActive(form.widget());
            log.clear();
            script();
            if (form.isOpen())
                form.close();
        });
        form.showModal();
    }

    Form form{QStringLiteral("zhpdy1")};
    TextBox *amount;
    TextBox *other;
    CommandButton *print;
    CommandButton *quit;
    QStringList log;
};

class ToolkitFocus : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureDialogApplication();
        MessageBox::clearQueue();
        MessageBox::clearLog();
    }
};

TEST_F(ToolkitFocus, OpeningAndClosingSequence)
{
    SmallDialog d;
    bool blockedUntilClosed = false;
    Form::setNextShownHook([&](Form &f) {
        EXPECT_TRUE(f.isOpen());
        EXPECT_TRUE(f.widget()->isVisible());
        EXPECT_TRUE(f.widget()->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(f.widget()->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(f.widget()->windowFlags() & Qt::WindowMaximizeButtonHint);
        // showModal has not returned yet while the dialog is up.
        blockedUntilClosed = true;
        QTimer::singleShot(20, [&f] { f.close(); });
    });
    d.form.showModal();
    EXPECT_TRUE(blockedUntilClosed);
    EXPECT_FALSE(d.form.isOpen());
    // The activation moved the focus to the amount before unload.
    EXPECT_EQ(d.log,
              (QStringList{QStringLiteral("load"), QStringLiteral("resize"), QStringLiteral("activate"),
                           QStringLiteral("Trmb.got"), QStringLiteral("unload")}));
}

enum class Press { Mouse, TabThenSpace, Enter, MouseOnNoFocusButton };

struct PressCase {
    const char *name;
    Press press;
    QStringList expected;
};

// Whatever way the user presses 打印, the amount's rule (focus lost) has run
// before the click handler starts, and the handler sees its result.
TEST_F(ToolkitFocus, FocusLostRunsBeforeTheClick)
{
    const PressCase cases[] = {
        {"mouse", Press::Mouse, {"Trmb.lost", "Cm2.got", "Cm2.click:壹元整"}},
        {"tab", Press::TabThenSpace, {"Trmb.lost", "Tytu.got", "Tytu.lost", "Cm2.got", "Cm2.click:壹元整"}},
        {"enter", Press::Enter, {"Trmb.lost", "Cm2.got", "Cm2.click:壹元整"}},
        {"no-focus button", Press::MouseOnNoFocusButton, {"Trmb.lost", "Cm2.got", "Cm2.click:壹元整"}},
    };
    for (const PressCase &c : cases) {
        SmallDialog d;
        if (c.press == Press::MouseOnNoFocusButton)
            d.print->widget()->setFocusPolicy(Qt::NoFocus);
        d.run([&] {
            ASSERT_TRUE(d.amount->hasFocus()) << c.name;
            QTest::keyClicks(d.amount->widget(), QStringLiteral("1"));
            switch (c.press) {
            case Press::Mouse:
            case Press::MouseOnNoFocusButton: QTest::mouseClick(d.print->widget(), Qt::LeftButton); break;
            case Press::TabThenSpace:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                break;
            case Press::Enter: QTest::keyClick(d.amount->widget(), Qt::Key_Return); break;
            }
        });
        EXPECT_EQ(d.log.mid(0, c.expected.size()), c.expected) << c.name << ": " << d.log.join(u' ').toStdString();
    }
}

// A focus rule that selects the whole text holds after a click into the box
// as after Tab, so that typing replaces the text; the press, a drag and the
// release of that click leave the selection alone. A box without such a rule,
// and a later click into a box that already has the focus, put the caret
// where the click lands.
TEST_F(ToolkitFocus, ClickIntoABoxKeepsTheSelectionItsFocusRuleMade)
{
    SmallDialog d;
    d.amount->onGotFocus([&] {
        d.amount->setText(QStringLiteral("55.00"));
        d.amount->setSelStart(0);
        d.amount->setSelLength(int(d.amount->text().size()));
    });
    d.amount->onLostFocus([] {});
    d.other->setText(QStringLiteral("货款"));
    d.run([&] {
        QWidget *amount = d.amount->widget();
        QWidget *other = d.other->widget();
        const QPoint middle = amount->rect().center();
        const QPoint nearLeft(2, middle.y());

        QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(2, other->height() / 2));
        ASSERT_TRUE(d.other->hasFocus());
        EXPECT_EQ(d.other->selLength(), 0);  // no rule: the caret where the click landed
        EXPECT_EQ(d.other->selStart(), 0);

        QTest::mouseClick(amount, Qt::LeftButton, Qt::NoModifier, middle);
        ASSERT_TRUE(d.amount->hasFocus());
        EXPECT_EQ(d.amount->selText(), QStringLiteral("55.00"));
        QTest::keyClicks(amount, QStringLiteral("1"));
        EXPECT_EQ(d.amount->text(), QStringLiteral("1"));

        // Pressed, dragged and released in one go while taking the focus.
        QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(2, other->height() / 2));
        QTest::mousePress(amount, Qt::LeftButton, Qt::NoModifier, nearLeft);
        QMouseEvent drag(QEvent::MouseMove, QPointF(middle), amount->mapToGlobal(QPointF(middle)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(amount, &drag);
        EXPECT_EQ(d.amount->selText(), QStringLiteral("55.00"));
        QTest::mouseRelease(amount, Qt::LeftButton, Qt::NoModifier, middle);
        EXPECT_EQ(d.amount->selText(), QStringLiteral("55.00"));

        // The box has the focus now: a click places the caret.
        QTest::mouseClick(amount, Qt::LeftButton, Qt::NoModifier, nearLeft);
        EXPECT_EQ(d.amount->selLength(), 0);
        EXPECT_EQ(d.amount->selStart(), 0);
    });
}

TEST_F(ToolkitFocus, EscPressesTheCancelButtonAfterTheFieldsRule)
{
    SmallDialog d;
    d.run([&] { QTest::keyClick(d.amount->widget(), Qt::Key_Escape); });
    EXPECT_EQ(d.log,
              (QStringList{QStringLiteral("Trmb.lost"), QStringLiteral("Cm3.got"), QStringLiteral("Cm3.click:壹元整"),
                           QStringLiteral("unload")}));
}

TEST_F(ToolkitFocus, UnloadRunsOnceOnEveryWayOfClosing)
{
    enum class Way { Code, Esc, CloseBox, QuitButton };
    for (Way way : {Way::Code, Way::Esc, Way::CloseBox, Way::QuitButton}) {
        SmallDialog d;
        d.run([&] {
            switch (way) {
            case Way::Code: d.form.close(); break;
            case Way::Esc: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); break;
            case Way::CloseBox: d.form.widget()->close(); break;
            case Way::QuitButton: QTest::mouseClick(d.quit->widget(), Qt::LeftButton); break;
            }
            EXPECT_FALSE(d.form.isOpen());
            d.form.close();  // a second close does nothing
        });
        EXPECT_EQ(d.log.count(QStringLiteral("unload")), 1) << int(way) << d.log.join(u' ').toStdString();
        EXPECT_FALSE(d.form.widget()->isVisible());
    }
}

TEST_F(ToolkitFocus, EscWithoutCancelButtonLeavesTheDialogOpen)
{
    SmallDialog d;
    d.quit->setCancel(false);
    bool stillOpen = false;
    d.run([&] {
        QTest::keyClick(d.amount->widget(), Qt::Key_Escape);
        stillOpen = d.form.isOpen();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(d.log.contains(QStringLiteral("Trmb.lost")));
}

// A message box over the dialog takes the window focus, not the field's: no
// rule of the field runs for it.
TEST_F(ToolkitFocus, MessageBoxDoesNotRunFocusEvents)
{
    SmallDialog d;
    MessageBox::Answer answer = MessageBox::Answer::Ok;
    d.run([&] {
        QTimer::singleShot(0, [] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            (void)QTest::qWaitForWindowActive(box);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        answer = MessageBox::show(QStringLiteral("支票"), QStringLiteral("继续？"));
        d.form.widget()->activateWindow();  // the window manager's part
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.form.widget()));
        EXPECT_TRUE(d.amount->hasFocus());
    });
    EXPECT_EQ(answer, MessageBox::Answer::Cancel);
    EXPECT_EQ(d.log, (QStringList{QStringLiteral("unload")}));
}

TEST_F(ToolkitFocus, ActivateRunsOncePerShowing)
{
    SmallDialog d;
    int activations = 0;
    d.form.onActivate([&] { ++activations; });
    d.run([&] {
        QWidget other;
        other.show();
        other.activateWindow();
        (void)QTest::qWaitForWindowActive(&other);
        d.form.widget()->activateWindow();
        (void)QTest::qWaitForWindowActive(d.form.widget());
    });
    EXPECT_EQ(activations, 1);
}

TEST_F(ToolkitFocus, ActivateEveryTimeRunsOnEachReturnToTheDialog)
{
    SmallDialog d;
    int activations = 0;
    d.form.onActivate([&] { ++activations; }, Form::Activation::EveryTime);
    d.run([&] {
        // Becoming active again without another window in between is no new
        // activation.
        d.form.widget()->activateWindow();
        QCoreApplication::processEvents();
        for (int round = 0; round < 2; ++round) {
            QWidget other;
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            d.form.widget()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d.form.widget()));
        }
    });
    EXPECT_EQ(activations, 3);
}

TEST_F(ToolkitFocus, QueuedAnswerServesAModalConfirmation)
{
    SmallDialog d;
    QStringList answers;
    d.print->onClick([&] {
        const auto a = MessageBox::show(QStringLiteral("发票清单"), QStringLiteral("确认打印发票清单--"));
        answers << (a == MessageBox::Answer::Ok ? QStringLiteral("ok") : QStringLiteral("cancel"));
        if (a == MessageBox::Answer::Ok)
            d.form.close();
    });
    MessageBox::queueAnswer(MessageBox::Answer::Cancel);
    MessageBox::queueAnswer(MessageBox::Answer::Ok);
    bool openAfterCancel = false;
    d.run([&] {
        QTest::keyClick(d.amount->widget(), Qt::Key_Return);
        openAfterCancel = d.form.isOpen();
        QTest::keyClick(d.print->widget(), Qt::Key_Return);
    });
    EXPECT_TRUE(openAfterCancel);
    EXPECT_EQ(answers, (QStringList{QStringLiteral("cancel"), QStringLiteral("ok")}));
    EXPECT_FALSE(d.form.isOpen());
}

TEST_F(ToolkitFocus, ShownHookRunsOnceAndLoadCanCloseBeforeShowing)
{
    int hookRuns = 0;
    {
        SmallDialog d;
        Form::setNextShownHook([&](Form &f) {
            ++hookRuns;
            f.close();
        });
        d.form.showModal();
        SmallDialog again;
        QTimer::singleShot(50, [&] { again.form.close(); });
        again.form.showModal();
    }
    EXPECT_EQ(hookRuns, 1);

    SmallDialog early;
    early.form.onLoad([&] { early.form.close(); });
    early.form.showModal();
    EXPECT_EQ(early.log, (QStringList{QStringLiteral("unload")}));
}

}  // namespace
