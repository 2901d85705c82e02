// SPDX-License-Identifier: Apache-2.0
#pragma once
// A go-between for the CUPS socket, to show what the component does when the
// way to the scheduler stalls or breaks: it listens on a unix socket of its
// own (in a temporary folder), forwards each connection to the scheduler's
// socket byte for byte, and once the end of a PDF document ("%%EOF") has
// passed from a client it does what the test asked of it. While it lives,
// CUPS_SERVER names its socket. Only unix sockets; its thread stops when the
// proxy goes, and by itself after two minutes at the latest. Header only.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zpchj::tests {

class CupsProxy {
public:
    enum class After {
        Stall,      // forward nothing more to any client, old or new, for stallMs (0: for ever)
        CutBefore,  // cut both ends at once: the end of the document never reaches the scheduler
        CutReply,   // forward the whole request, then cut the client's connection instead of its reply
        Call,       // call onDocument (a SIGSTOP of the scheduler, say) and go on forwarding
    };

    CupsProxy(QString target, After after, int stallMs = 0, std::function<void()> onDocument = {})
        : m_target(std::move(target)), m_after(after), m_stallMs(stallMs), m_onDocument(std::move(onDocument))
    {
        m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un addr = address(socket());
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0
            || ::listen(m_listen, 16) != 0)
            return;
        m_oldServer = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", socket().toUtf8());
        cupsSetServer(nullptr);
        m_thread = std::thread([this] { serve(); });
    }
    ~CupsProxy()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listen >= 0)
            ::close(m_listen);
        if (!m_oldServer.isEmpty()) {
            qputenv("CUPS_SERVER", m_oldServer);
            cupsSetServer(nullptr);
        }
    }
    CupsProxy(const CupsProxy &) = delete;
    CupsProxy &operator=(const CupsProxy &) = delete;

    bool listening() const { return m_thread.joinable(); }
    QString socket() const { return m_dir.filePath(QStringLiteral("proxy.sock")); }
    // Whether a document's end has passed.
    bool documentSeen() const { return m_seen; }

private:
    struct Pair {
        int client = -1, server = -1;  // server -1: a connection held while stalled
        QByteArray tail;               // the last bytes from the client, for a "%%EOF" split in two
        bool cutReply = false;
    };

    static sockaddr_un address(const QString &path)
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        qstrncpy(addr.sun_path, p.constData(), sizeof addr.sun_path);
        return addr;
    }
    int connectTarget() const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un addr = address(m_target);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    static void sendAll(int fd, const char *data, ssize_t n)
    {
        // Bounded: a receiver that takes nothing for a second loses the rest.
        timeval limit{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        while (n > 0) {
            const ssize_t sent = ::send(fd, data, size_t(n), MSG_NOSIGNAL);
            if (sent <= 0)
                return;
            data += sent;
            n -= sent;
        }
    }
    static void reset(int fd)
    {
        if (fd < 0)
            return;
        linger hard{1, 0};  // close with a reset, not a goodbye
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(fd);
    }
    bool stalled() const
    {
        if (!m_seen || m_after != After::Stall)
            return false;
        return m_stallMs == 0 || std::chrono::steady_clock::now() < m_stallEnd;
    }
    void serve()
    {
        std::vector<Pair> pairs;
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        char buffer[64 * 1024];
        while (!m_stop && std::chrono::steady_clock::now() < end) {
            // Connections held while stalled get their scheduler once it ends.
            if (!stalled())
                for (Pair &p : pairs)
                    if (p.server < 0 && p.client >= 0)
                        p.server = connectTarget();
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
            for (const Pair &p : pairs) {
                fds.push_back({p.client, short(p.server >= 0 ? POLLIN : 0), 0});
                fds.push_back({p.server, short(stalled() ? 0 : POLLIN), 0});
            }
            if (::poll(fds.data(), fds.size(), 50) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0)
                    pairs.push_back({client, stalled() ? -1 : connectTarget(), {}, false});
            }
            for (std::size_t i = 0; i < pairs.size() && 1 + 2 * i + 1 < fds.size(); ++i) {
                Pair &p = pairs[i];
                const pollfd &fromClient = fds[1 + 2 * i], &fromServer = fds[2 + 2 * i];
                if (p.client >= 0 && p.server >= 0 && (fromClient.revents & (POLLIN | POLLHUP | POLLERR))) {
                    const ssize_t n = ::recv(p.client, buffer, sizeof buffer, MSG_DONTWAIT);
                    if (n <= 0) {
                        closePair(p);
                        continue;
                    }
                    p.tail += QByteArray(buffer, int(n));
                    const bool end = !m_seen && p.tail.contains("%%EOF");
                    p.tail = p.tail.right(8);
                    if (end) {
                        m_seen = true;
                        m_stallEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_stallMs);
                        if (m_after == After::CutBefore) {
                            reset(std::exchange(p.server, -1));
                            reset(std::exchange(p.client, -1));
                            continue;
                        }
                        if (m_after == After::CutReply)
                            p.cutReply = true;
                        if (m_after == After::Call && m_onDocument)
                            m_onDocument();
                    }
                    sendAll(p.server, buffer, n);
                }
                if (p.client >= 0 && p.server >= 0 && !stalled()
                    && (fromServer.revents & (POLLIN | POLLHUP | POLLERR))) {
                    const ssize_t n = ::recv(p.server, buffer, sizeof buffer, MSG_DONTWAIT);
                    if (n <= 0 || p.cutReply) {
                        if (p.cutReply)
                            reset(std::exchange(p.client, -1));
                        closePair(p);
                        continue;
                    }
                    sendAll(p.client, buffer, n);
                }
            }
            std::erase_if(pairs, [](const Pair &p) { return p.client < 0 && p.server < 0; });
        }
        for (Pair &p : pairs)
            closePair(p);
    }
    static void closePair(Pair &p)
    {
        if (p.client >= 0)
            ::close(std::exchange(p.client, -1));
        if (p.server >= 0)
            ::close(std::exchange(p.server, -1));
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/zpchj-proxy-XXXXXX")};
    QString m_target;
    After m_after;
    int m_stallMs;
    std::function<void()> m_onDocument;
    int m_listen = -1;
    QByteArray m_oldServer;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_seen{false};
    std::chrono::steady_clock::time_point m_stallEnd{};
};

}  // namespace zpchj::tests
