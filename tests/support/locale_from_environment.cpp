// SPDX-License-Identifier: Apache-2.0
// Linked into the test programs that run a second time under another locale:
// before main, the program takes the locale that the environment names, in
// the C library (decimal point of strtod and printf, character classes) and
// as the global C++ locale (streams), as a host program does when it starts
// (QCoreApplication calls setlocale(LC_ALL, "") itself). When LC_ALL names a
// locale that the machine does not have, the run stops at once: passing under
// the C locale would prove nothing (scripts/bootstrap generates it).

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <stdexcept>

namespace {

const bool adopted = [] {
    const char *wanted = std::getenv("LC_ALL");
    const bool required = wanted != nullptr && *wanted != '\0';
    bool ok = std::setlocale(LC_ALL, "") != nullptr;
    if (ok) {
        try {
            std::locale::global(std::locale(""));
        } catch (const std::runtime_error &) {
            ok = false;
        }
    }
    if (!ok && required) {
        std::fprintf(stderr, "the locale %s is not installed on this machine: run scripts/bootstrap\n", wanted);
        std::exit(2);
    }
    return ok;
}();

}  // namespace
