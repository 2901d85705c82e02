/*
 * Each reader looks its control up in the failure sets before it asks ChequeValues, so a listed
 * control throws RuntimeError whatever value is held for it.
 */
#include "tests/support/cheque_snapshot.h"

#include "core/runtime_error.h"

namespace zpchj::cheque {

bool ChequeSnapshot::visible(const QString &control) const
{
    // A control listed only in m_failText passes here.
    if (m_failVisible.count(control))
        throw RuntimeError(errors::kInvalidArgument, "visibility of " + control.toStdString() + " unreadable");
    return ChequeValues::visible(control);
}

QString ChequeSnapshot::text(const QString &control) const
{
    if (m_failText.count(control))
        throw RuntimeError(errors::kInvalidArgument, "text of " + control.toStdString() + " unreadable");
    return ChequeValues::text(control);
}

int ChequeSnapshot::cb1Count() const
{
    // Either set is enough: after failText("Cb1") this throws, though visible("Cb1") still goes to
    // ChequeValues.
    if (m_failVisible.count(QStringLiteral("Cb1")) || m_failText.count(QStringLiteral("Cb1")))
        throw RuntimeError(errors::kInvalidArgument, "printer list unreadable");
    return ChequeValues::cb1Count();
}

int ChequeSnapshot::cb1Index() const
{
    // Must match the condition in cb1Count, so that count and index fail together.
    if (m_failVisible.count(QStringLiteral("Cb1")) || m_failText.count(QStringLiteral("Cb1")))
        throw RuntimeError(errors::kInvalidArgument, "printer list unreadable");
    return ChequeValues::cb1Index();
}

}  // namespace zpchj::cheque
