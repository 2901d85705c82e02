#include "print/printer_surface.h"

namespace zpchj::print {

double twipsPerUnit(int scaleMode, double twipsPerPixel)
{
    switch (scaleMode) {
    case ScaleTwips: return 1.0;
    case ScalePoints: return 20.0;
    case ScalePixels: return twipsPerPixel;
    case ScaleMillimetres: return TwipsPerInch / 25.4;
    case ScaleCentimetres: return TwipsPerInch / 2.54;
    default: return 1.0;
    }
}

}  // namespace zpchj::print
