// SPDX-License-Identifier: Apache-2.0
#pragma once
// Scripted actions on a shown dialog, for the host driver and the end-to-end
// tests. Each action goes through the toolkit's real events (mouse and key
// events sent to the controls' widgets), so the dialog's handlers run as they
// do for a user:
//
//   type NAME=TEXT    focus the text box, select all, type TEXT key by key
//                     (an empty TEXT deletes the selection), then Tab on
//   key NAME=KEYCODE  focus the control, press and release the key (classic
//                     key code: 13 Enter, 38 Up, 40 Down, 27 Esc ...)
//   click NAME        mouse click in the middle of the control
//   dblclick NAME     mouse double-click in the middle of the control
//   printer TEXT      choose the entry TEXT of the drop-down list Cb1 with the
//                     keyboard (Home, then Down)
//   answer ok|cancel  the answer for the next message box
//   box-screenshot FILE  the next message box is shown on the screen, saved
//                     as a PNG picture once it is up, and answered 确定
//   save-as FILE|cancel  the answer for the next question where to save (the
//                     PDF's file on "另存为 PDF"): that file, or a cancel
//   dump FILE         write the state of every control as JSON (dumpForm)
//   screenshot FILE   save a PNG of the dialog
//   close             press the cancel button (Esc's button), or the close box
//                     when the dialog has none
//
// NAME is the control's name, "Tskr" or "T1(2)".

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace zpchj::forms {

class Form;

struct ScriptAction {
    enum class Kind { Type, Key, Click, DblClick, Printer, Answer, BoxScreenshot, SaveAs, Dump, Screenshot, Close };
    Kind kind;
    QString name;   // control name (type, key, click)
    QString value;  // text, key code, printer, answer, file
};

// Reads command-line actions ("--type", "Tskr=x", "--close", ...) starting at
// args[first]. Arguments that are not actions are left in *rest (in order)
// when rest is given, else they are an error. Throws
// zpchj::RuntimeError(errors::kInvalidArgument, message) for a malformed action.
std::vector<ScriptAction> parseScriptActions(const QStringList &args, QStringList *rest = nullptr);

// What becomes of a window an action opened (the preview window) that is
// still open after the last action: closed when there is no screen to leave
// it on (the offscreen platform), or closed in any case, for a run that must
// end by itself wherever it shows.
enum class LeftOpen { CloseWithoutScreen, Close };

// Runs the actions in order on an open form. A window an action opens on
// top of it (the preview window of 预览) takes the actions that follow, until
// it closes; those left then go on with the form. Stops at the first action that
// fails and returns false with *error set (unknown control, wrong kind of
// control, entry not in the list, file not writable, dialog already closed);
// a window an action opened is then closed. Dump and screenshot also work
// after the dialog has closed. The form itself is left as the actions left
// it: closing it is the caller's choice.
bool runScriptActions(Form &form, const std::vector<ScriptAction> &actions, QString *error,
                      LeftOpen leftOpen = LeftOpen::CloseWithoutScreen);

// The state of every control, keyed by full name ("Tskr", "L(3)"), each an
// object with the fields that apply: "text" (text box text, or the caption of
// a label, frame, button, check box or option button), "visible", "enabled",
// "checked" (check boxes, option buttons), "index" and "items" (drop-down
// lists, list boxes), "left", "top", "width", "height" in twips (for a line:
// "x1", "y1", "x2", "y2"), "pictureWidth" and "pictureHeight" (a picture
// view: the picture's pixels as shown); plus "_window" with "caption",
// "left", "top".
QJsonObject dumpForm(const Form &form);

}  // namespace zpchj::forms
