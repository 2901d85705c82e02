// SPDX-License-Identifier: Apache-2.0
#include "forms/dialog_application.h"

#include "core/runtime_error.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QThread>
#include <QTranslator>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace zpchj::forms {

namespace {

// Platforms that need no display.
bool isScreenless(const QByteArray &name)
{
    // Compared with the bare name, after choosePlatform has cut off options; platformProblem
    // accepts these once their plugin file is found and tries no connection.
    return name == "offscreen" || name == "minimal" || name == "minimalegl" || name == "vnc" || name == "linuxfb"
        || name == "eglfs" || name == "vkkhrdisplay";
}

// Whether the platform plugin file is installed, as far as can be told: a
// plugin folder that exists but lacks the file means no.
bool pluginInstalled(const QByteArray &name)
{
    // "xcb" gives libqxcb.so and "wayland-egl" gives libqwayland-egl.so; plain "wayland" does not
    // fit the pattern and is spelled out.
    const QString file = name == "wayland" ? QStringLiteral("libqwayland-generic.so")
                                           : QStringLiteral("libq%1.so").arg(QString::fromLatin1(name));
    QStringList dirs;
    const QByteArray extra = qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!extra.isEmpty())
        dirs << QString::fromLocal8Bit(extra);
    dirs << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    bool anyDir = false;
    for (const QString &dir : dirs) {
        if (!QDir(dir).exists())
            continue;
        anyDir = true;
        if (QFileInfo::exists(dir + QLatin1Char('/') + file))
            return true;
    }
    // With no plugin folder to look in, nothing speaks against the platform, so it passes and the
    // display probe decides.
    return !anyDir;
}

// Connects to the X server the way Qt's X11 platform will, and lets go again.
std::string probeX11()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return "DISPLAY is not set";
    // Loaded at run time, so that a system without the X11 client library gets a reason instead of
    // a failure to load this code.
    void *xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb)
        return "the X11 client library libxcb.so.1 is missing";
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    std::string reason;
    if (!connect || !hasError || !disconnect) {
        reason = "the X11 client library libxcb.so.1 is unusable";
    } else {
        void *connection = connect(display.constData(), nullptr);
        if (!connection || hasError(connection))
            reason = "cannot connect to the X display \"" + display.toStdString() + "\" (DISPLAY)";
        // xcb_connect hands back an object even when the connection failed, and that object too
        // must be released. This has to come before dlclose, after which the three function
        // pointers are dead.
        if (connection)
            disconnect(connection);
    }
    dlclose(xcb);
    return reason;
}

std::string probeWayland()
{
    const QByteArray display = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty())
        return "WAYLAND_DISPLAY is not set";
    QByteArray path = display;
    // An absolute WAYLAND_DISPLAY is the socket's path itself; a name such as "wayland-0" is
    // looked up under XDG_RUNTIME_DIR.
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return "XDG_RUNTIME_DIR is not set, so the Wayland display \"" + display.toStdString()
                + "\" cannot be found";
        path = runtime + '/' + display;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The >= leaves room for the closing zero, which the zeroed address supplies: with a sun_path
    // of 108 bytes, a path of 107 fits and one of 108 is refused.
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return "the Wayland display path is too long";
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return "cannot open a socket for the Wayland display";
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok ? std::string()
              : "cannot connect to the Wayland display \"" + display.toStdString() + "\" (WAYLAND_DISPLAY)";
}

// Why the named platform cannot start, or empty when it can.
std::string platformProblem(const QByteArray &name)
{
    if (!pluginInstalled(name))
        return "the Qt platform plugin \"" + name.toStdString() + "\" is not installed";
    if (isScreenless(name))
        return {};
    if (name == "xcb")
        return probeX11();
    // Covers variants such as "wayland-egl" too. A platform that matches none of these tests is
    // accepted on its plugin file alone.
    if (name.startsWith("wayland"))
        return probeWayland();
    return {};
}

struct Choice {
    QByteArray platform;  // with its options, as for -platform; empty: none usable
    std::string reason;
};

// Takes the first candidate without a problem and otherwise joins the reasons of all. For
// "wayland;offscreen:size=800x600" with no Wayland display reachable, the first part leaves a
// reason, the second is probed as "offscreen" and returned with its size option.
Choice choosePlatform()
{
    QList<QByteArray> candidates;
    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    if (!requested.isEmpty()) {
        candidates = requested.split(';');
    } else {
        // In a Wayland session xcb stays as the second choice, so an X display can still serve
        // when the Wayland one cannot.
        if (qgetenv("XDG_SESSION_TYPE") == "wayland" && !qgetenv("WAYLAND_DISPLAY").isEmpty())
            candidates << "wayland";
        candidates << "xcb";
    }
    std::string reasons;
    for (const QByteArray &candidate : candidates) {
        const QByteArray name = candidate.split(':').value(0).trimmed();
        if (name.isEmpty())
            continue;
        const std::string problem = platformProblem(name);
        if (problem.empty())
            return {candidate.trimmed(), {}};
        if (!reasons.empty())
            reasons += "; ";
        reasons += problem;
    }
    // Replaces what the xcb probe reported, which would name DISPLAY alone.
    if (requested.isEmpty() && qgetenv("DISPLAY").isEmpty() && qgetenv("WAYLAND_DISPLAY").isEmpty())
        reasons = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    // Only a requested setting can get here: the default list holds xcb, which has either been
    // returned or left a reason.
    if (reasons.empty())  // a setting such as ";" or ":size=800x600"
        reasons = "QT_QPA_PLATFORM=\"" + requested.toStdString() + "\" names no Qt platform";
    return {{}, reasons + " (QT_QPA_PLATFORM=offscreen runs without a screen)"};
}

// The arguments of the application object the component creates; they live
// as long as the object (the rest of the process).
struct Arguments {
    int argc = 3;
    char name[8] = "zpchj";
    char option[16] = "-platform";
    QByteArray platform;
    // The last entry stays null to end the list. The others point into this same object, so it
    // must not be copied or moved once they are set.
    char *argv[4] = {nullptr, nullptr, nullptr, nullptr};
};

// Qt's Chinese translation, loaded once per application object (it is its
// child, so it goes with it), and how many QtChineseTexts hold it now.
struct QtChinese {
    // Becomes null when the application object deletes its child, so a later application object
    // gets a translator of its own.
    QPointer<QTranslator> translator;
    // Stays false after a failed load, and the file is not tried again while that translator
    // lives.
    bool loaded = false;
    int holders = 0;
};

QtChinese &qtChinese()
{
    static QtChinese c;
    return c;
}

}  // namespace

QtChineseTexts::QtChineseTexts()
{
    QtChinese &c = qtChinese();
    // The count goes up before either early return, so that each destructor's decrement has its
    // match. Only the step from 0 to 1 installs; a nested object finds 1 or more and leaves.
    if (c.holders++ > 0 || !QCoreApplication::instance())
        return;
    if (!c.translator) {
        c.translator = new QTranslator(QCoreApplication::instance());
        c.loaded = c.translator->load(QStringLiteral("qtbase_zh_CN"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    if (c.loaded)
        QCoreApplication::installTranslator(c.translator);
}

QtChineseTexts::~QtChineseTexts()
{
    QtChinese &c = qtChinese();
    // The decrement stands first so that it runs for each object, even when there is nothing to
    // remove.
    if (--c.holders == 0 && c.translator && c.loaded)
        QCoreApplication::removeTranslator(c.translator);
}

bool QtChineseTexts::installed()
{
    const QtChinese &c = qtChinese();
    return c.holders > 0 && c.translator && c.loaded;
}

std::string missingDisplayReason()
{
    if (QCoreApplication::instance())
        return {};
    // Nothing is remembered: each call without an application object probes the displays afresh.
    return choosePlatform().reason;
}

void ensureDialogApplication()
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        if (app->thread() != QThread::currentThread())
            throw RuntimeError(errors::kAutomationError,
                               "a dialog can only be opened on the thread that runs the application object "
                               "(the thread of the first dialog or of the host's QApplication)");
        // A plain QCoreApplication or QGuiApplication fails this cast; neither can carry widgets.
        if (!qobject_cast<QApplication *>(app))
            throw RuntimeError(errors::kAutomationError,
                               "the host's application object is not a QApplication, so no dialog can be shown");
        return;
    }
    const Choice choice = choosePlatform();
    if (choice.platform.isEmpty())
        throw RuntimeError(errors::kAutomationError, "cannot open a dialog: " + choice.reason);

    // Plain pointers that are never deleted, so no static destructor takes the application down
    // when the process exits.
    static Arguments *arguments = nullptr;
    static QApplication *application = nullptr;
    arguments = new Arguments;
    arguments->platform = choice.platform;
    arguments->argv[0] = arguments->name;
    arguments->argv[1] = arguments->option;
    // Points into the platform's own bytes, so platform must be set before this and left unchanged
    // afterwards.
    arguments->argv[2] = arguments->platform.data();
    // QApplication keeps references to argc and argv, hence the heap object. The -platform option
    // outranks QT_QPA_PLATFORM, so Qt starts the very candidate that was probed.
    application = new QApplication(arguments->argc, arguments->argv);
    // By default Qt quits once the last window closes; here dialogs come and go while the
    // application object stays for the next one.
    application->setQuitOnLastWindowClosed(false);
}

}  // namespace zpchj::forms
