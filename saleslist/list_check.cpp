// SPDX-License-Identifier: Apache-2.0
#include "saleslist/list_check.h"

#include "core/guarded_step.h"
#include "saleslist/list_dialog_rules.h"
#include "saleslist/list_print.h"

#include <cstdint>
#include <limits>

namespace zpchj::saleslist {

using dialogs::Refusal;

dialogs::Checked<SalesListJob> checkSalesList(const ListEntry &entry)
{
    // Tested before the position: a choice that could not be read may come without one and would
    // otherwise be reported as no printer chosen.
    if (!entry.choiceRead)
        return Refusal{Refusal::Kind::Silent};
    if (!entry.position)
        return Refusal{Refusal::Kind::NoPrinter};
    // Compared as int before the value goes into the job: 32767 passes, 32768 is refused.
    if (*entry.position > std::numeric_limits<int16_t>::max())
        return Refusal{Refusal::Kind::Silent};
    // The check fills in a copy, so the caller's entry stays as read.
    SalesListJob job = entry.job;
    job.printer = *entry.position;
    if (job.lines) {
        QString unprintable;
        guarded([&] { unprintable = listUnprintableText(job); });
        if (!unprintable.isEmpty())
            return Refusal{Refusal::Kind::Unprintable, unprintable};
    }
    const std::optional<float> top = shiftMillimetres(entry.Tt);
    if (!top)
        return Refusal{Refusal::Kind::Shift, refusedShiftMillimetres(QStringLiteral("垂直调整"), entry.Tt)};
    const std::optional<float> left = shiftMillimetres(entry.Tl);
    if (!left)
        return Refusal{Refusal::Kind::Shift, refusedShiftMillimetres(QStringLiteral("水平调整"), entry.Tl)};
    // Reached only when both shifts are usable, so a returned job has printer and offsets set
    // together.
    job.OffsetTop = *top;
    job.OffsetLeft = *left;
    return job;
}

}  // namespace zpchj::saleslist
