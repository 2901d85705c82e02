// SPDX-License-Identifier: Apache-2.0
#include "tools/result_file.h"

#include "core/file_size_signal.h"
#include "core/pid_tagged.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zpchj::tools {

namespace {

// Checks where a result may be written and puts it there in one step. Both public functions go
// through resolve, which follows a link to its regular file, refuses an existing target of another
// kind and hands back the real path, whether it exists and its mode. writeResultFile then fills a
// temporary file in the target's folder, looks at the target once more and renames over it. The
// early check keeps nothing, so the path is resolved afresh at the write. Problems travel as text,
// and an empty string means none.
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

// Whether st is the file behind one of our standard streams.
bool isStandardStream(const struct stat &st)
{
    // Device and inode together identify a file, so output redirected into the result file is
    // recognised under another spelling or hard link too. A closed stream makes fstat fail and is
    // passed over.
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream {};
        if (::fstat(fd, &stream) == 0 && stream.st_dev == st.st_dev && stream.st_ino == st.st_ino)
            return true;
    }
    return false;
}

// Where the outcome goes: the regular file that file is or names (*existing
// set, *mode its permissions), or file itself when absent. A problem as
// resultFileProblem says it, empty when fine.
QString resolve(const QString &file, QString *target, bool *existing, mode_t *mode)
{
    *target = file;
    *existing = false;
    if (file.isEmpty())
        return QStringLiteral("the result file has no name");
    const QByteArray path = native(file);
    struct stat st {};
    // lstat looks at the name itself, so a link is seen as a link. ENOENT passes for now: the
    // folder checks at the end decide whether the file can be made.
    if (::lstat(path.constData(), &st) != 0) {
        if (errno != ENOENT)
            return quoted(file) + QStringLiteral(" cannot be reached: ") + systemError(errno);
    } else if (S_ISLNK(st.st_mode)) {
        // stat overwrites st with the link's destination, so the stream check and the mode below
        // concern that file and not the link.
        if (::stat(path.constData(), &st) != 0)
            return errno == ENOENT ? quoted(file) + QStringLiteral(" is a link to nothing")
                                   : quoted(file) + QStringLiteral(" cannot be reached: ") + systemError(errno);
        if (!S_ISREG(st.st_mode))
            return quoted(file) + QStringLiteral(" is a link to ") + kindOf(st.st_mode)
                + QStringLiteral(", not to a regular file");
        // With the real path, the temporary file and the rename work in the destination's folder
        // and the link stays a link. realpath allocates the buffer here, so it must be freed.
        char *real = ::realpath(path.constData(), nullptr);
        if (!real)
            return quoted(file) + QStringLiteral(" cannot be reached: ") + systemError(errno);
        *target = QFile::decodeName(real);
        std::free(real);
        *existing = true;
    } else if (!S_ISREG(st.st_mode)) {
        return quoted(file) + QStringLiteral(" is ") + kindOf(st.st_mode) + QStringLiteral(", not a regular file");
    } else {
        *existing = true;
    }
    if (*existing) {
        if (isStandardStream(st))
            return quoted(file) + QStringLiteral(" is this program's own output, which has the result line");
        // A rename needs write permission on the folder only; without this test a read-only file
        // would be replaced.
        if (::access(native(*target).constData(), W_OK) != 0)
            return quoted(file) + QStringLiteral(" cannot be written: ") + systemError(errno);
        *mode = st.st_mode & 07777;
    }
    // For a link /a/r to /b/x this is /b, where the temporary file goes.
    const QString folder = QFileInfo(*target).absolutePath();
    struct stat dir {};
    if (::stat(native(folder).constData(), &dir) != 0)
        return QStringLiteral("the folder of %1 cannot be reached: %2").arg(quoted(file), systemError(errno));
    if (!S_ISDIR(dir.st_mode))
        return QStringLiteral("the folder of %1 is not a folder").arg(quoted(file));
    if (::access(native(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("the folder of %1 cannot be written in: %2").arg(quoted(file), systemError(errno));
    return {};
}

// The target is still absent or a regular file: a problem, empty when so.
QString stillRegular(const QByteArray &target, const QString &file, bool *present)
{
    struct stat st {};
    *present = ::lstat(target.constData(), &st) == 0;
    if (*present && !S_ISREG(st.st_mode))
        return quoted(file) + QStringLiteral(" has become ") + kindOf(st.st_mode) + QStringLiteral(", not replaced");
    return {};
}

}  // namespace

QString resultFileProblem(const QString &file)
{
    QString target;
    bool existing = false;
    mode_t mode = 0;
    return resolve(file, &target, &existing, &mode);
}

QString writeResultFile(const QString &file, const QByteArray &data)
{
    QString target;
    bool existing = false;
    mode_t mode = 0;
    if (QString problem = resolve(file, &target, &existing, &mode); !problem.isEmpty())
        return problem;
    const QFileInfo info(target);
    const QByteArray to = native(target);
    QByteArray temp;
    int fd = -1;
    // A name already taken is tried again under a new one; another error ends the loop at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = native(info.absoluteDir().filePath(pidTaggedName(QStringLiteral(".zpchj-result-"), QString())));
        // New files get the umask's mode, as any program's do.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return QStringLiteral("cannot create a file beside %1: %2").arg(quoted(file), systemError(errno));
    // The mode is set before data goes in, and the flush comes before the rename, so that after a
    // crash the final name does not stand for data that never reached the disk.
    bool ok = (!existing || ::fchmod(fd, mode) == 0) && writeWhole(fd, data.constData(), std::size_t(data.size()))
        && ::fsync(fd) == 0;
    // Saved now, because close and unlink may change errno.
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        return QStringLiteral("cannot write %1: %2").arg(quoted(file), systemError(error));
    }

    // Something may have taken the place since the check: replace only a
    // regular file, and an absent one without replacing what appears.
    bool present = false;
    QString problem = stillRegular(to, file, &present);
    int rc = -1;
    // If a file appears in the gap, EEXIST leads to a second look. A regular one leaves problem
    // empty, and the plain rename below replaces it.
    if (problem.isEmpty() && !present) {
        rc = ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (rc != 0 && errno == EEXIST)
            problem = stillRegular(to, file, &present);
        else if (rc != 0 && errno != EINVAL && errno != ENOSYS)
            problem = QStringLiteral("cannot write %1: %2").arg(quoted(file), systemError(errno));
    }
    // Reached with rc still -1 when the target was present, and after a failed renameat2 that left
    // no problem, such as EINVAL or ENOSYS where the flag is not supported.
    if (problem.isEmpty() && rc != 0 && ::rename(temp.constData(), to.constData()) != 0)
        problem = QStringLiteral("cannot write %1: %2").arg(quoted(file), systemError(errno));
    if (!problem.isEmpty()) {
        ::unlink(temp.constData());
        return problem;
    }
    // A failure from here on is not reported: the result already stands under its name.
    const int dir = ::open(native(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);  // the new name outlives a crash
        ::close(dir);
    }
    return {};
}

}  // namespace zpchj::tools
