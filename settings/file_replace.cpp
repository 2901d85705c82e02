// SPDX-License-Identifier: Apache-2.0
#include "settings/file_replace.h"

#include "core/errno_text.h"
#include "core/file_size_signal.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zpchj::settings::detail {

namespace {

QString systemError(int error)
{
    return errnoText(error);
}

void syncFolder(const QByteArray &folder)
{
    FileDescriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

}  // namespace

void FileDescriptor::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

WriteStatus failure(WriteStatus status, QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return status;
}

QString quoted(const QByteArray &path)
{
    return QStringLiteral("“%1”").arg(QFile::decodeName(path));
}

std::optional<FileOwner> settingsOwner(const QByteArray &target)
{
    struct stat st;
    if (::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
        return FileOwner{st.st_uid, st.st_gid, static_cast<mode_t>((st.st_mode & 0666) | 0600)};
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    if (::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return FileOwner{st.st_uid, st.st_gid, 0600};
    return std::nullopt;
}

namespace {

// A lock file this run made, or one an earlier root run left behind as
// root's, is handed to the settings file's owner with the settings file's
// mode: a run as root in a user's settings folder (an administrator trying
// the printer, a service started by root) must not leave a lock that the
// user can no longer open. Best effort: only root can give a file away, and
// a lock that stays another user's shows up as that user's failure to open
// it, with its reason.
void handLockToOwner(int fd, bool created, const std::optional<FileOwner> &owner)
{
    if (!owner || (!created && ::geteuid() != 0))
        return;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return;
    if (st.st_uid != owner->uid || st.st_gid != owner->gid)
        (void)!::fchown(fd, owner->uid, owner->gid);
    if ((st.st_mode & 07777) != owner->mode)
        (void)!::fchmod(fd, owner->mode);
}

}  // namespace

WriteStatus takeLock(const QByteArray &lockPath, std::chrono::milliseconds wait, FileDescriptor *lock, QString *reason,
                     const std::optional<FileOwner> &owner)
{
    constexpr int kFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    // Created here, or found: the lock file is never removed, so a lock
    // missing at the second open was never there, and the next round makes
    // it.
    FileDescriptor fd;
    bool created = false;
    for (int attempt = 0; attempt < 4 && !fd.valid(); ++attempt) {
        fd.reset(::open(lockPath.constData(), kFlags | O_CREAT | O_EXCL, 0600));
        created = fd.valid();
        if (!fd.valid() && errno == EEXIST)
            fd.reset(::open(lockPath.constData(), kFlags));
        if (!fd.valid() && errno != ENOENT)
            break;
    }
    if (!fd.valid()) {
        const int error = errno;
        struct stat st;
        if (::lstat(lockPath.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return failure(
                WriteStatus::IoError, reason,
                QStringLiteral("设置文件的锁文件%1是一个文件夹；删除它以后设置才能保存").arg(quoted(lockPath)));
        if (::lstat(lockPath.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            return failure(
                WriteStatus::IoError, reason,
                QStringLiteral("设置文件的锁文件%1是一个符号链接；删除它以后设置才能保存").arg(quoted(lockPath)));
        return failure(WriteStatus::IoError, reason,
                       QStringLiteral("无法打开设置文件的锁文件%1：%2").arg(quoted(lockPath), systemError(error)));
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return failure(WriteStatus::IoError, reason,
                       QStringLiteral("设置文件的锁文件%1不是普通文件；删除它以后设置才能保存").arg(quoted(lockPath)));
    handLockToOwner(fd.get(), created, owner);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + wait;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            lock->reset(fd.release());
            return WriteStatus::Stored;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return failure(WriteStatus::IoError, reason,
                           QStringLiteral("无法锁定设置文件的锁文件%1：%2").arg(quoted(lockPath), systemError(errno)));
        if (Clock::now() >= deadline)
            return failure(WriteStatus::LockTimeout, reason,
                           QStringLiteral("另一个程序占用设置文件的锁%1超过了 %2 秒")
                               .arg(quoted(lockPath))
                               .arg(static_cast<double>(wait.count()) / 1000.0));
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
}

void removeStaleTemporaries(const QByteArray &folder, const QByteArray &prefix)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int dfd = ::dirfd(dir);
    while (struct dirent *entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.constData(), static_cast<size_t>(prefix.size())) != 0)
            continue;
        struct stat st;
        if (::fstatat(dfd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dfd, entry->d_name, 0);
    }
    ::closedir(dir);
}

std::optional<QByteArray> writeTarget(const QByteArray &path, QString *reason)
{
    char resolved[PATH_MAX];
    struct stat st;
    if (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (!::realpath(path.constData(), resolved)) {
            failure(WriteStatus::IoError, reason,
                    QStringLiteral("设置文件%1是一个符号链接，它指向的文件无法访问：%2")
                        .arg(quoted(path), systemError(errno)));
            return std::nullopt;
        }
        return QByteArray(resolved);
    }
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray name = path.mid(slash + 1);
    if (!::realpath(folder.constData(), resolved)) {
        failure(WriteStatus::IoError, reason,
                QStringLiteral("设置文件所在的文件夹%1无法访问：%2").arg(quoted(folder), systemError(errno)));
        return std::nullopt;
    }
    QByteArray target(resolved);
    if (!target.endsWith('/'))
        target += '/';
    return target + name;
}

ProfileContent loadBytes(const QString &path, QString *reason)
{
    ProfileContent content;
    const QByteArray native = nativePath(path);
    auto unusable = [&](const QString &why) {
        if (reason)
            *reason = QStringLiteral("设置文件%1%2，没有改动它").arg(quoted(native), why);
        content = ProfileContent{FileState::Unusable, {}};
        return content;
    };
    try {
        FileDescriptor fd(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (!fd.valid()) {
            const int error = errno;
            if (error == ENOENT || error == ENOTDIR)
                return content;
            return unusable(QStringLiteral("无法读取（%1）").arg(systemError(error)));
        }
        struct stat st;
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
            return unusable(QStringLiteral("不是普通文件"));
        if (st.st_size > kMaxFileBytes)
            return unusable(QStringLiteral("超过了 %1 字节").arg(kMaxFileBytes));
        // Room for the size fstat saw and one byte more, growing while the
        // file grows, but never past one byte more than allowed: a file that
        // grew beyond the cap since fstat is still seen as too large.
        QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
        qsizetype got = 0;
        for (;;) {
            if (got == bytes.size()) {
                if (bytes.size() > kMaxFileBytes)
                    return unusable(QStringLiteral("超过了 %1 字节").arg(kMaxFileBytes));
                bytes.resize(std::min(bytes.size() * 2, kMaxFileBytes + 1));
            }
            const ssize_t n = ::read(fd.get(), bytes.data() + got, static_cast<size_t>(bytes.size() - got));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return unusable(QStringLiteral("无法读取（%1）").arg(systemError(errno)));
            }
            if (n == 0)
                break;
            got += n;
        }
        bytes.truncate(got);
        if (bytes.contains('\0'))
            return unusable(QStringLiteral("含有二进制数据（NUL 字节），不是文本"));
        content.state = FileState::Utf8;
        content.bytes = std::move(bytes);
    } catch (...) {
        return unusable(QStringLiteral("无法读取"));
    }
    return content;
}

WriteStatus replaceFile(const QByteArray &target, const QByteArray &folder, const QByteArray &prefix, FileState state,
                        const QByteArray &bytes, QString *reason)
{
    mode_t mode = 0600;
    std::optional<std::pair<uid_t, gid_t>> owner;
    struct stat st;
    if (state != FileState::Absent && ::stat(target.constData(), &st) == 0) {
        // A settings file the user made read-only stays as it is, although the
        // folder's rights would let a rename replace it. The mode bits say so
        // for root too, whom access() lets write anything.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0
            || ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
            return failure(WriteStatus::IoError, reason,
                           QStringLiteral("设置文件%1是只读的，没有改动它").arg(quoted(target)));
        mode = st.st_mode & 07777;
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
            owner = std::make_pair(st.st_uid, st.st_gid);
    } else if (::stat(folder.constData(), &st) == 0 && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        // A first settings file made by a run as root in a user's folder is
        // the user's, as later ones made over it are.
        owner = std::make_pair(st.st_uid, st.st_gid);
    }
    if (bytes.size() > kMaxFileBytes)
        return failure(WriteStatus::IoError, reason,
                       QStringLiteral("设置文件%1会超过 %2 字节，没有改动它").arg(quoted(target)).arg(kMaxFileBytes));

    QByteArray tempPath;
    FileDescriptor temp;
    for (int attempt = 0; attempt < 8 && !temp.valid(); ++attempt) {
        tempPath = folder + '/' + prefix + QByteArray::number(::getpid()) + '-'
            + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        temp.reset(::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!temp.valid() && errno != EEXIST)
            break;
    }
    if (!temp.valid())
        return failure(WriteStatus::IoError, reason,
                       QStringLiteral("无法在文件夹%1里建立新的设置文件：%2").arg(quoted(folder), systemError(errno)));

    bool ok = true;
    if (mode != 0600)
        ok = ::fchmod(temp.get(), mode) == 0;
    if (ok && owner)
        (void)!::fchown(temp.get(), owner->first, owner->second);  // best effort
    ok = ok && writeWhole(temp.get(), bytes.constData(), std::size_t(bytes.size())) && ::fsync(temp.get()) == 0;
    ok = ::close(temp.release()) == 0 && ok;
    ok = ok && ::rename(tempPath.constData(), target.constData()) == 0;
    if (!ok) {
        const int error = errno;
        ::unlink(tempPath.constData());
        return failure(
            WriteStatus::IoError, reason,
            QStringLiteral("设置文件%1没有写成：%2；原来的文件保留不变").arg(quoted(target), systemError(error)));
    }
    syncFolder(folder);
    return WriteStatus::Stored;
}

}  // namespace zpchj::settings::detail
