// SPDX-License-Identifier: Apache-2.0
#pragma once
// The sales list's own paper: stationery 220 mm wide and 279 mm long, put on
// the current printer as the paper "Xshqd" before anything is drawn, so that
// every page of the list is made on that sheet. Where the printer has no
// such paper it makes the pages on its own sheet, unscaled (the delivery's
// note says which), and the job goes on: nothing about the paper stops a
// list from printing.

#include "print/printer_surface.h"

#include <QString>

#include <cstdint>

namespace zpchj::saleslist {

// Result codes of PutPaperForm.
inline constexpr int16_t kPaperFormNotOpened = 0;  // the printer is not there; nothing changed
inline constexpr int16_t kPaperFormSteps = 2;      // the paper was asked for (the printer may lack it)

// Puts the paper formName of width x height tenths of a millimetre on
// printer as the sheet of the pages to come; window is the calling dialog's
// window, kept for the callers' sake and not needed here. The size is the
// one given, whatever a paper of that name had before. A form without a
// name is none a printer could hold: the paper stays as it is. Throws
// RuntimeError(5) for a size that is not positive and RuntimeError(6) for
// one too large to hold in thousandths of a millimetre, before anything is
// changed.
int16_t PutPaperForm(print::PrinterSurface &printer, const QString &formName, uint32_t window, int32_t width,
                     int32_t height);

}  // namespace zpchj::saleslist
