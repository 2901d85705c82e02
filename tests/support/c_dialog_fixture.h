// SPDX-License-Identifier: Apache-2.0
#pragma once
// A dialog opened through the C interface, offscreen, on recording printers
// of the test's own and with a settings folder of its own: every message box
// answers OK unless the test queues another answer, and the test drives the
// dialog from Form::setNextShownHook as a user would.

#include <zpchj.h>

#include "dialogs/dialog_environment.h"
#include "forms/dialog_script.h"
#include "forms/dialog_toolkit.h"
#include "tests/support/config_home.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace zpchj::tests {

class CDialogFixture : public ::testing::Test {
protected:
    explicit CDialogFixture(const QStringList &printerNames) : m_printers(printerNames) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        dialogs::dialogEnvironment().printers = [this]() -> print::Printers & { return m_printers; };
        forms::MessageBox::clearQueue();
        forms::MessageBox::clearLog();
        forms::MessageBox::setFallbackAnswer(forms::MessageBox::Answer::Ok);
        m_object = zpchj_create();
        ASSERT_NE(m_object, nullptr);
        // A sales list of one goods line: a list without any has nothing
        // to print.
        ASSERT_EQ(zpchj_Fpqds(m_object, 1), 0);
        ASSERT_EQ(zpchj_Fpqd1(m_object, 1, 0, "办公椅"), 0);
    }
    void TearDown() override
    {
        zpchj_release(m_object);
        dialogs::dialogEnvironment() = {};
        forms::MessageBox::setFallbackAnswer(std::nullopt);
        forms::MessageBox::clearLog();
        forms::Form::setNextShownHook(nullptr);
    }

    // Closes a dialog that is still open after the test's actions with 退出.
    static void closeWithExit(forms::Form &form)
    {
        if (!form.isOpen())
            return;
        QString error;
        EXPECT_TRUE(forms::runScriptActions(
            form, forms::parseScriptActions({QStringLiteral("--click"), QStringLiteral("Cm3")}), &error))
            << error.toStdString();
    }

    // Opens the dialog with open (zpchj_zpdy or zpchj_fpqddy), expecting
    // expectedRc, and reads the outcome of its print.
    zpchj_print_outcome openAndReadOutcome(int (*open)(zpchj_object *), int expectedRc = 0)
    {
        EXPECT_EQ(open(m_object), expectedRc) << zpchj_last_error_message();
        zpchj_print_outcome outcome;
        EXPECT_EQ(zpchj_last_print(m_object, &outcome), 0);
        return outcome;
    }

    ScopedConfigHome m_config;
    print::RecordingPrinters m_printers;
    zpchj_object *m_object = nullptr;
};

}  // namespace zpchj::tests
