// SPDX-License-Identifier: Apache-2.0
// zpchj-host calibrate cheque|saleslist [--printer NAME] [--pdf-dir DIR]:
// prints the calibration sheet of a document on plain paper, every field an
// outline at the place the document prints it with the shifts the dialog
// has stored (cheque/cheque_calibration.h, saleslist/list_calibration.h).

#include "tools/commands.h"

#include "cheque/cheque_calibration.h"
#include "core/runtime_error.h"
#include "core/translation.h"
#include "forms/dialog_application.h"
#include "print/system_printers.h"
#include "saleslist/list_calibration.h"
#include "tools/command_line.h"
#include "tools/host_driver.h"
#include "tools/pdf_folder.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <optional>

namespace zpchj::tools {

namespace {

constexpr const char *kUsage = QT_TRANSLATE_NOOP(
    "zpchj-host", "usage: zpchj-host calibrate cheque|saleslist [--printer NAME] [--pdf-dir DIR]\n");

struct Call {
    Document document = Document::Cheque;
    QString printer;
    std::optional<QString> pdfDir;
};

// A message for wrong usage, empty when fine.
QString parse(const QStringList &arguments, Call &call)
{
    if (QString problem = parseDocument(arguments, call.document); !problem.isEmpty())
        return problem;
    call.printer = destinations::pdfPrinterName();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a != QLatin1String("--printer") && a != QLatin1String("--pdf-dir"))
            return translate("zpchj-host", "unknown argument \"%1\"").arg(a);
        QString value;
        if (QString problem = takeValue(arguments, i, value); !problem.isEmpty())
            return problem;
        if (a == QLatin1String("--printer"))
            call.printer = value;
        else
            call.pdfDir = value;
    }
    return {};
}

}  // namespace

int runCalibrate(const QStringList &arguments)
{
    QTextStream err(stderr);
    Call call;
    const QString usageError = parse(arguments, call);
    if (!usageError.isEmpty())
        return usageFailure(err, usageError, kUsage);
    if (call.pdfDir && !storePdfFolder(*call.pdfDir, err))
        return 1;

    // Texts are measured with the printer's fonts, which needs a GUI
    // application; no window is shown, so without a display it runs offscreen.
    std::unique_ptr<QGuiApplication> app;
    if (!QCoreApplication::instance()) {
        if (!forms::missingDisplayReason().empty())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "zpchj-host";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }

    const std::unique_ptr<print::Printers> printers = print::makeSystemPrinters();
    int position = -1;
    for (int i = 0; i < printers->count(); ++i)
        if (printers->deviceName(i) == call.printer)
            position = i;
    if (position < 0) {
        err << translate("zpchj-host", "zpchj-host: no printer \"%1\" (zpchj-host printers lists them)")
                   .arg(call.printer)
            << '\n';
        return 1;
    }

    print::PrintOutcome outcome;
    try {
        outcome = call.document == Document::Cheque ? cheque::printChequeCalibration(*printers, position)
                                                    : saleslist::printSalesListCalibration(*printers, position);
    } catch (const RuntimeError &e) {
        err << translate("zpchj-host", "zpchj-host: the calibration sheet was not printed: error %1: %2")
                   .arg(e.number())
                   .arg(QString::fromUtf8(e.what()))
            << '\n';
        return 1;
    }
    // The result line of the dialog commands: the file or the CUPS job, or
    // that the queue holds the sheet and why.
    QTextStream out(stdout);
    out << printResultLine(outcome) << '\n';
    out.flush();
    switch (outcome.result) {
    case print::PrintResult::Printed: return 0;
    case print::PrintResult::Held:
        err << translate("zpchj-host",
                         "zpchj-host: the calibration sheet waits in the queue of \"%1\"; it prints once "
                         "the queue goes on")
                   .arg(call.printer)
            << '\n';
        return printResultStatus(outcome);
    case print::PrintResult::Failed:
    case print::PrintResult::NotPrinted: return 1;
    default: break;
    }
    // An outcome that does not say the sheet printed: never success.
    return std::max(1, printResultStatus(outcome));
}

}  // namespace zpchj::tools
