// SPDX-License-Identifier: Apache-2.0
// Several host programs closing their dialogs at the same moment, one of them
// killed at random moments: no key whose write returned is lost, the file
// stays whole, and no temporary file is left behind.

#include "settings/settings.h"

#include "tests/settings/settings_fixture.h"

#include <QFileInfo>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zpchj::settings {
namespace {

using testing::folderEntries;
using testing::SettingsTest;
using Clock = std::chrono::steady_clock;

constexpr int kSteadyWriters = 4;
constexpr int kVictim = kSteadyWriters;  // the writer that gets killed
constexpr int kKeysPerWriter = 4;        // two keys in each of the two sections
constexpr auto kDuration = std::chrono::milliseconds(3000);
constexpr int kLeastWrites = 8;  // each steady writer's writes, however loaded the machine

struct Slot {
    QString section;
    QString key;
};

// The key a writer's seq-th write goes to: each writer has keys of its own in
// both sections, so the last value of every key is well defined.
Slot slotOf(int writer, int seq)
{
    const int k = seq % kKeysPerWriter;
    return {k < 2 ? QStringLiteral("zhpdy") : QStringLiteral("fpqddy"),
            QStringLiteral("K%1%2").arg(writer).arg(QLatin1Char(k % 2 ? 'b' : 'a'))};
}

QString valueOf(int writer, int generation, int seq)
{
    return QStringLiteral("w%1g%2s%3").arg(writer).arg(generation).arg(seq);
}

std::string logPath(const QString &folder, int writer, int generation)
{
    return QFile::encodeName(folder + QStringLiteral("/log-%1-%2").arg(writer).arg(generation)).toStdString();
}

// Child process: writes until the deadline, logging each write that returned
// as "seq status" in one write() call, so a kill never leaves half a line.
[[noreturn]] void runWriter(const std::string &log, int writer, int generation, Clock::time_point end)
{
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        ::_exit(2);
    // What counts here is that no stored write is lost, not how long a write
    // waits: on a machine loaded by a parallel test run (under the
    // sanitizers too) four writers and a killed one can keep the lock busy
    // past the dialogs' two seconds.
    settingsEnvironment().lockWait = std::chrono::seconds(30);
    // Under a loaded machine one writer can wait out the others for most of
    // the run; it goes on past the deadline until it has its few writes, so
    // every writer's keys are checked.
    for (int seq = 0; Clock::now() < end || seq < kLeastWrites; ++seq) {
        const Slot slot = slotOf(writer, seq);
        const WriteStatus status = writeSettingChecked(slot.section, slot.key, valueOf(writer, generation, seq));
        const std::string line = std::to_string(seq) + ' ' + std::to_string(static_cast<int>(status)) + '\n';
        if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            ::_exit(3);
    }
    ::close(fd);
    ::_exit(0);
}

struct LoggedWrite {
    int seq;
    WriteStatus status;
};

std::vector<LoggedWrite> readLog(const std::string &log)
{
    std::vector<LoggedWrite> writes;
    const QByteArray text = testing::readBytes(QString::fromStdString(log));
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            writes.push_back({parts[0].toInt(), static_cast<WriteStatus>(parts[1].toInt())});
    }
    return writes;
}

TEST_F(SettingsTest, ConcurrentWritersWithOneKilledLoseNoReturnedWrite)
{
    makeConfigFolder();
    const QString logs = tempPath();
    const auto seed = static_cast<unsigned>(Clock::now().time_since_epoch().count());
    std::mt19937 random(seed);
    SCOPED_TRACE("random seed " + std::to_string(seed));
    const Clock::time_point end = Clock::now() + kDuration;

    std::vector<pid_t> steady;
    for (int w = 0; w < kSteadyWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            runWriter(logPath(logs, w, 0), w, 0, end);
        steady.push_back(pid);
    }

    // The victim runs generation after generation, each killed after a random
    // few milliseconds, mostly in the middle of a write.
    int generations = 0;
    int killsLeavingTemporaries = 0;
    std::uniform_int_distribution<int> lifeMicros(500, 30000);
    while (Clock::now() < end) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            runWriter(logPath(logs, kVictim, generations), kVictim, generations, end);
        std::this_thread::sleep_for(std::chrono::microseconds(lifeMicros(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        for (const QString &name : folderEntries(configFolder())) {
            if (name.startsWith(QLatin1String(".Xshst.jx.tmp-"))) {
                ++killsLeavingTemporaries;
                break;
            }
        }
        ++generations;
    }
    for (pid_t pid : steady) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer failed, status " << status;
    }

    const ProfileContent content = loadProfileFile(settingsFile());
    ASSERT_EQ(content.state, FileState::Utf8);

    // Steady writers logged every write: each key holds the value of the last
    // stored write to it.
    int storedWrites = 0;
    for (int w = 0; w < kSteadyWriters; ++w) {
        std::map<int, QString> expected;  // key index -> value
        const std::vector<LoggedWrite> writes = readLog(logPath(logs, w, 0));
        for (const LoggedWrite &lw : writes) {
            EXPECT_EQ(lw.status, WriteStatus::Stored) << "writer " << w << " seq " << lw.seq;
            if (lw.status == WriteStatus::Stored) {
                expected[lw.seq % kKeysPerWriter] = valueOf(w, 0, lw.seq);
                ++storedWrites;
            }
        }
        EXPECT_GE(writes.size(), size_t(kLeastWrites)) << "writer " << w << " hardly wrote";
        for (int k = 0; k < kKeysPerWriter; ++k) {
            const Slot slot = slotOf(w, k);
            const std::optional<QString> got = detail::findValue(content.bytes, slot.section, slot.key);
            if (expected.count(k)) {
                ASSERT_TRUE(got.has_value()) << qPrintable(slot.section) << "/" << qPrintable(slot.key);
                EXPECT_EQ(*got, expected[k]) << qPrintable(slot.key);
            } else {
                EXPECT_FALSE(got.has_value());
            }
        }
    }

    // The victim's write in flight when it was killed may or may not have
    // reached the file; every write it logged did.
    std::map<int, std::set<QString>> possible;  // key index -> values the file may hold
    for (int k = 0; k < kKeysPerWriter; ++k)
        possible[k] = {QString()};  // absent
    for (int g = 0; g < generations; ++g) {
        int next = 0;
        for (const LoggedWrite &lw : readLog(logPath(logs, kVictim, g))) {
            if (lw.status == WriteStatus::Stored)
                possible[lw.seq % kKeysPerWriter] = {valueOf(kVictim, g, lw.seq)};
            next = lw.seq + 1;
        }
        possible[next % kKeysPerWriter].insert(valueOf(kVictim, g, next));
    }
    for (int k = 0; k < kKeysPerWriter; ++k) {
        const Slot slot = slotOf(kVictim, k);
        const QString got = detail::findValue(content.bytes, slot.section, slot.key).value_or(QString());
        EXPECT_TRUE(possible[k].count(got)) << qPrintable(slot.key) << " = " << qPrintable(got);
    }

    // One more write clears whatever a killed writer left behind.
    EXPECT_EQ(writeSettingChecked(QStringLiteral("zhpdy"), QStringLiteral("Tl"), QStringLiteral("1")),
              WriteStatus::Stored);
    EXPECT_EQ(folderEntries(configFolder()),
              (QStringList{QStringLiteral("Xshst.jx"), QStringLiteral("Xshst.jx.lock")}));

    std::printf("[ stress   ] %d stored writes by %d writers, victim killed %d times, "
                "%d kills left a temporary file\n",
                storedWrites, kSteadyWriters, generations, killsLeavingTemporaries);
}

}  // namespace
}  // namespace zpchj::settings
