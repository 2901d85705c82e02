// SPDX-License-Identifier: Apache-2.0
#pragma once
// The file a print job is rendered into before it is delivered: a hidden
// ".zpchj-<pid>-XXXXXX.part" in the folder it is written in, locked (flock)
// by its maker for as long as the job runs. A run that was killed leaves it
// behind; a later job in the same folder removes it once its process is gone
// and nobody holds its lock (a folder shared over the network may be
// written from another machine, whose process ids mean nothing here).
//
// Every step that writes is checked: a job file that is cut off (a full disk,
// a file size limit), that cannot be flushed to the disk or renamed, is
// removed and the job fails with the cause, so that only a whole PDF ever
// reaches a folder or a print queue.

#include <QString>

#include <sys/types.h>

namespace zpchj::destinations {

class JobFile {
public:
    JobFile() = default;
    JobFile(const JobFile &) = delete;
    JobFile &operator=(const JobFile &) = delete;
    // Removes a file that was neither kept nor removed.
    ~JobFile();

    // Creates a new job file in folder, readable and writable as mode says
    // (the umask applies, as for any new file), and locks it. On failure
    // gives false and the errno cause in *err.
    bool create(const QString &folder, mode_t mode, int *err);
    // Takes a file made elsewhere as this job's file (without a lock).
    void adopt(const QString &path);
    QString path() const { return m_path; }

    // The complete file, checked: it reads as a whole PDF (header, trailer
    // and cross-reference offset inside the file) and its data reached the
    // disk (fsync). On failure gives the Chinese reason; the file stays for
    // the caller to remove.
    QString verify() const;

    // Renames the file to target unless a file of that name exists
    // (*taken then), and makes the rename last (the folder is flushed).
    // On success the file is the caller's and no longer this object's.
    // Other failures give false with errno in *err.
    bool keepAs(const QString &target, bool *taken, int *err);

    // Deletes the file and releases the lock.
    void remove();
    // Releases the lock, leaving the file to whoever renamed or removed it.
    void release();

private:
    QString m_path;
    int m_fd = -1;
};

// Removes job files of dead runs from folder (see above). Old job files
// without a process id in the name (".zpchj-XXXXXX.part") are removed when
// nobody holds them and they have not changed for an hour. Only this user's
// regular files are touched. Gives the number removed.
int removeStaleJobFiles(const QString &folder);

// The Chinese reason for a job file that could not be written whole, when the
// writer did not say why: the disk is full, the file reached the size limit
// of the process, or it is cut off for a cause unknown.
QString cutOffReason(const QString &file);

}  // namespace zpchj::destinations
