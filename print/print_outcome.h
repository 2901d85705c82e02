#pragma once
// What became of the last print job on the calling thread.
//
// A dialog closes itself after a cheque went to the printer and stays open
// after one that did not, with a message for the book-keeper; zpdy returns
// nothing either way. A host that must know whether anything was printed
// (the host driver exits 1 for a print that produced nothing) reads the
// outcome here after the dialog has closed. Each print job records its
// outcome when it ends; a job the user did not confirm, or one with no
// printer chosen, records nothing, since it did not try to print.

#include <QString>

namespace zpchj::print {

enum class PrintOutcome {
    None,     // no print job has ended on this thread since the last reset
    Printed,  // the last job's document went to the printer
    Failed,   // the last job put nothing on paper: no printer could be
              // reached, or the printer refused the finished document
};

struct LastPrint {
    PrintOutcome outcome = PrintOutcome::None;
    QString reason;  // why it failed, as the printer said; may be empty
};

/// The outcome of the last print job that ended on the calling thread.
LastPrint LastPrintOutcome();

/// Forgets the last outcome: LastPrintOutcome() is None until the next job
/// ends. A host calls it before opening a dialog whose print it checks.
void ResetPrintOutcome();

/// Records how a print job ended; called by the print jobs.
void RecordPrintOutcome(PrintOutcome outcome, const QString &reason = {});

}  // namespace zpchj::print
