// SPDX-License-Identifier: Apache-2.0
// A step that fails is skipped, the job goes on, and the outcome says which
// items of the paper are missing.
#include "core/step_log.h"
#include "print/print_job.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zpchj;
using print::PrintResult;

// guarded returns whether the step ran to its end and keeps an exception from leaving it; a step
// that succeeds adds nothing to the log.
TEST(SkippedSteps, AFailedStepIsRecordedByItemAndTheNextStillRuns)
{
    StepLog log;
    bool nextRan = false;
    EXPECT_FALSE(
        guarded(log, QStringLiteral("收款人"), QStringLiteral("字号"), [] { throw std::runtime_error("bad size"); }));
    EXPECT_TRUE(guarded(log, QStringLiteral("收款人"), QStringLiteral("打印"), [&] { nextRan = true; }));
    // An int is not a std::exception and carries no text, so the step is still caught and logged,
    // but with an empty reason.
    EXPECT_FALSE(guarded(log, QStringLiteral("金额"), QStringLiteral("位置"), [] { throw 42; }));
    EXPECT_FALSE(guarded(log, QStringLiteral("收款人"), QStringLiteral("位置"), [] { throw std::runtime_error("x"); }));
    EXPECT_TRUE(nextRan);
    ASSERT_EQ(log.steps().size(), 3u);
    EXPECT_EQ(log.steps()[0].reason, QStringLiteral("bad size"));
    EXPECT_EQ(log.steps()[1].reason, QString());
    // Three failed steps, two items: 收款人 failed twice and is named once, in the place of its first
    // failure.
    EXPECT_EQ(log.items(), (QStringList{QStringLiteral("收款人"), QStringLiteral("金额")}));
}

TEST(SkippedSteps, PaperThatWentOutWithSkippedItemsIsNotPrinted)
{
    StepLog log;
    guarded(log, QStringLiteral("金额"), QStringLiteral("打印"), [] { throw std::runtime_error("refused"); });
    // Whichever of these results the job had, a missing item turns it into a failure. The job
    // number and page count stay, so the paper that went out can still be traced to its job.
    for (PrintResult wentOut : {PrintResult::Printed, PrintResult::Held, PrintResult::Unknown}) {
        print::PrintOutcome outcome;
        outcome.result = wentOut;
        outcome.job = 7;
        outcome.pages = 1;
        print::recordSkipped(log, outcome);
        EXPECT_EQ(outcome.result, PrintResult::Failed);
        EXPECT_EQ(outcome.job, 7);
        EXPECT_EQ(outcome.pages, 1);
        EXPECT_TRUE(outcome.reason.contains(QStringLiteral("金额")));
        EXPECT_EQ(outcome.skipped, QStringList{QStringLiteral("金额")});
    }
    // A job that never reached the printer keeps its own result and reason.
    print::PrintOutcome refused;
    print::recordFailure(refused, QStringLiteral("打印机没有接收"));
    print::recordSkipped(log, refused);
    EXPECT_EQ(refused.result, PrintResult::Failed);
    EXPECT_EQ(refused.reason, QStringLiteral("打印机没有接收"));

    print::PrintOutcome clean;
    clean.result = PrintResult::Printed;
    // With nothing in the log the outcome is left as it was.
    print::recordSkipped(StepLog{}, clean);
    EXPECT_EQ(clean.result, PrintResult::Printed);
    EXPECT_TRUE(clean.skipped.isEmpty());
}
