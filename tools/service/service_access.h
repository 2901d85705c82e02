// SPDX-License-Identifier: Apache-2.0
#pragma once
// Who may ask the print service to open a dialog. Any web page the clerk
// opens can send requests to the loopback address, so a request is let
// through only when it comes
//   - from a page of an origin the administrator allowed, as the browser
//     says it (Origin, and Sec-Fetch-Mode: cors, which only a browser sets
//     on a cross-origin fetch), or
//   - from a program of the clerk's own that read the per-user token from
//     the runtime folder and sends it (Authorization: Bearer TOKEN).
// Everything else is refused with 403 before any dialog opens. The allowed
// origins are key Origins of section [service] of the settings file: blank-
// or comma-separated origins ("https://erp.example.com http://127.0.0.1:8080");
// none until one is set, and never a wildcard.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace zpchj::service {

// The section of the settings file the service reads, and its keys.
inline constexpr char kSettingsSection[] = "service";
inline constexpr char kOriginsKey[] = "Origins";
inline constexpr char kPortKey[] = "Port";

// The port the service listens on when neither --port nor [service] Port
// says another.
inline constexpr quint16 kDefaultPort = 17380;

// An origin as browsers send it: scheme "http" or "https", "://", the host in
// lower case and ":port" unless it is the scheme's default, nothing after;
// nullopt when text is not one ("*", "null", a path, a user name ...).
std::optional<QString> normalOrigin(QStringView text);

// The allowed origins of a value of [service] Origins, normalised; entries
// that are not origins go into *refused when given.
QStringList parseOrigins(QStringView value, QStringList *refused = nullptr);

// [service] Origins of the settings file (the user's, else the desk's), read
// afresh on every call so that an origin allowed takes effect at once.
QStringList allowedOrigins(QStringList *refused = nullptr);

// What a request says about itself, as the service checks it.
struct RequestFacts {
    std::optional<QByteArray> origin;  // the Origin header, when sent
    QByteArray authorization;          // the Authorization header
    QByteArray fetchMode;              // Sec-Fetch-Mode
    QByteArray host;                   // Host
};

// The refusals of access, each answered with 403.
enum class Refusal {
    None,
    OriginNotAllowed,  // an Origin not in the list, or "null"
    NoOriginNoToken,   // neither an Origin nor a token
    WrongToken,        // a token that is not the service's
    NotFromBrowser,    // an allowed Origin without Sec-Fetch-Mode: cors and without the token
    NotLoopbackHost,   // a Host that is not the loopback address (DNS rebinding)
};

struct AccessVerdict {
    Refusal refusal = Refusal::None;
    // The origin that CORS answers name (Access-Control-Allow-Origin): set
    // for an allowed origin, even when the request is refused otherwise.
    std::optional<QString> corsOrigin;
};

// The verdict on a request; token is the service's token, empty when it
// has none (then no token is accepted).
AccessVerdict judgeAccess(const RequestFacts &facts, const QStringList &allowed, const QByteArray &token);

// Whether host (a Host header: "127.0.0.1:17380", "localhost", "[::1]:80")
// names the loopback address.
bool isLoopbackHost(QByteArrayView host);

// The user that owns the other end of a loopback connection to the service:
// the client's socket, found in the kernel's table of TCP sockets
// (/proc/net/tcp, or tcp6 for ::1) as the one from clientPort to
// servicePort. nullopt when it cannot be found. On a desk that several
// clerks share (a terminal server), every clerk's programs and pages reach
// the same loopback address; only the clerk's own may reach the service.
std::optional<unsigned> loopbackPeerUser(quint16 clientPort, quint16 servicePort, bool ipv6);

// The same, read from a table in the kernel's format (for the tests).
std::optional<unsigned> peerUserInTable(const QByteArray &table, quint16 clientPort, quint16 servicePort);

// The token file: "zpchj-service.token" in $XDG_RUNTIME_DIR; empty when that
// is not set to an absolute folder.
QString tokenFilePath();

// A new token: 32 random bytes from the system's generator, in hex.
QByteArray makeToken();

// Writes token to path with mode 0600, replacing an earlier file in one step
// (a new file beside it, renamed over it); empty on success, else why not.
QString writeTokenFile(const QString &path, const QByteArray &token);

}  // namespace zpchj::service
