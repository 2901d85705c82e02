// SPDX-License-Identifier: Apache-2.0
#include "print/printer_surface.h"

namespace zpchj::print {

double twipsPerUnit(int scaleMode, double twipsPerPixel)
{
    switch (scaleMode) {
    case kScaleTwips: return 1.0;
    case kScalePoints: return 20.0;
    case kScalePixels: return twipsPerPixel;
    case kScaleMillimetres: return kTwipsPerInch / 25.4;
    case kScaleCentimetres: return kTwipsPerInch / 2.54;
    default: return 1.0;
    }
}

}  // namespace zpchj::print
