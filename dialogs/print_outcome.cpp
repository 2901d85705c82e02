#include "dialogs/print_outcome.h"

namespace zpchj::dialogs {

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
    if (outcome != PrintOutcome::Printed && outcome != PrintOutcome::Failed)
        return;  // the job did not try to print
    LastPrint &last = lastPrint();
    last.outcome = outcome;
    last.reason = outcome == PrintOutcome::Failed ? reason : QString();
}

}  // namespace zpchj::dialogs
