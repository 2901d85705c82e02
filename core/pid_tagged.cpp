// SPDX-License-Identifier: Apache-2.0
#include "core/pid_tagged.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace zpchj {

namespace {

// Builds temporary names from a process id and a random tag, parses them back, and uses the parser
// to clear out leftover folders. A folder has to pass the checks of name, process, ownership and,
// where it carries no pid, age before it is removed. The maker and the parser rely on the same tag
// length and alphabet, so a change to one must be made in the other.
constexpr int kTagLength = 6;

bool isTagCharacter(QChar c)
{
    // Plain ASCII ranges, since isLetterOrNumber would accept Chinese characters too.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isTag(QStringView text)
{
    if (text.size() != kTagLength)
        return false;
    for (QChar c : text)
        if (!isTagCharacter(c))
            return false;
    return true;
}

}  // namespace

bool processAlive(long long pid)
{
    // kill takes zero and negative ids as process groups, and a larger value would not fit pid_t.
    // Signal 0 sends nothing and only tests for existence.
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    // EPERM: the process exists but belongs to another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QString randomTag()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tag;
    // sizeof counts the closing NUL, so the index runs from 0 to 61.
    for (int i = 0; i < kTagLength; ++i)
        tag += QChar(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return tag;
}

QString pidTaggedName(const QString &prefix, const QString &suffix)
{
    return prefix + QString::number(::getpid()) + u'-' + randomTag() + suffix;
}

long long taggedPid(const QString &name, const QString &prefix, const QString &suffix)
{
    if (!name.startsWith(prefix) || !name.endsWith(suffix))
        return -1;
    const QStringView middle = QStringView(name).mid(prefix.size(), name.size() - prefix.size() - suffix.size());
    const qsizetype dash = middle.indexOf(u'-');
    // With prefix "p-", the name "p-4321-aB3dE9" leaves "4321-aB3dE9": the dash is at 4 and a
    // valid tag follows. A missing dash gives -1 and is refused here as well.
    if (dash <= 0 || dash > 10 || !isTag(middle.mid(dash + 1)))
        return -1;
    bool ok = false;
    const long long pid = middle.left(dash).toLongLong(&ok);
    // toLongLong also accepts a sign, as in "+12", so each character is checked to be a digit.
    for (QChar c : middle.left(dash))
        if (c < u'0' || c > u'9')
            return -1;
    return ok ? pid : -1;
}

int removeStaleTaggedFolders(const QString &parent, const QString &prefix)
{
    int removed = 0;
    const QDir dir(parent);
    const QStringList names = dir.entryList({prefix + u'*'},
                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    const QDateTime dayAgo = QDateTime::currentDateTimeUtc().addDays(-1);
    for (const QString &name : names) {
        const long long pid = taggedPid(name, prefix, QString());
        const bool untaggedOld = pid < 0 && isTag(QStringView(name).mid(prefix.size()));
        if (pid < 0 && !untaggedOld)
            continue;  // someone else's name
        if (pid >= 0 && processAlive(pid))
            continue;
        const QString path = dir.filePath(name);
        struct stat st {};
        // lstat looks at the entry itself, so a folder replaced by a link since the listing is
        // passed over.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()
            || (st.st_mode & (S_IWGRP | S_IWOTH)))
            continue;
        if (untaggedOld && QDateTime::fromSecsSinceEpoch(st.st_mtime, Qt::UTC) > dayAgo)
            continue;
        // removeRecursively removes a link inside as a link, never its target.
        if (QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}

}  // namespace zpchj
