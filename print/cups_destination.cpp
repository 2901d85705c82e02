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
#include <cstdlib>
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

namespace {

double widthMm(const QPageSize &page)
{
    return page.definitionUnits() == QPageSize::Millimeter ? page.definitionSize().width()
                                                             : page.size(QPageSize::Millimeter).width();
}

double heightMm(const QPageSize &page)
{
    return page.definitionUnits() == QPageSize::Millimeter ? page.definitionSize().height()
                                                             : page.size(QPageSize::Millimeter).height();
}

// A sheet as CUPS sizes it (hundredths of a millimetre), named as CUPS names it.
QPageSize cupsSheet(const cups_size_t &size)
{
    return QPageSize(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter,
                     QString::fromUtf8(size.media), QPageSize::ExactMatch);
}

QMarginsF cupsMargins(const cups_size_t &size)
{
    return QMarginsF(size.left / 100.0, size.top / 100.0, size.right / 100.0, size.bottom / 100.0);
}

QString sizeText(double width, double height)
{
    return QStringLiteral("%1 × %2 毫米").arg(width, 0, 'g', 6).arg(height, 0, 'g', 6);
}

// Within half a millimetre: the same sheet, whatever its name.
bool sameSize(const cups_size_t &size, int width, int length)
{
    return std::abs(size.width - width) <= 50 && std::abs(size.length - length) <= 50;
}

// The queue's default sheet (media-default, as lpadmin -o PageSize= or the
// driver sets it); libcups's own default would be Letter for any queue.
bool queueDefaultMedia(CupsConnection &cups, cups_dest_t *dest, cups_dinfo_t *info, cups_size_t *size)
{
    if (ipp_attribute_t *media = cupsFindDestDefault(cups.http(), dest, info, "media"))
        if (const char *name = ippGetString(media, 0, nullptr);
            name && cupsGetDestMediaByName(cups.http(), dest, info, name, CUPS_MEDIA_FLAGS_DEFAULT, size))
            return true;
    return cupsGetDestMediaDefault(cups.http(), dest, info, CUPS_MEDIA_FLAGS_DEFAULT, size) != 0;
}

}  // namespace

PaperChoice CupsDestination::paperFor(const QPageSize &page)
{
    // Positions count from the printable corner the driver reports, so a job
    // placed on a guessed area would print shifted by the driver's margins
    // (a cheque 6 mm off its boxes): no answer, no job.
    const auto unreadable = [&](const QString &why) {
        fail(QStringLiteral("打印机 %1：读不到纸张的可打印区域：%2").arg(m_name, why));
    };
    CupsConnection cups;
    cups_dest_t *dest = namedDest(cups, m_name);
    if (!dest)
        unreadable(cups.problem());
    std::unique_ptr<cups_dest_t, void (*)(cups_dest_t *)> destHolder(dest, [](cups_dest_t *d) { cupsFreeDests(1, d); });
    cups_dinfo_t *info = cupsCopyDestInfo(cups.http(), dest);
    if (!info)
        unreadable(cups.problem());
    std::unique_ptr<cups_dinfo_t, void (*)(cups_dinfo_t *)> infoHolder(info, cupsFreeDestInfo);

    const int width = int(std::lround(widthMm(page) * 100)), length = int(std::lround(heightMm(page) * 100));
    cups_size_t size{};
    // CUPS answers with the listed sheet nearest the size (Letter for 220 x
    // 279 mm): that sheet's margins, the driver's for sheets of about that
    // size. The size is taken when it is that sheet, or when the driver
    // takes custom sizes that include it.
    const bool near = cupsGetDestMediaBySize(cups.http(), dest, info, width, length, CUPS_MEDIA_FLAGS_DEFAULT, &size);
    if (near && sameSize(size, width, length))
        return {page, cupsMargins(size)};
    char custom[IPP_MAX_NAME];
    if (pwgFormatSizeName(custom, sizeof custom, "custom", nullptr, width, length, nullptr)
        && cupsCheckDestSupported(cups.http(), dest, info, "media", custom)) {
        if (near)
            return {page, cupsMargins(size)};
        if (queueDefaultMedia(cups, dest, info, &size))
            return {page, cupsMargins(size)};
    }
    // A driver without that size would have CUPS fit the page onto its
    // default sheet, scaled and centred, far from the stationery's boxes.
    // The pages are made on that sheet instead, at full size, placed from
    // its printable corner, and the outcome says so.
    if (!queueDefaultMedia(cups, dest, info, &size))
        unreadable(cups.connected() && !cups.timedOut() ? QStringLiteral("CUPS 没有给出这台打印机的纸张")
                                                        : cups.problem());
    const QPageSize own = cupsSheet(size);
    const QString note = QStringLiteral("打印机 %1 不能用 %2的纸：按原大（不缩放）印在它自己的 %3纸上，"
                                        "位置从可打印区域的左上角量起")
                             .arg(m_name, sizeText(widthMm(page), heightMm(page)),
                                  sizeText(widthMm(own), heightMm(own)));
    return {own, cupsMargins(size), note};
}

QMarginsF CupsDestination::printableMargins(const QPageSize &page) { return paperFor(page).margins; }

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

namespace {

// Options, saved with a destination or an instance (lpoptions, the user's
// ~/.cups/lpoptions) or reported by the queue, that change what comes out:
// how many, which pages, how many to a sheet, both sides, scaled, turned,
// mirrored, on another sheet, with banner pages. A job sets each of them
// itself; the others (tray, resolution, colour, quality) stay as saved.
constexpr const char *kOutputChanging[] = {
    "copies",        "collate",        "multiple-document-handling", "number-up",     "number-up-layout",
    "page-border",   "page-ranges",    "page-set",                   "sides",         "Duplex",
    "fit-to-page",   "fitplot",        "print-scaling",              "scaling",       "natural-scaling",
    "ppi",           "position",       "mirror",                     "MirrorPrint",   "landscape",
    "orientation-requested", "media", "media-col",                  "PageSize",      "PageRegion",
    "job-sheets",    "booklet",        "ipp-attribute-fidelity",     "crop-to-fit",   "fill",
    "page-left",     "page-right",     "page-top",                   "page-bottom",
};

bool changesOutput(const char *name)
{
    for (const char *known : kOutputChanging)
        if (qstricmp(name, known) == 0)
            return true;
    return false;
}

// The options of a job of copies of pages of this size.
int jobOptions(cups_dest_t *dest, cups_dinfo_t *info, CupsConnection &cups, const QPageSize &page, int copies,
               cups_option_t **options)
{
    int n = 0;
    for (int i = 0; i < dest->num_options; ++i)
        if (!changesOutput(dest->options[i].name))
            n = cupsAddOption(dest->options[i].name, dest->options[i].value, n, options);
    // The sheet the job was laid out on, by the name CUPS knows it by where
    // it lists it, else as a custom size.
    QByteArray media = cupsMediaName(page).toUtf8();
    cups_size_t size{};
    if (!page.name().isEmpty()
        && cupsGetDestMediaByName(cups.http(), dest, info, page.name().toUtf8().constData(), CUPS_MEDIA_FLAGS_DEFAULT,
                                  &size)
        && sameSize(size, int(std::lround(widthMm(page) * 100)), int(std::lround(heightMm(page) * 100))))
        media = size.media;
    n = cupsAddOption("media", media.constData(), n, options);
    // Exactly the copies asked for, whatever the queue's or the user's
    // default: a second copy of a cheque is a second cheque. Copies come out
    // as whole sets, one after the other, as a reprinted list must.
    n = cupsAddOption("copies", QByteArray::number(std::max(1, copies)).constData(), n, options);
    if (copies > 1)
        n = cupsAddOption("collate", "true", n, options);
    // One page to a sheet, one side, portrait, the pages as they are: every
    // item stays where the layout put it on the stationery. pdftopdf would
    // otherwise fit a page of another size onto the sheet, scaled and centred.
    n = cupsAddOption("number-up", "1", n, options);
    n = cupsAddOption("sides", "one-sided", n, options);
    n = cupsAddOption("orientation-requested", "3", n, options);
    n = cupsAddOption("print-scaling", "none", n, options);
    n = cupsAddOption("fit-to-page", "false", n, options);
    n = cupsAddOption("fitplot", "false", n, options);
    n = cupsAddOption("scaling", "100", n, options);
    n = cupsAddOption("page-set", "all", n, options);
    n = cupsAddOption("mirror", "false", n, options);
    n = cupsAddOption("job-sheets", "none", n, options);
    return n;
}

}  // namespace

QString CupsDestination::jobFileFailure(const QString &file, const QString &cause) const
{
    return QStringLiteral("打印机 %1：%2：%3").arg(m_name, cause, QFileInfo(file).absolutePath());
}

Delivery CupsDestination::finishJob(const QString &file, const QString &title, const QPageSize &page, int copies)
{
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
    const int n = jobOptions(dest, info, cups, page, copies, &options);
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

void CupsDestination::abortJob(const QString &file)
{
    if (file.isEmpty())
        return;
    m_job.adopt(file);
    m_job.remove();
}

Spooler *CupsDestination::spooler() { return &QtSpooler::instance(); }

}  // namespace zpchj::print
