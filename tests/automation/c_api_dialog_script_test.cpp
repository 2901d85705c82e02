// SPDX-License-Identifier: Apache-2.0
// The test hook ZPCHJ_DIALOG_SCRIPT: a host's own test (a C program cannot
// press the buttons of the modal dialog it opened) names a file of
// zpchj-host's actions, and zpchj_zpdy and zpchj_fpqddy play it on their
// dialog, unattended. It prints as the clerk would, says so on stderr, and
// every fault of the script fails the call with a clear error, never a hang
// and never a print reported that did not happen.
#include <zpchj.h>

#include "tests/support/c_dialog_fixture.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

#include <sys/stat.h>

namespace {

using zpchj::forms::Form;
using zpchj::forms::MessageBox;

constexpr char kVariable[] = "ZPCHJ_DIALOG_SCRIPT";

struct Dialog {
    const char *name;
    int (*open)(zpchj_object *);
    const char *settingsButton;  // 打印设置
};

const Dialog kDialogs[] = {{"cheque", &zpchj_zpdy, "Cm5"}, {"sales list", &zpchj_fpqddy, "Cm1"}};

// What one call that opened a dialog gave the host.
struct Call {
    int rc = -1;
    std::string message;  // zpchj_last_error_message() after a failure
    zpchj_print_outcome outcome{};
    std::string err;  // what the library wrote on stderr
};

class DialogScript : public zpchj::tests::CDialogFixture {
protected:
    DialogScript() : CDialogFixture({QStringLiteral("甲")}) {}

    void SetUp() override
    {
        CDialogFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        qunsetenv(kVariable);
        CDialogFixture::TearDown();
    }

    QString write(const char *name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Opens the dialog with the script file (nothing: the variable unset).
    Call open(const Dialog &dialog, const QString &script)
    {
        if (script.isNull())
            qunsetenv(kVariable);
        else
            qputenv(kVariable, QFile::encodeName(script));
        Call call;
        testing::internal::CaptureStderr();
        call.rc = dialog.open(m_object);
        call.err = testing::internal::GetCapturedStderr();
        if (call.rc != 0)
            call.message = zpchj_last_error_message();
        EXPECT_EQ(zpchj_last_print(m_object, &call.outcome), 0);
        return call;
    }

    static QByteArray printOnFirst(const Dialog &dialog)
    {
        return QByteArray("# 打印设置, the printer, 确定 for the confirmation, 打印\n\n  --click ")
            + dialog.settingsButton + "\n--printer 甲\n--answer ok\n--click Cm2\n";
    }

    QTemporaryDir m_dir;
};

TEST_F(DialogScript, BothDialogsPrintAsTheClerkWouldAndSaySoOnStderr)
{
    for (const Dialog &d : kDialogs) {
        SCOPED_TRACE(d.name);
        m_printers.surface(0).setDelivery({.file = QStringLiteral("/tmp/文档.pdf"), .pages = 1});
        MessageBox::clearLog();
        const QString script = write("print.script", printOnFirst(d));
        const Call call = open(d, script);
        EXPECT_EQ(call.rc, 0) << call.message;
        EXPECT_EQ(call.outcome.outcome, ZPCHJ_PRINTED);
        EXPECT_STREQ(call.outcome.printer, "甲");
        EXPECT_STREQ(call.outcome.file, "/tmp/文档.pdf");
        EXPECT_TRUE(m_printers.surface(0).ended());
        // The confirmation was asked and answered, as the clerk answers it.
        ASSERT_EQ(MessageBox::log().size(), 1u);
        EXPECT_EQ(MessageBox::log()[0].answer, MessageBox::Answer::Ok);
        // One line of the library's, naming the hook and the file (Qt may
        // add its own).
        const QStringList lines = QString::fromStdString(call.err).split(QLatin1Char('\n'));
        const QStringList ours = lines.filter(QRegularExpression(QStringLiteral("^zpchj: ")));
        ASSERT_EQ(ours.size(), 1) << call.err;
        EXPECT_TRUE(ours[0].contains(QStringLiteral("ZPCHJ_DIALOG_SCRIPT=") + script)) << call.err;

        // Without the variable (or with it empty) the next call is the
        // clerk's again: nothing scripted, nothing said.
        for (const QString &none : {QString(), QStringLiteral("")}) {
            bool shown = false;
            Form::setNextShownHook([&](Form &form) {
                shown = true;
                closeWithExit(form);
            });
            const Call plain = open(d, none);
            EXPECT_EQ(plain.rc, 0) << plain.message;
            EXPECT_TRUE(shown);
            EXPECT_EQ(plain.outcome.outcome, ZPCHJ_NOT_PRINTED);
            EXPECT_EQ(plain.err, "");
        }
    }
}

// Every fault of a script fails the call with its own error number and a
// message naming the script, or ends as not printed; none waits for a person.
// A script that cannot be read or parsed shows no dialog at all.
TEST_F(DialogScript, AFaultyScriptFailsTheCallAndNeverReportsAPrintThatDidNotHappen)
{
    const QString fifo = m_dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct Case {
        const char *what;
        QString script;
        int rc;
        const char *message;  // part of the error message
        bool shown;           // whether the dialog opened
    } cases[] = {
        {"no such file", m_dir.filePath(QStringLiteral("missing")), 75, "the dialog script cannot be read", false},
        {"a FIFO, which would block the read", fifo, 75, "not a regular file", false},
        {"a folder", m_dir.path(), 75, "not a regular file", false},
        {"larger than 64 KiB", write("large", QByteArray(64 * 1024 + 1, '#')), 75, "larger than 64 KiB", false},
        {"not UTF-8", write("latin1", "--type Tskr=\xe9\n"), 75, "not UTF-8", false},
        {"a line that is no action", write("unknown", "--click Cm5\n\n--press Cm2\n"), 5,
         ", line 3: unknown action \"--press\"", false},
        {"a malformed action", write("malformed", "--key Tskr=300\n"), 5, ", line 1: --key needs a key code", false},
        {"an action on no control", write("no-control", "--click Cm9\n"), 440, "the dialog has no control \"Cm9\"",
         true},
        {"a printer not in the list", write("no-printer", "--click Cm5\n--printer 乙\n--answer ok\n--click Cm2\n"), 440,
         "has no entry \"乙\"", true},
        // 打印 pressed with nobody to answer the confirmation: Cancel.
        {"an unanswered confirmation", write("unanswered", "--click Cm5\n--printer 甲\n--click Cm2\n"), 0, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool shownUnscripted = false;
        Form::setNextShownHook([&](Form &form) {
            shownUnscripted = true;
            closeWithExit(form);
        });
        MessageBox::clearLog();
        const Call call = open(kDialogs[0], c.script);
        Form::setNextShownHook(nullptr);
        EXPECT_EQ(call.rc, c.rc) << call.message;
        EXPECT_NE(call.message.find(c.message), std::string::npos) << call.message;
        if (c.rc != 0) {
            EXPECT_NE(call.message.find("ZPCHJ_DIALOG_SCRIPT=" + c.script.toStdString()), std::string::npos)
                << call.message;
        }
        EXPECT_EQ(call.outcome.outcome, ZPCHJ_NOT_PRINTED);
        EXPECT_FALSE(m_printers.surface(0).ended());
        EXPECT_FALSE(shownUnscripted);  // the script's hook, or no dialog
        // Said on stderr only when the dialog ran scripted.
        EXPECT_EQ(call.err.find("ZPCHJ_DIALOG_SCRIPT=") != std::string::npos, c.shown) << call.err;
    }
}

// A script that fails after 打印 went through: the call fails, and the host
// still learns that the cheque is out, so that it never prints it again.
TEST_F(DialogScript, AFailureAfterThePrintLeavesThePrintReported)
{
    m_printers.surface(0).setDelivery({.file = QStringLiteral("/tmp/文档.pdf"), .pages = 1});
    const Call call = open(kDialogs[0], write("after", printOnFirst(kDialogs[0]) + "--click Cm9\n"));
    EXPECT_EQ(call.rc, 440);
    EXPECT_NE(call.message.find("an action failed"), std::string::npos) << call.message;
    EXPECT_EQ(call.outcome.outcome, ZPCHJ_PRINTED);
    EXPECT_TRUE(m_printers.surface(0).ended());
}

}  // namespace
