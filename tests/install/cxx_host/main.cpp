// SPDX-License-Identifier: Apache-2.0
// A C++ host of the installed library: the class Zpchj and the exception its
// members throw, caught across the library's boundary. No dialog.
#include <zpchj/currency.hpp>
#include <zpchj/runtime_error.hpp>
#include <zpchj/zpchj.h>
#include <zpchj/zpchj.hpp>

#include <QString>

#include <cstdio>

int main()
{
    int failures = 0;
    auto expect = [&](const char *what, const QString &got, const QString &expected) {
        if (got != expected) {
            std::fprintf(stderr, "%s gave \"%s\", expected \"%s\"\n", what, qPrintable(got), qPrintable(expected));
            ++failures;
        }
    };

    if (zpchj_version_number() != ZPCHJ_VERSION) {
        std::fprintf(stderr, "the library reports version %s, the headers %s\n", zpchj_version(), ZPCHJ_VERSION_STRING);
        ++failures;
    }

    zpchj::automation::Zpchj o;
    o.Zptt(QStringLiteral("北京某某商贸有限公司"));
    o.Je(QStringLiteral("12345.67"));
    // A second object of the same thread shares the store.
    zpchj::automation::Zpchj other;
    expect("Je", other.Je(), QStringLiteral("12345.67"));
    expect("Djksh", o.Djksh(QStringLiteral("117"), QStringLiteral("1"), zpchj::numerals::Currency::fromRaw(1700)),
           QStringLiteral("100.00"));

    o.Fpqds(2);
    o.Fpqd1(2, 0, QStringLiteral("办公椅"));
    try {
        o.Ts11(6, QStringLiteral("x"));
        std::fprintf(stderr, "Ts11(6) did not throw\n");
        ++failures;
    } catch (const zpchj::RuntimeError &e) {
        if (e.number() != zpchj::errors::kSubscriptOutOfRange) {
            std::fprintf(stderr, "Ts11(6) threw %d (%s), expected 9\n", e.number(), e.what());
            ++failures;
        }
    }

    if (failures == 0)
        std::puts("C++ host: all checks passed");
    return failures == 0 ? 0 : 1;
}
