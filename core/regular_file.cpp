// SPDX-License-Identifier: Apache-2.0
#include "core/regular_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zpchj {

namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    // Negative when open failed; there is nothing to close then.
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

RegularFileRead readRegularFile(const QString &path, qint64 maxBytes)
{
    RegularFileRead result;
    const QByteArray name = QFile::encodeName(path);
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const Descriptor file{::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0) {
        result.status = RegularFileRead::Status::OpenFailed;
        result.error = errno;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = RegularFileRead::Status::NotRegular;
        result.mode = info.st_mode;
        return result;
    }
    // A file of exactly maxBytes is still accepted.
    if (info.st_size > maxBytes) {
        result.status = RegularFileRead::Status::TooLarge;
        result.size = qint64(info.st_size);
        return result;
    }
    // Read to the end, in case the file changed since it was measured, but
    // never beyond the limit.
    QByteArray bytes;
    // The spare byte lets the end show without growing the buffer: for 100 bytes, the first read
    // can fill 100 of 101 and the next one returns 0.
    bytes.resize(static_cast<qsizetype>(info.st_size) + 1);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            // The buffer never exceeds maxBytes + 1, so filling it past maxBytes proves the file
            // too long without reading the rest.
            if (used > maxBytes) {
                result.status = RegularFileRead::Status::TooLarge;
                result.size = -1;
                return result;
            }
            // Here used is at most maxBytes, so the buffer always gains room: 101 bytes become
            // 4298, or maxBytes + 1 if that is less.
            bytes.resize(static_cast<qsizetype>(std::min<qint64>(qint64(bytes.size()) * 2 + 4096, maxBytes + 1)));
        }
        const ssize_t n = ::read(file.fd, bytes.data() + used, static_cast<size_t>(bytes.size() - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.status = RegularFileRead::Status::ReadFailed;
            result.error = errno;
            return result;
        }
        if (n == 0)
            break;
        used += n;
    }
    // Drops the unused tail; status still has its initial value, Read.
    bytes.truncate(used);
    result.bytes = std::move(bytes);
    return result;
}

}  // namespace zpchj
