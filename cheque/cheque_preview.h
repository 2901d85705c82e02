// SPDX-License-Identifier: Apache-2.0
#pragma once
// The cheque's preview (print/preview_pages.h): the cheque print job run
// with the dialog's cheque on a recorder in front of the chosen printer,
// over the outline of the cheque's fields as its calibration sheet draws
// them, at the shifts the dialog has stored (where the book-keeper matched
// the stationery). A cheque whose own shifts differ shows its texts moved
// against the outline by that much.

#include "cheque/cheque_job.h"
#include "print/preview_pages.h"
#include "print/print_outcome.h"
#include "print/printer_surface.h"

#include <optional>

namespace zpchj::cheque {

// The preview of cheque on printer position cheque.printer of printers.
// Nothing when no printer is chosen (outcome NotPrinted) or the printer
// cannot be used (outcome Failed, naming it and why). Nothing is printed.
std::optional<print::PreviewPages> previewCheque(const ChequeJob &cheque, print::Printers &printers,
                                                 print::PrintOutcome &outcome);

}  // namespace zpchj::cheque
