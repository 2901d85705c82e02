// SPDX-License-Identifier: Apache-2.0
#include "cheque/print_steps.h"

#include "core/runtime_error.h"

namespace zpchj::cheque::detail {

const ChequeField &ChequeReader::field(const QString &control) const
{
    const ChequeField *f = m_cheque.field(control);
    if (!f)
        throw RuntimeError(errors::kSubscriptOutOfRange, "no such field on the cheque");
    return *f;
}

QString ChequeReader::text(const QString &control) const
{
    const ChequeField &f = field(control);
    if (m_trace)
        m_trace(control);
    return f.text;
}

bool ChequeReader::shown(const QString &control) const
{
    return field(control).shown;
}

void shrinkToFit(print::PrinterSurface &device, float startSize, const QString &text, double limit)
{
    print::shrinkToFit(device, startSize, kShrinkSizes, text, limit);
}

}  // namespace zpchj::cheque::detail
