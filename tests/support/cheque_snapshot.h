#pragma once
// A cheque view holding values: the cheque print job's tests hand it to the
// job in place of the dialog.

#include "cheque/cheque_view.h"

#include <QString>

#include <map>
#include <set>

namespace zpchj::cheque {

// A plain view holding values.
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
