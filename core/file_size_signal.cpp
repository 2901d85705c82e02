// SPDX-License-Identifier: Apache-2.0
#include "core/file_size_signal.h"

#include <cerrno>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace zpchj {

// Holds SIGXFSZ back for the length of a scope, so that a write over the limit comes back as an
// errno. The constructor notes whether the block is its own, and the destructor undoes only that.
// writeWhole keeps one such object around its whole loop.
FileSizeSignalBlock::FileSizeSignalBlock() noexcept
{
    sigset_t xfsz;
    sigemptyset(&xfsz);
    sigaddset(&xfsz, SIGXFSZ);
    sigset_t previous;
    if (::pthread_sigmask(SIG_BLOCK, &xfsz, &previous) != 0)
        return;
    m_blocked = sigismember(&previous, SIGXFSZ) == 0;
}

FileSizeSignalBlock::~FileSizeSignalBlock()
{
    if (!m_blocked)
        return;
    const int savedErrno = errno;  // the failed write's cause stays for the caller
    sigset_t xfsz;
    sigemptyset(&xfsz);
    sigaddset(&xfsz, SIGXFSZ);
    // A standard signal is pending at most once; take it, without waiting.
    sigset_t pending;
    // This must come before the unblocking, which would deliver a signal that is still pending.
    if (::sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1) {
        const timespec now{0, 0};
        while (::sigtimedwait(&xfsz, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_UNBLOCK, &xfsz, nullptr);
    errno = savedErrno;
}

bool writeWhole(int fd, const char *data, std::size_t size)
{
    const FileSizeSignalBlock noSignal;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            // errno survives the return, because the destructor of noSignal restores it.
            return false;
        }
        data += n;
        // After 4 of 10 bytes, the next round writes 6 from data + 4.
        size -= std::size_t(n);
    }
    return true;
}

}  // namespace zpchj
