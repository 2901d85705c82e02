// SPDX-License-Identifier: Apache-2.0
// The one way from 打印 and 预览 to the printer: which boxes the book-keeper
// sees, in which order, what the outcome says and whether the dialog closes,
// for each refusal and each way a print can end.
#include "dialogs/print_flow.h"

#include "core/runtime_error.h"
#include "dialogs/print_outcome.h"
#include "forms/dialog_file_question.h"
#include "forms/dialog_message_box.h"
#include "print/print_job.h"
#include "destinations/printer_list.h"
#include "settings/settings.h"
#include "tests/support/config_home.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zpchj::dialogs {
namespace {

using forms::MessageBox;
using print::PrintOutcome;
using print::PrintResult;
using Kind = Refusal::Kind;

// Runs runPrintFlow and runPreviewFlow with queued answers in place of a clerk, then compares the
// boxes logged, the outcome and whether the dialog closes. Each request carries either a refusal
// or callbacks that set flags, which show how far the flow went. MessageBox and FileQuestion hold
// their answers and logs in shared state, so answers are queued before a flow starts and leftovers
// are cleared between cases. The PDF test also reads and writes settings, to follow which folder
// is remembered.
QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const QString kTitle = QStringLiteral("支票打印");
const QString kDocument = QStringLiteral("支票");
// The confirmation callbacks return this text, so finding it in the log shows that the flow got as
// far as asking.
const QString kConfirm = QStringLiteral("收款人：甲\r金额：12.00");

// The printer is the same "乙" that the table tests put in their requests, so an outcome the flow
// fills in itself after a refusal can be compared with one built here.
PrintOutcome outcomeOf(PrintResult result, const char *reason = "")
{
    PrintOutcome o;
    o.result = result;
    o.printer = QStringLiteral("乙");
    o.reason = q(reason);
    return o;
}

class PrintFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        MessageBox::clearLog();
        MessageBox::clearQueue();
        // A box for which no answer is queued is answered with Cancel, so a test declines simply
        // by queueing nothing.
        MessageBox::setFallbackAnswer(MessageBox::Answer::Cancel);
    }
    void TearDown() override
    {
        // The fallback is shared state and would otherwise still answer boxes in tests that run
        // after this fixture.
        MessageBox::setFallbackAnswer(std::nullopt);
        MessageBox::clearQueue();
    }
    // Gives the texts in the order the boxes were shown and checks each title on the way, so a box
    // under a wrong title fails the test even when its text is right.
    static std::vector<QString> boxTexts()
    {
        std::vector<QString> texts;
        for (const MessageBox::Shown &box : MessageBox::log()) {
            EXPECT_EQ(box.title, kTitle);
            texts.push_back(box.text);
        }
        return texts;
    }
};

TEST_F(PrintFlow, PrintSaysEachRefusalAndEachEndInItsPlace)
{
    // Stands for the outcome of an earlier print. Rows that expect it back show that the flow did
    // not touch the outcome; a declined confirmation, by contrast, expects it reset to an empty
    // one.
    const PrintOutcome before = outcomeOf(PrintResult::Failed, "上一次");
    struct Case {
        const char *what;
        std::optional<Refusal> refusal;
        // True queues one Ok for the row; false leaves the confirmation to the fallback Cancel.
        bool confirm;
        std::optional<PrintOutcome> printed;  // nothing: the job throws
        std::vector<QString> boxes;
        PrintOutcome outcome;
        bool close, printCalled;
    };
    const PrintOutcome failed = outcomeOf(PrintResult::Failed, "打印机“乙”已不存在或无法使用。");
    const PrintOutcome held = outcomeOf(PrintResult::Held, "打印任务 7 被 CUPS 停止了。");
    const PrintOutcome nothing = outcomeOf(PrintResult::NotPrinted, "清单没有货物行");
    const PrintOutcome printed = outcomeOf(PrintResult::Printed);
    const PrintOutcome shiftFailed = outcomeOf(PrintResult::Failed, "垂直调整“1e18”不能打印");
    const PrintOutcome amountFailed = outcomeOf(PrintResult::Failed, "金额太大");
    const PrintOutcome unprintable = outcomeOf(PrintResult::Failed, "收款人中的 U+13000 不能打印");
    // A missing printer and a silent refusal leave the outcome alone, while the other refusals
    // record a failed print with the reason. Once the job has run, only Failed keeps the dialog
    // open: Printed, Held and NotPrinted close it. The NotPrinted reason "清单没有货物行" is shown as a
    // sentence, with "。" added.
    const Case cases[] = {
        {"no printer",
         Refusal{Kind::NoPrinter},
         true,
         printed,
         {noPrinterText(FlowButton::Print)},
         before,
         false,
         false},
        {"a choice that cannot be read", Refusal{Kind::Silent}, true, printed, {}, before, false, false},
        {"an amount refused",
         Refusal{Kind::Amount, q("金额太大")},
         true,
         printed,
         {amountRefusalText(q("金额太大"))},
         amountFailed,
         false,
         false},
        {"a character that cannot print",
         Refusal{Kind::Unprintable, unprintable.reason},
         true,
         printed,
         {unprintableText(kDocument, unprintable.reason)},
         unprintable,
         false,
         false},
        // Refused before the confirmation: the clerk is not asked to confirm
        // a print that will not go out.
        {"a shift refused before the confirmation",
         Refusal{Kind::Shift, shiftFailed.reason},
         true,
         printed,
         {shiftRefusedText(kDocument, shiftFailed.reason)},
         shiftFailed,
         false,
         false},
        {"a declined confirmation", std::nullopt, false, printed, {kConfirm}, PrintOutcome{}, false, false},
        {"printed", std::nullopt, true, printed, {kConfirm}, printed, true, true},
        {"held", std::nullopt, true, held, {kConfirm, printHeldText(kDocument, held)}, held, true, true},
        {"failed",
         std::nullopt,
         true,
         failed,
         {kConfirm, printFailedText(kDocument, failed.reason)},
         failed,
         false,
         true},
        {"nothing to print", std::nullopt, true, nothing, {kConfirm, q("清单没有货物行。")}, nothing, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox::clearLog();
        // One Ok is enough for rows with two boxes: the confirmation takes it, and the closing
        // message gets the fallback Cancel, which does not change the result.
        if (c.confirm)
            MessageBox::queueAnswer(MessageBox::Answer::Ok);
        bool printCalled = false, confirmedCalled = false;
        PrintRequest request;
        request.document = {.title = kTitle, .name = kDocument, .printerName = QStringLiteral("乙")};
        request.refusal = c.refusal;
        request.confirmation = [] { return kConfirm; };
        request.confirmed = [&] { confirmedCalled = true; };
        request.print = [&] {
            printCalled = true;
            return *c.printed;
        };
        // Starts from the earlier outcome rather than an empty one, so that an outcome left
        // untouched can be told from one that was reset.
        PrintOutcome outcome = before;
        EXPECT_EQ(runPrintFlow(request, outcome).close, c.close);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_EQ(outcome.result, c.outcome.result);
        EXPECT_EQ(outcome.reason, c.outcome.reason);
        EXPECT_EQ(outcome.printer, c.outcome.printer);
        EXPECT_EQ(printCalled, c.printCalled);
        // The corrections reach the document only once the clerk confirmed.
        EXPECT_EQ(confirmedCalled, c.confirm && c.boxes.size() >= 1 && c.boxes[0] == kConfirm);
        // The silent refusal shows no box and leaves its Ok unused. Kept in the queue, it could
        // later confirm the row that is meant to decline.
        MessageBox::clearQueue();
    }
}

// A job that throws (a printer list that cannot be read) is a failed print
// naming the printer, and the dialog stays open.
TEST_F(PrintFlow, AJobThatThrowsIsAFailedPrint)
{
    MessageBox::queueAnswer(MessageBox::Answer::Ok);
    PrintRequest request;
    request.document = {.title = kTitle, .name = kDocument, .printerName = QStringLiteral("乙")};
    request.confirmation = [] { return kConfirm; };
    // The return type is spelled out because a lambda that only throws would be deduced as
    // returning void, which does not fit the callback.
    request.print = []() -> PrintOutcome { throw RuntimeError(errors::kPathFileAccessError, "打印机列表读不出来"); };
    // Starts empty, so the printer name checked below can only have come from the request's
    // document.
    PrintOutcome outcome;
    EXPECT_FALSE(runPrintFlow(request, outcome).close);
    EXPECT_EQ(outcome.result, PrintResult::Failed);
    EXPECT_EQ(outcome.printer, QStringLiteral("乙"));
    EXPECT_TRUE(outcome.reason.contains(q("打印机列表读不出来"))) << outcome.reason.toStdString();
    // The first box is the confirmation, the second the failure, whose text is built from the very
    // reason left in the outcome.
    ASSERT_EQ(MessageBox::log().size(), 2u);
    EXPECT_EQ(MessageBox::log()[1].text, printFailedText(kDocument, outcome.reason));
}

TEST_F(PrintFlow, PreviewSaysEachRefusalBeforeAnyPage)
{
    struct Case {
        const char *what;
        std::optional<Refusal> refusal;
        std::optional<PrintOutcome> refused;  // the pages' refusal; nothing: they throw
        std::vector<QString> boxes;
        bool pagesAsked;
    };
    const PrintOutcome failed = outcomeOf(PrintResult::Failed, "打印机“乙”已不存在或无法使用。");
    // The refusals in the first five rows stop the flow before the pages are asked for; the last
    // three rows get as far as the callback. The texts take FlowButton::Preview, so they speak of
    // the button that was pressed.
    const Case cases[] = {
        {"no printer", Refusal{Kind::NoPrinter}, PrintOutcome{}, {noPrinterText(FlowButton::Preview)}, false},
        {"a choice that cannot be read", Refusal{Kind::Silent}, PrintOutcome{}, {}, false},
        {"an amount refused",
         Refusal{Kind::Amount, q("金额太大")},
         PrintOutcome{},
         {amountRefusalText(q("金额太大"), FlowButton::Preview)},
         false},
        {"a character that cannot print",
         Refusal{Kind::Unprintable, q("U+13000")},
         PrintOutcome{},
         {unprintableText(kDocument, q("U+13000"), FlowButton::Preview)},
         false},
        {"a shift refused",
         Refusal{Kind::Shift, q("垂直调整")},
         PrintOutcome{},
         {shiftRefusedText(kDocument, q("垂直调整"), FlowButton::Preview)},
         false},
        {"a printer that cannot be used",
         std::nullopt,
         failed,
         {printFailedText(kDocument, failed.reason, FlowButton::Preview)},
         true},
        {"nothing to show",
         std::nullopt,
         outcomeOf(PrintResult::NotPrinted, "清单没有货物行"),
         {q("清单没有货物行。")},
         true},
        {"pages that throw",
         std::nullopt,
         std::nullopt,
         {printFailedText(
             kDocument,
             print::failureText(std::make_exception_ptr(RuntimeError(errors::kPathFileAccessError, "读不出来"))),
             FlowButton::Preview)},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox::clearLog();
        bool pagesAsked = false;
        PreviewRequest request;
        request.document = {.title = kTitle, .name = kDocument, .printerName = QStringLiteral("乙")};
        request.refusal = c.refusal;
        // The reason travels back through the reference while the result stays empty. No row
        // returns pages, so each one must end without a preview.
        request.pages = [&](PrintOutcome &refused) -> std::optional<print::PreviewPages> {
            pagesAsked = true;
            if (!c.refused)
                throw RuntimeError(errors::kPathFileAccessError, "读不出来");
            refused = *c.refused;
            return std::nullopt;
        };
        EXPECT_FALSE(runPreviewFlow(request).has_value());
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_EQ(pagesAsked, c.pagesAsked);
    }
}

// 打印 and 预览 with "无" chosen name the printer remembered from last time
// when it is the one that is gone, and send the clerk to 打印设置 with the
// warning icon and 确定 alone.
TEST_F(PrintFlow, NoPrinterSendsTheClerkToThePrintSettings)
{
    // One Ok for each of the two boxes below, the first from the print flow and the second from
    // the preview flow.
    MessageBox::queueAnswer(MessageBox::Answer::Ok);
    MessageBox::queueAnswer(MessageBox::Answer::Ok);
    PrintRequest print;
    print.document = {.title = kTitle,
                      .name = kDocument,
                      .printerName = {},
                      .printers = nullptr,
                      .gonePrinter = QStringLiteral("办公室")};
    print.refusal = Refusal{Kind::NoPrinter};
    PrintOutcome outcome;
    EXPECT_FALSE(runPrintFlow(print, outcome).close);
    PreviewRequest preview;
    // Without gonePrinter the message falls back to the general sentence that no printer has been
    // chosen, as the second text below shows.
    preview.document = {.title = kTitle, .name = kDocument, .printerName = {}};
    preview.refusal = Refusal{Kind::NoPrinter};
    EXPECT_FALSE(runPreviewFlow(preview).has_value());
    const auto &log = MessageBox::log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text,
              q("上次用的打印机“办公室”已不在打印机列表里，现在选的是“无”。\r\r"
                "请先按‘打印设置’，在打印机列表中选一台打印机（或“另存为 PDF”），再按‘打印’。"));
    EXPECT_EQ(log[1].text,
              q("还没有选择打印机（打印机列表中选的是“无”）。\r\r"
                "请先按‘打印设置’，在打印机列表中选一台打印机（或“另存为 PDF”），再按‘预览’。"));
    for (const MessageBox::Shown &box : log) {
        EXPECT_EQ(box.icon, MessageBox::Icon::Warning);
        EXPECT_EQ(box.buttons, QStringList{QStringLiteral("确定")});
    }
}

// "另存为 PDF": a desk whose run was not given its folder asks where to
// save, after the confirmation, starting in the stored folder with the
// printer's file name, and remembers the folder chosen; a cancel prints
// nothing. A run given its folder (the host stored [pdf] Dir, --pdf-dir) is
// never asked.
TEST_F(PrintFlow, APdfAsksWhereToSaveUnlessTheRunWasGivenItsFolder)
{
    tests::ScopedConfigHome home;
    QTemporaryDir stored, chosen;
    ASSERT_TRUE(stored.isValid() && chosen.isValid());
    // The flag is shared state and is set by hand here, because the flow asks for a file only
    // while it is false. Storing a folder through storeChosenPdfFolder leaves it false, as the
    // check below confirms.
    settings::settingsEnvironment().pdfFolderGiven = false;
    ASSERT_EQ(settings::storeChosenPdfFolder(stored.path()), settings::WriteStatus::Stored);
    ASSERT_FALSE(settings::pdfFolderGivenForRun());
    // The fixture clears only the MessageBox log, and the sizes checked below count questions from
    // zero.
    forms::FileQuestion::clearLog();

    bool printCalled = false;
    PrintRequest request;
    request.document = {.title = kTitle, .name = kDocument, .printerName = destinations::pdfPrinterName()};
    request.confirmation = [] { return kConfirm; };
    request.print = [&] {
        printCalled = true;
        return outcomeOf(PrintResult::Printed);
    };
    PrintOutcome outcome;

    // Cancelled: nothing prints, the dialog stays open, the folder stays.
    MessageBox::queueAnswer(MessageBox::Answer::Ok);
    // The Ok queued before goes to the confirmation; this Cancel goes to the file question that
    // follows it.
    forms::FileQuestion::queueAnswer({forms::FileQuestion::Answer::Kind::Cancel});
    EXPECT_FALSE(runPrintFlow(request, outcome).close);
    EXPECT_FALSE(printCalled);
    EXPECT_EQ(outcome.result, PrintResult::NotPrinted);
    ASSERT_EQ(forms::FileQuestion::log().size(), 1u);
    // Taken as a copy, because later questions add to the log.
    const forms::FileQuestion::Asked asked = forms::FileQuestion::log()[0];
    EXPECT_EQ(asked.title, q("另存为 PDF"));
    EXPECT_EQ(asked.folder, stored.path());
    EXPECT_TRUE(asked.proposed.startsWith(q("支票 "))) << asked.proposed.toStdString();
    EXPECT_TRUE(asked.proposed.endsWith(q(".pdf"))) << asked.proposed.toStdString();
    EXPECT_EQ(settings::ReadSetting(q("pdf"), q("Dir")), stored.path());

    // A file chosen: it prints, and its folder is remembered, without making
    // the run one that was given its folder: the next print asks again.
    MessageBox::queueAnswer(MessageBox::Answer::Ok);
    // The answer is a whole file path, but only its folder is stored: "三月 支票.pdf" does not appear
    // in the setting read back below.
    forms::FileQuestion::queueAnswer(
        {forms::FileQuestion::Answer::Kind::File, QDir(chosen.path()).filePath(q("三月 支票.pdf"))});
    EXPECT_TRUE(runPrintFlow(request, outcome).close);
    EXPECT_TRUE(printCalled);
    // The second question shows that the folder stored earlier did not count as one given to the
    // run.
    EXPECT_EQ(forms::FileQuestion::log().size(), 2u);
    EXPECT_EQ(settings::ReadSetting(q("pdf"), q("Dir")), chosen.path());
    EXPECT_FALSE(settings::pdfFolderGivenForRun());

    // The proposed file kept: the folder stays as it was written ("~").
    ASSERT_EQ(settings::storeChosenPdfFolder(q("~")), settings::WriteStatus::Stored);
    MessageBox::queueAnswer(MessageBox::Answer::Ok);
    forms::FileQuestion::queueAnswer({forms::FileQuestion::Answer::Kind::Keep});
    // Still true from the print before, so without the reset the check below would prove nothing.
    printCalled = false;
    EXPECT_TRUE(runPrintFlow(request, outcome).close);
    EXPECT_TRUE(printCalled);
    ASSERT_EQ(forms::FileQuestion::log().size(), 3u);
    // The question shows "~" as the real home folder, while the setting keeps the "~" itself: the
    // expanded path must not be written back.
    EXPECT_EQ(forms::FileQuestion::log()[2].folder, QDir::homePath());
    EXPECT_EQ(settings::ReadSetting(q("pdf"), q("Dir")), q("~"));

    // The host gave the folder: no question.
    settings::WriteSetting(q("pdf"), q("Dir"), stored.path());
    // WriteSetting on this key marks the folder as given for the run, which storeChosenPdfFolder
    // does not do. That difference decides whether the clerk is asked.
    ASSERT_TRUE(settings::pdfFolderGivenForRun());
    printCalled = false;
    MessageBox::queueAnswer(MessageBox::Answer::Ok);
    EXPECT_TRUE(runPrintFlow(request, outcome).close);
    EXPECT_TRUE(printCalled);
    // Still three, so this print went out without a question.
    EXPECT_EQ(forms::FileQuestion::log().size(), 3u);

    // Another printer is never asked about.
    settings::settingsEnvironment().pdfFolderGiven = false;
    request.document.printerName = QStringLiteral("乙");
    MessageBox::queueAnswer(MessageBox::Answer::Ok);
    EXPECT_TRUE(runPrintFlow(request, outcome).close);
    EXPECT_EQ(forms::FileQuestion::log().size(), 3u);
    // The fixture's TearDown empties only the MessageBox queue, so file answers have to be cleared
    // here.
    forms::FileQuestion::clearQueue();
}

}  // namespace
}  // namespace zpchj::dialogs
