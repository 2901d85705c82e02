// SPDX-License-Identifier: Apache-2.0
#pragma once
// The print settings both dialogs keep behind their 打印设置 button: a violet
// frame F2, hidden until the button shows it, holding the printer list Cb1
// and the two position shifts Tt (垂直调整) and Tl (水平调整), each at most
// four characters, right-aligned in maroon. Only the frame's place, its font
// size and the shifts' layout texts differ between the dialogs.

#include "forms/dialog_controls.h"
#include "forms/dialog_form.h"

#include <QString>

namespace zpchj::dialogs {

// The violet of the print settings button and frame.
inline constexpr forms::Rgb kSettingsViolet = 0xC0C0FF;

struct PrintSettingsFrame {
    forms::Frame *F2 = nullptr;
    forms::ComboBox *Cb1 = nullptr;
    forms::Label *Label28 = nullptr;
    forms::TextBox *Tt = nullptr;
    forms::Label *Label29 = nullptr;
    forms::TextBox *Tl = nullptr;
};

// Adds the hidden frame F2 at `where` (twips in the form, or in `container`)
// with its controls in 宋体 `fontSize` pt; Tt and Tl start with the given texts.
// unitsPerMillimetre: the shifts' unit (1 for millimetres, 10 for the
// cheque's hundredths of a centimetre), which each shift box's tip names
// with its direction and bound (shiftTipText).
PrintSettingsFrame addPrintSettingsFrame(forms::Form &form, const forms::TwipsRect &where, double fontSize,
                                         const QString &tt, const QString &tl, double unitsPerMillimetre,
                                         forms::Control *container = nullptr);

// The 打印设置 button that shows and hides the frame: a graphical button in
// the frame's violet, 楷体_GB2312 9 pt italic.
forms::CommandButton *addPrintSettingsButton(forms::Form &form, const forms::ControlName &name,
                                             const forms::TwipsRect &where, forms::Control *container = nullptr);

}  // namespace zpchj::dialogs
