#pragma once
// A cheque view that holds its values instead of reading a dialog: what the
// print job reads when it runs without the dialog (the calibration sheet's
// sample cheque, tests).

#include "cheque/cheque_view.h"

#include <QString>

#include <map>

namespace zpchj::cheque {

// A control that was never set throws when asked for, as a control the
// dialog does not have would.
class ChequeValues : public ChequeView {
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

    bool visible(const QString &control) const override { return find(control).visible; }
    QString text(const QString &control) const override { return find(control).text; }
    int cb1Count() const override { return m_cb1Count; }
    int cb1Index() const override { return m_cb1Index; }

    const std::map<QString, Control> &controls() const { return m_controls; }

private:
    const Control &find(const QString &control) const;

    std::map<QString, Control> m_controls;
    int m_cb1Count = 1;
    int m_cb1Index = 0;
};

}  // namespace zpchj::cheque
