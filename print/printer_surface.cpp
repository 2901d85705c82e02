// SPDX-License-Identifier: Apache-2.0
#include "print/printer_surface.h"

namespace zpchj::print {

// An unknown unit counts as twips instead of failing; only pixels use twipsPerPixel. A centimetre
// gives 1440 / 2.54, about 567 twips.
double twipsPerUnit(int unit, double twipsPerPixel)
{
    switch (unit) {
    case kUnitTwips: return 1.0;
    case kUnitPoints: return 20.0;
    case kUnitPixels: return twipsPerPixel;
    case kUnitMillimetres: return kTwipsPerInch / 25.4;
    case kUnitCentimetres: return kTwipsPerInch / 2.54;
    default: return 1.0;
    }
}

}  // namespace zpchj::print
