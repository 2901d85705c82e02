// SPDX-License-Identifier: Apache-2.0
// A printer list that holds only "另存为 PDF" because CUPS did not answer or
// is not running: both dialogs, opened through the C interface and driven
// offscreen as a user would, say why on the list (Cb1's tool tip) and, when
// 打印 is pressed with "无" chosen, in a box; the frame's controls stay where
// they are.
#include <zpchj.h>

#include "dialogs/dialog_environment.h"
#include "dialogs/print_outcome.h"
#include "forms/dialog_controls.h"
#include "forms/dialog_script.h"
#include "forms/dialog_toolkit.h"
#include "tests/support/c_dialog_fixture.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace {

using zpchj::forms::ControlName;
using zpchj::forms::Form;
using zpchj::forms::MessageBox;

const QString kNotRunning = QStringLiteral("没有读到 CUPS 打印机：CUPS 打印服务没有运行。只能另存为 PDF。");

struct Dialog {
    const char *name;
    int (*open)(zpchj_object *);
    QString settingsButton;  // 打印设置
    QString title;           // of its message boxes
};

const Dialog kDialogs[] = {
    {"cheque", &zpchj_zpdy, QStringLiteral("Cm5"), QStringLiteral("支票打印")},
    {"sales list", &zpchj_fpqddy, QStringLiteral("Cm1"), QStringLiteral("发票清单")},
};

// What the test saw of the dialog while it was open.
struct Seen {
    QString toolTip;  // Cb1's
    bool openAfterActions = false;
    QJsonObject frame;  // F2 and its controls, from the dump
};

class MissingPrinters : public zpchj::tests::CDialogFixture {
protected:
    MissingPrinters() : CDialogFixture({QStringLiteral("另存为 PDF")}) {}

    // Opens the dialog, runs the actions, closes it with 退出 if it stayed
    // open and reads the outcome.
    zpchj_print_outcome run(const Dialog &dialog, const QStringList &actions, Seen &seen)
    {
        Form::setNextShownHook([&](Form &form) {
            seen.toolTip = form.find<zpchj::forms::Control>(ControlName::parse(QStringLiteral("Cb1")))->toolTipText();
            QString error;
            EXPECT_TRUE(zpchj::forms::runScriptActions(form, zpchj::forms::parseScriptActions(actions), &error))
                << error.toStdString();
            seen.openAfterActions = form.isOpen();
            if (form.isOpen()) {
                const QJsonObject all = zpchj::forms::dumpForm(form);
                for (const char *name : {"F2", "Cb1", "Label28", "Tt", "Label29", "Tl"})
                    seen.frame.insert(QString::fromLatin1(name), all.value(QString::fromLatin1(name)));
            }
            closeWithExit(form);
        });
        return openAndReadOutcome(dialog.open);
    }
};

TEST_F(MissingPrinters, PrintWithNoPrinterChosenSaysWhyThePrintersAreMissing)
{
    m_printers.setMessage(kNotRunning);
    for (const Dialog &d : kDialogs) {
        SCOPED_TRACE(d.name);
        MessageBox::clearLog();
        Seen seen;
        // A first opening selects "无"; 打印 then prints nothing.
        const zpchj_print_outcome o = run(d, {QStringLiteral("--click"), QStringLiteral("Cm2")}, seen);
        EXPECT_EQ(seen.toolTip, kNotRunning);
        ASSERT_EQ(MessageBox::log().size(), 1u);
        const MessageBox::Shown &box = MessageBox::log()[0];
        EXPECT_EQ(box.title, d.title);
        EXPECT_EQ(box.text,
                  kNotRunning
                      + QStringLiteral("\r\rCUPS 打印服务恢复后，请关闭这个窗口再重新打开，"
                                       "打印机就会回到列表里；现在也可以在‘打印设置’里选择"
                                       "“另存为 PDF”。"));
        EXPECT_EQ(box.icon, MessageBox::Icon::Warning);
        EXPECT_EQ(box.buttons, QStringList({QStringLiteral("确定")}));
        // Nothing printed, and the dialog waits for a choice.
        EXPECT_TRUE(seen.openAfterActions);
        EXPECT_EQ(o.outcome, ZPCHJ_NOT_PRINTED);
        EXPECT_FALSE(m_printers.surface(0).ended());
    }
}

TEST_F(MissingPrinters, TheFrameKeepsItsLayoutAndThePdfPrinterStillPrints)
{
    for (const Dialog &d : kDialogs) {
        SCOPED_TRACE(d.name);
        // The frame as it is when CUPS gave its list, and with the message.
        m_printers.setMessage({});
        Seen plain;
        run(d, {QStringLiteral("--click"), d.settingsButton}, plain);
        m_printers.setMessage(kNotRunning);
        Seen cut;
        run(d, {QStringLiteral("--click"), d.settingsButton}, cut);
        EXPECT_EQ(plain.frame, cut.frame);
        EXPECT_EQ(plain.frame.size(), 6);

        // Choosing the PDF printer prints on it: the confirmation alone.
        MessageBox::clearLog();
        m_printers.surface(0).setDelivery({.file = QStringLiteral("/tmp/支票.pdf"), .pages = 1});
        Seen printed;
        const zpchj_print_outcome o = run(d,
                                          {QStringLiteral("--click"), d.settingsButton, QStringLiteral("--printer"),
                                           QStringLiteral("另存为 PDF"), QStringLiteral("--click"),
                                           QStringLiteral("Cm2")},
                                          printed);
        EXPECT_EQ(o.outcome, ZPCHJ_PRINTED);
        ASSERT_EQ(MessageBox::log().size(), 1u);
        EXPECT_EQ(MessageBox::log()[0].buttons, QStringList({QStringLiteral("确定"), QStringLiteral("取消")}));
    }
}

// A list CUPS gave in full: no tool tip, and 打印 on "无" sends the clerk to
// 打印设置 to choose a printer (it was silent before).
TEST_F(MissingPrinters, AFullListAddsNothing)
{
    for (const Dialog &d : kDialogs) {
        SCOPED_TRACE(d.name);
        MessageBox::clearLog();
        Seen seen;
        const zpchj_print_outcome o = run(d, {QStringLiteral("--click"), QStringLiteral("Cm2")}, seen);
        EXPECT_TRUE(seen.toolTip.isEmpty()) << seen.toolTip.toStdString();
        ASSERT_EQ(MessageBox::log().size(), 1u);
        EXPECT_EQ(MessageBox::log()[0].text, zpchj::dialogs::noPrinterText(zpchj::dialogs::FlowButton::Print));
        EXPECT_TRUE(seen.openAfterActions);
        EXPECT_EQ(o.outcome, ZPCHJ_NOT_PRINTED);
    }
}

}  // namespace
