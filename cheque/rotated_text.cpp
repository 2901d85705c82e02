// SPDX-License-Identifier: Apache-2.0
#include "cheque/rotated_text.h"

#include "core/directional_formatting.h"
#include "core/runtime_error.h"

#include <cmath>
#include <limits>

namespace zpchj::cheque {

int32_t rotatedTextHeight(float size, double twipsPerPixelY)
{
    if (!(twipsPerPixelY > 0))
        throw RuntimeError(errors::kDivisionByZero, "device has no pixel size");
    const float twips = size * 20.0f;  // single precision, as the size is given in points
    const double height = std::nearbyint(double(twips) / twipsPerPixelY);  // a half to the even neighbour
    if (!std::isfinite(height) || height < std::numeric_limits<int32_t>::min()
        || height > std::numeric_limits<int32_t>::max())
        throw RuntimeError(errors::kOverflow, "font height out of range");
    return int32_t(height);
}

void RotatedTextOut(int16_t angle, print::PrinterSurface &device, const QString &fontName, float size, int16_t x,
                    int16_t y, const QString &text)
{
    // The angle is handed on in tenths of a degree, formed in 16 bits.
    const int tenths = int(angle) * 10;
    if (tenths < std::numeric_limits<int16_t>::min() || tenths > std::numeric_limits<int16_t>::max())
        throw RuntimeError(errors::kOverflow, "angle out of range");
    // What CreateFontIndirect with a LOGFONT of this escapement, weight and
    // height, SelectObject and TextOut did on the printer's hDC is one
    // textAtAngle: no font handle outlives the call.
    const bool bold = device.fontBold();
    const int32_t height = rotatedTextHeight(size, device.pixelHeightTwips());
    device.textAtAngle(x, y, tenths / 10.0, fontName, height, bold, withoutDirectionalFormatting(text));
}

}  // namespace zpchj::cheque
