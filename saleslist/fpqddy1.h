// SPDX-License-Identifier: Apache-2.0
#pragma once
// The sales-list dialog fpqddy1 ("发票清单打印"): the six header fields of the
// sales list of a special VAT invoice (销售货物或者提供应税劳务清单) for
// checking and correction, over a small picture of the list's grid; the
// choice between overlay print (套打) onto pre-printed stationery and full
// print (全打) onto blank paper; and, behind 打印设置, the printer and the two
// print shifts in millimetres.
// The short names of its controls and settings keys (Tskr, Tl, Cb1t, ...)
// are explained in docs/GLOSSARY.md.
//
// Geometry is in twips (1/1440 inch) from the client area's top-left corner,
// or from the frame F2 for the controls inside it.
//
// Threading: created, shown and destroyed on the thread of the application
// object (the host's calling thread). It reads the calling thread's document
// store when it opens, writes the corrected header fields back into it when
// the user confirms a print, and keeps its choices in section "fpqddy" of
// the settings file when it closes. Its printer list and message box come
// from the thread's dialog environment (dialogs/dialog_environment.h).

#include "dialogs/dialog_environment.h"
#include "dialogs/dialog_result.h"
#include "dialogs/print_flow.h"
#include "dialogs/settings_section.h"
#include "forms/dialog_controls.h"
#include "print/print_outcome.h"
#include "saleslist/list_check.h"
#include "saleslist/list_dialog_rules.h"
#include "saleslist/list_job.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace zpchj::forms {
class Form;
}  // namespace zpchj::forms

namespace zpchj::print {
class Printers;
}  // namespace zpchj::print

namespace zpchj::saleslist {

class Fpqddy1 final {
public:
    Fpqddy1();
    ~Fpqddy1();
    Fpqddy1(const Fpqddy1 &) = delete;
    Fpqddy1 &operator=(const Fpqddy1 &) = delete;

    forms::Form &form() const { return *m_form; }

    /// Runs the opening sequence, shows the dialog modally and returns when it
    /// has closed (the closing sequence has then written the settings).
    void showModal();

    // How the last print of this dialog ended: NotPrinted until a print was
    // confirmed, and again after a declined confirmation.
    const print::PrintOutcome &outcome() const { return m_outcome; }

    // The print outcome and the closing's save, once the dialog has closed.
    dialogs::DialogResult result() const { return {m_outcome, m_settingsNotSaved}; }

    // Runs the opening sequence without showing the window, so that
    // listEntry() gives the list the dialog would open with. The window is
    // never shown and its closing sequence never runs: nothing is stored.
    void openUnshown();

    // What 打印 and 预览 check (checkSalesList): the header boxes, the mode,
    // the window, the printer chosen in Cb1 and the shifts as typed, read
    // once. The goods lines, page range and copies are left for the caller.
    ListEntry listEntry() const;

    // The copies 份数 the preview window offers first: "Fs" as stored,
    // else the last confirmed in this dialog's preview.
    int copies() const { return m_copies; }

private:
    void build();
    void setTabOrder();
    void wireEvents();

    // Window sequences.
    void openingSequence();
    void activation();
    void closingSequence();

    // Rules and buttons.
    void modeRule(bool fullPrint);
    void headerKeyUp(int index, int keyCode);
    void Cm1Click();
    void Cm2Click();
    void Cm3Click();
    void CmylClick();
    // 打印 from the dialog (the whole list once) or from the preview window
    // (its pages and copies): the guard, the confirmation, the job.
    void printWith(int32_t fromPage, int32_t toPage, int copies);

    print::Printers &printers() const;
    dialogs::FlowDocument flowDocument(const QString &printerName) const;

    std::unique_ptr<forms::Form> m_form;
    dialogs::SettingsSection m_settings{QString::fromUtf16(kSalesListSection)};
    mutable dialogs::DialogPrinters m_printers;
    // The printer remembered from last time that is no longer in Cb1.
    QString m_gonePrinter;
    print::PrintOutcome m_outcome;
    std::optional<settings::SaveFailure> m_settingsNotSaved;
    int m_copies = 1;

    forms::Label *Lb1 = nullptr;
    std::array<forms::Label *, 6> L1{};
    std::array<forms::TextBox *, 6> T1{};
    forms::Shape *Sh1 = nullptr;
    std::array<forms::LineControl *, 9> Ln{};
    std::array<forms::OptionButton *, 2> Op{};
    forms::CommandButton *Cm1 = nullptr, *Cm2 = nullptr, *Cm3 = nullptr, *Cmyl = nullptr;
    forms::Frame *F2 = nullptr;
    forms::ComboBox *Cb1 = nullptr;
    forms::Label *Label28 = nullptr, *Label29 = nullptr;
    forms::TextBox *Tt = nullptr, *Tl = nullptr;
};

/// Shows the sales-list dialog modally on the calling thread and returns when
/// it has closed, with how its last print ended (NotPrinted when none was
/// confirmed) and whether its closing saved the settings: what the
/// automation member fpqddy runs. Throws
/// zpchj::RuntimeError when no dialog can be shown at all (no display).
dialogs::DialogResult showSalesListDialog();

}  // namespace zpchj::saleslist
