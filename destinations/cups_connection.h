// SPDX-License-Identifier: Apache-2.0
#pragma once
// The print component's side of the CUPS scheduler: one connection per
// step, every wait on it bounded by kCupsWaitSeconds, and the answers to the
// IPP requests the printer list and the CUPS printers make on it. Used by
// destinations/cups_connection.cpp and destinations/cups_destination.cpp only.

#include "core/errno_text.h"
#include "destinations/printer_list.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cups/cups.h>

#include <cerrno>
#include <initializer_list>
#include <utility>

namespace zpchj::destinations {

// True for an IPP status that reports a failure.
inline bool ippFailed(ipp_status_t status)
{
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// "name/instance" -> (name, instance)
std::pair<QByteArray, QByteArray> splitDest(const QString &dest);

// One connection to the CUPS scheduler, for the requests of one step. Every
// wait on it ends after kCupsWaitSeconds: a scheduler that hangs (stopped,
// overloaded, a socket nobody serves) must not freeze a dialog or the host.
class CupsConnection {
public:
    // waitSeconds: how long any one wait on the connection may last.
    explicit CupsConnection(int waitSeconds = kCupsWaitSeconds) : m_wait(waitSeconds < 1 ? 1 : waitSeconds)
    {
        // Family 0: whatever the server name is, IPv4, IPv6 or a local socket.
        // Made first and connected after, so that a failure keeps its cause.
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, 0, cupsEncryption(), 1, 0, nullptr);
        if (!m_http)
            return;  // the server's name does not resolve
        if (httpReconnect2(m_http, m_wait * 1000, nullptr) != 0) {
            m_connectErrno = httpError(m_http);
            httpClose(std::exchange(m_http, nullptr));
            return;
        }
        httpSetTimeout(m_http, m_wait, &CupsConnection::onTimeout, this);
    }
    ~CupsConnection()
    {
        if (m_http)
            httpClose(m_http);
    }
    CupsConnection(const CupsConnection &) = delete;
    CupsConnection &operator=(const CupsConnection &) = delete;

    http_t *http() const { return m_http; }
    bool connected() const { return m_http != nullptr; }
    bool timedOut() const { return m_timedOut; }
    void markNotFound() { m_notFound = true; }
    // True when CUPS answered that it does not know the destination.
    bool notFound() const { return m_notFound; }

    // Why the last request on this connection failed, in Chinese, with
    // CUPS's own words where it gave any.
    QString problem() const
    {
        if (!m_http) {
            const QString server = QString::fromUtf8(cupsServer());
            const bool local = server.startsWith(u'/') || server == u"localhost" || server == u"127.0.0.1"
                || server == u"::1" || server == u"[::1]";
            const int e = m_connectErrno;
            if (e == 0)
                return QStringLiteral("找不到 CUPS 打印服务器 %1（这个名字查不到地址）").arg(server);
            if (e == ETIMEDOUT)
                return QStringLiteral("CUPS 打印服务没有应答（等了 %1 秒）").arg(m_wait);
            if (local && (e == ENOENT || e == ECONNREFUSED || e == EHOSTDOWN || e == ENOTSOCK))
                return QStringLiteral("CUPS 打印服务没有运行");
            return QStringLiteral("无法连接 CUPS 打印服务 %1（%2）").arg(server, errnoText(e));
        }
        if (m_timedOut)
            return QStringLiteral("CUPS 打印服务没有应答（等了 %1 秒）").arg(m_wait);
        if (m_notFound)
            return QStringLiteral("CUPS 中没有这台打印机");
        const ipp_status_t status = cupsLastError();
        const bool transport = status == IPP_STATUS_ERROR_INTERNAL || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
            || !ippFailed(status);
        if (transport && httpError(m_http) != 0)
            return QStringLiteral("与 CUPS 打印服务的连接中断（%1）").arg(errnoText(httpError(m_http)));
        if (ippFailed(status))
            return cupsStatusText(status, QString::fromUtf8(cupsLastErrorString()));
        return QStringLiteral("CUPS 没有说明原因");
    }

    // Why a request on this connection got no answer at all (a wait that
    // ran out, a connection cut): unlike problem(), never from
    // cupsLastError(), which such a request leaves as the one before set it.
    QString noAnswer() const
    {
        if (!m_http)
            return problem();
        if (m_timedOut)
            return QStringLiteral("CUPS 打印服务没有应答（等了 %1 秒）").arg(m_wait);
        if (httpError(m_http) != 0)
            return QStringLiteral("与 CUPS 打印服务的连接中断（%1）").arg(errnoText(httpError(m_http)));
        return QStringLiteral("CUPS 打印服务没有回答");
    }

private:
    // Called when a wait ran out: 0 ends the request. Further requests of
    // the same step (libcups makes several for one list) end at once.
    static int onTimeout(http_t *http, void *self)
    {
        static_cast<CupsConnection *>(self)->m_timedOut = true;
        httpSetTimeout(http, 0.01, &CupsConnection::onTimeout, self);
        return 0;
    }

    int m_wait;
    http_t *m_http = nullptr;
    int m_connectErrno = 0;
    bool m_timedOut = false;
    bool m_notFound = false;
};

// The named destination as the list shows it (cupsGetDests2, with the
// instance's saved options), or nullptr when CUPS does not know it or did
// not answer. Never falls back to the default destination. (cupsGetNamedDest
// would look further, on connections of its own that wait for minutes.)
cups_dest_t *namedDest(CupsConnection &cups, const QString &dest);

// Attributes of one IPP object (a job, a printer) as CUPS holds them now.
struct IppAnswer {
    ipp_t *response = nullptr;
    explicit IppAnswer(ipp_t *r) : response(r) {}
    ~IppAnswer() { ippDelete(response); }
    IppAnswer(const IppAnswer &) = delete;
    IppAnswer &operator=(const IppAnswer &) = delete;
    bool ok() const { return response && !ippFailed(ippGetStatusCode(response)); }
    int integer(const char *name) const
    {
        ipp_attribute_t *a = ippFindAttribute(response, name, IPP_TAG_ENUM);
        return a ? ippGetInteger(a, 0) : 0;
    }
    // An integer attribute (number-of-documents), -1 when absent.
    int number(const char *name) const
    {
        ipp_attribute_t *a = ippFindAttribute(response, name, IPP_TAG_INTEGER);
        return a ? ippGetInteger(a, 0) : -1;
    }
    // The failed status of the answer in Chinese, with CUPS's status-message.
    QString statusText() const { return cupsStatusText(ippGetStatusCode(response), text("status-message")); }
    QString text(const char *name) const
    {
        ipp_attribute_t *a = ippFindAttribute(response, name, IPP_TAG_ZERO);
        return a ? QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed() : QString();
    }
    // Keywords such as printer-state-reasons, "none" left out.
    QString keywords(const char *name) const
    {
        QStringList words;
        if (ipp_attribute_t *a = ippFindAttribute(response, name, IPP_TAG_KEYWORD))
            for (int i = 0; i < ippGetCount(a); ++i)
                if (const char *w = ippGetString(a, i, nullptr); w && qstrcmp(w, "none") != 0)
                    words << QString::fromUtf8(w);
        return words.join(u", "_qs);
    }
};

// Asks CUPS for the wanted attributes of the object named by uri.
IppAnswer askCups(const CupsConnection &cups, ipp_op_t operation, const char *uriName, const QByteArray &uri,
                  std::initializer_list<const char *> wanted, const char *resource);

// CUPS's words after ours, where it gave any.
QString withCupsWords(const QString &ours, const QString &cups);

}  // namespace zpchj::destinations
