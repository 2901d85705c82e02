// SPDX-License-Identifier: Apache-2.0
// The application object: created for hosts without one, refused on a
// foreign thread, and a clear error instead of an abort without a display.

#include "core/runtime_error.h"
#include "forms/dialog_toolkit.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>

using namespace zpchj::forms;

namespace {

// Checks that dialogs get one QApplication, that a foreign thread is refused, that a missing
// display raises an error, and that Qt's own texts are Chinese while a dialog is open. The
// application object is shared by the whole process, so the case without a display needs a fresh
// one: a test starts this same binary with a filter for the child test and judges it by exit
// status and output.
TEST(ToolkitApplication, CreatedOnceOnTheCallingThread)
{
    ensureDialogApplication();
    QCoreApplication *first = QCoreApplication::instance();
    // A bare QCoreApplication would not do for widgets; the cast tells the two apart.
    ASSERT_NE(qobject_cast<QApplication *>(first), nullptr);
    ensureDialogApplication();
    EXPECT_EQ(QCoreApplication::instance(), first);
    EXPECT_EQ(missingDisplayReason(), std::string());
}

TEST(ToolkitApplication, AnotherThreadGetsAnAutomationError)
{
    // The object must first exist on this thread, or the other thread would not be a foreign one.
    ensureDialogApplication();
    int number = 0;
    std::string message;
    bool formRefused = false;
    // Errors are caught inside the thread, as one escaping its function would end the process. The
    // results travel in captured variables, which are read only after join.
    std::thread other([&] {
        try {
            ensureDialogApplication();
        } catch (const zpchj::RuntimeError &e) {
            number = e.number();
            message = e.what();
        }
        // Building a form directly must be refused as well, not just the explicit call.
        try {
            Form form(QStringLiteral("zhpdy1"));
        } catch (const zpchj::RuntimeError &) {
            formRefused = true;
        }
    });
    other.join();
    EXPECT_EQ(number, zpchj::errors::kAutomationError);
    EXPECT_NE(message.find("thread"), std::string::npos) << message;
    EXPECT_TRUE(formRefused);
}

// Runs in a child process started by the test below, with the environment it
// is given; nothing else has created an application object there.
TEST(ToolkitApplication, ChildWithoutDisplay)
{
    // In an ordinary run another test may already have created the application, so the variable
    // set by the parent decides whether this test does anything.
    if (qEnvironmentVariableIsEmpty("ZPCHJ_TOOLKIT_CHILD"))
        GTEST_SKIP() << "runs only as the child of NoDisplayIsAClearErrorNotAnAbort";
    try {
        ensureDialogApplication();
        ADD_FAILURE() << "an application object was created without a display";
    } catch (const zpchj::RuntimeError &e) {
        EXPECT_EQ(e.number(), zpchj::errors::kAutomationError);
        // The parent searches this output for the expected reason.
        std::printf("ERROR: %s\n", e.what());
    }
    // The refusal must leave no application object behind.
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

struct DisplayCase {
    const char *name;
    const char *display;         // nullptr: unset
    const char *waylandDisplay;  // nullptr: unset
    const char *expectedInError;
};

TEST(ToolkitApplication, NoDisplayIsAClearErrorNotAnAbort)
{
    const DisplayCase cases[] = {
        {"nothing set", nullptr, nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"unreachable X display", ":97", nullptr, "cannot connect to the X display \":97\""},
    };
    // The link leads to the running test binary, so parent and child are the same program.
    const QString self = QStringLiteral("/proc/self/exe");
    const QString program = QFileInfo(self).symLinkTarget();
    for (const DisplayCase &c : cases) {
        // The rest of the environment is kept. The variables that steer the choice of display are
        // removed first, so the desk running the tests cannot affect a row.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("XDG_SESSION_TYPE"));
        if (c.display)
            env.insert(QStringLiteral("DISPLAY"), QString::fromUtf8(c.display));
        if (c.waylandDisplay)
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromUtf8(c.waylandDisplay));
        env.insert(QStringLiteral("ZPCHJ_TOOLKIT_CHILD"), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(env);
        // Error output is merged in, so one read yields everything the child wrote.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(program, {QStringLiteral("--gtest_filter=ToolkitApplication.ChildWithoutDisplay")});
        ASSERT_TRUE(child.waitForFinished(60000)) << c.name;
        const QString output = QString::fromUtf8(child.readAll());
        // An abort would show up as a crash exit, while a failed check in the child gives a
        // nonzero code. A skipped child would also return 0, so the text checks below are needed
        // too.
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << c.name << output.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << c.name << output.toStdString();
        EXPECT_TRUE(output.contains(QString::fromUtf8(c.expectedInError))) << c.name << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("QT_QPA_PLATFORM=offscreen"))) << c.name;
    }
}

// Qt draws the text boxes' context menu itself; under the tests' C.UTF-8
// (an English desk) it reads Chinese while a dialog is open, and the host's
// language again once it has closed.
TEST(ToolkitApplication, QtsOwnTextsAreChineseWhileADialogIsOpen)
{
    ensureDialogApplication();
    // The caller owns the menu that Qt creates, hence the unique_ptr. Separators carry no text and
    // are left out.
    const auto menuTexts = [](QLineEdit *edit) {
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        QStringList texts;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        return texts.join(QLatin1Char('|'));
    };
    Form form(QStringLiteral("zhpdy1"));
    TextBox *box = form.addTextBox("Tskr", {120, 120, 2000, 300});
    QString inside;
    // Set before showModal, which returns only once the form is closed. The hook reads the menu
    // while the dialog is open, then closes it.
    Form::setNextShownHook([&](Form &shown) {
        inside = menuTexts(static_cast<QLineEdit *>(box->widget()));
        EXPECT_TRUE(QtChineseTexts::installed());
        shown.close();
    });
    form.showModal();
    for (const char16_t *word : {u"撤消", u"剪切", u"复制", u"粘贴", u"全选"})
        EXPECT_TRUE(inside.contains(QString::fromUtf16(word))) << inside.toStdString();
    EXPECT_FALSE(inside.contains(QLatin1String("Paste"))) << inside.toStdString();
    EXPECT_FALSE(QtChineseTexts::installed());
    // A menu built anew from the same box after closing must be English again.
    EXPECT_TRUE(menuTexts(static_cast<QLineEdit *>(box->widget())).contains(QLatin1String("Paste")));
}

}  // namespace
