// SPDX-License-Identifier: Apache-2.0
#pragma once
// The application object the dialogs need. A host may be a Qt program with
// its own QApplication, or a program without Qt (C, Python): then the first
// dialog creates a QApplication on the calling thread and keeps it for the
// life of the process.

#include <string>

namespace zpchj::forms {

// Makes sure a QApplication exists and that the calling thread is its thread.
// Throws zpchj::RuntimeError(errors::kAutomationError, message) when
// - the calling thread is not the thread of the existing application object;
// - an application object exists but is not a QApplication (no widgets);
// - there is no application object yet and no display to open one on (no
//   DISPLAY or WAYLAND_DISPLAY, or a display that cannot be reached, and
//   QT_QPA_PLATFORM does not name a platform without a screen such as
//   "offscreen"). This is checked before Qt is asked, so the call fails
//   instead of aborting the host.
void ensureDialogApplication();

// Why no display is usable, or empty when one is (or an application object
// exists). Used by ensureDialogApplication(); the host driver asks it to pick
// the offscreen platform.
std::string missingDisplayReason();

// Qt's own texts in Chinese while a dialog or a message box of the component
// is on screen, whatever the desk's language: the text boxes' context menu
// (撤消, 剪切, 复制, 粘贴, 全选), the file dialog and the other texts Qt draws
// itself, as every caption of the dialogs is Chinese. While one of these
// objects lives (they nest), Qt's Chinese translation, qtbase_zh_CN.qm from
// Qt's translations folder (Debian's qt6-translations-l10n), is installed in
// the application; the last one to go removes it again, so that a Qt host's
// own windows keep their language outside the component's dialogs. Without
// the file Qt's texts stay English. Made and destroyed on the application's
// thread, after ensureDialogApplication.
class QtChineseTexts {
public:
    QtChineseTexts();
    ~QtChineseTexts();
    QtChineseTexts(const QtChineseTexts &) = delete;
    QtChineseTexts &operator=(const QtChineseTexts &) = delete;

    // Whether Qt's Chinese translation is installed now.
    static bool installed();
};

}  // namespace zpchj::forms
