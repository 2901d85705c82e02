#include "tests/support/cheque_snapshot.h"

#include "core/runtime_error.h"

namespace zpchj::cheque {

const ChequeSnapshot::Control &ChequeSnapshot::find(const QString &control) const
{
    auto it = m_controls.find(control);
    if (it == m_controls.end())
        throw RuntimeError(errors::InvalidArgument, "no control " + control.toStdString());
    return it->second;
}

bool ChequeSnapshot::visible(const QString &control) const
{
    if (m_failVisible.count(control))
        throw RuntimeError(errors::InvalidArgument, "visibility of " + control.toStdString() + " unreadable");
    return find(control).visible;
}

QString ChequeSnapshot::text(const QString &control) const
{
    if (m_failText.count(control))
        throw RuntimeError(errors::InvalidArgument, "text of " + control.toStdString() + " unreadable");
    return find(control).text;
}

int ChequeSnapshot::cb1Count() const
{
    if (m_failVisible.count(QStringLiteral("Cb1")) || m_failText.count(QStringLiteral("Cb1")))
        throw RuntimeError(errors::InvalidArgument, "printer list unreadable");
    return m_cb1Count;
}

int ChequeSnapshot::cb1Index() const
{
    if (m_failVisible.count(QStringLiteral("Cb1")) || m_failText.count(QStringLiteral("Cb1")))
        throw RuntimeError(errors::InvalidArgument, "printer list unreadable");
    return m_cb1Index;
}

}  // namespace zpchj::cheque
