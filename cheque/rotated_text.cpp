#include "cheque/rotated_text.h"

#include "core/directional_formatting.h"
#include "core/runtime_error.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace zpchj::cheque {

print::LogFont rotatedFont(int16_t angle, const QString &fontName, float size, bool bold, double twipsPerPixelY)
{
    // The escapement is an angle in tenths of a degree, formed in 16 bits.
    const int escapement = int(angle) * 10;
    if (escapement < std::numeric_limits<int16_t>::min() || escapement > std::numeric_limits<int16_t>::max())
        throw RuntimeError(errors::kOverflow, "escapement out of range");
    if (!(twipsPerPixelY > 0))
        throw RuntimeError(errors::kDivisionByZero, "device has no pixel size");
    const float twips = size * 20.0f;                  // single precision, as the height is given in points
    const double pixels = double(twips) / twipsPerPixelY;
    const double height = std::nearbyint(-pixels);      // to the nearest, a half to the even neighbour
    if (!std::isfinite(height) || height < std::numeric_limits<int32_t>::min()
        || height > std::numeric_limits<int32_t>::max())
        throw RuntimeError(errors::kOverflow, "font height out of range");

    print::LogFont lf;
    lf.lfHeight = int32_t(height);
    lf.lfEscapement = escapement;
    lf.lfWeight = bold ? 800 : 400;
    const QByteArray face = print::cutCodePage936(print::toCodePage936(fontName), int(lf.lfFaceName.size()) - 1);
    std::memcpy(lf.lfFaceName.data(), face.constData(), face.size());
    lf.lfFaceName[face.size()] = '\0';
    return lf;
}

void RotatedTextOut(int16_t angle, print::PrinterSurface &device, const QString &fontName, float size, int16_t x,
                    int16_t y, const QString &text)
{
    using Handle = print::DeviceContext::Handle;

    // The text in code page 936 (a character it lacks in the four-byte
    // form of GB 18030, print/printer_surface.h) and its length in bytes.
    // The directional formatting characters are not part of what prints
    // (they would come out as "?" and count a byte each).
    const QByteArray bytes = print::toDeviceText(withoutDirectionalFormatting(text));
    const int count = int(bytes.size());
    // The font description.
    const print::LogFont lf = rotatedFont(angle, fontName, size, device.FontBold(), device.TwipsPerPixelY());
    // The device context.
    print::DeviceContext *dc = device.hDC();
    if (!dc)
        throw RuntimeError(errors::kInvalidArgument, "printer has no device context");
    // Create and select the font, keeping the one it replaces.
    const Handle font = dc->CreateFontIndirect(lf);
    if (font == 0)
        throw RuntimeError(errors::kInvalidArgument, "font could not be created");
    const Handle previous = dc->SelectObject(font);
    // Select the previous font back and delete ours, also when drawing failed.
    struct Release {
        print::DeviceContext *dc;
        Handle font, previous;
        ~Release()
        {
            try {
                if (previous != 0)
                    dc->SelectObject(previous);
            } catch (...) {
            }
            try {
                dc->DeleteObject(font);
            } catch (...) {
            }
        }
    } release{dc, font, previous};
    // The text at (x, y), device pixels.
    dc->TextOut(x, y, bytes, count);
}

}  // namespace zpchj::cheque
