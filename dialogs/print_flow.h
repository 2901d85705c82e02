// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one way from 打印, 预览 and the preview's 打印 to the printer, for the
// cheque and the sales list alike. The dialog reads its controls once into a
// job and checks it (a plain function of each document, giving the job or
// the refusal); the flow then says what the book-keeper must hear, in this
// order:
//
//   打印: no printer (a box sends the clerk to 打印设置) → a refusal said at
//   once (the amount, a character that cannot print, a shift that would
//   move the print off the paper) → the confirmation → on "另存为 PDF",
//   where to save (below) → the printer list
//   → the print, behind the progress box → the dialog closes on printed,
//   held and unknown (printing again could make a second cheque) and on a
//   document with nothing to print; a box says why on failed, and the
//   dialog stays open for another try.
//
//   预览: no printer (the same box) → the refusals, each in its box → the pages →
//   the preview window, whose 打印 the dialog answers with its own 打印.
//
// Where to save a PDF: on "另存为 PDF" the clerk is asked for the file (the
// save dialog of forms/dialog_file_question.h, titled "另存为 PDF"), starting
// in the stored folder ([pdf] Dir) with the name the printer would give the
// file, and the folder chosen is stored as [pdf] Dir for the next time; a
// cancel prints nothing and leaves the dialog open. A run that was given its
// folder (a host that stored [pdf] Dir, zpchj-host --pdf-dir: see
// settings::pdfFolderGivenForRun) is never asked, and nor is an offscreen
// run without an answer queued: both print into the stored folder as ever.
//
// The flow reads no control: it takes plain values and small callbacks, so
// that tests call it without a dialog.

#include "dialogs/preview_window.h"
#include "dialogs/print_outcome.h"
#include "print/preview_pages.h"
#include "print/print_outcome.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace zpchj::dialogs {

class DialogPrinters;

// Why a document cannot go to the printer as the dialog holds it. The
// document's check gives the first that applies, in the order of Kind.
struct Refusal {
    enum class Kind {
        // "无" or nothing chosen: 打印 and 预览 explain a list that lacks the
        // system's printers (explainMissingPrinters), else a box says that a
        // printer must be chosen under 打印设置 (noPrinterText).
        NoPrinter,
        // A choice that cannot be read, or a place beyond the print job's
        // 16-bit printer index: nothing happens, silently.
        Silent,
        // An amount the cheque cannot carry: a box says why and what to do.
        Amount,
        // A text holds a character that cannot print: a box names it.
        Unprintable,
        // A shift that would move the print off the paper: said at once,
        // before any confirmation, as a failed print.
        Shift,
    };
    Kind kind = Kind::NoPrinter;
    QString reason{};

    bool operator==(const Refusal &) const = default;
};

// A job that may print, or why it may not.
template <typename Job> using Checked = std::variant<Job, Refusal>;

template <typename Job> const Refusal *refusalOf(const Checked<Job> &checked)
{
    return std::get_if<Refusal>(&checked);
}

// The document the flow is working for.
struct FlowDocument {
    QString title;        // the boxes' title: the dialog's confirmation title
    QString name;         // "支票", "发票清单"
    QString printerName;  // the chosen entry's text, named by an outcome the flow makes
    // The list behind Cb1, whose message explains a missing printer.
    DialogPrinters *printers = nullptr;
    // The printer chosen last time when it is no longer in the list (Cb1
    // then opened on "无"), named by the no-printer box; else empty.
    QString gonePrinter{};
};

struct PrintRequest {
    FlowDocument document;
    // The check's refusal; nothing when the job may print.
    std::optional<Refusal> refusal;
    // The confirmation's text (asked only when the check left nothing to say
    // before it).
    std::function<QString()> confirmation;
    // What a confirmed print does before the job (may be empty): the sales
    // list's corrections reach the document store.
    std::function<void()> confirmed;
    // The job; it may throw (a printer list that cannot be read), which is
    // a failed print naming the printer.
    std::function<print::PrintOutcome()> print;
};

// What 打印 came to.
struct PrintFlowEnd {
    // The dialog closes: the print went out, or there was nothing to print.
    bool close = false;
};

// Runs 打印. outcome: the dialog's print outcome; a missing printer and a
// silent refusal leave it as it was, every other way sets it (empty when
// the confirmation was not given).
PrintFlowEnd runPrintFlow(const PrintRequest &request, print::PrintOutcome &outcome);

struct PreviewRequest {
    FlowDocument document;
    std::optional<Refusal> refusal;
    // The pages; nothing with the reason in refused (a failure, or a
    // document with nothing to show). May throw, which is a failure.
    std::function<std::optional<print::PreviewPages>(print::PrintOutcome &refused)> pages;
    PreviewWindowOptions options;
};

// Runs 预览: the preview window's choice when its 打印 was pressed, else
// nothing. The dialog's own print outcome is never touched.
std::optional<PreviewChoice> runPreviewFlow(const PreviewRequest &request);

// The save question's title: "另存为 PDF".
QString pdfQuestionTitle();

// The box for an amount the cheque cannot carry: the refusal, then what to
// do about it.
QString amountRefusalText(const QString &refusal, FlowButton button = FlowButton::Print);

// The box for a document with nothing to print: the outcome's reason.
void showNothingToPrint(const QString &title, const print::PrintOutcome &outcome);

}  // namespace zpchj::dialogs
