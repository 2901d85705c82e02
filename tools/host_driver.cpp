// SPDX-License-Identifier: Apache-2.0
#include "tools/host_driver.h"

#include "automation/scripted_dialog.h"
#include "automation/zpchj.h"
#include "core/runtime_error.h"
#include "core/translation.h"
#include "forms/dialog_application.h"
#include "forms/dialog_script.h"
#include "print/print_outcome.h"
#include "settings/settings.h"
#include "tools/host_document.h"
#include "tools/pdf_folder.h"
#include "tools/result_file.h"
#include "tools/result_json.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTextStream>

#include <optional>

static_assert(zpchj::tools::kMaxDocumentBytes == 16 * 1024 * 1024, "the usage text states the document limit");

namespace zpchj::tools {

namespace {

enum class Dialog { Cheque, SalesList };

struct Invocation {
    std::optional<QString> file;
    std::optional<QString> payee;
    std::optional<QString> amount;
    std::optional<QString> pdfDir;
    std::optional<QString> resultJson;
    std::vector<forms::ScriptAction> actions;
};

constexpr const char *kChequeUsage = QT_TRANSLATE_NOOP(
    "zpchj-host",
    "usage: zpchj-host cheque (--payee TEXT --amount TEXT | CHEQUE.json) [--pdf-dir DIR]\n"
    "                         [--result-json FILE] [actions]\n");
constexpr const char *kSalesListUsage = QT_TRANSLATE_NOOP(
    "zpchj-host", "usage: zpchj-host saleslist SALESLIST.json [--pdf-dir DIR] [--result-json FILE] [actions]\n");
constexpr const char *kActionsHelp = QT_TRANSLATE_NOOP(
    "zpchj-host",
    "the document file: JSON as in examples/, a regular file of at most 16 MiB\n"
    "actions, run in order once the dialog is shown:\n"
    "  --type NAME=TEXT   --key NAME=KEYCODE   --click NAME   --dblclick NAME\n"
    "  --printer TEXT     --answer ok|cancel   --dump FILE    --screenshot FILE.png   --close\n"
    "  --box-screenshot FILE.png\n"
    "  --save-as FILE|cancel\n"
    "a window an action opens (--click Cmyl, the preview) takes the actions after it until it closes\n");

// The usage of the dialog's command, in the user's language.
QString usageOf(Dialog dialog)
{
    return translate("zpchj-host", dialog == Dialog::Cheque ? kChequeUsage : kSalesListUsage);
}

}  // namespace

QString printResultLine(const print::PrintOutcome &outcome)
{
    QString line = QString::fromLatin1(print::printResultWord(outcome.result));
    // A failure's reason names the printer itself ("另存为 PDF：文件夹不存在：
    // …", "打印机 Test 未接受打印任务…"): say it once.
    const bool reasonNamesPrinter = outcome.result == print::PrintResult::Failed && outcome.file.isEmpty()
        && outcome.job == 0 && !outcome.printer.isEmpty() && outcome.reason.contains(outcome.printer);
    if (!outcome.printer.isEmpty() && !reasonNamesPrinter)
        line += QStringLiteral(": ") + outcome.printer;
    if (!outcome.file.isEmpty())
        line += QStringLiteral(": ") + outcome.file;
    else if (outcome.job != 0)
        line += QStringLiteral(": job %1").arg(outcome.job);
    if (outcome.pages > 0)
        line += outcome.pages == 1 ? QStringLiteral(" (1 page)") : QStringLiteral(" (%1 pages)").arg(outcome.pages);
    if (!outcome.reason.isEmpty())
        line += QStringLiteral(": ") + outcome.reason;
    return line;
}

int printResultStatus(const print::PrintOutcome &outcome)
{
    switch (outcome.result) {
    case print::PrintResult::Failed: return 1;
    case print::PrintResult::Held: return 3;
    case print::PrintResult::Unknown: return 4;
    case print::PrintResult::Printed:
    case print::PrintResult::NotPrinted: break;
    }
    return 0;
}

namespace {

// Writes the outcome as one JSON object to file; false with a message on err
// when it cannot.
bool writeResultJson(const QString &file, const print::PrintOutcome &outcome, QTextStream &err)
{
    const QString problem = writeResultFile(
        file, QJsonDocument(printResultJson(outcome)).toJson(QJsonDocument::Compact) + '\n');
    if (!problem.isEmpty()) {
        err << translate("zpchj-host", "zpchj-host: the result was not written: %1").arg(problem) << '\n';
        return false;
    }
    return true;
}

// Why a run whose result line stands exits 5.
QString doNotPrintAgain(Dialog dialog)
{
    return dialog == Dialog::Cheque
        ? translate("zpchj-host", "zpchj-host: the result line above stands; do not print the cheque again\n")
        : translate("zpchj-host", "zpchj-host: the result line above stands; do not print the sales list again\n");
}

// Whether the document may have reached its printer: a result that is lost
// then must not read as "nothing printed" to a script that would print again.
bool mayHavePrinted(const print::PrintOutcome &outcome)
{
    switch (outcome.result) {
    case print::PrintResult::NotPrinted:
    case print::PrintResult::Failed: return false;
    case print::PrintResult::Printed:
    case print::PrintResult::Held: return true;
    default: break;  // an outcome that does not say it was not printed
    }
    return true;
}

// Reads the arguments; returns a message for wrong usage, empty when fine.
QString parse(Dialog dialog, const QStringList &arguments, Invocation &call)
{
    QStringList rest;
    try {
        call.actions = forms::parseScriptActions(arguments, &rest);
    } catch (const RuntimeError &e) {
        return QString::fromUtf8(e.what());
    }
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString &a = rest.at(i);
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= rest.size())
                return std::nullopt;
            return rest.at(++i);
        };
        std::optional<QString> *target = nullptr;
        if (a == QLatin1String("--payee") && dialog == Dialog::Cheque)
            target = &call.payee;
        else if (a == QLatin1String("--amount") && dialog == Dialog::Cheque)
            target = &call.amount;
        else if (a == QLatin1String("--pdf-dir"))
            target = &call.pdfDir;
        else if (a == QLatin1String("--result-json"))
            target = &call.resultJson;
        if (target) {
            *target = value();
            if (!*target)
                return translate("zpchj-host", "%1 needs a value").arg(a);
            continue;
        }
        if (a.startsWith(QLatin1String("--")))
            return translate("zpchj-host", "unknown option \"%1\"").arg(a);
        if (call.file)
            return translate("zpchj-host", "more than one document file: \"%1\" and \"%2\"").arg(*call.file, a);
        call.file = a;
    }
    if (dialog == Dialog::SalesList && !call.file)
        return translate("zpchj-host", "the sales list needs a document file");
    if (dialog == Dialog::Cheque && call.file && (call.payee || call.amount))
        return translate("zpchj-host", "give the cheque either as a file or with --payee and --amount, not both");
    return {};
}

// The usage checks before anything opens: the arguments, and the
// --result-json file, since a result that could not be recorded later would
// leave a cheque printed and the script none the wiser. The exit status of a
// wrong usage, or nothing when the run may go on.
std::optional<int> checkUsage(Dialog dialog, const QStringList &arguments, Invocation &call, QTextStream &err)
{
    const QString usageError = parse(dialog, arguments, call);
    if (!usageError.isEmpty()) {
        err << "zpchj-host: " << usageError << '\n' << usageOf(dialog) << translate("zpchj-host", kActionsHelp);
        return 2;
    }
    // Two scripts for one dialog: the host's test hook would replace the
    // actions of the command line.
    if (!call.actions.empty() && !qEnvironmentVariable(automation::kDialogScriptVariable).isEmpty()) {
        err << translate("zpchj-host",
                         "zpchj-host: %1 is set: give the actions there or on the command line, not both\n")
                   .arg(QString::fromLatin1(automation::kDialogScriptVariable));
        return 2;
    }
    if (call.resultJson) {
        if (const QString problem = resultFileProblem(*call.resultJson); !problem.isEmpty()) {
            err << "zpchj-host: --result-json: " << problem << '\n' << usageOf(dialog);
            return 2;
        }
    }
    return std::nullopt;
}

// Fills the store with the document (a bad file is reported before any
// window opens) and stores the PDF folder; false when either failed.
bool handOverDocument(Dialog dialog, const Invocation &call, automation::Zpchj &object, QTextStream &err)
{
    if (dialog == Dialog::Cheque) {
        ChequeDocument cheque;
        if (call.file) {
            QString error;
            const std::optional<ChequeDocument> loaded = loadChequeDocument(*call.file, error);
            if (!loaded) {
                err << "zpchj-host: " << error << '\n';
                return false;
            }
            cheque = *loaded;
        }
        if (call.payee)
            cheque.payee = *call.payee;
        if (call.amount)
            cheque.amount = *call.amount;
        if (!handOver(object, cheque, err))
            return false;
    } else if (!handOverSalesList(object, *call.file, err)) {
        return false;
    }
    return !call.pdfDir || storePdfFolder(*call.pdfDir, err);
}

// Whether the dialog runs without a screen: without a display a scripted run
// goes offscreen (the actions of the command line, or the host's test hook
// ZPCHJ_DIALOG_SCRIPT, which goes offscreen by itself); a run for a person
// needs a screen, and nothing when it has none.
std::optional<bool> chooseScreen(const Invocation &call, QTextStream &err)
{
    bool unattended = false;
    if (!QCoreApplication::instance()) {
        const std::string missing = forms::missingDisplayReason();
        if (!missing.empty() && qEnvironmentVariable(automation::kDialogScriptVariable).isEmpty()) {
            if (call.actions.empty()) {
                err << translate("zpchj-host",
                                 "zpchj-host: cannot show the dialog: %1\n"
                                 "  (with actions such as --dump or --close the dialog runs offscreen)\n")
                           .arg(QString::fromStdString(missing));
                return std::nullopt;
            }
            unattended = automation::goOffscreenWithoutDisplay();
        }
    }
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        unattended = true;
    return unattended;
}

// The end of a run whose dialog could not open, or ran and could not save its
// settings: what the dialog printed before stands, a cheque may have gone out.
int reportOpenFailure(Dialog dialog, const Invocation &call, const automation::Zpchj &object, const RuntimeError &e,
                      QTextStream &out, QTextStream &err)
{
    if (object.settingsNotSaved())  // the dialog ran, but its closing could not save
        err << "zpchj-host: " << e.what() << '\n';
    else
        err << translate("zpchj-host", "zpchj-host: cannot open the dialog: error %1: %2")
                   .arg(e.number())
                   .arg(QString::fromUtf8(e.what()))
            << '\n';
    out << printResultLine(object.lastPrint()) << '\n';
    out.flush();
    if (call.resultJson)
        writeResultJson(*call.resultJson, object.lastPrint(), err);
    if (object.settingsNotSaved() && mayHavePrinted(object.lastPrint())) {
        err << doNotPrintAgain(dialog);
        return kResultNotWritten;
    }
    return 1;
}

// The end of a run whose dialog closed: the result line, the --result-json
// file, and the exit status of the actions and of the last print.
int reportOutcome(Dialog dialog, const Invocation &call, const print::PrintOutcome &last, bool actionsOk,
                  const QString &actionError, QTextStream &out, QTextStream &err)
{
    int status = 0;
    if (!actionsOk) {
        err << "zpchj-host: " << actionError << '\n';
        status = 1;
    }
    // A print the dialog reported as failed (it said so in a message box and
    // stayed open) and that no later try made good: nothing was printed.
    out << printResultLine(last) << '\n';
    out.flush();
    if (call.resultJson && !writeResultJson(*call.resultJson, last, err)) {
        if (mayHavePrinted(last)) {
            err << doNotPrintAgain(dialog);
            return kResultNotWritten;
        }
        status = 1;
    }
    if ((last.result == print::PrintResult::Held || last.result == print::PrintResult::Unknown) && status == 0)
        status = printResultStatus(last);
    if (last.result == print::PrintResult::Failed) {
        err << (dialog == Dialog::Cheque ? translate("zpchj-host", "zpchj-host: the cheque was not printed")
                                         : translate("zpchj-host", "zpchj-host: the sales list was not printed"))
            << (last.reason.isEmpty() ? QString() : QStringLiteral(": ") + last.reason) << '\n';
        status = 1;
    }
    return status;
}

int run(Dialog dialog, const QStringList &arguments)
{
    QTextStream err(stderr);
    QTextStream out(stdout);
    Invocation call;
    if (const std::optional<int> usage = checkUsage(dialog, arguments, call, err))
        return *usage;
    automation::Zpchj object;
    if (!handOverDocument(dialog, call, object, err))
        return 1;
    const std::optional<bool> unattended = chooseScreen(call, err);
    if (!unattended)
        return 1;

    std::optional<automation::ScriptedDialog> script;
    if (!call.actions.empty())
        script.emplace(call.actions, *unattended, [&] {
            err << translate("zpchj-host",
                             "zpchj-host: closing the dialog after the last action (no screen to leave it on)\n");
        });
    try {
        if (dialog == Dialog::Cheque)
            object.zpdy();
        else
            object.fpqddy();
    } catch (const RuntimeError &e) {
        script.reset();
        return reportOpenFailure(dialog, call, object, e, out, err);
    }
    const bool shown = script && script->shown();
    const bool actionsOk = !script || script->succeeded();
    const QString actionError = script ? script->error() : QString();
    script.reset();

    if (!call.actions.empty() && !shown) {
        err << translate("zpchj-host", "zpchj-host: the dialog closed before it was shown; no action ran\n");
        return 1;
    }
    return reportOutcome(dialog, call, object.lastPrint(), actionsOk, actionError, out, err);
}

}  // namespace

int runChequeDialog(const QStringList &arguments)
{
    return run(Dialog::Cheque, arguments);
}

int runSalesListDialog(const QStringList &arguments)
{
    return run(Dialog::SalesList, arguments);
}

}  // namespace zpchj::tools
