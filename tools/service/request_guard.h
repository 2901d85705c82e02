// SPDX-License-Identifier: Apache-2.0
#pragma once
// The door in front of the HTTP server: Qt HTTP Server 6.4 reads whatever a
// client sends, headers and body, for as long as it takes, with no bound of
// its own. So the service listens with this QTcpServer, which holds each new
// connection until the whole of its first request is in the socket's buffer
// (it only peeks, never consumes), and only then hands the connection to the
// HTTP server (QAbstractHttpServer::bind), which parses it as usual. A
// request is refused on the spot, with a short JSON answer, and the
// connection closed, when
//   - the connection comes from a program of another user of the desk (403),
//   - its header block grows beyond kMaxHeaderBytes (431),
//   - it announces, or sends, a body beyond the documents' 16 MiB (413),
//   - it sends its body in chunks, without a Content-Length (411),
//   - its Content-Length is not a number (400),
//   - it is not whole within the time limit after the connection opened (408),
//   - more than kMaxWaitingConnections connections are waiting already (503).
// One request per connection: every answer says "Connection: close" and the
// service closes the connection after it; a client that sends more on it
// after the hand-over has the connection cut, so nothing beyond the bytes
// the guard measured (at most the header and body bounds together) reaches
// the HTTP server.

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QTcpServer>

#include <chrono>

class QTcpSocket;
class QTimer;

namespace zpchj::service {

inline constexpr qint64 kMaxBodyBytes = 16 * 1024 * 1024;
inline constexpr qint64 kMaxHeaderBytes = 16 * 1024;
inline constexpr int kMaxWaitingConnections = 32;

// What the guard makes of the bytes a connection has sent so far.
struct RequestCheck {
    enum class State { Incomplete, Complete, Refused };
    State state = State::Incomplete;
    int status = 0;  // when refused: the HTTP status
    int number = 0;  // when refused: the service's error number
    // Incomplete, the headers whole and within bounds, and they ask
    // "Expect: 100-continue" before the body is sent.
    bool continueExpected = false;
};

// Looks at the start of a request (the bytes received so far, of which
// total are in the buffer) without parsing more than the header block's end
// and the Content-Length and Transfer-Encoding fields.
RequestCheck checkRequestStart(const QByteArray &start, qint64 total);

class RequestGuard : public QTcpServer {
    Q_OBJECT
public:
    explicit RequestGuard(std::chrono::milliseconds timeLimit, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr handle) override;

private:
    void check(QTcpSocket *socket);
    void refuse(QTcpSocket *socket, int status, int number);
    void handOver(QTcpSocket *socket);

    std::chrono::milliseconds m_timeLimit;
    QHash<QTcpSocket *, QTimer *> m_waiting;
};

}  // namespace zpchj::service
