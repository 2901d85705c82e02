// The calling thread's record of the last print job, as both print jobs
// leave it.
#include "dialogs/print_outcome.h"

#include <gtest/gtest.h>

#include <thread>

namespace zpchj::dialogs {
namespace {

TEST(LastPrintOutcome, OnlyAJobThatTriedToPrintChangesTheRecord)
{
    ResetPrintOutcome();
    EXPECT_FALSE(LastPrintOutcome().outcome.has_value());

    RecordPrintOutcome(PrintOutcome::Failed, QStringLiteral("the printer is gone"));
    // A job that was guarded or cancelled did not try: the failure stands.
    RecordPrintOutcome(PrintOutcome::Guarded);
    RecordPrintOutcome(PrintOutcome::Cancelled, QStringLiteral("ignored"));
    LastPrint last = LastPrintOutcome();
    EXPECT_EQ(last.outcome, PrintOutcome::Failed);
    EXPECT_EQ(last.reason, QStringLiteral("the printer is gone"));

    // A print that went out clears the reason with the failure.
    RecordPrintOutcome(PrintOutcome::Printed, QStringLiteral("not a failure"));
    last = LastPrintOutcome();
    EXPECT_EQ(last.outcome, PrintOutcome::Printed);
    EXPECT_TRUE(last.reason.isEmpty());

    // Another thread has its own record.
    std::optional<PrintOutcome> elsewhere = PrintOutcome::Failed;
    std::thread([&] { elsewhere = LastPrintOutcome().outcome; }).join();
    EXPECT_FALSE(elsewhere.has_value());

    ResetPrintOutcome();
    EXPECT_FALSE(LastPrintOutcome().outcome.has_value());
}

}  // namespace
}  // namespace zpchj::dialogs
