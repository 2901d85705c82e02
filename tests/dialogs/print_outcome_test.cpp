// SPDX-License-Identifier: Apache-2.0
// What the book-keeper is told of a print that did not simply go out.
#include "dialogs/print_outcome.h"

#include "forms/dialog_message_box.h"

#include <gtest/gtest.h>

#include <utility>

namespace zpchj::dialogs {
namespace {

// Checks the wording and the boxes shown after a print that failed, is held or has an unknown
// outcome. The early tests compare finished texts with UTF-8 literals, so one changed mark fails
// them. Reasons go in raw, and the expected texts show what the builders do to them: pick advice
// by cause, widen punctuation, replace the queue name. The last two tests turn to effects: which
// results count as sent out, and what the message box logs when its answers are queued beforehand.
TEST(PrintOutcomeMessages, AFailureNamesItsReason)
{
    // text is the whole box: document name and outcome, the reason, one full stop, a blank line
    // made of two \r, then the advice.
    struct Case {
        const char *reason, *text;
    };
    // The first reason already ends in a full stop and must not get a second one. An empty reason
    // is replaced by a general sentence, that the printer did not accept the document, with the
    // general advice.
    const Case cases[] = {
        {"打印机“乙”已不存在或无法使用。",
         "支票没有打印出来：打印机“乙”已不存在或无法使用。\r\r这台打印机已不在系统里：请关闭这个窗口再重新打开，"
         "在‘打印设置’里重新选择打印机，再按‘打印’。"},
        {"", "支票没有打印出来：打印机没有接收这份文档。\r\r请检查打印机后再按‘打印’。"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(printFailedText(QStringLiteral("支票"), QString::fromUtf8(c.reason)), QString::fromUtf8(c.text))
            << c.reason;
}

// Each cause of a failure gets its own next step, naming the button pressed.
TEST(PrintOutcomeMessages, EachCauseGetsItsOwnAdvice)
{
    struct Case {
        const char *reason, *advice;
    };
    // Advice follows from words inside the reason. Both PDF rows, a missing folder and a refused
    // write, lead to the same advice; the printer missing from the list is recognised without
    // spaces around q1; a cause with no advice of its own, such as 纸张用完, falls back to checking
    // the printer.
    const Case cases[] = {
        {"另存为 PDF：文件夹不存在：/tmp/无",
         "请选一个存在、可以写入的文件夹保存 PDF（或在‘打印设置’里另选打印机），再按‘打印’。"},
        {"另存为 PDF：无法在文件夹中写入文件：/srv/票据（权限不够）",
         "请选一个存在、可以写入的文件夹保存 PDF（或在‘打印设置’里另选打印机），再按‘打印’。"},
        {"打印机 q1 不可用：CUPS 打印服务没有运行",
         "请先启动 CUPS 打印服务（或请管理员查看），再按‘打印’。现在也可以在‘打印设置’里选择“另存为 PDF”。"},
        {"打印机 q1 未接受打印任务：打印机拒绝接收新的打印任务",
         "这台打印机现在不接受打印任务：请在系统的打印机设置里让它接受任务，或在‘打印设置’里另选打印机，再按‘打印’。"},
        {"打印机q1已不在打印机列表里",
         "这台打印机已不在系统里：请关闭这个窗口再重新打开，在‘打印设置’里重新选择打印机，再按‘打印’。"},
        {"打印文件没有写完整（磁盘已满）", "请查看磁盘是否已满、临时文件夹能否写入，再按‘打印’。"},
        {"纸张用完", "请检查打印机后再按‘打印’。"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failureAdvice(QString::fromUtf8(c.reason)), QString::fromUtf8(c.advice)) << c.reason;
    // Without the second argument the advice ends in ‘打印’, as in the table above; Preview changes
    // only the button named here.
    EXPECT_EQ(failureAdvice(QStringLiteral("纸张用完"), FlowButton::Preview),
              QStringLiteral("请检查打印机后再按‘预览’。"));
    // For a preview the opening changes too, from 没有打印出来 to 无法预览. Only the start is compared, as
    // the advice was checked just above.
    EXPECT_TRUE(printFailedText(QStringLiteral("支票"), QStringLiteral("纸张用完"), FlowButton::Preview)
                    .startsWith(QStringLiteral("支票无法预览：纸张用完。")));
}

// A reason put into a Chinese text takes the text's full-width punctuation;
// printer names, file paths and numbers stay as they are.
TEST(PrintOutcomeMessages, AnInsertedReasonTakesFullWidthPunctuation)
{
    struct Case {
        const char *in, *out;
    };
    // In these rows a mark is widened where a space stands beside it, and that space goes: "q1: 无"
    // becomes "q1：无". Marks with no space, as in /tmp/a:b,c, HP(2), 15:30 and 1,000, stay. A text
    // without any Chinese stays whole, spaces included.
    const Case cases[] = {
        {"另存为 PDF: 文件夹不存在: /tmp/a:b,c", "另存为 PDF：文件夹不存在：/tmp/a:b,c"},
        {"q1: 无法开始打印", "q1：无法开始打印"},
        {"打印机 HP(2) 未接受打印任务 (CUPS: Printer paused; try later)",
         "打印机 HP(2) 未接受打印任务（CUPS：Printer paused；try later）"},
        {"打印机“a,b(c)”在 15:30 打印了 1,000 张", "打印机“a,b(c)”在 15:30 打印了 1,000 张"},
        {"无法保存文件：/srv/票据 (Permission denied)", "无法保存文件：/srv/票据（Permission denied）"},
        {"no Chinese: a, b (c)", "no Chinese: a, b (c)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(chinesePunctuation(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // printFailedText widens the punctuation itself, so its callers can pass the reason as it
    // came.
    EXPECT_EQ(printFailedText(QStringLiteral("支票"), QStringLiteral("q1: 无法开始打印")),
              QStringLiteral("支票没有打印出来：q1：无法开始打印。\r\r请检查打印机后再按‘打印’。"));
}

// A held document has not come out; the box says why, as CUPS told it, and
// never claims a paused printer that CUPS did not report.
TEST(PrintOutcomeMessages, AHeldDocumentHasNotComeOutAndMustNotBePrintedAgain)
{
    // This reason names the queue and ends in a full stop. In the box the name and the spaces
    // around it become 这台打印机, and the full stop is not doubled.
    print::PrintOutcome held;
    held.result = print::PrintResult::Held;
    held.printer = QStringLiteral("办公室");
    held.reason = QStringLiteral("打印机 办公室 的打印任务 7 被 CUPS 停止了。");
    EXPECT_EQ(printHeldText(QStringLiteral("支票"), held),
              QStringLiteral("支票已送到打印机“办公室”，但还没有打印出来：这台打印机的打印任务 7 被 CUPS 停止了。\r\r"
                             "它可能稍后就会打印出来。请先查看打印机和打印队列，不要再打印一次。"));
    // With no reason, the colon and cause give way to a clause saying that the document waits in
    // the queue; the second paragraph stays the same.
    held.reason.clear();
    EXPECT_EQ(printHeldText(QStringLiteral("发票清单"), held),
              QStringLiteral("发票清单已送到打印机“办公室”，但还没有打印出来，这份文档在打印队列里等候。\r\r"
                             "它可能稍后就会打印出来。请先查看打印机和打印队列，不要再打印一次。"));
}

// The box names the printer; CUPS's reason, which names the queue again,
// says "这台打印机" in its place, and only for the whole queue name.
TEST(PrintOutcomeMessages, TheHeldAndUnknownBoxesNameThePrinterOnce)
{
    struct Case {
        const char *printer, *reason, *shown;
    };
    // shown is the reason after the queue name is replaced, without its closing full stop. The
    // spaces around the name go too. Printer 前台 must not match inside 前台2, so that reason stays as
    // it is, while the dot in HP.1 does not prevent a match.
    const Case cases[] = {
        {"Test", "打印机 Test 已暂停，打印任务在队列中等待", "这台打印机已暂停，打印任务在队列中等待"},
        {"Test", "打印机 Test 已暂停，打印任务在队列中等待（CUPS：缺纸，请加纸）",
         "这台打印机已暂停，打印任务在队列中等待（CUPS：缺纸，请加纸）"},
        {"q1", "打印任务在打印机 q1 的队列中被挂起，等待放行", "打印任务在这台打印机的队列中被挂起，等待放行"},
        {"q1", "打印任务 3 还在打印机 q1 的队列中等候（等了 30 秒）",
         "打印任务 3 还在这台打印机的队列中等候（等了 30 秒）"},
        {"前台", "打印机 前台2 已暂停", "打印机 前台2 已暂停"},
        {"HP.1", "打印机 HP.1 已暂停", "这台打印机已暂停"},
    };
    for (const Case &c : cases) {
        print::PrintOutcome outcome;
        outcome.result = print::PrintResult::Held;
        outcome.printer = QString::fromUtf8(c.printer);
        outcome.reason = QString::fromUtf8(c.reason);
        const QString named = QStringLiteral("打印机“") + outcome.printer + QStringLiteral("”，");
        // The full stop and blank line are part of the expected start, so a reason cut short or
        // followed by extra words fails.
        const QString shown = QString::fromUtf8(c.shown) + QStringLiteral("。\r\r");
        const QString held = printHeldText(QStringLiteral("支票"), outcome);
        EXPECT_TRUE(
            held.startsWith(QStringLiteral("支票已送到") + named + QStringLiteral("但还没有打印出来：") + shown))
            << held.toStdString();
        // Printer and reason stay as set for the held text, so both boxes are checked on the same
        // input.
        outcome.result = print::PrintResult::Unknown;
        const QString unknown = printUnknownText(QStringLiteral("支票"), outcome);
        EXPECT_TRUE(unknown.startsWith(QStringLiteral("支票已送往") + named + QStringLiteral("但不知道它是否打印出来：")
                                       + shown))
            << unknown.toStdString();
    }
}

// This reason does not name the queue and goes in unchanged but for the full stop. The advice puts
// the printer before the queue and rules out a second print until both have been looked at.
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
    // Unknown counts as gone out because the cheque may already be on paper; just Failed and
    // NotPrinted give false.
    const std::pair<PrintResult, bool> cases[] = {{PrintResult::Printed, true},
                                                  {PrintResult::Held, true},
                                                  {PrintResult::Unknown, true},
                                                  {PrintResult::Failed, false},
                                                  {PrintResult::NotPrinted, false}};
    for (const auto &[result, out] : cases)
        EXPECT_EQ(printWentOut(result), out) << print::printResultWord(result);
}

TEST(PrintOutcomeMessages, BothBoxesCarryTheWarningIconAndOkAlone)
{
    forms::MessageBox::clearLog();
    // One answer for each of the three boxes opened below.
    forms::MessageBox::queueAnswer(forms::MessageBox::Answer::Ok);
    forms::MessageBox::queueAnswer(forms::MessageBox::Answer::Ok);
    forms::MessageBox::queueAnswer(forms::MessageBox::Answer::Ok);
    // The result is left unset: the function called decides which box appears, not the outcome
    // passed in.
    print::PrintOutcome outcome;
    outcome.reason = QStringLiteral("纸张用完");
    showPrintFailed(QStringLiteral("支票打印"), QStringLiteral("支票"), outcome);
    showPrintHeld(QStringLiteral("支票打印"), QStringLiteral("支票"), outcome);
    showPrintUnknown(QStringLiteral("支票打印"), QStringLiteral("支票"), outcome);
    const auto &log = forms::MessageBox::log();
    // Stops the test here if a box is missing, since log[0] is read below.
    ASSERT_EQ(log.size(), 3u);
    for (const auto &shown : log) {
        EXPECT_EQ(shown.icon, forms::MessageBox::Icon::Warning);
        EXPECT_EQ(shown.title, QStringLiteral("支票打印"));
    }
    EXPECT_TRUE(log[0].text.startsWith(QStringLiteral("支票没有打印出来：纸张用完。")));
    // Leaves no entries behind for later tests in the same process.
    forms::MessageBox::clearLog();
}

}  // namespace
}  // namespace zpchj::dialogs
