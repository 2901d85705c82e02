// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the cheque print job prints: the cheque as the dialog hands it over,
// in plain values.
//
// The dialog fills it at the moment of printing: each printed field's text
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

// The dialog's controls behind the printed fields, by their names:
// the calibration sheet labels each printed item by the control it came
// from.
namespace fields {
// Capital date on the face: year, month, day.
inline const QString Tdn = QStringLiteral("Tdn");
inline const QString Tdy = QStringLiteral("Tdy");
inline const QString Tdr = QStringLiteral("Tdr");
// Payee, amount in capital wording and purpose on the face.
inline const QString Tskr = QStringLiteral("Tskr");
inline const QString Trmb = QStringLiteral("Trmb");
inline const QString Tytu = QStringLiteral("Tytu");
// The stub: date in digits, payee, amount and purpose.
inline const QString Txn = QStringLiteral("Txn");
inline const QString Txy = QStringLiteral("Txy");
inline const QString Txr = QStringLiteral("Txr");
inline const QString Tsk = QStringLiteral("Tsk");
inline const QString Tje = QStringLiteral("Tje");
inline const QString Tyt = QStringLiteral("Tyt");
// The digit cells: L(1) (元) ... L(8) (千万), then 角 L1 and 分 L2.
inline QString L(int i) { return QStringLiteral("L(%1)").arg(i); }
inline const QString L1 = QStringLiteral("L1");
inline const QString L2 = QStringLiteral("L2");
}  // namespace fields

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

    // The field of the named control; nullptr for a name that is none of
    // them.
    ChequeField *field(const QString &control);
    const ChequeField *field(const QString &control) const;
};

// Told the control (fields::...) whose text the print job reads, right
// before it measures or prints it: the calibration sheet names each printed
// item by it.
using FieldTrace = std::function<void(const QString &control)>;

}  // namespace zpchj::cheque
