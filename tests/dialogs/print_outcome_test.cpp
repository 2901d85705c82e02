// The calling thread's record of the last print job, as both print jobs
// leave it.
#include "dialogs/print_outcome.h"

#include <gtest/gtest.h>

#include <thread>

namespace zpchj::dialogs {
namespace {

TEST(LastPrintOutcome, OnlyAJobThatTriedToPrintChangesTheRecord)
{
    resetPrintOutcome();
    EXPECT_FALSE(lastPrintOutcome().outcome.has_value());

    recordPrintOutcome(PrintOutcome::Failed, QStringLiteral("the printer is gone"));
    // A job that was guarded or cancelled did not try: the failure stands.
    recordPrintOutcome(PrintOutcome::Guarded);
    recordPrintOutcome(PrintOutcome::Cancelled, QStringLiteral("ignored"));
    LastPrint last = lastPrintOutcome();
    EXPECT_EQ(last.outcome, PrintOutcome::Failed);
    EXPECT_EQ(last.reason, QStringLiteral("the printer is gone"));

    // A print that went out clears the reason with the failure.
    recordPrintOutcome(PrintOutcome::Printed, QStringLiteral("not a failure"));
    last = lastPrintOutcome();
    EXPECT_EQ(last.outcome, PrintOutcome::Printed);
    EXPECT_TRUE(last.reason.isEmpty());

    // Another thread has its own record.
    std::optional<PrintOutcome> elsewhere = PrintOutcome::Failed;
    std::thread([&] { elsewhere = lastPrintOutcome().outcome; }).join();
    EXPECT_FALSE(elsewhere.has_value());

    resetPrintOutcome();
    EXPECT_FALSE(lastPrintOutcome().outcome.has_value());
}

}  // namespace
}  // namespace zpchj::dialogs
