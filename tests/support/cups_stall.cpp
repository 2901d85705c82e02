// SPDX-License-Identifier: Apache-2.0
// zpchj-test-cups-stall SOCKET PROGRAM [ARGUMENTS...]: runs PROGRAM with
// CUPS_SERVER on a go-between for the scheduler at SOCKET that goes silent
// for good once a document's end has passed (CupsProxy's Stall): the
// scheduler gets the document and its reply never comes back, nor any
// answer about the job. That is how a book-keeper meets a print whose fate
// nobody knows; scripts/screenshots uses it for that box. Test-only: it is
// never installed. Exits with PROGRAM's status (127 when it cannot start).

#include "tests/support/cups_proxy.h"

#include <cstdio>

#include <sys/wait.h>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: zpchj-test-cups-stall SOCKET PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    zpchj::tests::CupsProxy proxy(QString::fromLocal8Bit(argv[1]), zpchj::tests::CupsProxy::After::Stall);
    if (!proxy.listening()) {
        std::fprintf(stderr, "zpchj-test-cups-stall: cannot listen on %s\n", qPrintable(proxy.socket()));
        return 2;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return 127;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
