#pragma once
// The read-only view through which the cheque print job reads the dialog.
//
// The job prints what the dialog shows: a field whose control is hidden is not
// printed, and the texts are taken exactly as they stand in the controls at the
// moment of printing. The view names controls by their own names, which
// the job takes from the constants in namespace fields below: a name
// mistyped there does not compile, where a mistyped text would only read as
// a control that is missing, and its item would silently not be printed.
//
// Every accessor may throw zpchj::RuntimeError (a control that is gone, a
// property that cannot be read). The job treats such a failure by its own
// rules, e.g. a failing test of whether a control is shown prints it.

#include <QString>

namespace zpchj::cheque {

// The controls the print job reads, by their names.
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
// The print shifts, in hundredths of a centimetre.
inline const QString Tl = QStringLiteral("Tl");
inline const QString Tt = QStringLiteral("Tt");
// The digit cells: L(1) (元) ... L(8) (千万), then 角 L1 and 分 L2.
inline QString L(int i) { return QStringLiteral("L(%1)").arg(i); }
inline const QString L1 = QStringLiteral("L1");
inline const QString L2 = QStringLiteral("L2");
// The stub cover of a cheque without stub, and the circle mark.
inline const QString Pcg = QStringLiteral("Pcg");
inline const QString Sh1 = QStringLiteral("Sh1");
}  // namespace fields

class ChequeView {
public:
    virtual ~ChequeView() = default;

    // Whether the named control is shown on the dialog.
    virtual bool visible(const QString &control) const = 0;
    // The text of a text box or the caption of a label.
    virtual QString text(const QString &control) const = 0;

    // The printer list Cb1: its number of entries (entry 0 is "无") and the
    // selected position (-1 when nothing is selected).
    virtual int cb1Count() const = 0;
    virtual int cb1Index() const = 0;
};

}  // namespace zpchj::cheque
