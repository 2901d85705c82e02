#pragma once
// Building blocks of the cheque print job and its stub, beside the layout
// steps every print job uses (print/layout_steps.h).

#include "cheque/cheque_view.h"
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

// Whether the control is shown; true when that cannot be read.
bool shownOrFailed(const ChequeView &view, const QString &control) noexcept;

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
