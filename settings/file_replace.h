// SPDX-License-Identifier: Apache-2.0
#pragma once
// How a settings file is read and replaced on disk: the writers' lock next to
// the file, its real path behind a symbolic link, reading it whole with the
// checks that make a file unusable, and the atomic replacement (temporary
// file in the same folder, flushed, renamed over the old one, folder flushed).
// See settings/profile_file.h for the rules these serve.

#include "settings/profile_file.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

#include <sys/types.h>

namespace zpchj::settings::detail {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor() { reset(); }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int m_fd;
};

QByteArray nativePath(const QString &path);

// Records text as the reason of a failed write and returns status.
WriteStatus failure(WriteStatus status, QString *reason, const QString &text);

// A path in quotes, for a message.
QString quoted(const QByteArray &path);

// Whose a settings file is: the owner, group and mode (read and write bits,
// the owner's always set) of the file at target, or, while there is none,
// the owner and group of its folder with mode 0600. Nothing when neither can
// be seen.
struct FileOwner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
};
std::optional<FileOwner> settingsOwner(const QByteArray &target);

// Takes the writers' lock on lockPath, waiting at most wait. A lock file made
// here, or found as root's by a run as root, is given owner's owner, group
// and mode, so that it never stops the settings file's owner. The lock file
// itself is never removed: removing it would let two writers hold locks on
// two different files. Something else in its place (a folder, a symbolic
// link, a device) is never followed or replaced, only reported.
WriteStatus takeLock(const QByteArray &lockPath, std::chrono::milliseconds wait, FileDescriptor *lock, QString *reason,
                     const std::optional<FileOwner> &owner = std::nullopt);

// Removes temporary files left by a writer that was killed in the middle of a
// write. Only called while holding the lock: no other writer can be writing
// one of them at that moment.
void removeStaleTemporaries(const QByteArray &folder, const QByteArray &prefix);

// The file a write replaces, by its real path: the file a symbolic link at the
// path points to (so a linked settings file stays linked), in its folder with
// every linked folder on the way resolved. Writers that reach one file by
// different paths so agree on its lock and on its temporary files.
std::optional<QByteArray> writeTarget(const QByteArray &path, QString *reason);

// The bytes of the file at path, unless it is not one this layer can take as
// a profile file; for a file that is not, reason says why. State is Absent,
// Unusable, or Utf8 for any usable file (the encodings are not looked at).
ProfileContent loadBytes(const QString &path, QString *reason = nullptr);

// Replaces the file target (which exists unless state is Absent) by bytes,
// through a temporary file named prefix... in folder, keeping the old file's
// mode and owner. A file without any write bit is read-only, for root as
// well, and is left as it is; so is everything when bytes would exceed
// kMaxFileBytes.
WriteStatus replaceFile(const QByteArray &target, const QByteArray &folder, const QByteArray &prefix, FileState state,
                        const QByteArray &bytes, QString *reason);

}  // namespace zpchj::settings::detail
