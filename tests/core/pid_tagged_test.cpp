// SPDX-License-Identifier: Apache-2.0
// Temporary names that carry their maker's process id, and the removal of
// the folders that killed runs left behind.
#include "core/pid_tagged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace zpchj {
namespace {

// Checks making and parsing names that carry a process id, telling live processes from ended ones,
// and clearing out folders by that id. The ended id comes from a child that exits at once and is
// waited for, since an unreaped child would still hold its id. The folder test builds its entries
// in a temporary parent, runs the removal once and compares what is left.
long long deadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(PidTagged, NamesCarryTheProcessId)
{
    const QString name = pidTaggedName(u".zpchj-"_qs, u".part"_qs);
    EXPECT_EQ(taggedPid(name, u".zpchj-"_qs, u".part"_qs), ::getpid());
    // Both calls have the same arguments and the same process id, so the names can differ only in
    // the part after the id.
    EXPECT_NE(name, pidTaggedName(u".zpchj-"_qs, u".part"_qs));
    struct Case {
        const char *name;
        long long pid;
    };
    // The last part must be exactly six letters or digits: "abcDE9" gives 123, while five, seven
    // or an underscore give -1. A missing, empty or signed id and a foreign prefix or suffix give
    // -1 too.
    const Case cases[] = {
        {".zpchj-123-abcDE9.part", 123}, {".zpchj-123-abcDE.part", -1}, {".zpchj-123-abcDEFG.part", -1},
        {".zpchj-abcDEF.part", -1},      {".zpchj--abcDEF.part", -1},   {".zpchj-+12-abcDEF.part", -1},
        {".zpchj-12-ab_DEF.part", -1},   {".zpchj-12-abcDEF.pdf", -1},  {"zpchj-12-abcDEF.part", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(taggedPid(QString::fromUtf8(c.name), u".zpchj-"_qs, u".part"_qs), c.pid) << c.name;
}

TEST(PidTagged, ProcessAlive)
{
    EXPECT_TRUE(processAlive(::getpid()));
    EXPECT_TRUE(processAlive(1));
    EXPECT_FALSE(processAlive(deadPid()));
    // To kill(), 0 means the caller's process group and -1 every process it may signal, so neither
    // may count as one living process.
    EXPECT_FALSE(processAlive(0));
    EXPECT_FALSE(processAlive(-1));
}

TEST(PidTagged, OnlyFoldersOfDeadRunsOwnedByUsGo)
{
    QTemporaryDir parent;
    const QString prefix = u"zpchj-runtime-"_qs;
    const long long dead = deadPid();
    auto folder = [&](const QString &name, mode_t mode) {
        const QString path = parent.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        ::chmod(QFile::encodeName(path).constData(), mode);
        // The file makes the folder non-empty, so a removal that does not empty it first would
        // fail.
        QFile f(path + u"/socket-or-lock"_qs);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    };
    folder(prefix + u"%1-abcDEF"_qs.arg(dead), 0700);         // killed run: goes
    folder(prefix + u"%1-abcdef"_qs.arg(::getpid()), 0700);   // live run: stays
    folder(prefix + u"%1-open01"_qs.arg(dead), 0777);         // others may write in it: stays
    const QString old = folder(prefix + u"Ab12Cd"_qs, 0700);  // old name, two days old: goes
    folder(prefix + u"Xy34Zw"_qs, 0700);                      // old name, fresh: stays
    folder(u"zpchj-other-%1-abcDEF"_qs.arg(dead), 0700);      // not ours: stays
    QTemporaryDir target;
    QFile keep(target.filePath(u"keep"_qs));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    ASSERT_TRUE(QFile::link(target.path(), parent.filePath(prefix + u"%1-link01"_qs.arg(dead))));  // a link: stays
    // The time is set back only now because creating the file inside refreshed the folder's own
    // time. An old name holds no id, so age alone decides.
    const time_t twoDaysAgo = time(nullptr) - 2 * 86400;
    const utimbuf times{twoDaysAgo, twoDaysAgo};
    ASSERT_EQ(::utime(QFile::encodeName(old).constData(), &times), 0);

    EXPECT_EQ(removeStaleTaggedFolders(parent.path(), prefix), 2);
    QStringList left = QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    left.sort();
    QStringList expected{prefix + u"%1-abcdef"_qs.arg(::getpid()), prefix + u"%1-open01"_qs.arg(dead),
                         prefix + u"Xy34Zw"_qs, u"zpchj-other-%1-abcDEF"_qs.arg(dead),
                         prefix + u"%1-link01"_qs.arg(dead)};
    // Both lists are sorted, so the order in which the folder is read does not matter.
    expected.sort();
    EXPECT_EQ(left, expected);
    // Had the removal followed the link, this file outside the parent would be gone.
    EXPECT_TRUE(QFile::exists(target.filePath(u"keep"_qs)));
}

}  // namespace
}  // namespace zpchj
