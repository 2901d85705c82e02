#pragma once
// What both print jobs report to their dialog, how they ask the user to
// confirm before anything is printed, and what became of the last print job
// on the calling thread.

#include <QString>

#include <functional>
#include <optional>

namespace zpchj::dialogs {

enum class PrintOutcome {
    Guarded,    // no printer chosen: nothing happened, no message
    Cancelled,  // the user declined the confirmation: nothing printed
    Printed,    // the document was ended; the dialog closes itself now
    Failed,     // the document did not go out: no printer could be reached, or
                // the printer refused the finished document. The dialog stays
                // open so the user can try again.
};

// Asks the user; true for OK. Shown with the information icon and the buttons
// OK and Cancel.
using Confirm = std::function<bool(const QString &title, const QString &text)>;

// The last print job on the calling thread.
//
// A dialog closes itself after a document went to the printer and stays open
// after one that did not, with a message for the book-keeper; zpdy and fpqddy
// return nothing either way. A host that must know whether anything was
// printed (the host driver exits 1 for a print that produced nothing) reads
// the outcome here after the dialog has closed. Each print job records its
// outcome when it ends; a job the user did not confirm (Cancelled), or one
// with no printer chosen (Guarded), records nothing, since it did not try to
// print.
struct LastPrint {
    // Printed or Failed; empty when no print job has ended on this thread
    // since the last reset.
    std::optional<PrintOutcome> outcome;
    QString reason;  // why it failed, as the printer said; may be empty
};

// The outcome of the last print job that ended on the calling thread.
LastPrint lastPrintOutcome();

// Forgets the last outcome: lastPrintOutcome().outcome is empty until the
// next job ends. A host calls it before opening a dialog whose print it
// checks.
void resetPrintOutcome();

// Records how a print job ended; the print jobs call it at each of their
// ends. Guarded and Cancelled leave the record as it was; the reason is
// kept for Failed only.
void recordPrintOutcome(PrintOutcome outcome, const QString &reason = {});

}  // namespace zpchj::dialogs
