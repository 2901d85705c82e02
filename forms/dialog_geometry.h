// SPDX-License-Identifier: Apache-2.0
#pragma once
// Units and colours of the dialogs. A dialog is laid out in twips (1/1440
// inch), measured from the top-left corner of the window's client area or of
// the frame or picture box that holds the control. On screen a twip is
// 1440 / logical dpi of a pixel: 15 twips a pixel at 96 dpi.
//
// Colours are RGB values written as hex 0xRRGGBB (0x0000FF is blue, 0x808080
// grey). The two system colours the dialogs name by their index come from the
// application's palette through systemColor().

#include "core/units.h"

#include <QColor>

namespace zpchj::forms {

// Twips per screen pixel of the primary screen (15 at 96 dpi); 15 when there
// is no screen yet.
double screenTwipsPerPixelX();
double screenTwipsPerPixelY();

// Conversions between twips and screen pixels, rounded to the nearest pixel.
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(int pixels);
double pixelsToTwipsY(int pixels);

// The primary screen's size in twips; 0 when there is no screen.
double screenWidthTwips();
double screenHeightTwips();

// A control's place: left, top, width, height in twips.
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// A line's end points in twips.
struct TwipsLine {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

// 0xRRGGBB.
using Rgb = int;

inline constexpr Rgb kBlack = 0x000000;

// System colour indexes used by the dialogs.
inline constexpr int kSystemColorButtonFace = 15;
inline constexpr int kSystemColorInactiveCaptionText = 19;
inline constexpr int kSystemColor3DLight = 22;

// The RGB value of a system colour from the current palette: 15 button face
// (QPalette::Button), 19 inactive caption text (the inactive window colour,
// the light grey dialogs are painted in), 22 the light 3-D colour
// (QPalette::Midlight, a shade off the button face). Other indexes give the
// window colour.
Rgb systemColor(int index);

QColor toQColor(Rgb rgb);
Rgb fromQColor(const QColor &colour);

}  // namespace zpchj::forms
