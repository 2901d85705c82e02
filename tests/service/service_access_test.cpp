// SPDX-License-Identifier: Apache-2.0
// The print service's rules on who may ask for a dialog and on when a
// request is whole, as tables: origins as browsers write them, the verdicts
// on forged and real requests, and the guard's reading of a request's start.

#include "tools/service/request_guard.h"
#include "tools/service/service_access.h"
#include "tools/service/service_errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace zpchj::service {
namespace {

// normalOrigin is expected to give one canonical spelling, so that a later comparison with a list
// can be plain text equality, and nullopt for text that is not a bare http or https origin.
TEST(ServiceOrigins, AreReadAsBrowsersSendThem)
{
    struct Case {
        const char *text;
        std::optional<QString> origin;
    };
    // Scheme and host come back in lower case, and a port is dropped when it is the scheme's
    // default: 443 for https, 80 for http, while 8080 and 3000 stay. Even a lone trailing slash is
    // refused, because an Origin header carries no path.
    const Case cases[] = {
        {"https://erp.example.com", QStringLiteral("https://erp.example.com")},
        {"HTTPS://ERP.Example.COM:443", QStringLiteral("https://erp.example.com")},
        {"http://127.0.0.1:8080", QStringLiteral("http://127.0.0.1:8080")},
        {"http://localhost:80", QStringLiteral("http://localhost")},
        {"http://[::1]:3000", QStringLiteral("http://[::1]:3000")},
        {"*", std::nullopt},
        {"null", std::nullopt},
        {"https://*.example.com", std::nullopt},
        {"https://erp.example.com/", std::nullopt},
        {"https://erp.example.com/app", std::nullopt},
        {"https://user@erp.example.com", std::nullopt},
        {"ftp://erp.example.com", std::nullopt},
        {"erp.example.com", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(normalOrigin(QString::fromUtf8(c.text)), c.origin) << c.text;

    QStringList refused;
    // Commas and runs of blanks both separate entries. The last entry differs from the first just
    // by case, so after normalising it is a duplicate and the list holds two origins, in the order
    // given. The "*" lands in refused and does not stop the entries after it from being read.
    EXPECT_EQ(parseOrigins(u"https://a.example, http://127.0.0.1:8080  * https://A.example", &refused),
              (QStringList{QStringLiteral("https://a.example"), QStringLiteral("http://127.0.0.1:8080")}));
    EXPECT_EQ(refused, QStringList{QStringLiteral("*")});
}

// Two ways lead in: an allowed origin with a fetch mode, or no origin and the right bearer token.
// In both, the Host has to name the loopback interface.
TEST(ServiceAccess, OnlyAllowedPagesInABrowserOrTheTokenGetThrough)
{
    const QStringList allowed{QStringLiteral("https://erp.example.com")};
    const QByteArray token = "abc123";
    struct Case {
        const char *name;
        // nullopt means no Origin header was sent. That differs from the text "null", which
        // browsers send for an opaque origin and which is judged like an origin that is not on the
        // list.
        std::optional<QByteArray> origin;
        QByteArray authorization;
        QByteArray fetchMode;
        QByteArray host;
        Refusal refusal;
        // Follows the origin alone, not the outcome: an allowed origin is still echoed for CORS
        // when the request is refused for its fetch mode or its Host.
        bool cors;
    };
    const Case cases[] = {
        {"page of an allowed origin", "https://erp.example.com", "", "cors", "127.0.0.1:17380", Refusal::None, true},
        {"page of another origin", "https://evil.example", "", "cors", "127.0.0.1:17380", Refusal::OriginNotAllowed,
         false},
        {"opaque origin", "null", "", "cors", "127.0.0.1:17380", Refusal::OriginNotAllowed, false},
        {"allowed origin forged outside a browser", "https://erp.example.com", "", "", "127.0.0.1",
         Refusal::NotFromBrowser, true},
        {"program with the token", std::nullopt, "Bearer abc123", "", "localhost:17380", Refusal::None, false},
        {"program with another token", std::nullopt, "Bearer abc124", "", "[::1]:17380", Refusal::WrongToken, false},
        {"program with another scheme", std::nullopt, "Basic abc123", "", "127.0.0.1", Refusal::WrongToken, false},
        {"neither origin nor token", std::nullopt, "", "", "127.0.0.1", Refusal::NoOriginNoToken, false},
        {"other origin with the token", "https://evil.example", "Bearer abc123", "cors", "127.0.0.1",
         Refusal::OriginNotAllowed, false},
        {"rebound host name", "https://erp.example.com", "", "cors", "erp.example.com:17380", Refusal::NotLoopbackHost,
         true},
    };
    for (const Case &c : cases) {
        const AccessVerdict verdict = judgeAccess({c.origin, c.authorization, c.fetchMode, c.host}, allowed, token);
        EXPECT_EQ(verdict.refusal, c.refusal) << c.name;
        EXPECT_EQ(verdict.corsOrigin.has_value(), c.cors) << c.name;
    }
    // A service without a token takes none.
    EXPECT_EQ(judgeAccess({std::nullopt, "Bearer ", "", "127.0.0.1"}, allowed, {}).refusal, Refusal::WrongToken);
}

// checkRequestStart gets the first bytes and the total number buffered, and decides from these
// whether to wait, go on or refuse with an HTTP status.
TEST(ServiceGuard, ReadsOnlyEnoughOfARequestToBoundIt)
{
    using State = RequestCheck::State;
    struct Case {
        const char *name;
        QByteArray start;
        // Lets a row claim a 16 MiB body without building one, since the body's length matters
        // here and not its content.
        qint64 extra;  // bytes in the buffer beyond start
        State state;
        int status;
    };
    // Ends after a header line without the blank line that closes the headers, so each row adds
    // its own headers and the final CRLF.
    const QByteArray line = "POST /v1/cheque HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // The largest body is 16777216 bytes (16 MiB); one more gives 413 from the announced length,
    // before a body byte arrives. In the last row the two bytes of {} plus one extra make 3,
    // enough for either length, so the 400 comes from the repeated header and not from a short
    // body.
    const Case cases[] = {
        {"headers unfinished", line, 0, State::Incomplete, 0},
        {"headers unfinished beyond the bound", line + QByteArray(kMaxHeaderBytes, 'x'), 0, State::Refused, 431},
        {"no body", line + "\r\n", 0, State::Complete, 0},
        {"body on its way", line + "Content-Length: 10\r\n\r\n{}", 0, State::Incomplete, 0},
        {"body whole", line + "content-length: 2\r\n\r\n{}", 0, State::Complete, 0},
        {"body announced too large", line + "Content-Length: 16777217\r\n\r\n", 0, State::Refused, 413},
        {"body of the largest size", line + "Content-Length: 16777216\r\n\r\n", 16777216, State::Complete, 0},
        {"chunked", line + "Transfer-Encoding: chunked\r\n\r\n", 0, State::Refused, 411},
        {"length not a number", line + "Content-Length: 1e3\r\n\r\n", 0, State::Refused, 400},
        {"length given twice", line + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}", 1, State::Refused, 400},
    };
    for (const Case &c : cases) {
        const RequestCheck check = checkRequestStart(c.start, c.start.size() + c.extra);
        EXPECT_EQ(check.state, c.state) << c.name;
        EXPECT_EQ(check.status, c.status) << c.name;
        EXPECT_FALSE(check.continueExpected) << c.name;
    }
    // curl asks before it sends a body of more than 1 MiB.
    const QByteArray asking = line + "Content-Length: 2000000\r\nExpect: 100-continue\r\n\r\n";
    // The client holds the body back until it is told to continue, so missing this flag would
    // leave both sides waiting.
    EXPECT_TRUE(checkRequestStart(asking, asking.size()).continueExpected);
    EXPECT_EQ(checkRequestStart(asking, asking.size() + 2000000).state, State::Complete);
    const QByteArray tooLarge = line + "Content-Length: 16777217\r\nExpect: 100-continue\r\n\r\n";
    // An oversized body is refused at the question, before the client sends it.
    EXPECT_EQ(checkRequestStart(tooLarge, tooLarge.size()).state, State::Refused);
}

TEST(ServicePeer, TheOwnerOfTheClientsEndIsFoundInTheKernelsTable)
{
    // /proc/net/tcp as the kernel writes it: the service listening on
    // 127.0.0.1:17380 (0x43E4), its end of a connection, and the client's
    // end from port 50000 (0xC350) of user 1001; a connection between the
    // same ports to another address does not count.
    const QByteArray table =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 0100007F:43E4 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 1 1 0 100 0 0 10 "
        "0\n"
        "   1: 0100007F:43E4 0100007F:C350 01 00000000:00000000 00:00000000 00000000  1000        0 2 1 0 20 4 30 10 "
        "-1\n"
        "   2: 0A000001:C350 0A000002:43E4 01 00000000:00000000 00:00000000 00000000  1002        0 3 1 0 20 4 30 10 "
        "-1\n"
        "   3: 0100007F:C350 0100007F:43E4 01 00000000:00000000 00:00000000 00000000  1001        0 4 1 0 20 4 30 10 "
        "-1\n";
    EXPECT_EQ(peerUserInTable(table, 50000, 17380), 1001u);
    // No row has port 50001. The answer is nullopt and not 0, which would be root's user id.
    EXPECT_EQ(peerUserInTable(table, 50001, 17380), std::nullopt);
    // The IPv6 table writes an address as four such words, so ::1 ends in 01000000.
    const QByteArray table6 = "  sl  local_address                         remote_address                        st "
                              "tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
                              "   0: 00000000000000000000000001000000:C350 00000000000000000000000001000000:43E4 01 "
                              "00000000:00000000 00:00000000 00000000  1003        0 5 1 0 20 4 30 10 -1\n";
    EXPECT_EQ(peerUserInTable(table6, 50000, 17380), 1003u);
}

TEST(ServiceToken, IsWrittenForTheUserAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("zpchj-service.token"));
    const QByteArray first = makeToken();
    EXPECT_EQ(first.size(), 64);
    EXPECT_NE(first, makeToken());
    // An empty string means success; a failure returns a text, as the last check shows.
    EXPECT_EQ(writeTokenFile(path, first), QString());
    EXPECT_EQ(writeTokenFile(path, makeToken()), QString());  // replaced, never appended
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Trimming allows for a line end after the token. Two tokens in the file would give at least
    // 128 characters.
    EXPECT_EQ(file.readAll().trimmed().size(), 64);
    // Qt's permission flags use one hex digit per class, so 0x0077 covers group and others; this
    // is not an octal mode.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, QFileDevice::Permissions());  // no group, no others
    // Hidden files are counted too, so a temporary file left by either write would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_FALSE(writeTokenFile(dir.filePath(QStringLiteral("missing/folder/token")), first).isEmpty());
}

}  // namespace
}  // namespace zpchj::service
