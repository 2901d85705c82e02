// SPDX-License-Identifier: Apache-2.0
// The tax-exclusive unit price Djksh, called as a host calls it through the
// C interface, for any unit price, tax flag and tax rate. What must hold:
// it never crashes; it fails only with a defined error number, and exactly
// when the price cannot be written (division by zero 11, overflow 6, an
// integer part too long 5, a text that is not UTF-8 5); otherwise the result
// is plain decimal text of at most 11 digits (12 where the rules pad or carry)
// that differs from the quotient by no more than the rounding at its last
// digit.
//
// Input: the unit price, NUL, the tax flag, NUL, the tax rate in
// ten-thousandths: 8 bytes taken as a little-endian integer, or else a
// decimal text (out of range values clamp).

#include "fuzz/fuzz_support.h"
#include "numerals/leading_number.h"

#include <zpchj.h>

#include <QString>
#include <QStringDecoder>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

using zpchj::fuzz::InputReader;

[[noreturn]] void fail(const char *what)
{
    zpchj::fuzz::fail("tax_exclusive_price", what);
}

void require(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

int64_t taxRate(const std::string &field)
{
    if (field.size() == 8) {
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(field[static_cast<std::size_t>(i)]);
        return static_cast<int64_t>(v);
    }
    errno = 0;
    return static_cast<int64_t>(std::strtoll(field.c_str(), nullptr, 10));
}

// The host's text, character for character (a byte-order mark at the start
// included: it is no blank, so "\uFEFF117" reads 0).
QString text(const std::string &utf8)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// What Djksh must do for these arguments, from its stated rules.
struct Expected {
    int error = 0;   // the error number the arguments call for, or 0
    double v = 0.0;  // the quotient, when it could be computed
};

Expected expected(const std::string &dj, const std::string &sh, int64_t shl)
{
    Expected e;
    if (!zpchj::fuzz::referenceWellFormedUtf8(dj) || !zpchj::fuzz::referenceWellFormedUtf8(sh)) {
        e.error = 5;
        return e;
    }
    const double price = zpchj::numerals::LeadingNumber(text(dj));
    double v = price;
    if (zpchj::numerals::LeadingNumber(text(sh)) == 1.0) {
        int64_t divisor = 0;
        if (__builtin_add_overflow(static_cast<int64_t>(10000), shl, &divisor)) {
            e.error = 6;
            return e;
        }
        if (divisor == 0) {
            e.error = 11;
            return e;
        }
        v = price / (static_cast<double>(divisor) / 10000.0);
    }
    if (!std::isfinite(v)) {
        e.error = 6;
        return e;
    }
    e.v = v;
    if (std::fabs(v) >= 1e15)
        e.error = 5;
    return e;
}

void check(const std::string &dj, const std::string &sh, int64_t shl)
{
    static zpchj_object *object = zpchj_create();
    require(object != nullptr, "zpchj_create failed");

    char *result = reinterpret_cast<char *>(&result);  // anything but NULL
    const int rc = zpchj_Djksh(object, dj.c_str(), sh.c_str(), shl, &result);
    const Expected e = expected(dj, sh, shl);

    if (rc != 0) {
        require(result == nullptr, "a failed Djksh left a result");
        require(std::strlen(zpchj_last_error_message()) > 0, "a failed Djksh left no message");
    }
    if (e.error != 0) {
        require(rc == e.error, "Djksh did not fail with the error number its arguments call for");
        return;
    }

    // The integer part takes 12 or more characters from 1E+11 on (1E+10 for
    // a negative price, whose "-" counts); the 15-digit rounding may move the
    // boundary by a hair.
    const double a = std::fabs(e.v);
    const double limit = e.v < 0 ? 1e10 : 1e11;
    if (rc == 5) {
        require(a >= limit * (1 - 1e-14), "Djksh refused a price whose integer part fits");
        return;
    }
    require(rc == 0, "Djksh failed with an unexpected error number");
    require(a < limit * (1 + 1e-14), "Djksh wrote a price whose integer part is too long");
    require(result != nullptr, "Djksh gave no result");

    // -?[0-9]+\.[0-9]*
    const std::string s = result;
    zpchj_free_string(result);
    std::size_t i = s.starts_with('-') ? 1 : 0;
    const std::size_t point = s.find('.');
    require(point != std::string::npos && point > i, "the price has no integer part or no point");
    for (std::size_t k = i; k < s.size(); ++k)
        require(k == point || (s[k] >= '0' && s[k] <= '9'), "the price is not plain decimal text");
    require(i == 0 || s.find_first_of("123456789") != std::string::npos, "the price is a negative zero");
    const std::size_t integerChars = point;  // "-" included
    const std::size_t fractionDigits = s.size() - point - 1;
    require(integerChars + fractionDigits <= 12, "the price has more than 12 characters besides the point");
    require(integerChars > 9 || fractionDigits >= 2, "the price has fewer than two decimals");

    const double r = std::strtod(s.c_str(), nullptr);
    const double tolerance = 0.5 * std::pow(10.0, -static_cast<double>(fractionDigits)) * (1 + 1e-12) + a * 1e-14
        + 1e-300;
    if (!(std::fabs(r - e.v) <= tolerance)) {
        std::fprintf(stderr, "Djksh(\"%s\", \"%s\", %lld) = \"%s\", quotient %.17g\n", dj.c_str(), sh.c_str(),
                     static_cast<long long>(shl), s.c_str(), e.v);
        fail("the price is further from the quotient than its rounding");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;  // the rules look at a few characters; long texts add only time
    InputReader in(data, size);
    const std::string dj = in.field('\0');
    const std::string sh = in.field('\0');
    const int64_t shl = taxRate(in.field('\0'));
    check(dj, sh, shl);
    return 0;
}
