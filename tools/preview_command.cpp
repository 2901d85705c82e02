// zpchj-host preview cheque|saleslist DOC [--pages A-B] --png DIR: what the
// dialog's 预览 shows, without a display: one PNG per page at 150 dpi, the
// print over the light grey outline of the stationery, on the printer and
// with the shifts and options the dialog has stored. A desk checks its
// stored settings from afar with it; nothing is printed and nothing stored.

#include "tools/commands.h"

#include "automation/zpchj.h"
#include "cheque/cheque_preview.h"
#include "cheque/zhpdy1.h"
#include "core/runtime_error.h"
#include "dialogs/dialog_environment.h"
#include "document/document_store.h"
#include "forms/dialog_application.h"
#include "print/preview_pages.h"
#include "saleslist/fpqddy1.h"
#include "saleslist/list_preview.h"
#include "saleslist/store_list_view.h"
#include "tools/command_line.h"
#include "tools/host_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <optional>

namespace zpchj::tools {

namespace {

constexpr const char *kUsage = "usage: zpchj-host preview cheque|saleslist DOCUMENT.json [--pages A-B] --png DIR\n";

struct Call {
    Document document = Document::Cheque;
    QString file;
    std::optional<QString> png;
    std::optional<std::pair<int, int>> pages;
};

// A message for wrong usage, empty when fine.
QString parse(const QStringList &arguments, Call &call)
{
    if (QString problem = parseDocument(arguments, call.document); !problem.isEmpty())
        return problem;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--png") || a == QLatin1String("--pages")) {
            QString value;
            if (QString problem = takeValue(arguments, i, value); !problem.isEmpty())
                return problem;
            if (a == QLatin1String("--png")) {
                call.png = value;
                continue;
            }
            static const QRegularExpression range(QStringLiteral("^(\\d{1,6})-(\\d{1,6})$"));
            const QRegularExpressionMatch m = range.match(value);
            if (!m.hasMatch())
                return QStringLiteral("--pages takes A-B, such as 2-3, not \"%1\"").arg(value);
            call.pages = std::pair(m.captured(1).toInt(), m.captured(2).toInt());
            continue;
        }
        if (a.startsWith(QLatin1String("--")))
            return QStringLiteral("unknown option \"%1\"").arg(a);
        if (!call.file.isEmpty())
            return QStringLiteral("more than one document file: \"%1\" and \"%2\"").arg(call.file, a);
        call.file = a;
    }
    if (call.file.isEmpty())
        return QStringLiteral("the preview needs a document file");
    if (!call.png)
        return QStringLiteral("--png DIR is needed: the folder the pages go to");
    return {};
}

constexpr const char *kNoPrinter =
    "no printer is stored for the %1 dialog: choose one under 打印设置 in the dialog (it is remembered when "
    "the dialog closes)";

}  // namespace

int runPreview(const QStringList &arguments)
{
    QTextStream err(stderr);
    Call call;
    const QString usageError = parse(arguments, call);
    if (!usageError.isEmpty())
        return usageFailure(err, usageError, kUsage);

    // The document first, as the host hands it over.
    automation::Zpchj object;
    if (call.document == Document::Cheque) {
        QString error;
        const std::optional<ChequeDocument> cheque = loadChequeDocument(call.file, error);
        if (!cheque) {
            err << "zpchj-host: " << error << '\n';
            return 1;
        }
        if (!handOver(object, *cheque, err))
            return 1;
    } else if (!handOverSalesList(object, call.file, err)) {
        return 1;
    }

    const QDir dir(*call.png);
    if (!QDir().mkpath(dir.absolutePath())) {
        err << "zpchj-host: cannot make the folder \"" << *call.png << "\"\n";
        return 1;
    }

    // The dialog is opened without a window, for the values it would open
    // with; no window is shown, so without a display it runs offscreen.
    if (!QCoreApplication::instance() && !forms::missingDisplayReason().empty())
        qputenv("QT_QPA_PLATFORM", "offscreen");

    std::optional<print::PreviewPages> pages;
    print::PrintOutcome refused;
    const QString name = call.document == Document::Cheque ? QStringLiteral("cheque") : QStringLiteral("saleslist");
    try {
        dialogs::DialogPrinters printers;
        if (call.document == Document::Cheque) {
            cheque::Zhpdy1 dialog;
            dialog.openUnshown();
            const cheque::ChequeJob job = dialog.chequeJob();
            if (job.printer < 0) {
                err << "zpchj-host: " << QString::fromUtf8(kNoPrinter).arg(QStringLiteral("cheque")) << '\n';
                return 1;
            }
            // An amount the cheque cannot carry is refused, as 预览 does.
            if (const QString refusal = dialog.amountRefusal(); !refusal.isEmpty()) {
                err << "zpchj-host: no preview: " << refusal << '\n';
                return 1;
            }
            pages = cheque::previewCheque(job, printers.list(), refused);
        } else {
            saleslist::Fpqddy1 dialog;
            dialog.openUnshown();
            QString refusal;
            std::optional<saleslist::SalesListJob> job = dialog.listJob(&refusal);
            if (!job) {
                err << "zpchj-host: " << refusal << '\n';
                return 1;
            }
            if (job->printer < 0) {
                err << "zpchj-host: " << QString::fromUtf8(kNoPrinter).arg(QStringLiteral("sales-list")) << '\n';
                return 1;
            }
            const saleslist::StoreListView document(document::documentStore());
            job->lines = &document;
            pages = saleslist::previewSalesList(*job, printers.list(), refused);
        }
    } catch (const RuntimeError &e) {
        err << "zpchj-host: no preview: error " << e.number() << ": " << e.what() << '\n';
        return 1;
    }
    if (!pages) {
        err << "zpchj-host: no preview: " << (refused.reason.isEmpty() ? QStringLiteral("no printer") : refused.reason)
            << '\n';
        return 1;
    }

    int from = 1, to = pages->pageCount;
    if (call.pages) {
        if (const std::optional<QString> refusal =
                print::pageRangeRefusal(call.pages->first, call.pages->second, pages->pageCount)) {
            err << "zpchj-host: " << *refusal << '\n';
            return 1;
        }
        from = call.pages->first;
        to = call.pages->second;
    }

    QTextStream out(stdout);
    for (int page = from; page <= to; ++page) {
        const QString file = dir.filePath(QStringLiteral("%1-%2.png").arg(name).arg(page));
        QSaveFile png(file);
        if (!png.open(QIODevice::WriteOnly) || !print::renderPreviewPage(*pages, page - 1).save(&png, "PNG")
            || !png.commit()) {
            err << "zpchj-host: cannot write \"" << file << "\"\n";
            return 1;
        }
        out << file << '\n';
    }
    return 0;
}

}  // namespace zpchj::tools
