// SPDX-License-Identifier: Apache-2.0
#pragma once
// A CUPS scheduler (cupsd) of the test's own, for the tests that print on
// real queues: its configuration, socket, spool, log and state folders live
// in a temporary folder, and its queues write what they print into files
// there. While it lives, CUPS_SERVER names its socket (for this process and
// every program it starts, as for any CUPS client) and TMPDIR a folder of its
// own, so a test sees the job files of its own jobs only. It never touches
// the system's scheduler or configuration, and stops its cupsd by process id.
// Header only.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace zpchj::tests {

class CupsScheduler {
public:
    // A PDF printer of our own (tests/data): its queue writes PDF to the
    // device, takes custom sheets and reports a printable area inside the
    // paper.
    static QString testPpd()
    {
        return qEnvironmentVariable("ZPCHJ_SOURCE_DIR") + QStringLiteral("/tests/data/zpchj-test-pdf.ppd");
    }

    CupsScheduler()
    {
        // Filters run as the scheduler's unprivileged user: it must reach the
        // folder and write the output file.
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        for (const char *sub : {"root", "root/ppd", "root/ssl", "spool", "log", "state", "cache", "out", "tmp"})
            QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
        ::chmod(QFile::encodeName(path(QStringLiteral("out"))).constData(), 0777);
        write(QStringLiteral("root/cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel debug\nWebInterface No\nBrowsing No\nPreserveJobFiles Yes\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                  .arg(socket()));
        write(QStringLiteral("root/cups-files.conf"),
              QStringLiteral("ServerRoot %1/root\nRequestRoot %1/spool\nStateDir %1/state\nCacheDir %1/cache\n"
                             "TempDir %1/spool\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\nPrintcap %1/state/printcap\nFileDevice Yes\n")
                  .arg(m_dir.path()));
        m_process.setProgram(QStringLiteral("/usr/sbin/cupsd"));
        m_process.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("root/cupsd.conf")),
                                QStringLiteral("-s"), path(QStringLiteral("root/cups-files.conf"))});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
        m_process.waitForStarted(10000);
        qputenv("CUPS_SERVER", socket().toUtf8());
        cupsSetServer(nullptr);
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", path(QStringLiteral("tmp")).toUtf8());
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000 && m_process.state() == QProcess::Running) {
            // lpstat -r exits 0 either way; only its answer tells.
            int rc = -1;
            const QString answer = run(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket(), QStringLiteral("-r")},
                                       &rc);
            if (rc == 0 && answer.contains(QStringLiteral("scheduler is running"))) {
                m_running = true;
                break;
            }
            QThread::msleep(100);
        }
    }

    ~CupsScheduler()
    {
        if (m_oldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process.processId()), SIGTERM);
            if (!m_process.waitForFinished(10000)) {
                ::kill(pid_t(m_process.processId()), SIGKILL);
                m_process.waitForFinished(5000);
            }
        }
    }

    CupsScheduler(const CupsScheduler &) = delete;
    CupsScheduler &operator=(const CupsScheduler &) = delete;

    bool running() const { return m_running; }
    // Sends the scheduler a signal (stop, continue, kill).
    void signal(int sig)
    {
        ::kill(pid_t(m_process.processId()), sig);
        if (sig == SIGKILL)
            m_process.waitForFinished(10000);
    }
    QString socket() const { return path(QStringLiteral("cups.sock")); }
    QString path(const QString &rel) const { return m_dir.filePath(rel); }
    // The end of the scheduler's error log.
    QString log() const
    {
        QFile f(path(QStringLiteral("log/error_log")));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll().right(4000));
    }
    QString output() { return QString::fromUtf8(m_process.readAll()); }

    // The test's PDF printer in another make, written into this scheduler's
    // folder: filtered through pdftopdf as a desk printer's queue is (it
    // makes the copies, puts pages several to a sheet, scales a page onto
    // the sheet), and without custom sizes (A4 and Letter only).
    enum PpdMake { ThroughPdftopdf = 1, FixedSizesOnly = 2 };
    QString ppdVariant(int make)
    {
        QFile in(testPpd());
        in.open(QIODevice::ReadOnly);
        QStringList lines;
        for (const QString &line : QString::fromLatin1(in.readAll()).split(u'\n')) {
            if ((make & FixedSizesOnly)
                && (line.contains(QStringLiteral("CustomPageSize"))
                    || line.startsWith(QStringLiteral("*VariablePaperSize"))
                    || line.startsWith(QStringLiteral("*MaxMedia"))))
                continue;
            if ((make & ThroughPdftopdf) && line.startsWith(QStringLiteral("*cupsFilter:")))
                lines << QStringLiteral("*cupsFilter: \"application/vnd.cups-pdf 0 -\"");
            else
                lines << line;
        }
        const QString rel = QStringLiteral("root/variant-%1.ppd").arg(make);
        write(rel, lines.join(u'\n'));
        return path(rel);
    }

    // A queue of the PDF driver (or of the PPD given) that writes into
    // out/<file>.
    bool addQueue(const QString &name, const QString &file, const QString &ppd = {})
    {
        int rc = -1;
        const QString out = run(QStringLiteral("lpadmin"),
                                {QStringLiteral("-h"), socket(), QStringLiteral("-p"), name, QStringLiteral("-v"),
                                 QStringLiteral("file://") + path(QStringLiteral("out/") + file), QStringLiteral("-P"),
                                 ppd.isEmpty() ? testPpd() : ppd, QStringLiteral("-E")},
                                &rc);
        if (rc != 0)
            ADD_FAILURE() << "lpadmin: " << out.toStdString();
        return rc == 0;
    }
    // Runs one of CUPS's administration programs on this scheduler.
    bool admin(const QString &program, QStringList args)
    {
        int rc = -1;
        const QString out = run(program, QStringList{QStringLiteral("-h"), socket()} + args, &rc);
        if (rc != 0)
            ADD_FAILURE() << program.toStdString() << ": " << out.toStdString();
        return rc == 0;
    }
    bool removeQueue(const QString &name)
    {
        int rc = -1;
        run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), socket(), QStringLiteral("-x"), name}, &rc);
        return rc == 0;
    }

    // Runs a program to its end (at most a minute); its output and errors.
    static QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
        }
        if (exitCode)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    }

private:
    void write(const QString &rel, const QString &text)
    {
        QFile f(path(rel));
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/zpchj-cupsd-XXXXXX")};
    QProcess m_process;
    QByteArray m_oldTmp;
    bool m_running = false;
};

}  // namespace zpchj::tests
