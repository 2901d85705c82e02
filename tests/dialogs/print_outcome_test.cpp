// What the book-keeper is told of a print that did not simply go out.
#include "dialogs/print_outcome.h"

#include "forms/dialog_message_box.h"

#include <gtest/gtest.h>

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

TEST(PrintOutcomeMessages, AHeldDocumentWaitsInThePausedQueue)
{
    print::PrintOutcome held;
    held.result = print::PrintResult::Held;
    held.printer = QStringLiteral("办公室");
    held.reason = QStringLiteral("Paused");
    EXPECT_EQ(printHeldText(QStringLiteral("支票"), held),
              QStringLiteral("支票已送到打印机“办公室”，但打印机已暂停，这份文档在打印队列里等候（Paused）。\r\r"
                             "打印机恢复后它就会打印出来，请不要再打印一次。"));
    held.reason.clear();
    EXPECT_EQ(printHeldText(QStringLiteral("发票清单"), held),
              QStringLiteral("发票清单已送到打印机“办公室”，但打印机已暂停，这份文档在打印队列里等候。\r\r"
                             "打印机恢复后它就会打印出来，请不要再打印一次。"));
}

TEST(PrintOutcomeMessages, BothBoxesCarryTheWarningIconAndOkAlone)
{
    forms::MessageBox::clearLog();
    forms::MessageBox::queueAnswer(forms::MessageBox::Answer::Ok);
    forms::MessageBox::queueAnswer(forms::MessageBox::Answer::Ok);
    print::PrintOutcome outcome;
    outcome.reason = QStringLiteral("纸张用完");
    showPrintFailed(QStringLiteral("支票打印"), QStringLiteral("支票"), outcome);
    showPrintHeld(QStringLiteral("支票打印"), QStringLiteral("支票"), outcome);
    const auto &log = forms::MessageBox::log();
    ASSERT_EQ(log.size(), 2u);
    for (const auto &shown : log) {
        EXPECT_EQ(shown.icon, forms::MessageBox::Icon::Warning);
        EXPECT_EQ(shown.title, QStringLiteral("支票打印"));
    }
    EXPECT_TRUE(log[0].text.startsWith(QStringLiteral("支票没有打印出来：纸张用完。")));
    forms::MessageBox::clearLog();
}

}  // namespace
}  // namespace zpchj::dialogs
