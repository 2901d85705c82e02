// zpchj-host calibrate cheque|saleslist [--printer NAME] [--pdf-dir DIR]:
// prints the calibration sheet of a document on plain paper, every field an
// outline at the place the document prints it with the shifts the dialog
// has stored (cheque/cheque_calibration.h, saleslist/list_calibration.h).

#include "tools/commands.h"

#include "cheque/cheque_calibration.h"
#include "core/runtime_error.h"
#include "forms/dialog_application.h"
#include "print/printer_list.h"
#include "saleslist/list_calibration.h"
#include "tools/command_line.h"
#include "tools/pdf_folder.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>
#include <optional>

namespace zpchj::tools {

namespace {

constexpr const char *kUsage = "usage: zpchj-host calibrate cheque|saleslist [--printer NAME] [--pdf-dir DIR]\n";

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
    call.printer = print::pdfPrinterName();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a != QLatin1String("--printer") && a != QLatin1String("--pdf-dir"))
            return QStringLiteral("unknown argument \"%1\"").arg(a);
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
        err << "zpchj-host: no printer \"" << call.printer << "\" (zpchj-host printers lists them)\n";
        return 1;
    }

    const QString title = call.document == Document::Cheque ? QStringLiteral("校准 支票") : QStringLiteral("校准 发票清单");
    try {
        if (call.document == Document::Cheque)
            cheque::printChequeCalibration(*printers, position);
        else
            saleslist::printSalesListCalibration(*printers, position);
    } catch (const RuntimeError &e) {
        err << "zpchj-host: the calibration sheet was not printed: error " << e.number() << ": " << e.what() << '\n';
        return 1;
    }
    QTextStream out(stdout);
    out << title << ": printed on \"" << call.printer << '"';
    if (call.printer == print::pdfPrinterName())
        out << " into " << print::pdfOutputFolder();
    out << '\n';
    return 0;
}

}  // namespace zpchj::tools
