#include "saleslist/list_steps.h"

#include "numerals/runtime_error.h"

#include <cmath>
#include <limits>

namespace zpchj::saleslist::detail {

float single(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw RuntimeError(errors::Overflow, "position or size out of single-precision range");
    return float(value);
}

void setFont(print::PrinterSurface &device, const QString &face, float size, bool bold)
{
    guarded([&] { device.setFontName(face); });
    guarded([&] { device.setFontSize(size); });
    guarded([&] { device.setFontBold(bold); });
}

}  // namespace zpchj::saleslist::detail
