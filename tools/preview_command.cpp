// SPDX-License-Identifier: Apache-2.0
// zpchj-host preview cheque|saleslist DOC [--pages A-B] --png DIR: what the
// dialog's 预览 shows, without a display: one PNG per page at 150 dpi, the
// print over the light grey outline of the stationery, on the printer and
// with the shifts and options the dialog has stored. A desk checks its
// stored settings from afar with it; nothing is printed and nothing stored.

#include "tools/commands.h"

#include "automation/zpchj.h"
#include "cheque/cheque_preview.h"
#include "cheque/zhpdy1.h"
#include "core/errno_text.h"
#include "core/file_size_signal.h"
#include "core/runtime_error.h"
#include "core/translation.h"
#include "dialogs/dialog_environment.h"
#include "dialogs/print_flow.h"
#include "document/document_store.h"
#include "forms/dialog_application.h"
#include "print/preview_pages.h"
#include "saleslist/fpqddy1.h"
#include "saleslist/list_check.h"
#include "saleslist/list_preview.h"
#include "saleslist/store_list_view.h"
#include "settings/settings.h"
#include "tools/command_line.h"
#include "tools/host_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QTextStream>

#include <exception>
#include <optional>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zpchj::tools {

namespace {

constexpr const char *kUsage = QT_TRANSLATE_NOOP(
    "zpchj-host", "usage: zpchj-host preview cheque|saleslist DOCUMENT.json [--pages A-B] --png DIR\n");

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
                return translate("zpchj-host", "--pages takes A-B, such as 2-3, not \"%1\"").arg(value);
            call.pages = std::pair(m.captured(1).toInt(), m.captured(2).toInt());
            continue;
        }
        if (a.startsWith(QLatin1String("--")))
            return translate("zpchj-host", "unknown option \"%1\"").arg(a);
        if (!call.file.isEmpty())
            return translate("zpchj-host", "more than one document file: \"%1\" and \"%2\"").arg(call.file, a);
        call.file = a;
    }
    if (call.file.isEmpty())
        return translate("zpchj-host", "the preview needs a document file");
    if (!call.png)
        return translate("zpchj-host", "--png DIR is needed: the folder the pages go to");
    return {};
}

// Why the page image file cannot be written, empty when it can: absent, or
// a regular file, which is replaced. A symbolic link is never followed (the
// file it points to is someone else's), and a folder, a pipe or a device is
// never replaced.
QString pageFileProblem(const QString &file)
{
    struct stat st;
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0)
        return errno == ENOENT ? QString() : translate("zpchj-host", "cannot be looked at: ") + errnoText(errno);
    if (S_ISLNK(st.st_mode))
        return translate("zpchj-host", "is a symbolic link");
    if (!S_ISREG(st.st_mode))
        return translate("zpchj-host", "is not a regular file");
    return {};
}

// Writes bytes as file whole or not at all: into a new file of its own in the
// same folder (never through a link), flushed, then renamed over the name,
// which replaces a regular file there, or a link put there meanwhile, but
// never what a link points to. Empty when done, else why not.
QString writePageFile(const QString &file, const QByteArray &bytes)
{
    const QFileInfo info(file);
    int error = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray temp = QFile::encodeName(info.absolutePath()
                                                  + QStringLiteral("/.%1.tmp-%2-%3")
                                                        .arg(info.fileName())
                                                        .arg(QCoreApplication::applicationPid())
                                                        .arg(QRandomGenerator::global()->generate64(), 0, 16));
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            error = errno;
            if (error == EEXIST)
                continue;
            break;
        }
        bool ok = writeWhole(fd, bytes.constData(), std::size_t(bytes.size())) && ::fsync(fd) == 0;
        if (!ok)
            error = errno ? errno : EIO;
        if (::close(fd) != 0 && ok) {
            ok = false;
            error = errno;
        }
        if (ok && ::rename(temp.constData(), QFile::encodeName(file).constData()) == 0)
            return {};
        if (ok)
            error = errno;
        ::unlink(temp.constData());
        break;
    }
    return errnoText(error);
}

constexpr const char *kNoPrinter = QT_TRANSLATE_NOOP(
    "zpchj-host",
    "no printer is stored for the %1 dialog: choose one under 打印设置 in the dialog (it is remembered when "
    "the dialog closes)");

// Why the dialog opened with no printer chosen. A printer stored by name
// that the list lacks is not "no printer stored": either the print service
// did not give its printers (CUPS not running, not answering), which the
// list says, or the printer is no longer there.
QString noPrinterText(const QString &section, const QString &dialog, dialogs::DialogPrinters &printers)
{
    const QString stored = settings::ReadSetting(section, QStringLiteral("Cb1t"));
    if (stored.isEmpty() || stored == u"无")
        return translate("zpchj-host", kNoPrinter).arg(dialog);
    QString why;
    try {
        why = printers.list().message();
    } catch (const std::exception &e) {
        why = QString::fromUtf8(e.what());
    }
    if (!why.isEmpty())
        return translate("zpchj-host", "the printer \"%1\" stored for the %2 dialog cannot be reached: %3")
            .arg(stored, dialog, why);
    return translate("zpchj-host",
                     "the printer \"%1\" stored for the %2 dialog is no longer in the printer list: choose "
                     "another under 打印设置 in the dialog")
        .arg(stored, dialog);
}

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
        err << translate("zpchj-host", "zpchj-host: cannot make the folder \"%1\"").arg(*call.png) << '\n';
        return 1;
    }

    // The dialog is opened without a window, for the values it would open
    // with; no window is shown, so without a display it runs offscreen.
    if (!QCoreApplication::instance() && !forms::missingDisplayReason().empty())
        qputenv("QT_QPA_PLATFORM", "offscreen");

    std::optional<print::PreviewPages> pages;
    print::PrintOutcome refused;
    const QString name = call.document == Document::Cheque ? QStringLiteral("cheque") : QStringLiteral("saleslist");
    // The printers and the list outlive the pages: a long list's pages are
    // recorded as they are drawn.
    dialogs::DialogPrinters printers;
    const saleslist::StoreListView document(document::documentStore());
    try {
        if (call.document == Document::Cheque) {
            cheque::Zhpdy1 dialog;
            dialog.openUnshown();
            const cheque::ChequeJob job = dialog.chequeJob();
            if (job.printer < 0) {
                err << "zpchj-host: "
                    << noPrinterText(QStringLiteral("zhpdy"), translate("zpchj-host", "cheque"), printers) << '\n';
                return 1;
            }
            // An amount the cheque cannot carry is refused, as 预览 does.
            if (const QString refusal = dialog.amountRefusal(); !refusal.isEmpty()) {
                err << translate("zpchj-host", "zpchj-host: no preview: %1").arg(refusal) << '\n';
                return 1;
            }
            pages = cheque::previewCheque(job, printers.list(), refused);
        } else {
            saleslist::Fpqddy1 dialog;
            dialog.openUnshown();
            // The preview shows what the pages hold, a character that cannot
            // print included: the check is asked without the goods lines.
            const dialogs::Checked<saleslist::SalesListJob> checked = saleslist::checkSalesList(dialog.listEntry());
            if (const dialogs::Refusal *refusal = dialogs::refusalOf(checked)) {
                if (refusal->kind == dialogs::Refusal::Kind::Shift)
                    err << "zpchj-host: " << refusal->reason << '\n';
                else
                    err << "zpchj-host: "
                        << noPrinterText(QStringLiteral("fpqddy"), translate("zpchj-host", "sales-list"), printers)
                        << '\n';
                return 1;
            }
            saleslist::SalesListJob job = std::get<saleslist::SalesListJob>(checked);
            job.lines = &document;
            pages = saleslist::previewSalesList(job, printers.list(), refused);
        }
    } catch (const RuntimeError &e) {
        err << translate("zpchj-host", "zpchj-host: no preview: error %1: %2")
                   .arg(e.number())
                   .arg(QString::fromUtf8(e.what()))
            << '\n';
        return 1;
    }
    if (!pages) {
        err << translate("zpchj-host", "zpchj-host: no preview: %1")
                   .arg(refused.reason.isEmpty() ? translate("zpchj-host", "no printer") : refused.reason)
            << '\n';
        return 1;
    }

    int from = 1, to = pages->pageCount;
    if (call.pages) {
        if (const std::optional<QString> refusal = print::pageRangeRefusal(call.pages->first, call.pages->second,
                                                                           pages->pageCount)) {
            err << "zpchj-host: " << *refusal << '\n';
            return 1;
        }
        from = call.pages->first;
        to = call.pages->second;
    }

    // Every name is looked at before the first page is written: a link or
    // anything but a regular file stops the preview with nothing written.
    QList<std::pair<QString, bool>> files;  // the file, and whether one is there already
    for (int page = from; page <= to; ++page) {
        const QString file = dir.filePath(QStringLiteral("%1-%2.png").arg(name).arg(page));
        const QString problem = pageFileProblem(file);
        if (!problem.isEmpty()) {
            err << translate("zpchj-host",
                             "zpchj-host: \"%1\" %2; the preview replaces only regular files of its page "
                             "names, and wrote nothing")
                       .arg(file, problem)
                << '\n';
            return 1;
        }
        files.append({file, QFileInfo::exists(file)});
    }

    QTextStream out(stdout);
    for (int page = from; page <= to; ++page) {
        const auto &[file, replaced] = files[page - from];
        QByteArray png;
        QBuffer buffer(&png);
        const QString problem = buffer.open(QIODevice::WriteOnly)
                && print::renderPreviewPage(*pages, page - 1).save(&buffer, "PNG")
            ? writePageFile(file, png)
            : translate("zpchj-host", "the page could not be drawn as PNG");
        if (!problem.isEmpty()) {
            err << translate("zpchj-host", "zpchj-host: cannot write \"%1\": %2").arg(file, problem) << '\n';
            return 1;
        }
        if (replaced)
            err << translate("zpchj-host", "zpchj-host: replaced the earlier \"%1\"").arg(file) << '\n';
        out << file << '\n';
    }
    return 0;
}

}  // namespace zpchj::tools
