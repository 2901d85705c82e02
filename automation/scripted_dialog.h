// SPDX-License-Identifier: Apache-2.0
#pragma once
// A dialog run by a script instead of a clerk: actions (forms/dialog_script.h)
// played on the next dialog shown, through the controls' real mouse and key
// events, so the dialog does nothing it would not do for a clerk at the desk.
// Two callers arm one: zpchj-host with the actions of its command line, and
// every host interface (C, C++, Python) with the file that the environment
// variable ZPCHJ_DIALOG_SCRIPT names, the test hook by which a host's own
// test prints without a person: a C program cannot press the buttons of the
// modal dialog it opened.

#include "forms/dialog_script.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zpchj::automation {

// The environment variable that names a host's dialog script.
inline constexpr char kDialogScriptVariable[] = "ZPCHJ_DIALOG_SCRIPT";

// The most a script file may hold; a longer one is no script.
inline constexpr qint64 kMaxDialogScriptBytes = 64 * 1024;

// Without an application object yet and without a display to open one on,
// chooses Qt's offscreen platform (QT_QPA_PLATFORM=offscreen) for the dialogs
// of this process, as a scripted run needs no screen. True when it did.
bool goOffscreenWithoutDisplay();

// Actions armed for the next dialog shown, from construction to destruction
// (one call that opens a dialog). Unattended (no clerk to finish the work): a
// message box no action answered answers Cancel, and a dialog or window still
// open after the last action is closed (the dialog's own closing runs, as for
// 退出), so the call ends by itself. Otherwise a dialog left open after the
// last action stays open for the person at the screen. After a failed action
// the dialog is closed in both cases. Not copied: the hook refers to it.
class ScriptedDialog {
public:
    ScriptedDialog(std::vector<forms::ScriptAction> actions, bool unattended,
                   std::function<void()> closingAfterLast = {});
    ~ScriptedDialog();
    ScriptedDialog(const ScriptedDialog &) = delete;
    ScriptedDialog &operator=(const ScriptedDialog &) = delete;

    // Whether the dialog was shown (and the actions ran).
    bool shown() const { return m_shown; }
    // Whether every action succeeded; false with error() after the first that
    // failed.
    bool succeeded() const { return m_succeeded; }
    const QString &error() const { return m_error; }

private:
    void run(forms::Form &form);

    std::vector<forms::ScriptAction> m_actions;
    bool m_unattended;
    std::function<void()> m_closingAfterLast;
    bool m_shown = false;
    bool m_succeeded = true;
    QString m_error;
};

// A host's dialog script: the actions of the file ZPCHJ_DIALOG_SCRIPT names.
struct DialogScript {
    QString file;
    std::vector<forms::ScriptAction> actions;
};

// The script ZPCHJ_DIALOG_SCRIPT names; nothing when the variable is unset or
// empty. The file holds zpchj-host's actions, one a line, the option and its
// value apart by one blank ("--printer 另存为 PDF", "--type Tskr=北京某某",
// "--answer ok", "--click Cm2", "--close"); blank lines and lines that begin
// with "#" are skipped. Throws RuntimeError(errors::kPathFileAccessError)
// for a file that cannot be read (missing, unreadable, not a regular file,
// larger than kMaxDialogScriptBytes, not UTF-8), and
// RuntimeError(errors::kInvalidArgument) for a line that is no action, naming
// the file and the line, before any window opens.
std::optional<DialogScript> dialogScriptFromEnvironment();

}  // namespace zpchj::automation
