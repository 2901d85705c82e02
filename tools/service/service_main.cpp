// SPDX-License-Identifier: Apache-2.0
// zpchj-service: the print service for invoicing programs that run in the
// browser. It runs in the clerk's desktop session, listens on the loopback
// address only, and opens the same dialogs as zpchj-host when an allowed
// web page asks (print_service.h).
//
//   zpchj-service [--port N] [--request-timeout SECONDS] [--script-file FILE]

#include "core/runtime_error.h"
#include "core/translation.h"
#include "forms/dialog_application.h"
#include "settings/settings.h"
#include "tools/service/print_service.h"
#include "tools/service/request_guard.h"
#include "tools/service/service_access.h"

#include <zpchj.h>

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QLocale>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>

namespace {

using zpchj::translate;

// Reads the command line, then brings the print service up in a fixed order: the dialogs'
// application object, the allowed origins, the token file, the listeners on the two loopback
// addresses, the signal handlers and at last the event loop. Bad arguments end in usage() with
// status 2, a start that fails returns 1, and otherwise the status is that of the event loop.
// SIGTERM and SIGINT reach the service's stop() by way of signalPipe: onSignal writes a byte, and
// a notifier in the event loop reads it.
constexpr const char *kUsage = QT_TRANSLATE_NOOP(
    "zpchj-host",
    "usage: zpchj-service [--port N] [--request-timeout SECONDS] [--script-file FILE]\n"
    "  --port N                  listen on port N of 127.0.0.1 and ::1 (default: [service] Port of the\n"
    "                            settings file, else %1; 0: a free port, printed on stdout)\n"
    "  --request-timeout SECONDS the time a client has to send its whole request (1 to 300, default 10)\n"
    "  --script-file FILE        for tests only: run zpchj-host's dialog actions from FILE on every\n"
    "                            dialog, under [cheque] and [saleslist], one argument a line\n"
    "  --help, --version\n"
    "allowed web page origins: key Origins of section [service] of the settings file; the token for\n"
    "other programs: $XDG_RUNTIME_DIR/zpchj-service.token. More in man zpchj-service\n");

// Writes to stderr and returns 2 for main to pass on, where --help prints the same text to stdout
// and returns 0. An empty problem leaves just the usage text.
int usage(const QString &problem)
{
    QTextStream err(stderr);
    if (!problem.isEmpty())
        err << "zpchj-service: " << problem << '\n';
    err << translate("zpchj-host", kUsage).arg(zpchj::service::kDefaultPort);
    return 2;
}

// SIGTERM and SIGINT, turned into an event of the event loop.
int signalPipe[2] = {-1, -1};

// A signal can interrupt the program at any instruction, so the handler may call only
// async-signal-safe functions. write() is one; Qt calls and the service's stop() are not, which is
// why they wait for the event loop.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// Blanks around the number are dropped; "65535" passes, while "65536", "-1" and an empty text give
// nullopt. 0 passes too, and the caller decides whether it is acceptable.
std::optional<int> portOf(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 0 || port > 65535)
        return std::nullopt;
    return port;
}

}  // namespace

int main(int argc, char *argv[])
{
    // The service answers web pages in Chinese, whatever the locale of the
    // session that started it.
    zpchj::loadTranslation(QStringLiteral("zpchj-host"), QStringLiteral(":/i18n"),
                           QLocale(QLocale::Chinese, QLocale::China));

    QStringList arguments;
    // The application object does not exist yet, so the arguments are taken from argv and not from
    // QCoreApplication.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // Stays empty unless --port is given, so the stored port is read only when it is needed and a
    // bad one cannot stop a start with --port.
    std::optional<int> port;
    int timeoutSeconds = 10;
    std::optional<QString> scriptFile;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            QTextStream(stdout) << translate("zpchj-host", kUsage).arg(zpchj::service::kDefaultPort);
            return 0;
        }
        if (a == QLatin1String("--version")) {
            QTextStream(stdout) << "zpchj-service " << ZPCHJ_VERSION_STRING << '\n';
            return 0;
        }
        const bool takesValue = a == QLatin1String("--port") || a == QLatin1String("--request-timeout")
            || a == QLatin1String("--script-file");
        if (!takesValue)
            return usage(translate("zpchj-host", "unknown option \"%1\"").arg(a));
        // Whatever follows counts as the value, even another option: "--port --version" hands
        // "--version" to portOf, which refuses it.
        if (i + 1 >= arguments.size())
            return usage(translate("zpchj-host", "%1 needs a value").arg(a));
        const QString value = arguments.at(++i);
        if (a == QLatin1String("--port")) {
            port = portOf(value);
            if (!port)
                return usage(translate("zpchj-host", "--port takes a number from 0 to 65535, not \"%1\"").arg(value));
        } else if (a == QLatin1String("--request-timeout")) {
            bool ok = false;
            timeoutSeconds = value.toInt(&ok);
            if (!ok || timeoutSeconds < 1 || timeoutSeconds > 300)
                return usage(
                    translate("zpchj-host", "--request-timeout takes 1 to 300 seconds, not \"%1\"").arg(value));
        } else {
            scriptFile = value;
        }
    }

    QTextStream err(stderr);
    zpchj::service::DialogScripts scripts;
    if (scriptFile) {
        try {
            scripts = zpchj::service::readDialogScripts(*scriptFile);
        } catch (const zpchj::RuntimeError &e) {
            return usage(QStringLiteral("--script-file: ") + QString::fromUtf8(e.what()));
        }
    }
    // --port wins over the settings file, which wins over kDefaultPort.
    if (!port) {
        const QString stored = zpchj::settings::ReadSetting(QString::fromLatin1(zpchj::service::kSettingsSection),
                                                            QString::fromLatin1(zpchj::service::kPortKey));
        port = stored.isEmpty() ? std::optional<int>(zpchj::service::kDefaultPort) : portOf(stored);
        // A stored 0 is refused although --port 0 is accepted: a free port differs from start to
        // start, so it has to be asked for on the command line. A stored "70000" ends here as
        // well, since portOf gives nullopt.
        if (!port || *port == 0) {
            err << translate("zpchj-host", "zpchj-service: [service] Port of the settings file is not a port: \"%1\"")
                       .arg(stored)
                << '\n';
            return 1;
        }
    }

    // The dialogs' application object, on this thread, before anything else.
    try {
        zpchj::forms::ensureDialogApplication();
    } catch (const zpchj::RuntimeError &e) {
        err << translate("zpchj-host", "zpchj-service: cannot open the dialogs: %1").arg(QString::fromUtf8(e.what()))
            << '\n';
        return 1;
    }

    QStringList refused;
    const QStringList origins = zpchj::service::allowedOrigins(&refused);
    // A bad entry is reported but does not stop the start; the remaining origins still count.
    for (const QString &entry : refused)
        err << translate("zpchj-host",
                         "zpchj-service: [service] Origins: \"%1\" is not an origin such as "
                         "https://erp.example.com; left out")
                   .arg(entry)
            << '\n';
    if (origins.isEmpty())
        err << translate("zpchj-host", "zpchj-service: no web page origin is allowed yet ([service] Origins)") << '\n';

    // The token for programs that are not browsers; a new one every start.
    QByteArray token;
    const QString tokenFile = zpchj::service::tokenFilePath();
    // Without a runtime folder the token stays empty and the start goes on. The empty token later
    // also tells that there is no file to remove.
    if (tokenFile.isEmpty()) {
        err << translate("zpchj-host",
                         "zpchj-service: XDG_RUNTIME_DIR is not set; no token, only allowed web pages "
                         "are answered")
            << '\n';
    } else {
        token = zpchj::service::makeToken();
        if (const QString problem = zpchj::service::writeTokenFile(tokenFile, token); !problem.isEmpty()) {
            err << translate("zpchj-host", "zpchj-service: cannot write the token file %1: %2").arg(tokenFile, problem)
                << '\n';
            return 1;
        }
    }

    zpchj::service::PrintService service(token, std::move(scripts));
    const std::chrono::seconds timeLimit(timeoutSeconds);
    auto *v4 = new zpchj::service::RequestGuard(timeLimit, &service);
    if (!v4->listen(QHostAddress::LocalHost, static_cast<quint16>(*port))) {
        err << translate("zpchj-host", "zpchj-service: cannot listen on 127.0.0.1:%1: %2")
                   .arg(*port)
                   .arg(v4->errorString())
            << '\n';
        if (!token.isEmpty())
            QFile::remove(tokenFile);
        return 1;
    }
    service.bind(v4);
    // With --port 0 the system picks the port, so the real number is asked for after listen(). If
    // it picked 40123, ::1 is tried on 40123 too, and both addresses are printed with that port.
    const quint16 listening = v4->serverPort();
    QString where = QStringLiteral("http://127.0.0.1:%1").arg(listening);
    auto *v6 = new zpchj::service::RequestGuard(timeLimit, &service);
    if (v6->listen(QHostAddress::LocalHostIPv6, listening)) {
        service.bind(v6);
        where += QStringLiteral(" http://[::1]:%1").arg(listening);
    } else {
        delete v6;  // a desk without IPv6: 127.0.0.1 serves
    }

    // End 0 is read by the notifier, end 1 is written by onSignal. If the pair cannot be made, the
    // handlers are not installed and the two signals keep the action they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &service);
        QObject::connect(notifier, &QSocketNotifier::activated, &service, [&service] {
            char byte;
            // Takes the byte out of the socket; left there, it would keep the notifier firing.
            [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
            service.stop();
        });
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // System calls that a signal interrupts are restarted where the system allows it, instead
        // of failing with EINTR.
        action.sa_flags = SA_RESTART;
        // Installed only after the pair and the notifier exist, because onSignal writes to
        // signalPipe[1] without checking it.
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    }

    // The one line a script or a test waits for.
    QTextStream(stdout) << "zpchj-service: listening on " << where << Qt::endl;
    const int status = QCoreApplication::exec();
    // The token dies with this process, so its file goes too.
    if (!token.isEmpty())
        QFile::remove(tokenFile);
    return status;
}
