// SPDX-License-Identifier: Apache-2.0
#include "tools/service/request_guard.h"

#include "tools/service/service_access.h"
#include "tools/service/service_errors.h"
#include "tools/service/service_messages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>

namespace zpchj::service {

namespace {

// The value of header field name (lower case, with its colon) in the header
// block, or nullopt; a field given twice counts as malformed (empty value
// marked by the flag).
struct Field {
    bool present = false;
    bool repeated = false;
    QByteArray value;
};

Field headerField(const QByteArray &block, const QByteArray &name)
{
    Field field;
    qsizetype at = block.indexOf("\r\n");  // past the request line
    while (at >= 0 && at + 2 < block.size()) {
        const qsizetype start = at + 2;
        const qsizetype end = block.indexOf("\r\n", start);
        const QByteArray line = block.mid(start, end < 0 ? -1 : end - start);
        if (line.size() > name.size() && line.first(name.size()).toLower() == name) {
            field.repeated = field.present;
            field.present = true;
            field.value = line.mid(name.size()).trimmed();
        }
        at = end;
    }
    return field;
}

// The Origin of a request whose header block is whole, when it is one of
// the allowed origins.
std::optional<QByteArray> allowedRequestOrigin(const QByteArray &start)
{
    const qsizetype end = start.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    const Field origin = headerField(start.first(end + 2), "origin:");
    if (!origin.present || origin.repeated || !allowedOrigins().contains(QString::fromLatin1(origin.value)))
        return std::nullopt;
    return origin.value;
}

}  // namespace

RequestCheck checkRequestStart(const QByteArray &start, qint64 total)
{
    using State = RequestCheck::State;
    const qsizetype end = start.indexOf("\r\n\r\n");
    if (end < 0) {
        if (total > kMaxHeaderBytes)
            return {State::Refused, 431, errors::kHeadersTooLarge};
        return {};
    }
    if (end + 4 > kMaxHeaderBytes)
        return {State::Refused, 431, errors::kHeadersTooLarge};
    const QByteArray block = start.first(end + 2);
    if (headerField(block, "transfer-encoding:").present)
        return {State::Refused, 411, errors::kLengthRequired};
    const Field length = headerField(block, "content-length:");
    qint64 bodyBytes = 0;
    if (length.present) {
        bool ok = false;
        bodyBytes = length.value.toLongLong(&ok);
        if (!ok || bodyBytes < 0 || length.repeated || length.value.startsWith('+'))
            return {State::Refused, 400, errors::kMalformedRequest};
        if (bodyBytes > kMaxBodyBytes)
            return {State::Refused, 413, errors::kBodyTooLarge};
    }
    if (total < end + 4 + bodyBytes) {
        RequestCheck waiting;
        waiting.continueExpected = headerField(block, "expect:").value.toLower() == "100-continue";
        return waiting;
    }
    return {State::Complete, 0, 0};
}

RequestGuard::RequestGuard(std::chrono::milliseconds timeLimit, QObject *parent)
    : QTcpServer(parent), m_timeLimit(timeLimit)
{
}

void RequestGuard::incomingConnection(qintptr handle)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    // Another user's program on the same desk: refused before it is read.
    // (A connection whose owner cannot be found is judged by its request.)
    const std::optional<unsigned> owner = loopbackPeerUser(
        socket->peerPort(), socket->localPort(), socket->localAddress().protocol() == QAbstractSocket::IPv6Protocol);
    if (owner && *owner != ::getuid()) {
        refuse(socket, 403, errors::kOtherUser);
        return;
    }
    if (m_waiting.size() >= kMaxWaitingConnections) {
        refuse(socket, 503, errors::kTooManyConnections);
        return;
    }
    auto *timer = new QTimer(socket);
    timer->setSingleShot(true);
    m_waiting.insert(socket, timer);
    connect(timer, &QTimer::timeout, this, [this, socket] { refuse(socket, 408, errors::kRequestTimeout); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { check(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (m_waiting.remove(socket))
            socket->deleteLater();
    });
    timer->start(m_timeLimit);
    check(socket);  // what came with the connection
}

void RequestGuard::check(QTcpSocket *socket)
{
    if (!m_waiting.contains(socket))
        return;
    const qint64 total = socket->bytesAvailable();
    if (total > kMaxHeaderBytes + kMaxBodyBytes) {
        refuse(socket, 413, errors::kBodyTooLarge);
        return;
    }
    const RequestCheck result = checkRequestStart(socket->peek(kMaxHeaderBytes + 4), total);
    switch (result.state) {
    case RequestCheck::State::Incomplete:
        // A client that waits to be told to send its body (curl does, for
        // more than 1 MiB) is told so once, the body being within bounds.
        if (result.continueExpected && !socket->property("zpchjContinued").toBool()) {
            socket->setProperty("zpchjContinued", true);
            socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        return;
    case RequestCheck::State::Refused: refuse(socket, result.status, result.number); return;
    case RequestCheck::State::Complete: handOver(socket); return;
    }
}

void RequestGuard::refuse(QTcpSocket *socket, int status, int number)
{
    if (QTimer *timer = m_waiting.take(socket))
        timer->stop();
    socket->disconnect(this);
    QTextStream(stderr) << "zpchj-service: refused a request: " << status << " (" << number << ")\n";
    // The answer, then our side of the connection closed once it is out.
    // What the client still sends is read and thrown away until it closes
    // (or the time limit): closing with unread data would reset the
    // connection, and a client still sending its body would lose the answer.
    const QByteArray body = errorBody(number);
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    answer += "Content-Type: application/json; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n";
    // A page of an allowed origin may read the refusal (a list too large,
    // a request too slow), as it reads any other answer; without the header
    // the browser would hide it and the page could only say "unreachable".
    if (const std::optional<QByteArray> origin = allowedRequestOrigin(socket->peek(kMaxHeaderBytes + 4)))
        answer += "Access-Control-Allow-Origin: " + *origin + "\r\nVary: Origin\r\n";
    else
        answer += "Vary: Origin\r\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    const auto discard = [socket] { socket->skip(socket->bytesAvailable()); };
    const auto closeWriting = [socket] {
        if (socket->bytesToWrite() == 0 && socket->socketDescriptor() >= 0)
            ::shutdown(static_cast<int>(socket->socketDescriptor()), SHUT_WR);
    };
    connect(socket, &QTcpSocket::readyRead, socket, discard);
    connect(socket, &QTcpSocket::bytesWritten, socket, closeWriting);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(m_timeLimit, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    discard();
    socket->write(answer);
    socket->flush();
    closeWriting();
}

void RequestGuard::handOver(QTcpSocket *socket)
{
    if (QTimer *timer = m_waiting.take(socket))
        timer->deleteLater();
    socket->disconnect(this);
    // Connected before the HTTP server connects its own, so it runs first:
    // a second request on this connection never reaches the server.
    auto delivering = std::make_shared<bool>(true);
    connect(socket, &QTcpSocket::readyRead, socket, [socket, delivering] {
        if (!*delivering)
            socket->abort();
    });
    addPendingConnection(socket);
    if (hasPendingConnections())
        emit newConnection();
    // The request is already in the socket's buffer: tell the server so.
    emit socket->readyRead();
    *delivering = false;
}

}  // namespace zpchj::service
