// SPDX-License-Identifier: Apache-2.0
#include "cheque/cheque_check.h"

#include "cheque/cheque_print.h"
#include "cheque/field_rules.h"
#include "core/guarded_step.h"

namespace zpchj::cheque {

using dialogs::Refusal;

// Tests the entry step by step and returns at the first refusal; a cheque that passes them all
// comes back as a copy of the job.
dialogs::Checked<ChequeJob> checkCheque(const ChequeEntry &entry)
{
    const ChequeJob &cheque = entry.cheque;
    if (cheque.printer < 0)
        return Refusal{Refusal::Kind::NoPrinter};
    if (!entry.amountRefusal.isEmpty())
        return Refusal{Refusal::Kind::Amount, entry.amountRefusal};
    QString unprintable;
    // printCheque runs this same character check again before it chooses a printer.
    guarded([&] { unprintable = chequeUnprintableText(cheque); });
    if (!unprintable.isEmpty())
        return Refusal{Refusal::Kind::Unprintable, unprintable};
    // The shifts are tested as typed; H and V in the job are not compared with them.
    if (!shiftCentimetres(entry.Tl))
        return Refusal{Refusal::Kind::Shift, refusedChequeShift(QStringLiteral("水平调整"), entry.Tl)};
    if (!shiftCentimetres(entry.Tt))
        return Refusal{Refusal::Kind::Shift, refusedChequeShift(QStringLiteral("垂直调整"), entry.Tt)};
    return cheque;
}

}  // namespace zpchj::cheque
