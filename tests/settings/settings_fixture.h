// SPDX-License-Identifier: Apache-2.0
#pragma once
// Shared helpers of the settings tests: every test gets its own configuration
// folder (XDG_CONFIG_HOME pointed at a temporary folder), never the real one.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <ftw.h>
#include <grp.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zpchj::settings::testing {

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The names in a folder, sorted.
inline QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Counts what happens to the files of one folder, as the kernel reports it:
// how often each file was opened and how often a file was renamed onto each
// name. Shows how many locks and how many replacements a save took, without
// timing anything.
class FolderWatch {
public:
    explicit FolderWatch(const QString &folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_MOVED_TO);
    }
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;
    ~FolderWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool valid() const { return m_fd >= 0; }
    int opens(const QString &name) { return count(IN_OPEN, name); }
    int renamesOnto(const QString &name) { return count(IN_MOVED_TO, name); }

private:
    int count(uint32_t mask, const QString &name)
    {
        alignas(struct inotify_event) char buffer[8192];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<const struct inotify_event *>(p);
                if (event->len > 0) {
                    const QString file = QFile::decodeName(QByteArray(event->name));
                    if (event->mask & IN_OPEN)
                        ++m_opens[file.toStdString()];
                    if (event->mask & IN_MOVED_TO)
                        ++m_renames[file.toStdString()];
                }
                p += sizeof(struct inotify_event) + event->len;
            }
        }
        const auto &counts = mask == IN_OPEN ? m_opens : m_renames;
        const auto it = counts.find(name.toStdString());
        return it == counts.end() ? 0 : it->second;
    }

    int m_fd;
    std::map<std::string, int> m_opens;
    std::map<std::string, int> m_renames;
};

inline bool runningAsRoot()
{
    return ::geteuid() == 0;
}

inline constexpr uid_t kNobody = 65534;

// Hands tree and everything in it to "nobody", as a user's own folder would be.
inline void handToNobody(const QString &tree)
{
    const QByteArray root = QFile::encodeName(tree);
    ::nftw(
        root.constData(),
        [](const char *path, const struct stat *, int, struct FTW *) {
            return ::lchown(path, kNobody, kNobody) == 0 ? 0 : 1;
        },
        16, FTW_PHYS);
}

// Runs checks in a child process as "nobody" (root only), leaving the files
// as they are, and returns what they report ("" when every check held).
inline std::string asNobody(const std::function<std::string()> &checks)
{
    int out[2];
    if (::pipe(out) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no fork";
    if (child == 0) {
        ::close(out[0]);
        std::string report;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            report = "cannot become nobody";
        else
            report = checks();
        if (report.empty())
            report = "ok";
        (void)!::write(out[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string report;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "checks crashed: " + report;
    return report == "ok" ? std::string() : report;
}

// Runs checks with the rights of an ordinary user and returns what they
// report ("" when every check held). Permission bits stop nothing for root, so
// under root the checks run in a child process as "nobody" (uid 65534), with
// tree (the test's temporary folder) handed over to that user first.
inline std::string asOrdinaryUser(const QString &tree, const std::function<std::string()> &checks)
{
    if (!runningAsRoot())
        return checks();
    handToNobody(tree);
    return asNobody(checks);
}

// A temporary configuration folder for one test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedXdg = qgetenv("XDG_CONFIG_HOME");
        m_hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        m_config = m_dir.path() + QLatin1String("/config");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config));
        m_savedDirs = qgetenv("XDG_CONFIG_DIRS");
        m_hadDirs = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS");
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(systemFolder()));
        settingsEnvironment() = SettingsEnvironment{};
    }

    void TearDown() override
    {
        if (m_hadXdg)
            qputenv("XDG_CONFIG_HOME", m_savedXdg);
        else
            qunsetenv("XDG_CONFIG_HOME");
        if (m_hadDirs)
            qputenv("XDG_CONFIG_DIRS", m_savedDirs);
        else
            qunsetenv("XDG_CONFIG_DIRS");
        settingsEnvironment() = SettingsEnvironment{};
        // A test may have made files unreadable; make the folder removable.
        QDir(m_dir.path()).removeRecursively();
    }

    QString configFolder() const { return m_config; }
    QString settingsFile() const { return m_config + QLatin1String("/Xshst.jx"); }
    QString tempPath() const { return m_dir.path(); }
    // The system's configuration folder of the test (XDG_CONFIG_DIRS), for a
    // desk's settings file; made by the test that needs it.
    QString systemFolder() const { return m_dir.path() + QLatin1String("/system"); }

    // Saves on this thread give up on a held lock after a short wait, for
    // the tests of a lock that is never released.
    static void waitBrieflyForLocks() { settingsEnvironment().lockWait = std::chrono::milliseconds(100); }

    void makeConfigFolder() { ASSERT_TRUE(QDir().mkpath(m_config)); }

    void putSettingsFile(const QByteArray &bytes)
    {
        makeConfigFolder();
        writeBytes(settingsFile(), bytes);
    }

    static QByteArray fixture(const char *name)
    {
        const QByteArray src = qgetenv("ZPCHJ_SOURCE_DIR");
        return readBytes(QFile::decodeName(src) + QLatin1String("/tests/data/settings/") + QLatin1String(name));
    }

private:
    QTemporaryDir m_dir;
    QString m_config;
    QByteArray m_savedXdg;
    bool m_hadXdg = false;
    QByteArray m_savedDirs;
    bool m_hadDirs = false;
};

}  // namespace zpchj::settings::testing
