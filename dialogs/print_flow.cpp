// SPDX-License-Identifier: Apache-2.0
#include "dialogs/print_flow.h"

#include "core/guarded_step.h"
#include "dialogs/dialog_environment.h"
#include "dialogs/job_progress_box.h"
#include "dialogs/print_outcome.h"
#include "dialogs/printer_choice.h"
#include "forms/dialog_file_question.h"
#include "print/print_job.h"
#include "destinations/printer_list.h"
#include "settings/settings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <exception>

namespace zpchj::dialogs {

namespace {

using Kind = Refusal::Kind;

// A refusal or a failure as an outcome: failed, naming the printer.
print::PrintOutcome failedOutcome(const FlowDocument &document, const QString &reason)
{
    print::PrintOutcome outcome;
    outcome.printer = document.printerName;
    print::recordFailure(outcome, reason);
    return outcome;
}

void showAmountRefusal(const FlowDocument &document, const QString &reason, FlowButton button)
{
    guarded([&] {
        showMessage(document.title, amountRefusalText(reason, button), forms::MessageBox::Buttons::Ok,
                    forms::MessageBox::Icon::Warning);
    });
}

// "无" chosen: where the print service left the list without its printers
// the list's own message says why; otherwise the clerk is sent to 打印设置
// to choose one.
void sayNoPrinter(const FlowDocument &document, FlowButton button)
{
    guarded([&] {
        if (document.printers && explainMissingPrinters(document.title, *document.printers))
            return;
        showMessage(document.title, noPrinterText(button, document.gonePrinter), forms::MessageBox::Buttons::Ok,
                    forms::MessageBox::Icon::Warning);
    });
}

// The refusals said before anything is asked. True when one was said; the
// outcome is then the refusal's.
bool sayEarlyRefusal(const FlowDocument &document, const Refusal &refusal, print::PrintOutcome &outcome,
                     FlowButton button)
{
    if (refusal.kind == Kind::Shift) {
        // Found before the confirmation: the clerk is never asked to confirm
        // a print that would then be refused.
        outcome = failedOutcome(document, refusal.reason);
        guarded([&] {
            showMessage(document.title, shiftRefusedText(document.name, refusal.reason, button),
                        forms::MessageBox::Buttons::Ok, forms::MessageBox::Icon::Warning);
        });
        return true;
    }
    if (refusal.kind == Kind::Amount) {
        outcome = failedOutcome(document, refusal.reason);
        showAmountRefusal(document, refusal.reason, button);
        return true;
    }
    if (refusal.kind == Kind::Unprintable) {
        outcome = failedOutcome(document, refusal.reason);
        guarded([&] { showUnprintable(document.title, document.name, outcome, button); });
        return true;
    }
    return false;
}

// 另存为 PDF on a desk whose run was not given its folder: the clerk says
// where the file goes, starting in the stored folder with the file name the
// printer would give it, and the folder chosen is remembered. False when the
// clerk cancelled: nothing is printed.
bool choosePdfFile(const FlowDocument &document)
{
    bool pdf = false;
    guarded([&] { pdf = document.printerName == destinations::pdfPrinterName() && !settings::pdfFolderGivenForRun(); });
    if (!pdf)
        return true;
    std::optional<QString> file;
    QString folder;
    bool asked = false;
    guarded([&] {
        folder = destinations::pdfOutputFolder();
        file = forms::FileQuestion::askSaveFile(pdfQuestionTitle(), folder,
                                                destinations::pdfFileName(document.name, QDateTime::currentDateTime()),
                                                QStringLiteral("PDF 文件 (*.pdf)"));
        asked = true;
    });
    if (!asked)
        return true;  // a question that cannot be asked leaves the stored folder
    if (!file)
        return false;
    guarded([&] { destinations::choosePdfFile(*file); });
    // Only another folder is stored: the folder as it stands ("~/PDF", or
    // the desk's own) stays as it was written.
    guarded([&] {
        const QString chosen = QFileInfo(*file).absolutePath();
        if (QDir(chosen) != QDir(folder))
            settings::storeChosenPdfFolder(chosen);
    });
    return true;
}

}  // namespace

QString pdfQuestionTitle()
{
    return QStringLiteral("另存为 PDF");
}

QString amountRefusalText(const QString &refusal, FlowButton button)
{
    const QChar CR(13);
    return refusal + CR + CR + QStringLiteral("请改正金额后再按")
        + (button == FlowButton::Preview ? QStringLiteral("‘预览’") : QStringLiteral("‘打印’")) + QStringLiteral("。");
}

void showNothingToPrint(const QString &title, const print::PrintOutcome &outcome)
{
    guarded([&] {
        showMessage(title, outcome.reason + QStringLiteral("。"), forms::MessageBox::Buttons::Ok,
                    forms::MessageBox::Icon::Information);
    });
}

PrintFlowEnd runPrintFlow(const PrintRequest &request, print::PrintOutcome &outcome)
{
    const FlowDocument &document = request.document;
    if (request.refusal) {
        // Nothing prints until a printer other than "无" is chosen, and the
        // clerk is told where to choose one.
        if (request.refusal->kind == Kind::NoPrinter) {
            sayNoPrinter(document, FlowButton::Print);
            return {};
        }
        if (request.refusal->kind == Kind::Silent)
            return {};
        if (sayEarlyRefusal(document, *request.refusal, outcome, FlowButton::Print))
            return {};
    }

    // The confirmation. An answer that cannot be had is no answer: nothing
    // is printed.
    outcome = print::PrintOutcome{};
    bool confirmed = false;
    guarded([&] {
        confirmed = showMessage(document.title, request.confirmation ? request.confirmation() : QString())
            == forms::MessageBox::Answer::Ok;
    });
    if (!confirmed)
        return {};
    if (request.confirmed)
        guarded([&] { request.confirmed(); });
    if (!choosePdfFile(document))
        return {};

    {
        // The clerk sees the job's way through CUPS and may stop waiting.
        JobProgressBox progress(document.title, document.name);
        destinations::ScopedJobWatch watching(&progress);
        try {
            outcome = request.print();
        } catch (...) {
            outcome = failedOutcome(document, print::failureText(std::current_exception()));
        }
        // The clerk's file was for this print alone.
        guarded([] { destinations::choosePdfFile({}); });
    }

    if (printWentOut(outcome.result)) {
        // Out to the printer, whatever became of it there: printing again
        // could make a second one. Held and unknown say what to look at.
        guarded([&] { showPrintOutcome(document.title, document.name, outcome); });
        return {.close = true};
    }
    if (outcome.result == print::PrintResult::NotPrinted && !outcome.reason.isEmpty()) {
        // A document with nothing to print: the clerk is told so, and the
        // dialog closes, since nothing in it could give the document its
        // lines.
        showNothingToPrint(document.title, outcome);
        return {.close = true};
    }
    if (outcome.result == print::PrintResult::Failed) {
        // The document did not go out; the user must not take the silence
        // for a printed one. The dialog stays open for another try.
        guarded([&] { showPrintFailed(document.title, document.name, outcome); });
    }
    return {};
}

std::optional<PreviewChoice> runPreviewFlow(const PreviewRequest &request)
{
    const FlowDocument &document = request.document;
    print::PrintOutcome refused;
    if (request.refusal) {
        // The same guard as 打印: nothing while no printer is chosen, and the
        // clerk is told where to choose one.
        if (request.refusal->kind == Kind::NoPrinter) {
            sayNoPrinter(document, FlowButton::Preview);
            return std::nullopt;
        }
        if (request.refusal->kind == Kind::Silent)
            return std::nullopt;
        sayEarlyRefusal(document, *request.refusal, refused, FlowButton::Preview);
        return std::nullopt;
    }

    // The job itself, on the chosen printer, printing nothing. A printer
    // that cannot be used is said so, as 打印 would say it.
    std::optional<print::PreviewPages> pages;
    try {
        pages = request.pages(refused);
    } catch (...) {
        refused = failedOutcome(document, print::failureText(std::current_exception()));
    }
    if (!pages) {
        if (refused.result == print::PrintResult::Failed)
            guarded([&] { showPrintFailed(document.title, document.name, refused, FlowButton::Preview); });
        else if (!refused.reason.isEmpty())
            showNothingToPrint(document.title, refused);
        return std::nullopt;
    }

    std::optional<PreviewChoice> choice;
    guarded([&] { choice = showPreviewWindow(*pages, request.options); });
    return choice;
}

}  // namespace zpchj::dialogs
