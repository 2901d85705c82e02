// SPDX-License-Identifier: Apache-2.0
#include "destinations/printer_list.h"

#include "core/errno_text.h"
#include "core/runtime_error.h"
#include "destinations/job_file.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zpchj::destinations {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw RuntimeError(errors::kPrinterError, message.toStdString());
}

}  // namespace

QString pdfPrinterName()
{
    return QStringLiteral("另存为 PDF");
}

bool printerExists(const QString &name)
{
    return name == pdfPrinterName() || cupsPrinterExists(name);
}

QString pdfOutputFolder()
{
    const QString configured = settings::ReadSetting(QStringLiteral("pdf"), QStringLiteral("Dir"));
    if (!configured.isEmpty()) {
        if (configured == u'~' || configured.startsWith(u"~/"_qs))
            return QDir::homePath() + configured.mid(1);
        return configured;
    }
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return docs;
    return QDir::homePath();
}

QString pdfFileName(const QString &title, const QDateTime &time, int copyNumber)
{
    QString base = title.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("打印");
    for (QChar &c : base)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c == u':' || c == u'*' || c == u'?' || c == u'"'
            || c == u'<' || c == u'>' || c == u'|')
            c = u'_';
    if (base.startsWith(u'.'))
        base[0] = u'_';  // no hidden files
    QString name = base + u' ' + time.toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    if (copyNumber > 1)
        name += QStringLiteral(" (%1)").arg(copyNumber);
    return name + QStringLiteral(".pdf");
}

// ---- the built-in PDF printer ----------------------------------------------

namespace {

thread_local QString t_chosenPdfFile;

// "name.pdf" as the copyNumber-th file of that name: "name (2).pdf".
QString numberedFileName(const QString &chosen, int copyNumber)
{
    if (copyNumber <= 1)
        return chosen;
    QString base = chosen;
    QString suffix;
    if (base.endsWith(u".pdf"_qs, Qt::CaseInsensitive)) {
        suffix = base.right(4);
        base.chop(4);
    }
    return base + QStringLiteral(" (%1)").arg(copyNumber) + suffix;
}

}  // namespace

void choosePdfFile(const QString &path)
{
    t_chosenPdfFile = path;
}

PdfDestination::PdfDestination(QString folder, std::function<QDateTime()> clock)
    : m_folder(std::move(folder)), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

QMarginsF PdfDestination::printableMargins(const QPageSize &)
{
    return {kPdfPrinterMarginMm, kPdfPrinterMarginMm, kPdfPrinterMarginMm, kPdfPrinterMarginMm};
}

QString PdfDestination::folder() const
{
    if (!m_folder.isEmpty())
        return m_folder;
    if (!t_chosenPdfFile.isEmpty())
        return QFileInfo(t_chosenPdfFile).absolutePath();
    return pdfOutputFolder();
}

// A relative [pdf] Dir, written into the settings file by hand (writes
// refuse one), names no folder of its own: taken from the host's working
// folder the PDF would land anywhere. Such a printer is unusable until the
// setting is mended.
namespace {

void refuseRelativeFolder(const QString &dir)
{
    if (QDir::isRelativePath(dir))
        fail(QStringLiteral("另存为 PDF：设置文件中 [pdf] Dir 的文件夹“%1”不是绝对路径（须以 / 或 ~/ 开头），"
                            "没有保存 PDF 文件")
                 .arg(dir));
}

}  // namespace

void PdfDestination::check()
{
    const QString dir = folder();
    refuseRelativeFolder(dir);
    const QFileInfo info(dir);
    if (!info.isDir())
        fail(QStringLiteral("另存为 PDF：文件夹不存在：%1").arg(dir));
}

QString PdfDestination::beginJob(const QString &)
{
    m_jobTime = m_clock();
    const QString dir = folder();
    // The clerk's file holds for this job alone.
    m_chosenName.clear();
    if (m_folder.isEmpty() && !t_chosenPdfFile.isEmpty())
        m_chosenName = QFileInfo(t_chosenPdfFile).fileName();
    t_chosenPdfFile.clear();
    refuseRelativeFolder(dir);
    removeStaleJobFiles(dir);
    // The job is rendered under a hidden name in the folder itself, so the
    // final rename cannot cross file systems and a crash leaves no file that
    // looks complete. A new file of any program gets 0666 less the umask:
    // on a shared folder the others read the lists as the user wants.
    int err = 0;
    if (!m_job.create(dir, 0666, &err))
        fail(QStringLiteral("另存为 PDF：无法在文件夹中写入文件：%1（%2）").arg(dir, errnoText(err)));
    return m_job.path();
}

QString PdfDestination::jobFileFailure(const QString &file, const QString &cause) const
{
    return QStringLiteral("另存为 PDF：%1：%2").arg(cause, QFileInfo(file).absolutePath());
}

Delivery PdfDestination::finishJob(const QString &file, const QString &title, const QPageSize &, int)
{
    m_job.adopt(file);
    const QString dir = QFileInfo(file).absolutePath();
    const QString cutOff = m_job.verify();
    if (!cutOff.isEmpty()) {
        m_job.remove();
        fail(QStringLiteral("另存为 PDF：%1：%2").arg(cutOff, dir));
    }
    int err = 0;
    for (int copy = 1; copy < 10000; ++copy) {
        const QString target = QDir(dir).filePath(m_chosenName.isEmpty() ? pdfFileName(title, m_jobTime, copy)
                                                                         : numberedFileName(m_chosenName, copy));
        bool taken = false;
        if (m_job.keepAs(target, &taken, &err)) {
            m_lastFile = target;
            Delivery delivered;
            delivered.file = target;
            return delivered;
        }
        if (!taken)
            break;  // failed for another reason than a name taken
    }
    m_job.remove();
    fail(QStringLiteral("另存为 PDF：无法保存文件：%1（%2）").arg(dir, errnoText(err)));
}

void PdfDestination::abortJob(const QString &file)
{
    if (file.isEmpty())
        return;
    m_job.adopt(file);
    m_job.remove();
}

}  // namespace zpchj::destinations
