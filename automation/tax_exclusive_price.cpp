// SPDX-License-Identifier: Apache-2.0
#include "automation/tax_exclusive_price.h"

#include "core/runtime_error.h"
#include "numerals/decimal_carry.h"
#include "numerals/leading_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zpchj::automation {

namespace {

// The result keeps at most this many characters of integer part and fraction
// together (the sign counts as one).
constexpr int kDigits = 11;

// Adds one to the magnitude of an integer text with an optional leading "-":
// "9" gives "10", "-0" gives "-1", "-99" gives "-100".
void incrementMagnitude(std::string &integer)
{
    const std::size_t first = (!integer.empty() && integer[0] == '-') ? 1 : 0;
    if (integer.size() == first)
        integer.push_back('0');
    if (numerals::addOneInLastPlace(integer, first))
        integer.insert(integer.begin() + static_cast<std::ptrdiff_t>(first), '1');
}

}  // namespace

namespace detail {

std::string decimalText(double v)
{
    if (v == 0.0)
        return "0";  // also for -0: zero carries no sign

    // d.dddddddddddddde±XX: the 15 significant digits, rounded correctly from
    // the binary value exactly as a 15-digit general format rounds them.
    char sci[40];
    const std::to_chars_result written = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, 14);
    *written.ptr = '\0';
    const bool negative = sci[0] == '-';
    const char *q = sci + (negative ? 1 : 0);
    char digits[15];
    digits[0] = q[0];
    for (int i = 1; i < 15; ++i)
        digits[i] = q[i + 1];
    const int exponent = std::atoi(q + 17);

    // A general format would switch to an exponent below 1E-04 and from 1E+15
    // on; those values are written out in plain digits keeping all 15
    // significant digits, so 1E-05 is 0.0000100000000000000.
    const bool exponentForm = exponent < -4 || exponent >= 15;
    int count = 15;
    if (!exponentForm)
        while (count > 1 && digits[count - 1] == '0')
            --count;

    std::string s;
    s.reserve(static_cast<std::size_t>(std::abs(exponent)) + 20);
    if (negative)
        s.push_back('-');
    if (exponent >= 0) {
        const int integerDigits = exponent + 1;
        for (int i = 0; i < integerDigits; ++i)
            s.push_back(i < count ? digits[i] : '0');
        if (count > integerDigits) {
            s.push_back('.');
            s.append(digits + integerDigits, digits + count);
        }
    } else {
        s.append("0.");
        s.append(static_cast<std::size_t>(-exponent - 1), '0');
        s.append(digits, digits + count);
    }
    return s;
}

std::string cutToElevenDigits(std::string_view s)
{
    // Integer part and fraction. A text that begins with the point has the
    // integer part 0; a text without one has the fraction 00.
    std::string integer;
    std::string fraction;
    const std::size_t point = s.find('.');
    if (point == std::string_view::npos) {
        integer = s;
        fraction = "00";
    } else if (point == 0) {
        integer = "0";
        fraction = s.substr(1);
    } else {
        integer = s.substr(0, point);
        fraction = s.substr(point + 1);
    }

    const int n = static_cast<int>(integer.size());
    const int k = kDigits - n;  // fraction digits that may be kept
    if (k < 0)
        throw RuntimeError(errors::kInvalidArgument, "the unit price has more than 11 integer characters");

    // The cut compares the fraction's length from before a single decimal is
    // padded: 1234567890.5 keeps both its decimals, 1234567890.50.
    const int m = static_cast<int>(fraction.size());
    if (m < 2)
        fraction.push_back('0');

    if (m > k) {
        const char dropped = fraction[static_cast<std::size_t>(k)];
        fraction.resize(static_cast<std::size_t>(k));
        // Round the kept digits up; past all nines they wrap to zeros and the
        // carry goes into the integer part.
        if (dropped >= '5' && numerals::addOneInLastPlace(fraction))
            incrementMagnitude(integer);
    }

    // A negative value too small for the kept digits rounds to zero, and zero
    // carries no sign: -0.00000000004 is 0.000000000. The "-" still took its
    // place in the 11 characters, so the zero keeps the decimals the signed
    // value was rounded to.
    if (integer[0] == '-' && integer.find_first_not_of('0', 1) == std::string::npos
        && fraction.find_first_not_of('0') == std::string::npos)
        integer.erase(0, 1);

    std::string result;
    result.reserve(integer.size() + 1 + fraction.size());
    result.append(integer).push_back('.');
    result.append(fraction);
    return result;
}

}  // namespace detail

QString Djksh(QStringView dj, QStringView Sh, numerals::Currency Shl)
{
    const double price = numerals::LeadingNumber(dj);
    double v = price;
    if (numerals::LeadingNumber(Sh) == 1.0) {
        const numerals::Currency divisor = numerals::Currency::fromRaw(10000) + Shl;
        if (divisor.raw() == 0)
            throw RuntimeError(errors::kDivisionByZero,
                               "division by zero: a tax rate of -1 leaves nothing to divide by");
        v = price / divisor.toDouble();
    }
    if (!std::isfinite(v))
        throw RuntimeError(errors::kOverflow, "the unit price is beyond the range of numbers");

    // Anything of 1E+15 or more has at least 16 integer digits; stop before
    // writing out up to 309 of them.
    if (std::fabs(v) >= 1e15)
        throw RuntimeError(errors::kInvalidArgument, "the unit price has more than 11 integer characters");

    return QString::fromLatin1(detail::cutToElevenDigits(detail::decimalText(v)));
}

}  // namespace zpchj::automation
