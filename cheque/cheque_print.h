// SPDX-License-Identifier: Apache-2.0
#pragma once
// The cheque print job: what the dialog's 打印 button runs once the user has
// confirmed payee and amount.
//
// It makes the chosen printer current, sets centimetres, prints the stub
// (unless the cheque has no stub, which moves the whole face 5.5 cm left) and
// the cheque face, item by item as cheque_items.h writes them, ends the
// document and puts the printer's unit back. A
// printer that is gone or cannot be made current prints nothing: the cheque
// never goes to a printer the user did not choose.

#include "cheque/cheque_job.h"
#include "print/print_outcome.h"
#include "print/printer_surface.h"

#include <QString>

namespace zpchj::cheque {

// Title and text of the confirmation the dialog asks before a cheque is
// printed. CR is character 13 alone. An empty amount is said to be left
// blank.
QString chequeConfirmTitle();
QString chequeConfirmText(const QString &payee, const QString &amount);

// Why cheque cannot print whole: each printed field (as the dialog names
// it) with the characters that no installed face can draw. Empty when every
// character prints. Asks no printer; the faces and the fields are the ones
// the job prints.
QString chequeUnprintableText(const ChequeJob &cheque);

// Runs the job on printer position cheque.printer of printers.
//
// NotPrinted: no printer chosen (position below 0); nothing happened.
// Printed (Held: the queue took the cheque but holds it): the document was
// ended and its printer took it; file, job and pages say what it delivered.
// Failed: the cheque did not go out, with the reason: a field holds a
// character that cannot print (chequeUnprintableText; nothing reaches the
// printer), the printer is gone or
// could not be made current (nothing printed anywhere), or it refused the
// document; the printer's unit is put back all the same. Also Failed when
// the document went out but a step of an item was skipped (a size, a place
// or the text the printer refused): the paper is not the cheque laid out,
// and outcome.skipped names the items (cheque_items.h), as the log category
// "zpchj.print.steps" does.
// The outcome names the printer. Never throws: every step that can fail runs
// on its own and a failing one is skipped, the rest of the cheque printing.
// trace: told each item before it prints (cheque_job.h).
print::PrintOutcome printCheque(const ChequeJob &cheque, print::Printers &printers, const FieldTrace &trace = {});

}  // namespace zpchj::cheque
