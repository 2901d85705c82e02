#pragma once
// A cheque view holding values: the cheque print job's tests hand it to the
// job in place of the dialog. Beside the values (cheque/cheque_values.h) it
// can make reading a control fail.

#include "cheque/cheque_values.h"

#include <QString>

#include <set>

namespace zpchj::cheque {

class ChequeSnapshot : public ChequeValues {
public:
    // Makes reading the visibility or the text of a control throw, or (with
    // the name "Cb1") reading either value of the printer list.
    void failVisible(const QString &control) { m_failVisible.insert(control); }
    void failText(const QString &control) { m_failText.insert(control); }

    bool visible(const QString &control) const override;
    QString text(const QString &control) const override;
    int cb1Count() const override;
    int cb1Index() const override;

private:
    std::set<QString> m_failVisible;
    std::set<QString> m_failText;
};

}  // namespace zpchj::cheque
