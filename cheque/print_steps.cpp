#include "cheque/print_steps.h"

#include "core/runtime_error.h"

#include <cmath>
#include <limits>

namespace zpchj::cheque::detail {

bool shownOrFailed(const ChequeView &view, const QString &control) noexcept
{
    return holdsOrFailed([&] { return view.visible(control); });
}

float single(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw RuntimeError(errors::Overflow, "position or size out of single-precision range");
    return float(value);
}

void shrinkToFit(print::PrinterSurface &device, float startSize, const QString &text, double limit)
{
    double width = 0;
    guarded([&] { device.setFontSize(startSize); });
    guarded([&] { width = device.TextWidth(text); });
    for (float size : {9.0f, 8.0f, 7.0f, 6.0f, 5.0f}) {
        if (width <= limit)
            break;
        guarded([&] { device.setFontSize(size); });
        guarded([&] { width = device.TextWidth(text); });
    }
}

}  // namespace zpchj::cheque::detail
