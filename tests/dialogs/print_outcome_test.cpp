// SPDX-License-Identifier: Apache-2.0
// What the book-keeper is told of a print that did not simply go out.
#include "dialogs/print_outcome.h"

#include "forms/dialog_message_box.h"

#include <gtest/gtest.h>

#include <utility>

namespace zpchj::dialogs {
namespace {

TEST(PrintOutcomeMessages, AFailureNamesItsReason)
{
    struct Case { const char *reason, *text; };
    const Case cases[] = {
        {"文件夹不存在: /tmp/无", "支票没有打印出来：文件夹不存在: /tmp/无。\r\r请检查打印机后再按‘打印’。"},
        {"打印机“乙”已不存在或无法使用。", "支票没有打印出来：打印机“乙”已不存在或无法使用。\r\r请检查打印机后再按‘打印’。"},
        {"", "支票没有打印出来：打印机没有接收这份文档。\r\r请检查打印机后再按‘打印’。"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(printFailedText(QStringLiteral("支票"), QString::fromUtf8(c.reason)), QString::fromUtf8(c.text))
            << c.reason;
}

// A held document has not come out; the box says why, as CUPS told it, and
// never claims a paused printer that CUPS did not report.
TEST(PrintOutcomeMessages, AHeldDocumentHasNotComeOutAndMustNotBePrintedAgain)
{
    print::PrintOutcome held;
    held.result = print::PrintResult::Held;
    held.printer = QStringLiteral("办公室");
    held.reason = QStringLiteral("打印机 办公室 的打印任务 7 被 CUPS 停止了。");
    EXPECT_EQ(printHeldText(QStringLiteral("支票"), held),
              QStringLiteral("支票已送到打印机“办公室”，但还没有打印出来：打印机 办公室 的打印任务 7 被 CUPS 停止了。\r\r"
                             "它可能稍后就会打印出来。请先查看打印机和打印队列，不要再打印一次。"));
    held.reason.clear();
    EXPECT_EQ(printHeldText(QStringLiteral("发票清单"), held),
              QStringLiteral("发票清单已送到打印机“办公室”，但还没有打印出来，这份文档在打印队列里等候。\r\r"
                             "它可能稍后就会打印出来。请先查看打印机和打印队列，不要再打印一次。"));
}

TEST(PrintOutcomeMessages, AnUnknownOutcomeSendsTheClerkToThePrinterAndTheQueue)
{
    print::PrintOutcome unknown;
    unknown.result = print::PrintResult::Unknown;
    unknown.printer = QStringLiteral("q1");
    unknown.reason = QStringLiteral("CUPS 打印服务没有应答（等了 5 秒）");
    EXPECT_EQ(printUnknownText(QStringLiteral("支票"), unknown),
              QStringLiteral("支票已送往打印机“q1”，但不知道它是否打印出来：CUPS 打印服务没有应答（等了 5 秒）。\r\r"
                             "请先查看打印机有没有打印出来，再查看打印队列里有没有这份文档；在此之前不要再打印一次。"));
}

// Whatever went out to the printer closes the dialog: printing again could
// make a second cheque.
TEST(PrintOutcomeMessages, OnlyWhatNeverWentOutLeavesTheDialogOpen)
{
    using print::PrintResult;
    const std::pair<PrintResult, bool> cases[] = {{PrintResult::Printed, true}, {PrintResult::Held, true},
                                                  {PrintResult::Unknown, true}, {PrintResult::Failed, false},
                                                  {PrintResult::NotPrinted, false}};
    for (const auto &[result, out] : cases)
        EXPECT_EQ(printWentOut(result), out) << print::printResultWord(result);
}

TEST(PrintOutcomeMessages, BothBoxesCarryTheWarningIconAndOkAlone)
{
    forms::MessageBox::clearLog();
    forms::MessageBox::queueAnswer(forms::MessageBox::Answer::Ok);
    forms::MessageBox::queueAnswer(forms::MessageBox::Answer::Ok);
    forms::MessageBox::queueAnswer(forms::MessageBox::Answer::Ok);
    print::PrintOutcome outcome;
    outcome.reason = QStringLiteral("纸张用完");
    showPrintFailed(QStringLiteral("支票打印"), QStringLiteral("支票"), outcome);
    showPrintHeld(QStringLiteral("支票打印"), QStringLiteral("支票"), outcome);
    showPrintUnknown(QStringLiteral("支票打印"), QStringLiteral("支票"), outcome);
    const auto &log = forms::MessageBox::log();
    ASSERT_EQ(log.size(), 3u);
    for (const auto &shown : log) {
        EXPECT_EQ(shown.icon, forms::MessageBox::Icon::Warning);
        EXPECT_EQ(shown.title, QStringLiteral("支票打印"));
    }
    EXPECT_TRUE(log[0].text.startsWith(QStringLiteral("支票没有打印出来：纸张用完。")));
    forms::MessageBox::clearLog();
}

}  // namespace
}  // namespace zpchj::dialogs
