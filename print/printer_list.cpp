/*
 * Offers the user's CUPS queues together with a built-in PDF printer, and delivers rendered PDF
 * files to whichever is current. SystemPrinters holds the names and makes one surface per name,
 * each with a PdfDestination or CupsDestination behind it. For a job, beginJob creates the file to
 * render into; finishJob verifies and delivers it, while abortJob deletes it. Each step that talks
 * to CUPS opens its own CupsConnection, which bounds the waits and explains failures. Job steps
 * report failure by throwing through fail(), whereas listing and lookup hand back an empty or
 * false result with an optional reason.
 */
#include "print/printer_list.h"

#include "core/errno_text.h"
#include "core/runtime_error.h"
#include "print/job_file.h"
#include "print/qt_spooler.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSizeF>
#include <QStandardPaths>

#include <cups/cups.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zpchj::print {

namespace {

// Does not return, so callers use it as the last statement of a branch, even in functions that owe
// a value. Whatever has to be cleaned up must be cleaned up before the call or be held by a
// destructor.
[[noreturn]] void fail(const QString &message)
{
    throw RuntimeError(errors::kPrinterError, message.toStdString());
}

// The success codes are the lowest IPP statuses and end at this one; redirections, client errors
// and server errors are numbered above it.
bool ippFailed(ipp_status_t status) { return status > IPP_STATUS_OK_EVENTS_COMPLETE; }

// "name/instance" -> (name, instance)
std::pair<QByteArray, QByteArray> splitDest(const QString &dest)
{
    // Cuts at the first slash: "office/draft" gives ("office", "draft"), "office" gives ("office",
    // empty), and "/draft" gives an empty name, which namedDest treats as not found.
    const qsizetype slash = dest.indexOf(u'/');
    if (slash < 0)
        return {dest.toUtf8(), {}};
    return {dest.left(slash).toUtf8(), dest.mid(slash + 1).toUtf8()};
}

// One connection to the CUPS scheduler, for the requests of one step. Every
// wait on it ends after kCupsWaitSeconds: a scheduler that hangs (stopped,
// overloaded, a socket nobody serves) must not freeze a dialog or the host.
class CupsConnection {
public:
    CupsConnection()
    {
        // Family 0: whatever the server name is, IPv4, IPv6 or a local socket.
        // Made first and connected after, so that a failure keeps its cause.
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, 0, cupsEncryption(), 1, 0, nullptr);
        if (!m_http)
            return;  // the server's name does not resolve
        // The wait is given in milliseconds here, but in seconds to httpSetTimeout below.
        if (httpReconnect2(m_http, kCupsWaitSeconds * 1000, nullptr) != 0) {
            // Read before the close, which frees the connection and the error with it. The
            // exchange leaves m_http null, so connected() turns false and the destructor does not
            // close it again.
            m_connectErrno = httpError(m_http);
            httpClose(std::exchange(m_http, nullptr));
            return;
        }
        httpSetTimeout(m_http, kCupsWaitSeconds, &CupsConnection::onTimeout, this);
    }
    ~CupsConnection()
    {
        if (m_http)
            httpClose(m_http);
    }
    // The destructor closes m_http and the timeout callback holds this object's address, so a copy
    // would close twice and a moved object would leave the callback pointing at the old place.
    CupsConnection(const CupsConnection &) = delete;
    CupsConnection &operator=(const CupsConnection &) = delete;

    http_t *http() const { return m_http; }
    bool connected() const { return m_http != nullptr; }
    bool timedOut() const { return m_timedOut; }
    // Set when CUPS answered but the name was not in its list. The last CUPS status may then be a
    // success, so problem() could not find this out by itself.
    void markNotFound() { m_notFound = true; }

    // Why the last request on this connection failed, in Chinese, with
    // CUPS's own words where it gave any.
    QString problem() const
    {
        // An m_connectErrno of 0 without a connection means that httpConnect2 itself gave nothing;
        // otherwise it holds the error of the failed connect.
        if (!m_http) {
            const QString server = QString::fromUtf8(cupsServer());
            // Decides the wording only: a refused connection on this machine, or a missing socket
            // file, means the service is not running. For another host the message names the
            // server and the system's error instead.
            const bool local = server.startsWith(u'/') || server == u"localhost" || server == u"127.0.0.1"
                || server == u"::1" || server == u"[::1]";
            const int e = m_connectErrno;
            if (e == 0)
                return QStringLiteral("找不到 CUPS 打印服务器 %1（这个名字查不到地址）").arg(server);
            if (e == ETIMEDOUT)
                return QStringLiteral("CUPS 打印服务没有应答（等了 %1 秒）").arg(kCupsWaitSeconds);
            if (local && (e == ENOENT || e == ECONNREFUSED || e == EHOSTDOWN || e == ENOTSOCK))
                return QStringLiteral("CUPS 打印服务没有运行");
            return QStringLiteral("无法连接 CUPS 打印服务 %1（%2）").arg(server, errnoText(e));
        }
        // The two flags come before cupsLastError(), because they record what this connection saw,
        // while the last status may belong to a request that succeeded.
        if (m_timedOut)
            return QStringLiteral("CUPS 打印服务没有应答（等了 %1 秒）").arg(kCupsWaitSeconds);
        if (m_notFound)
            return QStringLiteral("CUPS 中没有这台打印机");
        const ipp_status_t status = cupsLastError();
        // With these statuses, or with none that counts as failed, the cause may lie in the
        // connection rather than in an answer from the scheduler. An error kept on the connection
        // is then the better explanation.
        const bool transport = status == IPP_STATUS_ERROR_INTERNAL || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
            || !ippFailed(status);
        if (transport && httpError(m_http) != 0)
            return QStringLiteral("与 CUPS 打印服务的连接中断（%1）").arg(errnoText(httpError(m_http)));
        if (ippFailed(status))
            return cupsStatusText(status, QString::fromUtf8(cupsLastErrorString()));
        return QStringLiteral("CUPS 没有说明原因");
    }

private:
    // Called when a wait ran out: 0 ends the request. Further requests of
    // the same step (libcups makes several for one list) end at once.
    static int onTimeout(http_t *http, void *self)
    {
        static_cast<CupsConnection *>(self)->m_timedOut = true;
        // Cuts the wait to 10 milliseconds for what follows. Otherwise three requests to a hung
        // scheduler would cost three full waits.
        httpSetTimeout(http, 0.01, &CupsConnection::onTimeout, self);
        return 0;
    }

    http_t *m_http = nullptr;
    int m_connectErrno = 0;
    bool m_timedOut = false;
    bool m_notFound = false;
};

// The named destination as the list shows it (cupsGetDests2, with the
// instance's saved options), or nullptr when CUPS does not know it or did
// not answer. Never falls back to the default destination. (cupsGetNamedDest
// would look further, on connections of its own that wait for minutes.)
cups_dest_t *namedDest(CupsConnection &cups, const QString &dest)
{
    // An empty name must not get as far as cupsGetDest, which can answer with the default
    // destination when it is given no name.
    if (dest.isEmpty() || !cups.connected())
        return nullptr;
    const auto [name, instance] = splitDest(dest);
    if (name.isEmpty()) {
        cups.markNotFound();
        return nullptr;
    }
    cups_dest_t *dests = nullptr;
    const int n = cupsGetDests2(cups.http(), &dests);
    cups_dest_t *copy = nullptr;
    // The match points into the list freed just below, so it is copied first. The copy is an array
    // of one that belongs to the caller, who releases it with cupsFreeDests(1, ...).
    if (cups_dest_t *found = cupsGetDest(name.constData(), instance.isEmpty() ? nullptr : instance.constData(), n, dests))
        cupsCopyDest(found, 0, &copy);
    cupsFreeDests(n, dests);
    // Says "not found" only if CUPS really answered: it listed other queues, succeeded with none,
    // or replied "not found" itself. An empty list after, say, a refused permission is left
    // unmarked, so that problem() reports the refusal.
    if (!copy && !cups.timedOut() && (n > 0 || !ippFailed(cupsLastError()) || cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND))
        cups.markNotFound();
    return copy;
}

// Attributes of one IPP object (a job, a printer) as CUPS holds them now.
struct IppAnswer {
    // Owned by this object and freed in its destructor; null when no answer came, which ok()
    // counts as a failure. Copying is barred because two owners would free it twice.
    ipp_t *response = nullptr;
    explicit IppAnswer(ipp_t *r) : response(r) {}
    ~IppAnswer() { ippDelete(response); }
    IppAnswer(const IppAnswer &) = delete;
    IppAnswer &operator=(const IppAnswer &) = delete;
    bool ok() const { return response && !ippFailed(ippGetStatusCode(response)); }
    int integer(const char *name) const
    {
        // The job and printer states of IPP start at 3, so the 0 for a missing attribute matches
        // none of them.
        ipp_attribute_t *a = ippFindAttribute(response, name, IPP_TAG_ENUM);
        return a ? ippGetInteger(a, 0) : 0;
    }
    QString text(const char *name) const
    {
        // The zero tag accepts a value of whatever type, so a message is found whether or not it
        // was sent with a language.
        ipp_attribute_t *a = ippFindAttribute(response, name, IPP_TAG_ZERO);
        return a ? QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed() : QString();
    }
    // Keywords such as printer-state-reasons, "none" left out.
    QString keywords(const char *name) const
    {
        // "media-empty" and "toner-low" come back joined by "、". A lone "none" gives an empty
        // string, to which withCupsWords adds nothing.
        QStringList words;
        if (ipp_attribute_t *a = ippFindAttribute(response, name, IPP_TAG_KEYWORD))
            for (int i = 0; i < ippGetCount(a); ++i)
                if (const char *w = ippGetString(a, i, nullptr); w && qstrcmp(w, "none") != 0)
                    words << QString::fromUtf8(w);
        return words.join(u", "_qs);
    }
};

IppAnswer askCups(const CupsConnection &cups, ipp_op_t operation, const char *uriName, const QByteArray &uri,
                  std::initializer_list<const char *> wanted, const char *resource)
{
    // ippNewRequest has already put in the charset and language, which IPP wants first, with the
    // target URI right after them. cupsDoRequest frees the request, so it must not be deleted or
    // used again here.
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    std::vector<const char *> names(wanted);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(names.size()), nullptr,
                  names.data());
    // Built in the return statement because IppAnswer cannot be copied or moved; C++17 constructs
    // it directly in the caller's variable.
    return IppAnswer(cupsDoRequest(cups.http(), request, resource));
}

// CUPS's words after ours, where it gave any.
QString withCupsWords(const QString &ours, const QString &cups)
{
    return cups.isEmpty() ? ours : QStringLiteral("%1（CUPS：%2）").arg(ours, cups);
}

}  // namespace

// Codes grouped under one sentence can be told apart only by the CUPS message appended at the end.
QString cupsStatusText(int status, const QString &message)
{
    QString ours;
    switch (ipp_status_t(status)) {
    case IPP_STATUS_ERROR_NOT_FOUND: ours = QStringLiteral("CUPS 中没有这台打印机"); break;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: ours = QStringLiteral("打印机拒绝接收新的打印任务"); break;
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED: ours = QStringLiteral("打印机已停用"); break;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
    case IPP_STATUS_ERROR_ACCOUNT_AUTHORIZATION_FAILED: ours = QStringLiteral("没有使用这台打印机的权限"); break;
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED: ours = QStringLiteral("打印机不接受 PDF 文档"); break;
    case IPP_STATUS_ERROR_REQUEST_ENTITY:
    case IPP_STATUS_ERROR_DOCUMENT_ACCESS: ours = QStringLiteral("打印机不接受这份文档"); break;
    case IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES:
    case IPP_STATUS_ERROR_CONFLICTING: ours = QStringLiteral("打印机不支持这项设置"); break;
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS: ours = QStringLiteral("打印机正忙，暂时不接受打印任务"); break;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: ours = QStringLiteral("CUPS 打印服务暂时不可用"); break;
    case IPP_STATUS_ERROR_TIMEOUT: ours = QStringLiteral("CUPS 打印服务没有应答"); break;
    case IPP_STATUS_ERROR_DEVICE: ours = QStringLiteral("打印机设备出错"); break;
    case IPP_STATUS_ERROR_TEMPORARY: ours = QStringLiteral("打印机暂时出错"); break;
    case IPP_STATUS_ERROR_INTERNAL: ours = QStringLiteral("CUPS 内部出错"); break;
    // Padded to four hexadecimal digits: status 1281 reads as 0x0501.
    default: ours = QStringLiteral("CUPS 报告错误 0x%1").arg(status, 4, 16, QChar(u'0')); break;
    }
    return withCupsWords(ours, message);
}

// Serves as an identifier as well as a label: the functions below compare against this exact text
// to choose between the PDF printer and a CUPS queue.
QString pdfPrinterName() { return QStringLiteral("另存为 PDF"); }

// The problem text is cleared first, so if it is still empty next to an empty list, CUPS answered
// and simply has no queues.
QStringList cupsPrinterNames(QString *problem)
{
    if (problem)
        problem->clear();
    CupsConnection cups;
    if (!cups.connected()) {
        if (problem)
            *problem = cups.problem();
        return {};
    }
    cups_dest_t *dests = nullptr;
    const int n = cupsGetDests2(cups.http(), &dests);
    // A scheduler without any queue answers "not found": an empty list.
    if (n == 0 && problem
        && (cups.timedOut() || (ippFailed(cupsLastError()) && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)))
        *problem = cups.problem();
    QStringList names;
    for (int i = 0; i < n; ++i) {
        QString name = QString::fromUtf8(dests[i].name);
        // Builds the "name/instance" form that splitDest takes apart again when the printer is
        // looked up.
        if (dests[i].instance)
            name += u'/' + QString::fromUtf8(dests[i].instance);
        // A CUPS queue with the PDF printer's name is left out, since surfaceFor would take that
        // name for the built-in printer and the queue could not be reached.
        if (name != pdfPrinterName())
            names << name;
    }
    cupsFreeDests(n, dests);
    return names;
}

// False also covers a scheduler that could not be reached or did not answer; the problem text
// tells which. It is written only when the result is false.
bool cupsPrinterExists(const QString &name, QString *problem)
{
    CupsConnection cups;
    cups_dest_t *d = namedDest(cups, name);
    if (!d) {
        if (problem)
            *problem = cups.problem();
        return false;
    }
    cupsFreeDests(1, d);
    return true;
}

// The PDF name is compared first, so asking about it needs no scheduler and no wait.
bool printerExists(const QString &name) { return name == pdfPrinterName() || cupsPrinterExists(name); }

QString pdfOutputFolder()
{
    const QString configured = settings::ReadSetting(QStringLiteral("pdf"), QStringLiteral("Dir"));
    if (!configured.isEmpty()) {
        // Only the user's own home is expanded: "~/Lists" keeps "/Lists" after the home path,
        // while "~other/Lists" is returned as it stands. The folder is not tested here;
        // PdfDestination::check() does that.
        if (configured == u'~' || configured.startsWith(u"~/"_qs))
            return QDir::homePath() + configured.mid(1);
        return configured;
    }
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a documents folder that was never created; the home folder is used then.
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return docs;
    return QDir::homePath();
}

// A third try for the title "A/B:C" gives "A_B_C", a space, the time, and " (3).pdf". The first
// try carries no number.
QString pdfFileName(const QString &title, const QDateTime &time, int copyNumber)
{
    QString base = title.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("打印");
    // A slash left in the title would put the file in another folder. The others are control
    // characters and signs that Windows file systems refuse, which matters on a shared folder.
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

PdfDestination::PdfDestination(QString folder, std::function<QDateTime()> clock)
    : m_folder(std::move(folder)), m_clock(std::move(clock))
{
    // Calling an empty std::function throws, so beginJob needs a clock here in every case.
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

// Without a fixed folder the setting is read again on each call, so a change takes effect with the
// next job.
QString PdfDestination::folder() const { return m_folder.isEmpty() ? pdfOutputFolder() : m_folder; }

// Tests only that the folder exists; one that cannot be written to shows up when beginJob creates
// the file.
void PdfDestination::check()
{
    const QString dir = folder();
    const QFileInfo info(dir);
    if (!info.isDir())
        fail(QStringLiteral("另存为 PDF: 文件夹不存在: %1").arg(dir));
}

QString PdfDestination::beginJob(const QString &)
{
    // Taken once per job, so that all the names finishJob tries carry the time the job began and
    // differ only in their number.
    m_jobTime = m_clock();
    const QString dir = folder();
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

Delivery PdfDestination::finishJob(const QString &file, const QString &title, const QPageSize &)
{
    m_job.adopt(file);
    // Taken from the file and not from folder(), whose setting may have changed since beginJob.
    // The final name must be in the folder where the file already lies.
    const QString dir = QFileInfo(file).absolutePath();
    // An empty text means the file is whole. Otherwise it is the cause, and the file is removed
    // before fail() throws.
    const QString cutOff = m_job.verify();
    if (!cutOff.isEmpty()) {
        m_job.remove();
        fail(QStringLiteral("另存为 PDF：%1：%2").arg(cutOff, dir));
    }
    int err = 0;
    // Looks for a free name by counting up: with the plain name and " (2)" taken, the third round
    // saves as " (3)". It ends at 9999, or at once when an error other than a taken name comes
    // back.
    for (int copy = 1; copy < 10000; ++copy) {
        const QString target = QDir(dir).filePath(pdfFileName(title, m_jobTime, copy));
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
    // Reached after such an error or when all the names were taken; the rendered file goes, so no
    // hidden leftover stays in the folder.
    m_job.remove();
    fail(QStringLiteral("另存为 PDF：无法保存文件：%1（%2）").arg(dir, errnoText(err)));
}

void PdfDestination::abortJob(const QString &file)
{
    // With no path there is no file to remove.
    if (file.isEmpty())
        return;
    m_job.adopt(file);
    m_job.remove();
}

Spooler *PdfDestination::spooler() { return &QtSpooler::instance(); }

// ---- CUPS printers ----------------------------------------------------------

QString cupsMediaName(const QPageSize &page)
{
    if (page.id() != QPageSize::Custom && !page.key().isEmpty())
        return page.key();
    // A size defined in millimetres is used as given, without a conversion that could round it.
    const QSizeF mm = page.definitionUnits() == QPageSize::Millimeter ? page.definitionSize()
                                                                        : page.size(QPageSize::Millimeter);
    // Eight significant digits without trailing zeros: 241 by 139.7 mm becomes
    // "Custom.241x139.7mm". arg() writes a decimal point in every locale here, as CUPS needs.
    return QStringLiteral("Custom.%1x%2mm").arg(mm.width(), 0, 'g', 8).arg(mm.height(), 0, 'g', 8);
}

void CupsDestination::check()
{
    QString problem;
    if (!cupsPrinterExists(m_name, &problem))
        fail(QStringLiteral("打印机 %1 不可用：%2").arg(m_name, problem));
}

// Zero margins are returned when the printer or its details cannot be had, so a caller cannot tell
// them from a sheet printable to its edges.
QMarginsF CupsDestination::printableMargins(const QPageSize &page)
{
    CupsConnection cups;
    cups_dest_t *dest = namedDest(cups, m_name);
    if (!dest)
        return {};
    QMarginsF margins;
    if (cups_dinfo_t *info = cupsCopyDestInfo(cups.http(), dest)) {
        // CUPS counts in hundredths of a millimetre, so A4 is asked for as 21000 by 29700.
        // Rounding matters, since a product may land just under the whole number and a plain cast
        // would lose one.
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
        // A left margin of 423 becomes 4.23 mm. QMarginsF takes left, top, right, bottom, in that
        // order.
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
    // The request travels over the connection passed in, so "localhost" in this address does not
    // choose the server.
    const QByteArray jobUri = "ipp://localhost/jobs/" + QByteArray::number(delivery.job);
    const IppAnswer job = askCups(cups, IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", jobUri,
                                  {"job-state", "job-state-reasons", "job-state-message"}, "/jobs/");
    // CUPS has already taken the job at this point. Throwing would report it as failed and invite
    // a second printout, so only a reason is noted.
    if (!job.ok()) {
        delivery.reason = QStringLiteral("CUPS 已接受打印任务，但没有回答它的状态：%1").arg(cups.problem());
        return;
    }
    const int state = job.integer("job-state");
    const QString jobWords = job.text("job-state-message").isEmpty() ? job.keywords("job-state-reasons")
                                                                      : job.text("job-state-message");
    // Throws although the job was accepted, because nothing will come out on paper. The caller's
    // file is still removed, in finishJob's catch block.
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
    // cupsGetOption gives null for an option that is not there, which QByteArray turns into an
    // empty value; the address is then built from the queue's name.
    QByteArray printerUri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    if (printerUri.isEmpty())
        printerUri = "ipp://localhost/printers/" + QByteArray(dest->name);
    // The queue is asked as well because a job in a paused queue can still call itself pending:
    // such a job with a stopped printer is reported as held. If this question goes unanswered, the
    // job's own state decides.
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
    // Reset before anything can throw; otherwise three copies set for a job that failed would also
    // apply to the next one.
    const int copies = std::exchange(m_copies, 1);  // the next job makes one again
    m_job.adopt(file);
    // Only a whole file goes to the queue.
    const QString cutOff = m_job.verify();
    if (!cutOff.isEmpty()) {
        m_job.remove();
        fail(QStringLiteral("打印机 %1：%2：%3").arg(m_name, cutOff, QFileInfo(file).absolutePath()));
    }
    // The temporary file goes on both paths. After success CUPS has received the whole content,
    // and after a failure the document must not stay behind in the temporary folder.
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
    // One connection serves all the steps, because the document's data is written into the request
    // that cupsStartDestDocument opens on it. Declared first, it is closed last, after the holders
    // below have freed what they own.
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
    // Each cupsAddOption call may move the array and returns the new count, so both have to be
    // carried on from call to call.
    int n = 0;
    // The destination's own saved options (an instance's above all), then
    // the paper the job was laid out on.
    for (int i = 0; i < dest->num_options; ++i)
        n = cupsAddOption(dest->options[i].name, dest->options[i].value, n, &options);
    // An option of the same name is replaced, so the order matters: a saved A4 gives way to Letter
    // if the job was laid out on Letter.
    n = cupsAddOption("media", cupsMediaName(page).toUtf8().constData(), n, &options);
    // Copies come out as whole sets, one after the other, as a reprinted
    // list must.
    if (copies > 1) {
        n = cupsAddOption("copies", QByteArray::number(copies).constData(), n, &options);
        n = cupsAddOption("collate", "true", n, &options);
    }
    // Created after the last option is added, because it captures the array and its count as they
    // are now.
    std::unique_ptr<cups_option_t, std::function<void(cups_option_t *)>> optionsHolder(
        options, [n](cups_option_t *o) { cupsFreeOptions(n, o); });
    const QByteArray titleBytes = title.isEmpty() ? QByteArray("打印") : title.toUtf8();

    int job = 0;
    // The job counts as created only with a good status and a positive number, which the later
    // calls need.
    if (ippFailed(cupsCreateDestJob(cups.http(), dest, info, &job, titleBytes.constData(), n, options)) || job <= 0)
        fail(QStringLiteral("打印机 %1 未接受打印任务：%2").arg(m_name, cups.problem()));
    // From here a failure leaves no half-sent job in the queue.
    auto cancel = [&](const QString &why) {
        const QString message = QStringLiteral("打印机 %1 未接受打印任务：%2").arg(m_name, why);
        // The first connection may have timed out or be stuck in the middle of the document, so
        // the cancel request gets a fresh one. The callers have passed their reason in already; a
        // new request would overwrite the last CUPS status it is drawn from.
        CupsConnection again;
        if (again.connected())
            cupsCancelDestJob(again.http(), dest, job);
        // Throws, so cancel() never returns to its caller; the read loop below relies on that.
        fail(message);
    };
    // The 1 at the end marks this as the job's only document. "Continue" means that CUPS is ready
    // for the data.
    if (cupsStartDestDocument(cups.http(), dest, info, job, titleBytes.constData(), CUPS_FORMAT_PDF, 0, nullptr, 1)
        != HTTP_STATUS_CONTINUE)
        cancel(cups.problem());
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        cancel(QStringLiteral("无法读取打印文件（%1）").arg(errnoText(errno)));
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        // Negative is a read error, 0 the end, and a short read is fine because just the bytes
        // received are sent on. With full reads, 150,000 bytes go out as 65,536, 65,536 and
        // 18,928.
        const qint64 got = pdf.read(buffer.data(), buffer.size());
        if (got < 0)
            cancel(QStringLiteral("无法读取打印文件（%1）").arg(pdf.errorString()));
        if (got == 0)
            break;
        if (cupsWriteRequestData(cups.http(), buffer.constData(), size_t(got)) != HTTP_STATUS_CONTINUE)
            cancel(cups.problem());
    }
    // Ends the data and fetches the scheduler's verdict on the document, so until this succeeds
    // the job can still be refused.
    if (ippFailed(cupsFinishDestDocument(cups.http(), dest, info)))
        cancel(cups.problem());
    // Stored before the state is read, which may throw, so the number is known even for a job that
    // CUPS cancelled at once.
    m_lastJobId = job;
    Delivery delivered;
    delivered.job = job;
    readJobState(cups, dest, m_name, delivered);
    return delivered;
}

bool CupsDestination::setCopies(int copies)
{
    // A count outside 1 to 999 is refused and leaves the previous one in place. An accepted count
    // holds for one job, as finishJob and abortJob set it back to 1.
    if (copies < 1 || copies > 999)
        return false;
    m_copies = copies;
    return true;
}

void CupsDestination::abortJob(const QString &file)
{
    // Comes before the test for a file, so a job given up without one also drops its copies.
    m_copies = 1;
    if (file.isEmpty())
        return;
    m_job.adopt(file);
    m_job.remove();
}

Spooler *CupsDestination::spooler() { return &QtSpooler::instance(); }

// ---- the list ---------------------------------------------------------------

SystemPrinters::SystemPrinters()
{
    // The PDF printer becomes current because it is in the list whether or not CUPS answers.
    refresh();
    m_current = pdfPrinterName();
}

SystemPrinters::~SystemPrinters() = default;

// The PDF printer is appended last, so the list has at least one entry. Positions may shift with a
// refresh, while the current printer is kept by name and its surface stays.
void SystemPrinters::refresh()
{
    QString problem;
    m_names = cupsPrinterNames(&problem);
    m_names << pdfPrinterName();
    m_message = problem.isEmpty() ? QString()
                                  : QStringLiteral("没有读到 CUPS 打印机：%1。只能另存为 PDF。").arg(problem);
}

QString SystemPrinters::deviceName(int position) const
{
    if (position < 0 || position >= count())
        throw RuntimeError(errors::kSubscriptOutOfRange, "no printer at that position");
    return m_names.at(position);
}

// Makes the surface on first use and keeps it, so a printer returns with the same surface after a
// switch. The map owns it through a pointer, so references handed out stay valid when others are
// added.
QtSurface &SystemPrinters::surfaceFor(const QString &name)
{
    auto it = m_surfaces.find(name);
    if (it == m_surfaces.end()) {
        std::unique_ptr<PrintDestination> dest;
        if (name == pdfPrinterName())
            dest = std::make_unique<PdfDestination>();
        else
            dest = std::make_unique<CupsDestination>(name);
        it = m_surfaces.emplace(name, std::make_unique<QtSurface>(name, std::move(dest))).first;
    }
    return *it->second;
}

bool SystemPrinters::setCurrent(int position)
{
    if (position < 0 || position >= count())
        return false;
    const QString name = m_names.at(position);
    // The list may be out of date, so CUPS is asked again; this can take as long as the
    // connection's wait. The PDF printer needs no such question.
    if (name != pdfPrinterName() && !cupsPrinterExists(name))
        return false;
    // Made before m_current changes, so if this throws, the previous printer remains current.
    surfaceFor(name);
    m_current = name;
    return true;
}

PrinterSurface &SystemPrinters::current() { return currentSurface(); }

QtSurface &SystemPrinters::currentSurface() { return surfaceFor(m_current); }

std::unique_ptr<Printers> makeSystemPrinters() { return std::make_unique<SystemPrinters>(); }

}  // namespace zpchj::print
