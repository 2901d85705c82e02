// SPDX-License-Identifier: Apache-2.0
#pragma once
// The two ends every print job shares: making the printer the user chose
// current, and turning what the printer did with the finished document into
// the job's outcome.
//
// A printer that is gone, or that cannot be made current, prints nothing:
// a cheque must never land on a printer the user did not choose (perhaps the
// one loaded with the sales-list stationery). The outcome then says which
// printer and why.

#include "core/step_log.h"
#include "print/print_outcome.h"
#include "print/printer_surface.h"

#include <QString>

namespace zpchj::print {

// The printer at position of printers made current, or nullptr with
// outcome set to Failed, naming the printer and the reason. shownName: the
// printer as the dialog's list showed it; when given, a list whose entry at
// that position now names another printer (the list was read again) also
// fails, and nothing is printed. outcome.printer is set either way.
PrinterSurface *useChosenPrinter(Printers &printers, int position, const QString &shownName,
                                 PrintOutcome &outcome) noexcept;

// After endDocument: Printed, Held (the job had not come out when the wait
// ended) or Unknown (CUPS never said what became of it), with what the
// destination delivered. A printed document's reason is the delivery's note
// (the printer's own sheet in place of the one asked), else empty.
void recordDelivery(const PrinterSurface &device, PrintOutcome &outcome) noexcept;

// A job that did not reach the printer: Failed for the reason given, or a
// general one when the printer gave none.
void recordFailure(PrintOutcome &outcome, const QString &reason) noexcept;

// After recordDelivery: a document that went out (printed, held or
// unknown) with skipped steps is Failed, naming the items, since the paper
// that comes out is not the one laid out; printer, file, job and pages stay
// as delivered. Nothing changes when nothing was skipped, or when the job
// failed already (the skipped items are still recorded).
void recordSkipped(const StepLog &log, PrintOutcome &outcome) noexcept;

// The reason a step failed, as the exception says it.
QString failureText(const std::exception_ptr &error);

}  // namespace zpchj::print
