// SPDX-License-Identifier: Apache-2.0
#pragma once
// The file --result-json writes: an invoicing script records a cheque as
// issued from it, so it must be writable before anything prints, and it must
// never be found half written.
//
// The file is either absent, in a folder that exists and that we may write
// in, or a regular file we may write (a link to one counts as the file it
// names). A FIFO, a device, a folder, a socket, a link to any of them or to
// nothing, and the program's own standard output or error are refused: a
// write there would be lost, block, or mix with the result line.
//
// The outcome goes into a new file beside the target
// (".zpchj-result-<pid>-XXXXXX", short enough beside any name),
// is flushed to the disk, and is renamed over the target in one step, so a
// reader sees either the old file or the whole new one. Only a regular file
// is ever replaced; one that keeps its place keeps its mode.

#include <QByteArray>
#include <QString>

namespace zpchj::tools {

// Why the outcome could not be written to file, empty when it can. Says it
// as a usage error does: "\"/tmp/r\" is a FIFO, not a regular file".
QString resultFileProblem(const QString &file);

// Writes data to file as above; empty on success, else why it was not.
QString writeResultFile(const QString &file, const QByteArray &data);

}  // namespace zpchj::tools
