// SPDX-License-Identifier: Apache-2.0
#include "destinations/cups_connection.h"
#include "destinations/printer_list.h"

#include "core/errno_text.h"
#include "core/runtime_error.h"
#include "destinations/job_file.h"
#include "destinations/job_watch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSizeF>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The CUPS printers: a finished job submitted to CUPS as one PDF document.

namespace zpchj::destinations {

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

QMarginsF CupsDestination::printableMargins(const QPageSize &page)
{
    return paperFor(page).margins;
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

// What CUPS says of a job when asked once.
struct JobReport {
    bool answered = false;  // CUPS answered about this job
    bool gone = false;      // and said it has no such job
    QString noAnswer{};     // not answered: why
    int state = 0;
    int documents = -1;  // documents CUPS holds for the job, -1 when it did not say
    QString jobWords{};  // job-state-message, else job-state-reasons
    bool printerStopped = false;
    QString printerWords{};  // printer-state-message, else printer-state-reasons
};

QString wordsOf(const IppAnswer &answer, const char *message, const char *reasons)
{
    const QString text = answer.text(message);
    if (!text.isEmpty())
        return text;
    // Reasons that only restate the state say nothing: "job-printing" stays
    // on a job CUPS has stopped.
    QStringList words = answer.keywords(reasons).split(u", "_qs, Qt::SkipEmptyParts);
    words.removeAll(u"job-printing"_qs);
    words.removeAll(u"job-queued"_qs);
    return words.join(u", "_qs);
}

// Asks CUPS about the job on a connection of its own, every wait on it
// bounded by waitSeconds: the connection the document went out on may be
// the one that broke.
JobReport askAboutJob(const cups_dest_t *dest, int job, int waitSeconds)
{
    JobReport report;
    CupsConnection cups(waitSeconds);
    if (!cups.connected()) {
        report.noAnswer = cups.problem();
        return report;
    }
    const QByteArray jobUri = "ipp://localhost/jobs/" + QByteArray::number(job);
    const IppAnswer answer = askCups(cups, IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", jobUri,
                                     {"job-state", "job-state-reasons", "job-state-message", "number-of-documents"},
                                     "/jobs/");
    if (!answer.response) {
        report.noAnswer = cups.noAnswer();
        return report;
    }
    const ipp_status_t status = ippGetStatusCode(answer.response);
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        report.answered = report.gone = true;
        return report;
    }
    if (ippFailed(status)) {
        report.noAnswer = answer.statusText();
        return report;
    }
    report.answered = true;
    report.state = answer.integer("job-state");
    report.documents = answer.number("number-of-documents");
    report.jobWords = wordsOf(answer, "job-state-message", "job-state-reasons");
    QByteArray printerUri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    if (printerUri.isEmpty())
        printerUri = "ipp://localhost/printers/" + QByteArray(dest->name);
    const IppAnswer queue = askCups(cups, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printerUri,
                                    {"printer-state", "printer-state-message", "printer-state-reasons"}, "/");
    if (queue.ok()) {
        report.printerStopped = queue.integer("printer-state") == IPP_PSTATE_STOPPED;
        report.printerWords = wordsOf(queue, "printer-state-message", "printer-state-reasons");
    }
    return report;
}

// A job's state in the clerk's words.
QString jobStateWords(int state)
{
    switch (ipp_jstate_t(state)) {
    case IPP_JSTATE_PENDING: return QStringLiteral("在队列中等候");
    case IPP_JSTATE_HELD: return QStringLiteral("被挂起");
    case IPP_JSTATE_PROCESSING: return QStringLiteral("正在打印");
    case IPP_JSTATE_STOPPED: return QStringLiteral("已被停止");
    case IPP_JSTATE_CANCELED: return QStringLiteral("已被取消");
    case IPP_JSTATE_ABORTED: return QStringLiteral("已被中止");
    case IPP_JSTATE_COMPLETED: return QStringLiteral("已打印完");
    }
    return QStringLiteral("状态不明");
}

// What CUPS says of the job and of its printer, each once.
QString cupsWords(const JobReport &report)
{
    if (report.printerWords.isEmpty() || report.printerWords == report.jobWords)
        return report.jobWords;
    if (report.jobWords.isEmpty())
        return report.printerWords;
    return report.jobWords + QStringLiteral("；") + report.printerWords;
}

void cancelJob(const cups_dest_t *dest, int job)
{
    CupsConnection cups;
    if (cups.connected())
        cupsCancelDestJob(cups.http(), const_cast<cups_dest_t *>(dest), job);
}

// Follows a job CUPS was sent until CUPS reports its end (completed,
// aborted, cancelled) or a state it will not leave by itself (held, stopped,
// a paused printer), for at most jobWaitSeconds(), asking every 300 ms.
// acknowledged: whether CUPS answered the document; when it did not (a
// wait ran out, a cut connection), only what CUPS says of the job now tells
// whether the document arrived. Completed leaves delivery as it is; held,
// still waiting or a clerk who stopped waiting set held; no answer at all
// sets unknown; aborted, cancelled or a job that never got its document
// throw.
void followJob(const cups_dest_t *dest, const QString &printer, int job, bool acknowledged,
               const QString &unacknowledged, Delivery &delivery)
{
    const int wait = jobWaitSeconds();
    JobWatch *watch = jobWatch();
    struct Finish {
        JobWatch *watch;
        ~Finish()
        {
            if (watch)
                watch->finished();
        }
    } finish{watch};
    QElapsedTimer clock;
    clock.start();
    std::optional<JobReport> known;  // the last answer about the job
    QString silence;                 // why the last question got none
    bool clerkStopped = false;
    for (;;) {
        const qint64 left = qint64(wait) * 1000 - clock.elapsed();
        // The first question after an unanswered document gets a full wait:
        // it alone can tell whether the document arrived.
        const int perQuestion = !known && !acknowledged ? kCupsWaitSeconds
                                                        : std::clamp(int((left + 999) / 1000), 1, kCupsWaitSeconds);
        const JobReport report = askAboutJob(dest, job, perQuestion);
        if (report.answered) {
            known = report;
            silence.clear();
        } else {
            silence = report.noAnswer;
        }
        if (report.gone) {
            if (!acknowledged)
                fail(QStringLiteral("打印机 %1 没有收到这份文档：%2，CUPS 中已没有打印任务 %3")
                         .arg(printer, unacknowledged)
                         .arg(job));
            // Once taken, a job leaves CUPS only when it is cleared out:
            // printed or not, nobody can say now.
            delivery.unknown = true;
            delivery.reason =
                QStringLiteral("CUPS 收下了打印任务 %1，之后 CUPS 中就没有它了，不知道它是否打印出来").arg(job);
            return;
        }
        if (report.answered) {
            const QString words = cupsWords(report);
            switch (ipp_jstate_t(report.state)) {
            case IPP_JSTATE_COMPLETED: return;
            case IPP_JSTATE_CANCELED:
            case IPP_JSTATE_ABORTED:
                fail(withCupsWords(QStringLiteral("打印机 %1 的打印任务被 CUPS %2")
                                       .arg(printer, report.state == IPP_JSTATE_CANCELED ? u"取消"_qs : u"中止"_qs),
                                   words));
            default: break;
            }
            if (!acknowledged && report.documents == 0) {
                // The job waits for a document that will never come: it can
                // print nothing, and it is taken out of the queue.
                cancelJob(dest, job);
                fail(QStringLiteral("打印机 %1 没有收到这份文档：%2").arg(printer, unacknowledged));
            }
            if (report.printerStopped) {
                delivery.held = true;
                // A queue stopped without a reason of the administrator's
                // carries CUPS's own "Paused", which says only what our
                // words said already: the fact is said once.
                QString words = report.printerWords.isEmpty() ? report.jobWords : report.printerWords;
                if (words.trimmed().compare(u"Paused", Qt::CaseInsensitive) == 0)
                    words.clear();
                delivery.reason = withCupsWords(QStringLiteral("打印机 %1 已暂停，打印任务在队列中等待").arg(printer),
                                                words);
                return;
            }
            if (report.state == IPP_JSTATE_HELD) {
                delivery.held = true;
                delivery.reason = withCupsWords(
                    QStringLiteral("打印任务在打印机 %1 的队列中被挂起，等待放行").arg(printer), words);
                return;
            }
            if (report.state == IPP_JSTATE_STOPPED) {
                // CUPS stopped this job (its backend gave up: the device could
                // not be opened or reached) while the printer itself takes
                // jobs: enabling the printer does not release it.
                delivery.held = true;
                delivery.reason = withCupsWords(
                                      QStringLiteral("打印机 %1 的打印任务 %2 被 CUPS 停止了，打印机本身并没有暂停")
                                          .arg(printer)
                                          .arg(job),
                                      words)
                    + QStringLiteral("；请检查打印机的连接和设备，再在打印队列中重新开始或取消这个任务");
                return;
            }
        }
        const qint64 remaining = qint64(wait) * 1000 - clock.elapsed();
        if (watch)
            watch->jobState(printer, job,
                            known ? withCupsWords(jobStateWords(known->state), cupsWords(*known))
                                  : QStringLiteral("CUPS 没有回答（%1）").arg(silence),
                            int(std::max<qint64>(0, (remaining + 999) / 1000)));
        if (remaining <= 0)
            break;
        const int step = int(std::min<qint64>(300, remaining));
        if (watch) {
            if (!watch->pause(step)) {
                clerkStopped = true;
                break;
            }
        } else {
            QThread::msleep(step);
        }
    }
    if (!known) {
        delivery.unknown = true;
        delivery.reason = acknowledged
            ? QStringLiteral("CUPS 收下了打印任务 %1，之后就不再回答它的状态：%2").arg(job).arg(silence)
            : unacknowledged == silence
            // One silence, said once: the document's reply and the questions
            // after it went unanswered alike.
            ? QStringLiteral("文档已经送出，但 CUPS 没有确认收到，也没有回答打印任务 %1 的状态：%2")
                  .arg(job)
                  .arg(silence)
            : QStringLiteral("文档已经送出，但 CUPS 没有确认收到（%1），也没有回答打印任务 %2 的状态：%3")
                  .arg(unacknowledged)
                  .arg(job)
                  .arg(silence);
        return;
    }
    const QString until = clerkStopped ? QStringLiteral("已停止等待") : QStringLiteral("等了 %1 秒").arg(wait);
    QString reason = known->state == IPP_JSTATE_PROCESSING
        ? QStringLiteral("打印机 %1 正在打印任务 %2，还没有打印完（%3）").arg(printer).arg(job).arg(until)
        : QStringLiteral("打印任务 %2 还在打印机 %1 的队列中等候（%3）").arg(printer).arg(job).arg(until);
    delivery.held = true;
    delivery.reason = withCupsWords(reason, cupsWords(*known));
    if (!silence.isEmpty())
        delivery.reason += QStringLiteral("；之后 CUPS 没有再回答：") + silence;
}

// The resource a destination's requests go to ("/printers/q1"), for the
// authentication a reply may ask for.
QByteArray destResource(const cups_dest_t *dest)
{
    const char *uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (uri
        && httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user, host, sizeof host, &port,
                           resource, sizeof resource)
            >= HTTP_URI_STATUS_OK)
        return QByteArray(resource);
    return "/printers/" + QByteArray(dest->name);
}

}  // namespace

namespace {

// Options, saved with a destination or an instance (lpoptions, the user's
// ~/.cups/lpoptions) or reported by the queue, that change what comes out:
// how many, which pages, how many to a sheet, both sides, scaled, turned,
// mirrored, on another sheet, with banner pages. A job sets each of them
// itself; the others (tray, resolution, colour, quality) stay as saved.
constexpr const char *kOutputChanging[] = {
    "copies",
    "collate",
    "multiple-document-handling",
    "number-up",
    "number-up-layout",
    "page-border",
    "page-ranges",
    "page-set",
    "sides",
    "Duplex",
    "fit-to-page",
    "fitplot",
    "print-scaling",
    "scaling",
    "natural-scaling",
    "ppi",
    "position",
    "mirror",
    "MirrorPrint",
    "landscape",
    "orientation-requested",
    "media",
    "media-col",
    "PageSize",
    "PageRegion",
    "job-sheets",
    "booklet",
    "ipp-attribute-fidelity",
    "crop-to-fit",
    "fill",
    "page-left",
    "page-right",
    "page-top",
    "page-bottom",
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
    // CUPS's answer to the document, read here rather than through
    // cupsFinishDestDocument: that returns cupsLastError(), which a reply
    // that never came (a wait that ran out, a cut connection) leaves as
    // Create-Job set it, "successful-ok".
    const IppAnswer answer(cupsGetResponse(cups.http(), destResource(dest).constData()));
    if (answer.response && ippFailed(ippGetStatusCode(answer.response)))
        cancel(answer.statusText());
    m_lastJobId = job;
    Delivery delivered;
    delivered.job = job;
    followJob(dest, m_name, job, answer.response != nullptr, answer.response ? QString() : cups.noAnswer(), delivered);
    return delivered;
}

void CupsDestination::abortJob(const QString &file)
{
    if (file.isEmpty())
        return;
    m_job.adopt(file);
    m_job.remove();
}

}  // namespace zpchj::destinations
