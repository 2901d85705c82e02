#include "print/cups_connection.h"
#include "print/printer_list.h"

#include "core/errno_text.h"
#include "core/runtime_error.h"
#include "print/job_file.h"
#include "print/qt_spooler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSizeF>

#include <cups/cups.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// The CUPS printers: a finished job submitted to CUPS as one PDF document.

namespace zpchj::print {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw RuntimeError(errors::kPrinterError, message.toStdString());
}

}  // namespace

QString cupsMediaName(const QPageSize &page)
{
    if (page.id() != QPageSize::Custom && !page.key().isEmpty())
        return page.key();
    const QSizeF mm = page.definitionUnits() == QPageSize::Millimeter ? page.definitionSize()
                                                                        : page.size(QPageSize::Millimeter);
    return QStringLiteral("Custom.%1x%2mm").arg(mm.width(), 0, 'g', 8).arg(mm.height(), 0, 'g', 8);
}

void CupsDestination::check()
{
    QString problem;
    if (!cupsPrinterExists(m_name, &problem))
        fail(QStringLiteral("打印机 %1 不可用：%2").arg(m_name, problem));
}

QMarginsF CupsDestination::printableMargins(const QPageSize &page)
{
    CupsConnection cups;
    cups_dest_t *dest = namedDest(cups, m_name);
    if (!dest)
        return {};
    QMarginsF margins;
    if (cups_dinfo_t *info = cupsCopyDestInfo(cups.http(), dest)) {
        const QSizeF mm = page.definitionUnits() == QPageSize::Millimeter ? page.definitionSize()
                                                                            : page.size(QPageSize::Millimeter);
        cups_size_t size{};
        // Margins of that very size where the driver lists it, else those of
        // its default paper: what the driver will keep clear on any sheet.
        bool found = cupsGetDestMediaBySize(cups.http(), dest, info, int(std::lround(mm.width() * 100)),
                                            int(std::lround(mm.height() * 100)), CUPS_MEDIA_FLAGS_DEFAULT, &size)
            != 0;
        if (!found)
            found = cupsGetDestMediaDefault(cups.http(), dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0;
        if (found)  // hundredths of a millimetre
            margins = QMarginsF(size.left / 100.0, size.top / 100.0, size.right / 100.0, size.bottom / 100.0);
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return margins;
}

QString CupsDestination::beginJob(const QString &)
{
    // The job waits in the temporary folder until it is whole; only its
    // owner may read it there (a cheque is no one else's business).
    const QString dir = QDir::tempPath();
    removeStaleJobFiles(dir);
    int err = 0;
    if (!m_job.create(dir, 0600, &err))
        fail(QStringLiteral("打印机 %1：无法建立打印文件：%2（%3）").arg(m_name, dir, errnoText(err)));
    return m_job.path();
}

namespace {

// What CUPS did with a job it accepted: queued for printing, or held (a held
// job, a stopped queue) with CUPS's reason. Throws when CUPS cancelled or
// aborted it at once.
void readJobState(const CupsConnection &cups, const cups_dest_t *dest, const QString &printer, Delivery &delivery)
{
    const QByteArray jobUri = "ipp://localhost/jobs/" + QByteArray::number(delivery.job);
    const IppAnswer job = askCups(cups, IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", jobUri,
                                  {"job-state", "job-state-reasons", "job-state-message"}, "/jobs/");
    if (!job.ok()) {
        delivery.reason = QStringLiteral("CUPS 已接受打印任务，但没有回答它的状态：%1").arg(cups.problem());
        return;
    }
    const int state = job.integer("job-state");
    const QString jobWords = job.text("job-state-message").isEmpty() ? job.keywords("job-state-reasons")
                                                                      : job.text("job-state-message");
    if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
        fail(withCupsWords(QStringLiteral("打印机 %1 的打印任务被 CUPS %2")
                               .arg(printer, state == IPP_JSTATE_CANCELED ? u"取消"_qs : u"中止"_qs),
                           jobWords));
    if (state == IPP_JSTATE_HELD) {
        delivery.held = true;
        delivery.reason =
            withCupsWords(QStringLiteral("打印任务在打印机 %1 的队列中被挂起，等待放行").arg(printer), jobWords);
        return;
    }
    QByteArray printerUri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    if (printerUri.isEmpty())
        printerUri = "ipp://localhost/printers/" + QByteArray(dest->name);
    const IppAnswer queue = askCups(cups, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printerUri,
                                    {"printer-state", "printer-state-message", "printer-state-reasons"}, "/");
    const bool stopped = queue.ok() && queue.integer("printer-state") == IPP_PSTATE_STOPPED;
    if (stopped || state == IPP_JSTATE_STOPPED) {
        const QString queueWords = queue.text("printer-state-message").isEmpty()
            ? queue.keywords("printer-state-reasons")
            : queue.text("printer-state-message");
        delivery.held = true;
        delivery.reason = withCupsWords(QStringLiteral("打印机 %1 已暂停，打印任务在队列中等待").arg(printer),
                                        stopped ? queueWords : jobWords);
    }
}

}  // namespace

QString CupsDestination::jobFileFailure(const QString &file, const QString &cause) const
{
    return QStringLiteral("打印机 %1：%2：%3").arg(m_name, cause, QFileInfo(file).absolutePath());
}

Delivery CupsDestination::finishJob(const QString &file, const QString &title, const QPageSize &page)
{
    const int copies = std::exchange(m_copies, 1);  // the next job makes one again
    m_job.adopt(file);
    // Only a whole file goes to the queue.
    const QString cutOff = m_job.verify();
    if (!cutOff.isEmpty()) {
        m_job.remove();
        fail(QStringLiteral("打印机 %1：%2：%3").arg(m_name, cutOff, QFileInfo(file).absolutePath()));
    }
    try {
        Delivery delivered = submit(file, title, page, copies);
        m_job.remove();
        return delivered;
    } catch (...) {
        m_job.remove();
        throw;
    }
}

Delivery CupsDestination::submit(const QString &file, const QString &title, const QPageSize &page, int copies)
{
    CupsConnection cups;
    cups_dest_t *dest = namedDest(cups, m_name);
    if (!dest)
        fail(QStringLiteral("打印机 %1 不可用：%2").arg(m_name, cups.problem()));
    std::unique_ptr<cups_dest_t, void (*)(cups_dest_t *)> destHolder(dest, [](cups_dest_t *d) { cupsFreeDests(1, d); });
    cups_dinfo_t *info = cupsCopyDestInfo(cups.http(), dest);
    if (!info)
        fail(QStringLiteral("打印机 %1 不可用：%2").arg(m_name, cups.problem()));
    std::unique_ptr<cups_dinfo_t, void (*)(cups_dinfo_t *)> infoHolder(info, cupsFreeDestInfo);

    cups_option_t *options = nullptr;
    int n = 0;
    // The destination's own saved options (an instance's above all), then
    // the paper the job was laid out on.
    for (int i = 0; i < dest->num_options; ++i)
        n = cupsAddOption(dest->options[i].name, dest->options[i].value, n, &options);
    n = cupsAddOption("media", cupsMediaName(page).toUtf8().constData(), n, &options);
    // Copies come out as whole sets, one after the other, as a reprinted
    // list must.
    if (copies > 1) {
        n = cupsAddOption("copies", QByteArray::number(copies).constData(), n, &options);
        n = cupsAddOption("collate", "true", n, &options);
    }
    std::unique_ptr<cups_option_t, std::function<void(cups_option_t *)>> optionsHolder(
        options, [n](cups_option_t *o) { cupsFreeOptions(n, o); });
    const QByteArray titleBytes = title.isEmpty() ? QByteArray("打印") : title.toUtf8();

    int job = 0;
    if (ippFailed(cupsCreateDestJob(cups.http(), dest, info, &job, titleBytes.constData(), n, options)) || job <= 0)
        fail(QStringLiteral("打印机 %1 未接受打印任务：%2").arg(m_name, cups.problem()));
    // From here a failure leaves no half-sent job in the queue.
    auto cancel = [&](const QString &why) {
        const QString message = QStringLiteral("打印机 %1 未接受打印任务：%2").arg(m_name, why);
        CupsConnection again;
        if (again.connected())
            cupsCancelDestJob(again.http(), dest, job);
        fail(message);
    };
    if (cupsStartDestDocument(cups.http(), dest, info, job, titleBytes.constData(), CUPS_FORMAT_PDF, 0, nullptr, 1)
        != HTTP_STATUS_CONTINUE)
        cancel(cups.problem());
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        cancel(QStringLiteral("无法读取打印文件（%1）").arg(errnoText(errno)));
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = pdf.read(buffer.data(), buffer.size());
        if (got < 0)
            cancel(QStringLiteral("无法读取打印文件（%1）").arg(pdf.errorString()));
        if (got == 0)
            break;
        if (cupsWriteRequestData(cups.http(), buffer.constData(), size_t(got)) != HTTP_STATUS_CONTINUE)
            cancel(cups.problem());
    }
    if (ippFailed(cupsFinishDestDocument(cups.http(), dest, info)))
        cancel(cups.problem());
    m_lastJobId = job;
    Delivery delivered;
    delivered.job = job;
    readJobState(cups, dest, m_name, delivered);
    return delivered;
}

bool CupsDestination::setCopies(int copies)
{
    if (copies < 1 || copies > 999)
        return false;
    m_copies = copies;
    return true;
}

void CupsDestination::abortJob(const QString &file)
{
    m_copies = 1;
    if (file.isEmpty())
        return;
    m_job.adopt(file);
    m_job.remove();
}

Spooler *CupsDestination::spooler() { return &QtSpooler::instance(); }

}  // namespace zpchj::print
