// SPDX-License-Identifier: Apache-2.0
#pragma once
// The cheque dialog zhpdy1 ("支票打印"): a picture of a Chinese bank cheque with
// the stub (存根联) left of the dotted dividing line and the cheque face right
// of it. Every field the print job prints is one of its controls, and a field
// whose control is hidden is not printed, so what the user sees is what will
// be printed.
// The short names of its controls and settings keys (Tskr, Tl, Cb1t, ...)
// are explained in docs/GLOSSARY.md.
//
// Geometry is in twips (1/1440 inch) from the client area's top-left corner,
// or from the frame holding the control.
//
// Threading: created, shown and destroyed on the thread of the application
// object (the host's calling thread). It reads the calling thread's document
// store when it opens and keeps its choices in section "zhpdy" of the settings
// file when it closes. Its clock, printer list and message box come from the
// thread's dialog environment (dialogs/dialog_environment.h).

#include "cheque/cheque_check.h"
#include "cheque/cheque_job.h"
#include "dialogs/dialog_environment.h"
#include "dialogs/dialog_result.h"
#include "dialogs/print_flow.h"
#include "dialogs/settings_section.h"
#include "forms/dialog_controls.h"
#include "print/print_outcome.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace zpchj::forms {
class Form;
}  // namespace zpchj::forms

namespace zpchj::print {
class Printers;
}  // namespace zpchj::print

namespace zpchj::cheque {

// The settings section of the cheque dialog.
inline constexpr char16_t kSettingsSection[] = u"zhpdy";

class Zhpdy1 final {
public:
    Zhpdy1();
    ~Zhpdy1();
    Zhpdy1(const Zhpdy1 &) = delete;
    Zhpdy1 &operator=(const Zhpdy1 &) = delete;

    forms::Form &form() const { return *m_form; }

    // Runs the opening sequence, shows the dialog modally and returns when it
    // has closed (the closing sequence has then written the settings).
    void showModal();

    // The cheque as it stands in the controls now, for the print job: each
    // printed field's text and whether it is shown, the shifts read as
    // centimetres, and the printer chosen in Cb1 (-1 for none). A control
    // that cannot be read leaves its field empty, a visibility that cannot
    // be read prints the field rather than silently leaving it off.
    ChequeJob chequeJob() const;

    // Why the amount box's amount cannot be printed (field_rules.h
    // amountRefusal): empty when it can, or when it is left blank. The box
    // keeps a refused text in view, so the refusal is read from it.
    QString amountRefusal() const;

    // What 打印 and 预览 check (checkCheque): the job as chequeJob reads it,
    // the shifts as typed and the amount's refusal, read once.
    ChequeEntry chequeEntry() const;

    // Runs the opening sequence without showing the window, so that
    // chequeJob() gives the cheque the dialog would open with (today's
    // date, the host's payee and amount, the stored options, printer and
    // shifts). The window is never shown and its closing sequence never runs,
    // so nothing is stored.
    void openUnshown();

    // How the last print of this dialog ended: NotPrinted until a print was
    // confirmed, and again after a declined confirmation.
    const print::PrintOutcome &outcome() const { return m_outcome; }

    // The print outcome and the closing's save, once the dialog has closed.
    dialogs::DialogResult result() const { return {m_outcome, m_settingsNotSaved}; }

    // The digit cell L(i), i = 1 (元) … 8 (千万).
    forms::Label *L(int i) const { return m_L.at(i); }

private:
    void buildFace();
    void buildStub();
    void setTabOrder();
    void wireEvents();

    // Window sequences.
    void openingSequence();
    // The opening sequence's steps, in their order.
    void openWithTodaysDate();
    void openWithPayee();
    void openWithStoredPlaces();
    void openWithStoredOptions();
    void openWithHostsAmount();
    void activation();
    void resizing();
    void closingSequence();

    // An option of 打印设置 as the settings keep it: its key, its check box
    // and its rule. The opening restores the options and the closing stores
    // them from the one table kOptionKeys, in this order.
    struct OptionKey {
        const char16_t *key;
        forms::CheckBox *Zhpdy1::*box;
        void (Zhpdy1::*rule)();
    };
    static const std::array<OptionKey, 5> kOptionKeys;

    // Option rules and buttons.
    void Ch1Click();
    void Ch2Click();
    void Ch3Click();
    void Ch4Click();
    void Ch5Click();
    void ChcgClick();
    void Cm1Click();
    void Cm2Click();
    void Cm3Click();
    void Cm5Click();
    void CmylClick();
    void Image1DblClick();
    void stubLayout();

    // Date boxes: the capital box, its lowercase twin, and its rule.
    struct DatePairBoxes;
    void dateGotFocus(const DatePairBoxes &pair);
    void dateKeyUp(int keyCode);
    void dateLostFocus(const DatePairBoxes &pair);
    void yearRule();
    void monthRule();
    void dayRule();

    // Payee, amount and purpose.
    void payeeChangeRule();
    void amountRule();
    void pickListMove(double y);
    void pickListPress();

    print::Printers &printers() const;
    dialogs::FlowDocument flowDocument(const QString &printerName) const;

    std::unique_ptr<forms::Form> m_form;
    dialogs::SettingsSection m_settings{QString::fromUtf16(kSettingsSection)};
    mutable dialogs::DialogPrinters m_printers;
    // The printer remembered from last time that is no longer in Cb1.
    QString m_gonePrinter;
    QString m_chequePayee;  // the host's payee, as it stood when the dialog opened
    print::PrintOutcome m_outcome;
    std::optional<settings::SaveFailure> m_settingsNotSaved;

    // The controls the rules, the sequences and the print job work with;
    // the rest of the picture (captions, frames, shapes) is the layout's
    // alone.
    // Cheque face.
    forms::Label *Label18 = nullptr;
    forms::TextBox *Tdn = nullptr, *Tdy = nullptr, *Tdr = nullptr, *Tskr = nullptr, *Trmb = nullptr, *Tytu = nullptr,
                   *Tt = nullptr, *Tl = nullptr;
    forms::CommandButton *Cm1 = nullptr, *Cm2 = nullptr, *Cm3 = nullptr, *Cm5 = nullptr, *Cmyl = nullptr;
    std::array<forms::Label *, 9> m_L{};  // m_L[1] … m_L[8]; m_L[0] unused
    forms::Label *L1 = nullptr, *L2 = nullptr;
    forms::ListBox *Li1 = nullptr;
    forms::Frame *F2 = nullptr;
    forms::CheckBox *Ch1 = nullptr, *Ch2 = nullptr, *Ch3 = nullptr, *Ch4 = nullptr, *Ch5 = nullptr;
    forms::ComboBox *Cb1 = nullptr;

    // Stub.
    forms::LineControl *L22 = nullptr, *L32 = nullptr, *L42 = nullptr, *Lx1 = nullptr, *Lx2 = nullptr;
    std::array<forms::LineControl *, 4> m_Lfj{};  // Lfj1 … Lfj4
    forms::Label *Lfj = nullptr, *L11 = nullptr, *L12 = nullptr, *L13 = nullptr, *L14 = nullptr, *L21 = nullptr,
                 *L31 = nullptr, *L41 = nullptr;
    forms::TextBox *Txn = nullptr, *Txy = nullptr, *Txr = nullptr, *Tsk = nullptr, *Tje = nullptr, *Tyt = nullptr;
    forms::Image *Image1 = nullptr;
    forms::Shape *Sh1 = nullptr, *Shx1 = nullptr;
    forms::CheckBox *Chcg = nullptr, *Chxb = nullptr;
    forms::PictureBox *Pcg = nullptr;
};

// Shows the cheque dialog modally on the calling thread and returns when it
// has closed, with how its last print ended (NotPrinted when none was
// confirmed) and whether its closing saved the settings: what the
// automation member zpdy runs. Throws
// zpchj::RuntimeError when no dialog can be shown at all (no display).
dialogs::DialogResult showChequeDialog();

}  // namespace zpchj::cheque
