// SPDX-License-Identifier: Apache-2.0
// The print shifts of both dialogs (dialogs/setting_rules.h) on any text:
// the bound that keeps the print on the paper, and the way a stored shift
// comes back into its box. What must hold:
//   - a shift is taken exactly when its numeric reading is finite and moves
//     the print no more than 1000 mm either way (in millimetres on the sales
//     list, in hundredths of a centimetre on the cheque), and then as read;
//   - the text a box shows for a stored shift reads back as the same number
//     (a stored value that is not finite shows "0"), so the dialog and the
//     calibration sheet print with what was stored, and take or refuse it
//     alike;
//   - a refusal names the box, the text and the bound.
//
// Input bytes are read as UTF-8 (invalid sequences become U+FFFD) and, for an
// even length, once more as raw UTF-16.

#include "dialogs/setting_rules.h"
#include "fuzz/fuzz_support.h"
#include "numerals/leading_number.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

using namespace zpchj::dialogs;

[[noreturn]] void fail(const char *what)
{
    zpchj::fuzz::fail("print_shift", what);
}

void require(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

void checkBound(const QString &text, double unitsPerMillimetre)
{
    const double value = zpchj::numerals::LeadingNumber(text);
    const std::optional<double> shift = boundedShift(text, unitsPerMillimetre);
    const bool within = std::isfinite(value) && std::fabs(value) / unitsPerMillimetre <= kMaxShiftMillimetres;
    require(shift.has_value() == within, "a shift is taken or refused against its bound");
    if (shift) {
        require(*shift == value, "a shift taken is not the number its text reads as");
        require(std::fabs(*shift) <= 1000 * unitsPerMillimetre, "a shift taken moves the print beyond 1000 mm");
    } else {
        const QString why = refusedShiftText(QStringLiteral("垂直调整"), text, unitsPerMillimetre);
        require(why.startsWith(QStringLiteral("垂直调整“") + text + QStringLiteral("”")),
                "a refusal does not name the box and the text");
        require(why.contains(QStringLiteral("1000 毫米")), "a refusal does not name the bound");
    }
}

void checkText(const QString &text)
{
    checkBound(text, 1);
    checkBound(text, 10);

    const std::optional<QString> shown = shiftTextFromSetting(text);
    require(shown.has_value() == !text.isEmpty(), "only an empty stored shift leaves the box's own text");
    if (!shown)
        return;
    const double stored = zpchj::numerals::LeadingNumber(text);
    const double again = zpchj::numerals::LeadingNumber(*shown);
    if (std::isfinite(stored))
        require(again == stored, "a stored shift shows as a text that reads as another number");
    else
        require(*shown == QStringLiteral("0"), "a stored shift that is not finite does not show as 0");
    for (double units : {1.0, 10.0})
        require(boundedShift(*shown, units).has_value()
                    == (!std::isfinite(stored) || boundedShift(text, units).has_value()),
                "a stored shift and the text its box shows are not taken alike");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 12)
        return 0;  // a shift is a short text
    checkText(QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (size % 2 == 0) {
        QString wide(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
        std::memcpy(wide.data(), data, size);
        checkText(wide);
    }
    return 0;
}
