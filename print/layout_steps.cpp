// SPDX-License-Identifier: Apache-2.0
#include "print/layout_steps.h"

#include "core/runtime_error.h"

#include <cmath>
#include <limits>

namespace zpchj::print {

float single(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw RuntimeError(errors::kOverflow, "position or size out of single-precision range");
    return float(value);
}

void shrinkToFit(PrinterSurface &device, float startSize, std::span<const float> sizes, const QString &text,
                 double limit)
{
    device.setFontSize(startSize);
    double width = device.TextWidth(text);
    for (const float size : sizes) {
        if (width <= limit)
            break;
        device.setFontSize(size);
        width = device.TextWidth(text);
    }
}

}  // namespace zpchj::print
