// SPDX-License-Identifier: Apache-2.0
#include "forms/dialog_keys.h"

#include "forms/dialog_internal.h"

#include <QKeyEvent>

namespace zpchj::forms {

// Translates between Qt's key events and the classic key numbers and shift bits that the dialogs'
// handlers use. Key events go through keyCodeOf, which tries the table of virtualKeyFromQt first
// and falls back on the typed text; scripted key numbers take the opposite way through
// qtKeyFromVirtual. The two tables must be changed together. They are not exact inverses: Backtab
// and the keypad's Enter share a number with Tab and Return, and come back as those. The functions
// keep no state.
int virtualKeyFromQt(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 48 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return keys::kBackspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return keys::kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return keys::kReturn;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return keys::kEscape;
    case Qt::Key_Space: return keys::kSpace;
    case Qt::Key_PageUp: return keys::kPageUp;
    case Qt::Key_PageDown: return keys::kPageDown;
    case Qt::Key_End: return keys::kEnd;
    case Qt::Key_Home: return keys::kHome;
    case Qt::Key_Left: return keys::kLeft;
    case Qt::Key_Up: return keys::kUp;
    case Qt::Key_Right: return keys::kRight;
    case Qt::Key_Down: return keys::kDown;
    case Qt::Key_Insert: return keys::kInsert;
    case Qt::Key_Delete: return keys::kDelete;
    default: return 0;
    }
}

// The ranges mirror those of virtualKeyFromQt: 116 lies in 112..123 and gives Key_F1 + 4, which is
// F5. A number without a key gives Qt::Key_unknown, not 0.
int qtKeyFromVirtual(int keyCode)
{
    if (keyCode >= 48 && keyCode <= 57)
        return Qt::Key_0 + (keyCode - 48);
    if (keyCode >= 65 && keyCode <= 90)
        return Qt::Key_A + (keyCode - 65);
    if (keyCode >= 112 && keyCode <= 123)
        return Qt::Key_F1 + (keyCode - 112);
    switch (keyCode) {
    case keys::kBackspace: return Qt::Key_Backspace;
    case keys::kTab: return Qt::Key_Tab;
    case keys::kReturn: return Qt::Key_Return;
    case 16: return Qt::Key_Shift;
    case 17: return Qt::Key_Control;
    case 18: return Qt::Key_Alt;
    case 19: return Qt::Key_Pause;
    case 20: return Qt::Key_CapsLock;
    case keys::kEscape: return Qt::Key_Escape;
    case keys::kSpace: return Qt::Key_Space;
    case keys::kPageUp: return Qt::Key_PageUp;
    case keys::kPageDown: return Qt::Key_PageDown;
    case keys::kEnd: return Qt::Key_End;
    case keys::kHome: return Qt::Key_Home;
    case keys::kLeft: return Qt::Key_Left;
    case keys::kUp: return Qt::Key_Up;
    case keys::kRight: return Qt::Key_Right;
    case keys::kDown: return Qt::Key_Down;
    case keys::kInsert: return Qt::Key_Insert;
    case keys::kDelete: return Qt::Key_Delete;
    default: return Qt::Key_unknown;
    }
}

// The bits add up, so Shift with Ctrl gives 1 | 2 = 3. Other modifiers, such as Meta or the keypad
// flag, leave no trace in the result.
int shiftFromModifiers(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= kShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= kCtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= kAltMask;
    return shift;
}

int keyCodeOf(const QKeyEvent *event)
{
    int code = virtualKeyFromQt(event->key());
    // The text is consulted only when the key itself has no number, so the table wins where both
    // would answer. A text of several UTF-16 units is left at 0.
    if (code == 0 && event->text().size() == 1) {
        const QChar c = event->text().at(0).toUpper();
        // The test runs on the upper-case form, so 'a' becomes 'A' and gives 65. A character
        // outside these two ranges, such as 'é', keeps the code 0.
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            code = c.unicode();
    }
    return code;
}

}  // namespace zpchj::forms
