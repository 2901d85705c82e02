// SPDX-License-Identifier: Apache-2.0
#include "cheque/cheque_job.h"

#include "cheque/cheque_items.h"

namespace zpchj::cheque {

const ChequeField *ChequeJob::field(const QString &control) const
{
    return const_cast<ChequeJob *>(this)->field(control);
}

ChequeField *ChequeJob::field(const QString &control)
{
    // Without angled, "Tskr" finds the face's payee row, not the inscription; both rows share one
    // slot, so the field is the same.
    const ChequeItem *item = chequeItem(control);
    return item && item->slot ? &item->value(*this) : nullptr;
}

}  // namespace zpchj::cheque
