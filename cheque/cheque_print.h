#pragma once
// The cheque print job: what the dialog's 打印 button runs.
//
// It checks that a printer is chosen, asks the user to confirm payee and
// amount, makes the chosen printer current, sets centimetres, prints the stub
// (unless the cheque has no stub, which moves the whole face 5.5 cm left) and
// the cheque face, ends the document and puts the printer's unit back.

#include "print/printer_surface.h"

#include <QString>

#include <functional>

namespace zpchj::cheque {

class ChequeView;

enum class ChequePrintOutcome {
    Guarded,    // no printer chosen: nothing happened, no message
    Cancelled,  // the user declined the confirmation: nothing printed
    Printed,    // the document was ended; the dialog closes itself now
    Failed,     // the cheque did not go out: no printer could be reached, or
                // the printer refused the finished document. The unit is put
                // back; the dialog stays open so the user can try again.
};

// Asks the user; true for OK. Shown with the information icon and the buttons
// OK and Cancel.
using ChequeConfirm = std::function<bool(const QString &title, const QString &text)>;

// Title and text of the confirmation before a cheque is printed. CR is
// character 13 alone.
QString chequeConfirmTitle();
QString chequeConfirmText(const QString &payee, const QString &amount);

// Runs the job. view: the dialog's controls; printers: the printer list whose
// position (Cb1 index - 1) is chosen; chequePayee: the payee the host handed
// over (for the stub's diagonal inscription). Never throws: every step runs on
// its own and a failing one is skipped.
ChequePrintOutcome PrintCheque(const ChequeView &view, print::Printers &printers,
                               const QString &chequePayee, const ChequeConfirm &confirm);

}  // namespace zpchj::cheque
