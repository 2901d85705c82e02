// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the cheque print job prints: the cheque as the dialog hands it over,
// in plain values.
//
// The dialog fills it at the moment of printing, by the cheque's items
// (cheque_items.h), which say which control each value comes from and where
// it prints: each printed field's text
// exactly as it stands (the capital date and amount wording, the digit
// cells and the stub copies are already formatted by the field rules), and
// whether its control is shown, since the job prints what the dialog shows.
// The shifts arrive already read as centimetres and the printer as its
// position in the printer list. The calibration sheet fills the same struct
// with its sample cheque; tests build it directly.

#include <QString>

#include <array>
#include <functional>

namespace zpchj::cheque {

// One printed field: its text (a text box's text, a label's caption) and
// whether its control is shown on the dialog.
struct ChequeField {
    QString text{};
    bool shown = true;
};

struct ChequeJob {
    // The face: capital date (printed when shown), payee and amount in
    // capital words (always printed, also when empty or hidden), purpose
    // (printed when not empty, shown or not).
    ChequeField Tdn{}, Tdy{}, Tdr{};
    ChequeField Tskr{};
    ChequeField Trmb{};
    ChequeField Tytu{};
    // The digit cells, printed when shown and not empty: L[i - 1] is L(i),
    // i = 1 (元) ... 8 (千万); then 角 and 分.
    std::array<ChequeField, 8> L{};
    ChequeField L1{}, L2{};
    // The stub, each field printed when shown.
    ChequeField Txn{}, Txy{}, Txr{}, Tsk{}, Tje{}, Tyt{};

    // No-stub mode (the cover Pcg shown): no stub, the face 5.5 cm left.
    bool noStub = false;
    // The circle mark Sh1 shown: the host's payee, while it still stands in
    // Tskr, is written across the stub.
    bool circleMark = false;
    // The payee the host handed over.
    QString chequePayee{};

    // The printer: its position in the printer list (Cb1's index - 1), -1
    // for none; and its name as the dialog's list showed it (empty: the
    // list's own name at that position).
    int printer = -1;
    QString printerName{};

    // The shifts in centimetres, across (H, from 水平调整 Tl) and down (V,
    // from 垂直调整 Tt).
    double H = 0, V = 0;

    // The field the named control ("Tskr", "L(3)") prints, by the cheque's
    // items (cheque_items.h); nullptr for a control that prints nowhere.
    ChequeField *field(const QString &control);
    const ChequeField *field(const QString &control) const;
};

// Told each printed item of the cheque (cheque_items.h) right before the
// print job measures or prints it: the calibration sheet names each box by
// it, the check for unprintable characters each field.
struct ChequeItem;
using FieldTrace = std::function<void(const ChequeItem &item)>;

}  // namespace zpchj::cheque
