// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one length unit shared by the dialogs and the printer: the twip, 1/20
// of a point, 1/1440 of an inch. How many twips a pixel holds depends on the
// device: the screen's (forms/dialog_geometry.h, screenTwipsPerPixelX) and a
// printer's (print::PrinterSurface::pixelWidthTwips) differ.

namespace zpchj {

inline constexpr double kTwipsPerInch = 1440.0;

}  // namespace zpchj
