#include "dialogs/print_outcome.h"

namespace zpchj::dialogs {

namespace {

LastPrint &lastPrint()
{
    thread_local LastPrint last;
    return last;
}

}  // namespace

LastPrint lastPrintOutcome() { return lastPrint(); }

void resetPrintOutcome() { lastPrint() = LastPrint{}; }

void recordPrintOutcome(PrintOutcome outcome, const QString &reason)
{
    if (outcome != PrintOutcome::Printed && outcome != PrintOutcome::Failed)
        return;  // the job did not try to print
    LastPrint &last = lastPrint();
    last.outcome = outcome;
    last.reason = outcome == PrintOutcome::Failed ? reason : QString();
}

}  // namespace zpchj::dialogs
