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

#include <map>
#include <set>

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

// A plain view holding values, for tests and for printing without a window.
// A control that was never set throws when asked for, as a control the
// dialog does not have would.
class ChequeSnapshot : public ChequeView {
public:
    struct Control {
        bool visible = true;
        QString text;
    };

    void set(const QString &control, const QString &text, bool visible = true)
    {
        m_controls[control] = Control{visible, text};
    }
    void setVisible(const QString &control, bool visible) { m_controls[control].visible = visible; }
    void setText(const QString &control, const QString &text) { m_controls[control].text = text; }
    void setCb1(int count, int index)
    {
        m_cb1Count = count;
        m_cb1Index = index;
    }

    // Makes reading the visibility or the text of a control throw, or (with
    // the name "Cb1") reading either value of the printer list.
    void failVisible(const QString &control) { m_failVisible.insert(control); }
    void failText(const QString &control) { m_failText.insert(control); }

    bool visible(const QString &control) const override;
    QString text(const QString &control) const override;
    int cb1Count() const override;
    int cb1Index() const override;

private:
    const Control &find(const QString &control) const;

    std::map<QString, Control> m_controls;
    std::set<QString> m_failVisible;
    std::set<QString> m_failText;
    int m_cb1Count = 1;
    int m_cb1Index = 0;
};

}  // namespace zpchj::cheque
