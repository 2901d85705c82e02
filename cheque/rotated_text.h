// SPDX-License-Identifier: Apache-2.0
#pragma once
// Text at an angle on the printer. The printer surface's Print puts text
// only horizontally; the cheque stub writes the payee diagonally across the
// counterfoil (26 degrees), placed in the printer's own dots.

#include "print/printer_surface.h"

#include <QString>

#include <cstdint>

namespace zpchj::cheque {

// The character height in device pixels of a text of size points on a
// device of twipsPerPixelY: size * 20 / twipsPerPixelY, rounded to the
// nearest, a half to the even neighbour, the size * 20 formed in single
// precision (a size of 10 at 600 dots per inch is 83 pixels). Throws
// RuntimeError(11) for a device without a pixel size and RuntimeError(6) for
// a height beyond the 32-bit range.
int32_t rotatedTextHeight(float size, double twipsPerPixelY);

// Writes text counter-clockwise at angle degrees from the horizontal, its
// top-left corner at (x, y) in device pixels from the printable corner, in
// font fontName of size points (rotatedTextHeight), bold as the device's
// fontBold. Every character prints, one beyond the Basic Multilingual Plane
// such as 𠀀 (U+20000) too, except the directional formatting characters
// (core/directional_formatting.h), which are no part of what prints. The
// device's unit, font, x() and y() are neither used nor changed.
// Throws RuntimeError(6) when angle * 10, the angle in tenths of a degree,
// leaves the 16-bit range (beyond ±3276 degrees), before anything is drawn.
void RotatedTextOut(int16_t angle, print::PrinterSurface &device, const QString &fontName, float size, int16_t x,
                    int16_t y, const QString &text);

}  // namespace zpchj::cheque
