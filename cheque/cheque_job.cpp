// SPDX-License-Identifier: Apache-2.0
#include "cheque/cheque_job.h"

namespace zpchj::cheque {

const ChequeField *ChequeJob::field(const QString &control) const
{
    return const_cast<ChequeJob *>(this)->field(control);
}

ChequeField *ChequeJob::field(const QString &control)
{
    // Inside the struct the names are its members: the controls are fields::.
    const std::pair<const QString &, ChequeField ChequeJob::*> named[] = {
        {fields::Tdn, &ChequeJob::Tdn},
        {fields::Tdy, &ChequeJob::Tdy},
        {fields::Tdr, &ChequeJob::Tdr},
        {fields::Tskr, &ChequeJob::Tskr},
        {fields::Trmb, &ChequeJob::Trmb},
        {fields::Tytu, &ChequeJob::Tytu},
        {fields::Txn, &ChequeJob::Txn},
        {fields::Txy, &ChequeJob::Txy},
        {fields::Txr, &ChequeJob::Txr},
        {fields::Tsk, &ChequeJob::Tsk},
        {fields::Tje, &ChequeJob::Tje},
        {fields::Tyt, &ChequeJob::Tyt},
        {fields::L1, &ChequeJob::L1},
        {fields::L2, &ChequeJob::L2},
    };
    for (const auto &[name, member] : named)
        if (name == control)
            return &(this->*member);
    for (int i = 1; i <= 8; ++i)
        if (control == fields::L(i))
            return &L[size_t(i - 1)];
    return nullptr;
}

}  // namespace zpchj::cheque
