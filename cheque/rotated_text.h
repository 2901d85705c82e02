#pragma once
// Text at an angle on the printer's device context. The printer surface puts
// text only horizontally; the cheque stub writes the payee diagonally across
// the counterfoil (26 degrees), so this goes to the device context directly:
// a font made for the angle is created, selected, used for one text and
// released again within the call.

#include "print/printer_surface.h"

#include <QString>

#include <cstdint>

namespace zpchj::cheque {

// The font description for a text at an angle: height from size (points)
// and the device's TwipsPerPixelY (-(size * 20 / TwipsPerPixelY), rounded,
// the size * 20 formed in single precision), escapement angle * 10, weight
// 800 when bold else 400, the face name in code page 936 bytes, cut to 31
// bytes (never splitting a double-byte character) and NUL-terminated.
// Throws RuntimeError(6) when angle * 10 or the height leaves the 16-bit or
// 32-bit range the platform's record holds.
print::LogFont rotatedFont(int16_t angle, const QString &fontName, float size, bool bold, double twipsPerPixelY);

// Writes text counter-clockwise at angle degrees from the horizontal, its
// top-left corner at (x, y) in device pixels of the device context, in font
// fontName of size points (bold as the device's FontBold). The text goes to
// the device in code page 936, without its directional formatting
// characters (core/directional_formatting.h); any other character
// outside the code page, one outside the Basic Multilingual Plane too, is
// written as "?", counting one byte. The device's CurrentX and CurrentY are neither used nor
// changed. The font is deselected and deleted again even when the output
// fails.
void RotatedTextOut(int16_t angle, print::PrinterSurface &device, const QString &fontName, float size, int16_t x,
                    int16_t y, const QString &text);

}  // namespace zpchj::cheque
