// SPDX-License-Identifier: Apache-2.0
#include "tools/service/service_access.h"

#include "core/errno_text.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zpchj::service {

std::optional<QString> normalOrigin(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('*')))
        return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    if (url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    if (!url.path().isEmpty() && url.path() != QLatin1String("/"))
        return std::nullopt;
    if (trimmed.endsWith(QLatin1Char('/')))  // an origin has no path, not even "/"
        return std::nullopt;
    // The encoded form turns an international host name into its ASCII spelling, the one browsers
    // send in Origin.
    QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    const int port = url.port(defaultPort);
    QString origin = scheme + QStringLiteral("://") + host;
    if (port != defaultPort)
        origin += QLatin1Char(':') + QString::number(port);
    return origin;
}

QStringList parseOrigins(QStringView value, QStringList *refused)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    QStringList origins;
    for (const QString &entry : value.toString().split(separators, Qt::SkipEmptyParts)) {
        if (const std::optional<QString> origin = normalOrigin(entry)) {
            if (!origins.contains(*origin))
                origins << *origin;
        } else if (refused) {
            *refused << entry;
        }
    }
    return origins;
}

QStringList allowedOrigins(QStringList *refused)
{
    return parseOrigins(settings::ReadSetting(QString::fromLatin1(kSettingsSection), QString::fromLatin1(kOriginsKey)),
                        refused);
}

namespace {

// Compares in time that does not depend on where the texts differ.
bool sameSecret(QByteArrayView a, QByteArrayView b)
{
    // Only the length can end the comparison early; the loop below visits every byte and gathers
    // the differences.
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// The token of "Bearer TOKEN", or nothing.
std::optional<QByteArray> bearerToken(const QByteArray &authorization)
{
    const QByteArray value = authorization.trimmed();
    // Nullopt means that no authorization was sent, so judgeAccess goes on to the browser checks.
    // An empty but present result means that something else was sent, and is refused there as a
    // wrong token.
    if (value.isEmpty())
        return std::nullopt;
    if (value.size() < 7 || qstrnicmp(value.constData(), "bearer ", 7) != 0)
        return QByteArray();  // something that is not our token
    return value.mid(7).trimmed();
}

}  // namespace

bool isLoopbackHost(QByteArrayView host)
{
    QByteArray name = host.toByteArray().trimmed().toLower();
    if (name.startsWith('[')) {
        const qsizetype end = name.indexOf(']');
        if (end < 0)
            return false;
        const QByteArray rest = name.mid(end + 1);
        if (!rest.isEmpty() && !rest.startsWith(':'))
            return false;
        return name.mid(1, end - 1) == "::1";
    }
    if (const qsizetype colon = name.indexOf(':'); colon >= 0)
        name.truncate(colon);
    return name == "127.0.0.1" || name == "localhost";
}

// The checks run in a fixed order and the first failure decides: host, origin, token, then fetch
// mode. The allowed list must hold origins as normalOrigin writes them.
AccessVerdict judgeAccess(const RequestFacts &facts, const QStringList &allowed, const QByteArray &token)
{
    AccessVerdict verdict;
    std::optional<QString> origin;
    if (facts.origin) {
        origin = normalOrigin(QString::fromLatin1(*facts.origin));
        // Set before any refusal, so the verdict names an allowed origin even when the request is
        // turned down.
        if (origin && allowed.contains(*origin))
            verdict.corsOrigin = origin;
    }
    if (!isLoopbackHost(facts.host)) {
        verdict.refusal = Refusal::NotLoopbackHost;
        return verdict;
    }
    // An origin that does not parse ends here too, and a correct token does not make up for it.
    if (facts.origin && !verdict.corsOrigin) {
        verdict.refusal = Refusal::OriginNotAllowed;
        return verdict;
    }
    if (const std::optional<QByteArray> given = bearerToken(facts.authorization)) {
        // An empty service token matches nothing; without this test, the empty result of
        // bearerToken would equal it.
        if (token.isEmpty() || !sameSecret(*given, token))
            verdict.refusal = Refusal::WrongToken;
        return verdict;
    }
    if (!facts.origin)
        verdict.refusal = Refusal::NoOriginNoToken;
    else if (facts.fetchMode.trimmed().toLower() != "cors")
        verdict.refusal = Refusal::NotFromBrowser;
    return verdict;
}

// Both ends of a loopback connection have a row in the table. The client's row has the client port
// as local and the service port as remote; the service's own row has them reversed and is passed
// over.
std::optional<unsigned> peerUserInTable(const QByteArray &table, quint16 clientPort, quint16 servicePort)
{
    // "  sl  local_address rem_address   st ... uid ...": addresses as
    // HEX:PORT, the port in four hex digits; the uid is the eighth column.
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> columns = lines[i].simplified().split(' ');
        if (columns.size() < 8)
            continue;
        const auto portOf = [](const QByteArray &address) {
            bool ok = false;
            const qsizetype colon = address.lastIndexOf(':');
            // The port is hexadecimal: "0100007F:1F90" gives 8080.
            const uint port = colon < 0 ? 0 : address.mid(colon + 1).toUInt(&ok, 16);
            return ok ? port : 0u;
        };
        // The service's end is 127.0.0.1 or ::1, as the kernel writes them.
        const bool toService = columns[2].startsWith("0100007F:")
            || columns[2].startsWith("00000000000000000000000001000000:");
        if (!toService || portOf(columns[1]) != clientPort || portOf(columns[2]) != servicePort)
            continue;
        bool ok = false;
        const uint uid = columns[7].toUInt(&ok);
        if (ok)
            return uid;
    }
    return std::nullopt;
}

std::optional<unsigned> loopbackPeerUser(quint16 clientPort, quint16 servicePort, bool ipv6)
{
    QFile file(ipv6 ? QStringLiteral("/proc/net/tcp6") : QStringLiteral("/proc/net/tcp"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file of the proc file system: read to its end, not by its size.
    return peerUserInTable(file.readAll(), clientPort, servicePort);
}

QString tokenFilePath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An empty path tells the caller that there is no usable runtime directory.
    if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime))
        return {};
    return QDir(runtime).filePath(QStringLiteral("zpchj-service.token"));
}

QByteArray makeToken()
{
    QByteArray bytes(32, Qt::Uninitialized);
    // Fills the 32 bytes as eight 32-bit words; the token is then 64 hex digits.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(bytes.data()),
                                         reinterpret_cast<quint32 *>(bytes.data() + bytes.size()));
    return bytes.toHex();
}

// Writes a temporary file beside the target and renames it over the target, so a reader finds the
// old token or the whole new one, never a part. Returns an empty string on success, otherwise the
// error text.
QString writeTokenFile(const QString &path, const QByteArray &token)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());  // mode 0600
    if (fd < 0)
        return errnoText(errno);
    const QByteArray data = token + '\n';
    qsizetype written = 0;
    int error = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, static_cast<size_t>(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so EIO stands in for it.
            error = n < 0 ? errno : EIO;
            break;
        }
        written += n;
    }
    if (error == 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        error = errno;
    // The descriptor is closed on every path, but an earlier error is the one reported.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return errnoText(error);
    }
    return {};
}

}  // namespace zpchj::service
