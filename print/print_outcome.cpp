#include "print/print_outcome.h"

namespace zpchj::print {

namespace {

LastPrint &lastPrint()
{
    thread_local LastPrint last;
    return last;
}

}  // namespace

LastPrint LastPrintOutcome() { return lastPrint(); }

void ResetPrintOutcome() { lastPrint() = LastPrint{}; }

void RecordPrintOutcome(PrintOutcome outcome, const QString &reason)
{
    LastPrint &last = lastPrint();
    last.outcome = outcome;
    last.reason = outcome == PrintOutcome::Failed ? reason : QString();
}

}  // namespace zpchj::print
