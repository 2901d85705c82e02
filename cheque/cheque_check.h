// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether a cheque as the dialog holds it may go to the printer: the one
// check behind 打印, 预览 and the preview's 打印, giving the job or the first
// refusal, in this order: no printer chosen, an amount the cheque cannot
// carry, a field with a character that cannot print, a shift (水平调整 Tl,
// 垂直调整 Tt, hundredths of a centimetre) that would move the cheque off the
// paper altogether.

#include "cheque/cheque_job.h"
#include "dialogs/print_flow.h"

#include <QString>

namespace zpchj::cheque {

// The dialog's values, read once.
struct ChequeEntry {
    // The printed fields, the printer and the shifts as the job reads them.
    ChequeJob cheque{};
    // The shifts as typed.
    QString Tl{}, Tt{};
    // Why the amount box cannot go on the cheque (amountRefusal of the
    // field rules); empty when it can or is left blank.
    QString amountRefusal{};
};

dialogs::Checked<ChequeJob> checkCheque(const ChequeEntry &entry);

}  // namespace zpchj::cheque
