// SPDX-License-Identifier: Apache-2.0
#pragma once
// Building blocks of the cheque print job and its stub, beside the layout
// steps every print job uses (print/layout_steps.h).

#include "cheque/cheque_job.h"
#include "core/guarded_step.h"
#include "print/layout_steps.h"
#include "print/printer_surface.h"
#include "fonts/face_names.h"

#include <QString>

namespace zpchj::cheque::detail {

using zpchj::guarded;
using zpchj::holdsOrFailed;
using print::printItem;
using print::single;

// The job's fields by control name, each text read telling the trace.
class ChequeReader {
public:
    ChequeReader(const ChequeJob &cheque, const FieldTrace &trace) : m_cheque(cheque), m_trace(trace) {}
    // Throws RuntimeError for a name that is no printed field.
    QString text(const QString &control) const;
    bool shown(const QString &control) const;
    const ChequeJob &cheque() const { return m_cheque; }

private:
    const ChequeField &field(const QString &control) const;
    const ChequeJob &m_cheque;
    const FieldTrace &m_trace;
};

// The face and size every cheque item is printed in.
using fonts::kKaiTi;
using fonts::kLiShu;
using fonts::kSongTi;

// The cheque shrinks a text that is too wide in whole points, down to 5.
inline constexpr float kShrinkSizes[] = {9, 8, 7, 6, 5};

// Shrink to fit (print/layout_steps.h) from startSize through kShrinkSizes:
// below 5 points nothing is tried, and the text is then printed at 5 even if
// still too wide.
void shrinkToFit(print::PrinterSurface &device, float startSize, const QString &text, double limit);

}  // namespace zpchj::cheque::detail
