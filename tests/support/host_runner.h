// SPDX-License-Identifier: Apache-2.0
#pragma once
// Runs the sample host bin/zpchj-host as a user runs it, for the tests that
// drive the component end to end through it. Header only, so that a test
// needs nothing beyond Qt Core to use it.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <utility>

#include <sys/resource.h>

namespace zpchj::tools {

struct HostRun {
    int exitCode = -1;
    bool crashed = true;  // also when it did not finish in time
    QString out;
    QString err;
    // Both streams, standard output first, for messages that may go to either.
    QString output() const { return out + err; }
};

// How to run it: HostOptions().config(folder).withoutDisplay().
struct HostOptions {
    // The folder of the settings file; empty: the test's own (set by ctest).
    QString configHome;
    // No display of any kind: a dialog run has to do without one.
    bool noDisplay = false;
    // Further variables, name and value.
    QList<std::pair<QString, QString>> environment;
    int timeoutMs = 120000;
    // The largest file it may write, in bytes (RLIMIT_FSIZE, as `ulimit -f`
    // sets it); 0 for the limit the test runs under.
    quint64 fileSizeLimit = 0;

    HostOptions &config(const QString &folder)
    {
        configHome = folder;
        return *this;
    }
    HostOptions &withoutDisplay()
    {
        noDisplay = true;
        return *this;
    }
    HostOptions &set(const QString &name, const QString &value)
    {
        environment.append({name, value});
        return *this;
    }
    HostOptions &timeout(int ms)
    {
        timeoutMs = ms;
        return *this;
    }
    HostOptions &fileSizeAtMost(quint64 bytes)
    {
        fileSizeLimit = bytes;
        return *this;
    }
};

// A sample document of examples/, by its file name.
inline QString example(const char *name)
{
    return qEnvironmentVariable("ZPCHJ_SOURCE_DIR") + QStringLiteral("/examples/") + QLatin1String(name);
}

inline QString hostProgram()
{
    return qEnvironmentVariable("ZPCHJ_BINARY_DIR") + QStringLiteral("/bin/zpchj-host");
}

inline HostRun runHost(const QStringList &arguments, const HostOptions &options = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!options.configHome.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), options.configHome);
    if (options.noDisplay)
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(QString::fromUtf8(name));
    for (const auto &[name, value] : options.environment)
        env.insert(name, value);
    QProcess process;
    process.setProcessEnvironment(env);
    if (options.fileSizeLimit > 0) {
        const rlim_t limit = options.fileSizeLimit;
        // In the child, between fork and exec: only what is safe there.
        process.setChildProcessModifier([limit] {
            struct rlimit r {};
            ::getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = limit;
            ::setrlimit(RLIMIT_FSIZE, &r);
        });
    }
    process.start(hostProgram(), arguments);
    HostRun run;
    if (!process.waitForFinished(options.timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("zpchj-host did not finish in time");
        return run;
    }
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace zpchj::tools
