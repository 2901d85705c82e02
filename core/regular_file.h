// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading a whole small file that someone else named (a document, a dialog
// script) without letting it hold the program: only a regular file is read,
// opened without waiting (a FIFO without a writer would otherwise block the
// open for ever) and checked on the open descriptor, so that what is checked
// is what is read; never more than a limit is read, even from a file that
// grows while it is read.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace zpchj {

struct RegularFileRead {
    enum class Status {
        Read,        // bytes holds the whole file
        OpenFailed,  // error: errno of open or fstat
        NotRegular,  // mode: what it is (a folder, a FIFO, a device, a socket)
        TooLarge,    // size: its size when it was opened, or -1 when it grew past the limit
        ReadFailed,  // error: errno of read
    };
    Status status = Status::Read;
    QByteArray bytes{};
    int error = 0;
    mode_t mode = 0;
    qint64 size = 0;
};

RegularFileRead readRegularFile(const QString &path, qint64 maxBytes);

}  // namespace zpchj
