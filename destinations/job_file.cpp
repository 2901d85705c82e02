// SPDX-License-Identifier: Apache-2.0
#include "destinations/job_file.h"

#include "core/errno_text.h"
#include "core/pid_tagged.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zpchj::destinations {

namespace {

// Carries one print job's temporary PDF from creation to its final name or its deletion, and
// sweeps up those that dead processes left. PdfDestination calls create() when a job begins, then
// adopt(), verify() and keepAs() when it finishes, trying the next name as long as keepAs()
// reports the target taken. m_path names the file this object would delete and m_fd holds its
// lock; release() clears both, so the object can serve another job. create() and
// removeStaleJobFiles() share this prefix and suffix, so a file made under other ones would no
// longer be swept.
const QString kPrefix = QStringLiteral(".zpchj-");
const QString kSuffix = QStringLiteral(".part");

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Reads up to size bytes at offset; empty on any failure.
QByteArray readAt(int fd, off_t offset, qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, data.data() + got, size_t(size - got), offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    // An error or early end keeps the bytes read so far, so a caller that needs them all must
    // compare the size.
    data.truncate(got);
    return data;
}

// A PDF ends with "startxref", the offset of its cross-reference data, and
// "%%EOF": a file cut off anywhere before lacks them or points past its end.
bool wholePdf(int fd, off_t size)
{
    if (size < 32 || !readAt(fd, 0, 5).startsWith("%PDF-"))
        return false;
    const qsizetype tailSize = qsizetype(std::min<off_t>(size, 1024));
    QByteArray tail = readAt(fd, size - tailSize, tailSize);
    if (tail.size() != tailSize)
        return false;
    // Line ends, blanks and NULs may follow the end marker; they are dropped so that endsWith()
    // can test for it.
    while (!tail.isEmpty()
           && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' ' || tail.back() == '\t'
               || tail.back() == '\0'))
        tail.chop(1);
    if (!tail.endsWith("%%EOF"))
        return false;
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0)
        return false;
    bool ok = false;
    // Takes what lies between the 9 letters of "startxref" and the 5 of "%%EOF": in
    // "startxref\n1234\n%%EOF" (20 bytes, at = 0) that is 6 bytes, trimmed to 1234.
    const QByteArray number = tail.mid(at + 9, tail.size() - 5 - at - 9).trimmed();
    const qint64 offset = number.toLongLong(&ok);
    return ok && offset > 0 && offset < size;
}

bool fsyncFolder(const QString &folder, int *err)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *err = errno;
        return false;
    }
    // Some file systems cannot flush a folder; the rename stands there.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    *err = ok ? 0 : errno;
    ::close(fd);
    return ok;
}

}  // namespace

JobFile::~JobFile()
{
    if (!m_path.isEmpty())
        remove();
}

bool JobFile::create(const QString &folder, mode_t mode, int *err)
{
    if (!m_path.isEmpty())
        remove();
    // O_EXCL makes an existing name fail with EEXIST instead of opening another job's file, and up
    // to 100 names are tried. O_CLOEXEC matters for the lock too: a program started meanwhile
    // would inherit the descriptor and keep the lock after release().
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = QDir(folder).filePath(pidTaggedName(kPrefix, kSuffix));
        const int fd = ::open(native(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            *err = errno;
            return false;
        }
        // A file system without locks still has the process id in the name.
        ::flock(fd, LOCK_EX | LOCK_NB);
        m_path = path;
        m_fd = fd;
        return true;
    }
    *err = EEXIST;
    return false;
}

void JobFile::adopt(const QString &path)
{
    // The file create() made comes back here under the same path; returning early keeps its lock
    // and avoids deleting it.
    if (path == m_path)
        return;
    if (!m_path.isEmpty())
        remove();
    m_path = path;
}

QString JobFile::verify() const
{
    // A second descriptor is enough: fsync flushes the file's data whoever wrote it, and closing
    // this one leaves the flock held through m_fd in place. An empty result means the file passed.
    const int fd = ::open(native(m_path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return QStringLiteral("打印文件不见了（%1）").arg(errnoText(errno));
    struct stat st {};
    QString reason;
    if (::fstat(fd, &st) != 0)
        reason = QStringLiteral("无法读取打印文件（%1）").arg(errnoText(errno));
    else if (!wholePdf(fd, st.st_size))
        reason = cutOffReason(m_path);
    else if (::fsync(fd) != 0)
        reason = QStringLiteral("打印文件没有写到磁盘上（%1）").arg(errnoText(errno));
    // Some file systems report a failed write only at close; an earlier reason takes precedence.
    if (::close(fd) != 0 && reason.isEmpty())
        reason = QStringLiteral("打印文件没有写到磁盘上（%1）").arg(errnoText(errno));
    return reason;
}

bool JobFile::keepAs(const QString &target, bool *taken, int *err)
{
    *taken = false;
    const QByteArray from = native(m_path), to = native(target);
    // Never replaces a file of that name, which may be another job's.
    int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    // The file system or kernel lacks RENAME_NOREPLACE. link() also fails with EEXIST when the
    // target exists, so nothing is overwritten here either.
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        rc = ::link(from.constData(), to.constData());
        if (rc == 0)
            ::unlink(from.constData());
    }
    // m_path and the lock stay as they were, so the caller can try another name or call remove().
    if (rc != 0) {
        *taken = errno == EEXIST;
        *err = errno;
        return false;
    }
    if (!fsyncFolder(QFileInfo(target).absolutePath(), err)) {
        // The name would not outlive a crash: no file that looks kept.
        ::unlink(to.constData());
        m_path = target;
        release();
        return false;
    }
    m_path = target;
    release();
    return true;
}

void JobFile::remove()
{
    // Must come before release(), which forgets the path.
    if (!m_path.isEmpty())
        ::unlink(native(m_path).constData());
    release();
}

void JobFile::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

int removeStaleJobFiles(const QString &folder)
{
    int removed = 0;
    const QDir dir(folder);
    const QStringList names = dir.entryList({kPrefix + u'*' + kSuffix}, QDir::Files | QDir::Hidden | QDir::System);
    const qint64 hourAgo = QDateTime::currentSecsSinceEpoch() - 3600;
    for (const QString &name : names) {
        const long long pid = taggedPid(name, kPrefix, kSuffix);
        const QStringView middle = QStringView(name).mid(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
        // Without a process id, only a middle of exactly six ASCII letters or digits counts as a
        // job file, such as ".zpchj-aB3xY9.part".
        bool untagged = pid < 0 && middle.size() == 6;
        for (QChar c : middle)
            if (!c.isLetterOrNumber() || c.unicode() > 0x7f)
                untagged = false;
        if ((pid < 0 && !untagged) || (pid >= 0 && processAlive(pid)))
            continue;
        const QByteArray path = native(dir.filePath(name));
        // The listing can include links and pipes: O_NOFOLLOW refuses a link, and O_NONBLOCK keeps
        // the open from hanging on a special file.
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat st {
        }, now{};
        const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && (!untagged || st.st_mtime < hourAgo);
        // Whoever still writes it holds the lock; the name must still be this
        // very file when it goes.
        if (ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &now) == 0
            && now.st_dev == st.st_dev && now.st_ino == st.st_ino && ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

// Judges by the state of the disk and the file at the time of the call, so it must run before the
// file is removed: deleting it frees space and hides its size.
QString cutOffReason(const QString &file)
{
    const QString folder = QFileInfo(file).absolutePath();
    struct statvfs fs {};
    if (::statvfs(native(folder).constData(), &fs) == 0) {
        // Root may also use the blocks reserved for it, other users only f_bavail. With 4096-byte
        // units, 3 left (12288 bytes) count as a full disk, 4 (16384) do not.
        const unsigned long long left = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
        if (left * fs.f_frsize < 16 * 1024)
            return QStringLiteral("打印文件没有写完整（%1）").arg(errnoText(ENOSPC));
    }
    struct rlimit limit {};
    struct stat st {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && ::stat(native(file).constData(), &st) == 0 && static_cast<rlim_t>(st.st_size) >= limit.rlim_cur)
        return QStringLiteral("打印文件没有写完整（%1）").arg(errnoText(EFBIG));
    return QStringLiteral("打印文件没有写完整");
}

}  // namespace zpchj::destinations
