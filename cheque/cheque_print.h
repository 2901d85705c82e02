#pragma once
// The cheque print job: what the dialog's 打印 button runs.
//
// It checks that a printer is chosen, asks the user to confirm payee and
// amount, makes the chosen printer current, sets centimetres, prints the stub
// (unless the cheque has no stub, which moves the whole face 5.5 cm left) and
// the cheque face, ends the document and puts the printer's unit back.

#include "dialogs/print_outcome.h"
#include "print/printer_surface.h"

#include <QString>

namespace zpchj::cheque {

class ChequeView;

// Title and text of the confirmation before a cheque is printed. CR is
// character 13 alone.
QString chequeConfirmTitle();
QString chequeConfirmText(const QString &payee, const QString &amount);

// Runs the job. view: the dialog's controls; printers: the printer list whose
// position (Cb1 index - 1) is chosen; chequePayee: the payee the host handed
// over (for the stub's diagonal inscription). Never throws: every step runs on
// its own and a failing one is skipped. When the cheque did not go out
// (PrintOutcome::Failed), the printer's unit is put back all the same.
dialogs::PrintOutcome printCheque(const ChequeView &view, print::Printers &printers,
                                  const QString &chequePayee, const dialogs::Confirm &confirm);

}  // namespace zpchj::cheque
