// SPDX-License-Identifier: Apache-2.0
// What a host learns through the C interface of a dialog's print:
// zpchj_last_print after zpchj_zpdy and zpchj_fpqddy, for every outcome.
// The dialogs run offscreen on recording printers, driven as a user would.
#include <zpchj.h>

#include "dialogs/dialog_environment.h"
#include "forms/dialog_script.h"
#include "forms/dialog_toolkit.h"
#include "tests/support/c_dialog_fixture.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cstring>
#include <functional>
#include <string>

namespace {

using zpchj::forms::ControlName;
using zpchj::forms::Form;
using zpchj::forms::MessageBox;

// A dialog opened through the C interface, with printers and a settings file
// of the test's own; the user picks the printer at position + 1 of Cb1 and
// presses 打印, answering every box with OK, or closes with 退出.
class CDialog : public zpchj::tests::CDialogFixture {
protected:
    CDialog() : CDialogFixture({QStringLiteral("甲"), QStringLiteral("乙")}) {}

    // Opens the dialog with open, prints on position (or closes with 退出
    // for -1), closes it if it stayed open, and reads the outcome.
    zpchj_print_outcome run(int (*open)(zpchj_object *), int position, int expectedRc = 0)
    {
        const QString settingsButton = open == &zpchj_zpdy ? QStringLiteral("Cm5") : QStringLiteral("Cm1");
        Form::setNextShownHook([this, position, settingsButton](Form &form) {
            QStringList actions;
            // 打印设置 shows the frame with the printer list.
            if (position >= 0 && !form.find<zpchj::forms::Control>(ControlName::parse(QStringLiteral("F2")))->visible())
                actions << QStringLiteral("--click") << settingsButton;
            if (position >= 0)
                actions << QStringLiteral("--printer") << m_printers.deviceName(position) << QStringLiteral("--click")
                        << QStringLiteral("Cm2");
            QString error;
            EXPECT_TRUE(zpchj::forms::runScriptActions(form, zpchj::forms::parseScriptActions(actions), &error))
                << error.toStdString();
            closeWithExit(form);
        });
        return openAndReadOutcome(open, expectedRc);
    }

    static std::string text(const char *value) { return value ? value : "(null)"; }
};

TEST_F(CDialog, EveryOutcomeOfBothDialogsReachesTheHost)
{
    for (int (*open)(zpchj_object *) : {&zpchj_zpdy, &zpchj_fpqddy}) {
        SCOPED_TRACE(open == &zpchj_zpdy ? "zpdy" : "fpqddy");

        // Closed with 退出: not printed.
        zpchj_print_outcome o = run(open, -1);
        EXPECT_EQ(o.outcome, ZPCHJ_NOT_PRINTED);
        EXPECT_STREQ(o.word, "not printed");
        EXPECT_EQ(o.printer, nullptr);

        // Printed on 甲, which delivered a file.
        m_printers.surface(0).setDelivery({.file = QStringLiteral("/tmp/文档.pdf"), .pages = 1});
        o = run(open, 0);
        EXPECT_EQ(o.outcome, ZPCHJ_PRINTED);
        EXPECT_STREQ(o.word, "printed");
        EXPECT_EQ(text(o.printer), "甲");
        EXPECT_EQ(text(o.file), "/tmp/文档.pdf");
        EXPECT_EQ(o.job, 0);
        EXPECT_EQ(o.pages, 1);
        EXPECT_EQ(o.reason, nullptr);

        // Held by 乙's queue.
        m_printers.surface(1).setDelivery(
            {.job = 7, .pages = 1, .held = true, .reason = QStringLiteral("打印机已停止")});
        o = run(open, 1);
        EXPECT_EQ(o.outcome, ZPCHJ_PRINT_HELD);
        EXPECT_STREQ(o.word, "held");
        EXPECT_EQ(text(o.printer), "乙");
        EXPECT_EQ(o.job, 7);
        EXPECT_EQ(text(o.reason), "打印机已停止");

        // Sent, but CUPS never told what became of it.
        m_printers.surface(1).setDelivery(
            {.job = 8, .pages = 1, .unknown = true, .reason = QStringLiteral("CUPS 打印服务没有应答")});
        o = run(open, 1);
        EXPECT_EQ(o.outcome, ZPCHJ_PRINT_UNKNOWN);
        EXPECT_EQ(ZPCHJ_PRINT_UNKNOWN, 4);  // after the older codes, none renumbered
        EXPECT_STREQ(o.word, "unknown");
        EXPECT_EQ(o.job, 8);
        EXPECT_EQ(text(o.reason), "CUPS 打印服务没有应答");
    }

    // Refused by the printer: failed, with its reason, for both dialogs,
    // whose box names the reason under the warning icon, its button 确定.
    m_printers.surface(0).failOn(QStringLiteral("endDocument"));
    for (int (*open)(zpchj_object *) : {&zpchj_zpdy, &zpchj_fpqddy}) {
        MessageBox::clearLog();
        const zpchj_print_outcome o = run(open, 0);
        ASSERT_EQ(MessageBox::log().size(), 2u);
        const MessageBox::Shown &failure = MessageBox::log()[1];
        EXPECT_TRUE(failure.text.contains(QStringLiteral("没有打印出来：") + QString::fromUtf8(o.reason)))
            << failure.text.toStdString();
        EXPECT_EQ(failure.icon, MessageBox::Icon::Warning);
        EXPECT_EQ(failure.buttons, QStringList({QStringLiteral("确定")}));
        EXPECT_EQ(MessageBox::log()[0].buttons, QStringList({QStringLiteral("确定"), QStringLiteral("取消")}));
        EXPECT_EQ(o.outcome, ZPCHJ_PRINT_FAILED);
        EXPECT_STREQ(o.word, "failed");
        EXPECT_EQ(text(o.printer), "甲");
        EXPECT_EQ(o.file, nullptr);
        EXPECT_EQ(o.pages, 0);
        EXPECT_NE(text(o.reason).find("endDocument"), std::string::npos) << text(o.reason);
    }
}

// A sales list without goods lines is not printed, and the host learns why;
// the printer is not touched. Before, it was reported as printed.
TEST_F(CDialog, AListWithoutGoodsLinesIsNotPrintedWithTheReason)
{
    ASSERT_EQ(zpchj_Fpqds(m_object, 0), 0);
    const zpchj_print_outcome o = run(&zpchj_fpqddy, 0);
    EXPECT_EQ(o.outcome, ZPCHJ_NOT_PRINTED);
    EXPECT_STREQ(o.word, "not printed");
    EXPECT_EQ(text(o.reason), "发票清单没有货物行，没有可打印的内容");
    EXPECT_EQ(o.file, nullptr);
    EXPECT_EQ(o.pages, 0);
    EXPECT_TRUE(m_printers.surface(0).items().empty());
}

TEST_F(CDialog, ACancelledConfirmationIsNotPrinted)
{
    MessageBox::setFallbackAnswer(MessageBox::Answer::Cancel);
    for (int (*open)(zpchj_object *) : {&zpchj_zpdy, &zpchj_fpqddy}) {
        const zpchj_print_outcome o = run(open, 0);
        EXPECT_EQ(o.outcome, ZPCHJ_NOT_PRINTED);
        EXPECT_FALSE(m_printers.surface(0).ended());
    }
}

// Each object keeps its own last outcome; the texts stay valid until the
// next zpchj_last_print on that object.
TEST_F(CDialog, TheOutcomeIsTheObjectsOwn)
{
    const zpchj_print_outcome printed = run(&zpchj_zpdy, 0);
    ASSERT_EQ(printed.outcome, ZPCHJ_PRINTED);
    zpchj_object *other = zpchj_create();
    zpchj_print_outcome o;
    ASSERT_EQ(zpchj_last_print(other, &o), 0);
    EXPECT_EQ(o.outcome, ZPCHJ_NOT_PRINTED);
    EXPECT_EQ(text(printed.printer), "甲");
    zpchj_release(other);
}

}  // namespace
