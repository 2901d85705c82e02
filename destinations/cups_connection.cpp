// SPDX-License-Identifier: Apache-2.0
#include "destinations/cups_connection.h"

#include <QRegularExpression>

#include <vector>

// The CUPS destinations as the printer list reads them, and CUPS's states
// in Chinese.

namespace zpchj::destinations {

// "name/instance" -> (name, instance)
std::pair<QByteArray, QByteArray> splitDest(const QString &dest)
{
    const qsizetype slash = dest.indexOf(u'/');
    if (slash < 0)
        return {dest.toUtf8(), {}};
    return {dest.left(slash).toUtf8(), dest.mid(slash + 1).toUtf8()};
}

// The named destination as the list shows it (cupsGetDests2, with the
// instance's saved options), or nullptr when CUPS does not know it or did
// not answer. Never falls back to the default destination. (cupsGetNamedDest
// would look further, on connections of its own that wait for minutes.)
cups_dest_t *namedDest(CupsConnection &cups, const QString &dest)
{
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
    if (cups_dest_t *found = cupsGetDest(name.constData(), instance.isEmpty() ? nullptr : instance.constData(), n,
                                         dests))
        cupsCopyDest(found, 0, &copy);
    cupsFreeDests(n, dests);
    if (!copy && !cups.timedOut()
        && (n > 0 || !ippFailed(cupsLastError()) || cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND))
        cups.markNotFound();
    return copy;
}

IppAnswer askCups(const CupsConnection &cups, ipp_op_t operation, const char *uriName, const QByteArray &uri,
                  std::initializer_list<const char *> wanted, const char *resource)
{
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    std::vector<const char *> names(wanted);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(names.size()), nullptr,
                  names.data());
    return IppAnswer(cupsDoRequest(cups.http(), request, resource));
}

// CUPS's words after ours, where it gave any.
QString withCupsWords(const QString &ours, const QString &cups)
{
    return cups.isEmpty() ? ours : QStringLiteral("%1（CUPS：%2）").arg(ours, cups);
}

QString cupsStatusText(int status, const QString &message)
{
    QString ours;
    switch (ipp_status_t(status)) {
    case IPP_STATUS_ERROR_NOT_FOUND: ours = QStringLiteral("CUPS 中没有这台打印机"); break;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        ours = QStringLiteral("打印机拒绝接收新的打印任务");
        // The scheduler's own sentence for it ("Destination "前台" is not
        // accepting jobs.") only says that again, in English, with the
        // queue's name a second time: it is left out.
        if (QRegularExpression(QStringLiteral("^Destination \".*\" is not accepting jobs\\.?$"))
                .match(message.trimmed())
                .hasMatch())
            return ours;
        break;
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
    default: ours = QStringLiteral("CUPS 报告错误 0x%1").arg(status, 4, 16, QChar(u'0')); break;
    }
    return withCupsWords(ours, message);
}

std::vector<CupsQueue> cupsQueues(QString *problem)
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
    std::vector<CupsQueue> queues;
    for (int i = 0; i < n; ++i) {
        const cups_dest_t &d = dests[i];
        CupsQueue queue;
        queue.name = QString::fromUtf8(d.name);
        if (d.instance)
            queue.name += u'/' + QString::fromUtf8(d.instance);
        if (queue.name == pdfPrinterName())
            continue;
        // What cupsGetDests2 reports of each queue: its description, its
        // state (5: stopped, cupsdisable) and whether it takes new jobs
        // (cupsreject turns that off).
        const auto option = [&](const char *name) {
            return QString::fromUtf8(cupsGetOption(name, d.num_options, d.options));
        };
        queue.info = option("printer-info").trimmed();
        queue.paused = option("printer-state") == QLatin1String("5");
        queue.rejecting = option("printer-is-accepting-jobs").compare(u"false", Qt::CaseInsensitive) == 0;
        queues.push_back(std::move(queue));
    }
    cupsFreeDests(n, dests);
    return queues;
}

QStringList cupsPrinterNames(QString *problem)
{
    QStringList names;
    for (const CupsQueue &queue : cupsQueues(problem))
        names << queue.name;
    return names;
}

CupsPresence cupsPrinterPresence(const QString &name, QString *problem)
{
    CupsConnection cups;
    cups_dest_t *d = namedDest(cups, name);
    if (!d) {
        if (problem)
            *problem = cups.problem();
        return cups.notFound() ? CupsPresence::Absent : CupsPresence::Unknown;
    }
    cupsFreeDests(1, d);
    return CupsPresence::Present;
}

bool cupsPrinterExists(const QString &name, QString *problem)
{
    return cupsPrinterPresence(name, problem) == CupsPresence::Present;
}

}  // namespace zpchj::destinations
