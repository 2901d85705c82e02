// SPDX-License-Identifier: Apache-2.0
#include "dialogs/print_settings_frame.h"
#include "dialogs/setting_rules.h"
#include "fonts/face_names.h"

namespace zpchj::dialogs {

namespace {

using fonts::kSongTi;
constexpr forms::Rgb kMaroon = 0x800000;

}  // namespace

PrintSettingsFrame addPrintSettingsFrame(forms::Form &form, const forms::TwipsRect &where, double fontSize,
                                         const QString &tt, const QString &tl, double unitsPerMillimetre,
                                         forms::Control *container)
{
    PrintSettingsFrame p;
    p.F2 = form.addFrame("F2", where, container);
    p.F2->setCaption(QStringLiteral("打印设置"));
    p.F2->setBackColor(kSettingsViolet);
    p.F2->setFont(kSongTi, fontSize);
    p.Cb1 = form.addComboBox("Cb1", {120, 240, 2655, 315}, p.F2);
    p.Cb1->setFont(kSongTi, fontSize);
    auto shiftLabel = [&](const char *name, double top, const QString &text) {
        forms::Label *l = form.addLabel(name, {2880, top, 975, 255}, p.F2);
        l->setCaption(text);
        l->setFont(kSongTi, fontSize);
        l->setBackColor(kSettingsViolet);
        return l;
    };
    auto shiftBox = [&](const char *name, double top, const QString &text) {
        forms::TextBox *b = form.addTextBox(name, {3720, top, 380, 200}, p.F2);
        b->setBorder(false);
        b->setAlignment(forms::Alignment::Right);
        b->setMaxLength(4);
        b->setForeColor(kMaroon);
        b->setBackColor(kSettingsViolet);
        b->setFont(kSongTi, fontSize);
        b->setText(text);
        return b;
    };
    p.Label28 = shiftLabel("Label28", 240, QStringLiteral("垂直调整："));
    p.Tt = shiftBox("Tt", 240, tt);
    p.Label29 = shiftLabel("Label29", 450, QStringLiteral("水平调整："));
    p.Tl = shiftBox("Tl", 450, tl);
    // The boxes have no border on the violet: the tip says what they take.
    p.Tt->setToolTipText(shiftTipText(QStringLiteral("垂直调整"), true, unitsPerMillimetre));
    p.Tl->setToolTipText(shiftTipText(QStringLiteral("水平调整"), false, unitsPerMillimetre));
    p.F2->setVisible(false);
    return p;
}

forms::CommandButton *addPrintSettingsButton(forms::Form &form, const forms::ControlName &name,
                                             const forms::TwipsRect &where, forms::Control *container)
{
    forms::CommandButton *b = form.addCommandButton(name, where, container);
    b->setCaption(QStringLiteral("打印设置"));
    b->setGraphical(true);
    b->setBackColor(kSettingsViolet);
    b->setFont(fonts::kKaiTi, 9, false, true);
    return b;
}

}  // namespace zpchj::dialogs
