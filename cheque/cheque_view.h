#pragma once
// The read-only view through which the cheque print job reads the dialog.
//
// The job prints what the dialog shows: a field whose control is hidden is not
// printed, and the texts are taken exactly as they stand in the controls at the
// moment of printing. The view names controls by their design names: text
// boxes "Tdn", "Tdy", "Tdr", "Tskr", "Trmb", "Tytu", "Tje", "Tsk", "Tyt",
// "Txn", "Txy", "Txr", "Tl", "Tt"; the digit-cell labels "L(1)" ... "L(8)",
// "L1", "L2"; the stub cover "Pcg" and the circle mark "Sh1".
//
// Every accessor may throw zpchj::RuntimeError (a control that is gone, a
// property that cannot be read). The job treats such a failure by its own
// rules, e.g. a failing test of whether a control is shown prints it.

#include <QString>

namespace zpchj::cheque {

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
