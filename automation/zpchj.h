// SPDX-License-Identifier: Apache-2.0
#pragma once
// The automation class a host creates to print a cheque or a sales list.
//
// A Zpchj object holds no document data of its own: every member writes into
// or reads from the calling thread's document store (document/document_store.h),
// which all objects of that thread and both dialogs share. It keeps only the
// outcome of its own last zpdy or fpqddy (lastPrint). Use an object on the
// thread that created it. A failing member throws zpchj::RuntimeError carrying the
// run-time error number; the store then holds what it held before the call.

#include "numerals/currency.h"
#include "print/print_outcome.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace zpchj::automation {

// Most goods lines one sales list may hold: a table beyond this (some 190 MB
// of empty cells) is refused as out of memory instead of being attempted,
// and a line count (xTs) beyond it as an overflow.
inline constexpr int32_t kMaxListLines = 1'000'000;

class Zpchj {
public:
    // ChequePayee = text (write-only property).
    void Zptt(const QString &text);

    // Shows the cheque dialog zhpdy1 modally; returns when it has closed.
    // Throws RuntimeError(errors::kAutomationError) when no dialog can be
    // shown (no display, not the thread of the application object). A host's
    // test may have the dialog played by a script: the test hook
    // ZPCHJ_DIALOG_SCRIPT of the C header <zpchj/zpchj.h>, with its errors.
    void zpdy();

    // Shows the sales-list dialog fpqddy1 modally; returns when it has closed.
    // A confirmed print writes the header fields the user corrected back
    // into ListHeader. Throws RuntimeError(errors::kAutomationError) when no
    // dialog can be shown (no display, not the thread of the application
    // object), and RuntimeError(errors::kPathFileAccessError) when the
    // dialog closed but could not save its settings. ZPCHJ_DIALOG_SCRIPT
    // as for zpdy.
    void fpqddy();

    // ChequeAmount (read).
    QString Je() const;
    // ChequeAmount = text (write).
    void Je(const QString &text);

    // Replaces ListGrid by a new table of rows 0 to Ts1, eight empty cells
    // each (nothing of the old table survives), then ListRowCount = Ts1.
    // Throws errors::kInvalidArgument for a negative Ts1 and
    // errors::kOutOfMemory above kMaxListLines or when the table cannot be
    // allocated; the store is then unchanged.
    void Fpqds(int32_t Ts1);

    // ListRowCount = value (write-only property); ListGrid is not touched, so
    // the count may lie above or below the table's rows. Throws
    // errors::kOverflow above kMaxListLines (the count is then unchanged).
    void xTs(int32_t value);

    // ListGrid(i, i2) = vNewValue. Throws errors::kSubscriptOutOfRange before
    // the first Fpqds, or with i outside 0 to the last row or i2 outside 0
    // to 7; no cell changes then.
    void Fpqd1(int32_t i, int32_t i2, const QString &vNewValue);

    // ListHeader(i) = vNewValue. Throws errors::kSubscriptOutOfRange for i
    // outside 0 to 5.
    void Ts11(int32_t i, const QString &vNewValue);

    // ListTotalAmount = text (write-only property).
    void Zje1(const QString &text);

    // ListTotalTax = text (write-only property).
    void Zshe1(const QString &text);

    // How this object's last zpdy or fpqddy ended: the last print the dialog
    // attempted (a dialog prints at most once). NotPrinted before any call,
    // for a dialog closed without printing, a declined confirmation or the
    // 无 entry; Printed with the printer, the PDF file or CUPS job and the
    // pages; Failed, Held or Unknown with the reason in Chinese, and
    // NotPrinted with one for a sales list without goods lines. Set also when the
    // call then throws for settings it could not save: the cheque may have
    // printed all the same. A call that could not show its dialog leaves
    // NotPrinted.
    const print::PrintOutcome &lastPrint() const { return m_lastPrint; }

    // Why the closing of this object's last zpdy or fpqddy could not save
    // the settings, naming the file (the call then threw); nothing when it
    // saved them, or when the dialog could not be shown.
    const std::optional<QString> &settingsNotSaved() const { return m_settingsNotSaved; }

    // Tax-exclusive unit price; see automation/tax_exclusive_price.h. Reads
    // only its arguments, never the store.
    QString Djksh(const QString &dj, const QString &Sh, numerals::Currency Shl) const;

private:
    print::PrintOutcome m_lastPrint;
    std::optional<QString> m_settingsNotSaved;
};

}  // namespace zpchj::automation
