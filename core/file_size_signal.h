// SPDX-License-Identifier: Apache-2.0
#pragma once
// Writes that cannot kill the process at a file size limit.
//
// A process whose file size limit (RLIMIT_FSIZE, `ulimit -f`) a write would
// exceed gets SIGXFSZ, whose default action ends it: a host printing a long
// sales list under such a limit would vanish with no outcome at all. With
// the signal blocked, the same write fails with EFBIG instead, which the
// writer reports as any other failed write ("文件超过了允许的大小").
//
// While a FileSizeSignalBlock lives, SIGXFSZ is blocked in the calling
// thread only; when it ends, a SIGXFSZ that our writes raised in the
// meantime is taken off the pending signals (so that it never reaches the
// host later) and SIGXFSZ is unblocked again. The
// host's handlers and dispositions are never touched. A thread that has
// SIGXFSZ blocked already is left entirely alone: what is pending there is
// the host's.

#include <csignal>
#include <cstddef>

namespace zpchj {

class FileSizeSignalBlock {
public:
    FileSizeSignalBlock() noexcept;
    ~FileSizeSignalBlock();
    FileSizeSignalBlock(const FileSizeSignalBlock &) = delete;
    FileSizeSignalBlock &operator=(const FileSizeSignalBlock &) = delete;

private:
    bool m_blocked = false;  // by us, so ours to undo
};

// Writes size bytes of data to fd whole, going on after short writes and
// interruptions, with SIGXFSZ blocked as above. False when a write failed
// (errno says why; EFBIG at a file size limit, EIO for a write that took
// nothing).
bool writeWhole(int fd, const char *data, std::size_t size);

}  // namespace zpchj
