// SPDX-License-Identifier: Apache-2.0
#pragma once
// Inside the cheque dialog: the colours and measures of the cheque picture,
// shared by its layout and by the rules that change the picture later (the
// stub cover, the window's resizing). Not for other code.

#include "dialogs/print_settings_frame.h"
#include "forms/dialog_geometry.h"

namespace zpchj::cheque::picture {

// Colours (0xRRGGBB).
inline constexpr forms::Rgb kEntryBlue = 0x0000FF;    // what the user enters, and what prints
inline constexpr forms::Rgb kCaptionGrey = 0x808080;  // words the stationery already carries
inline constexpr forms::Rgb kLightGrey = 0xC0C0C0;    // stub furniture of the newer form, the stub cover
inline constexpr forms::Rgb kHatchGrey = 0xE0E0E0;
inline constexpr forms::Rgb kLightCyan = 0xC0FFFF;
using dialogs::kSettingsViolet;
inline constexpr forms::Rgb kMaroon = 0x800000;
inline constexpr forms::Rgb kNavy = 0x000080;
inline constexpr forms::Rgb kGreen = 0x008000;
inline constexpr forms::Rgb kDarkGreen = 0x004000;

// The stub ends just left of the dotted dividing line at x 3000 twips; the
// cover stops 8 twips short of it so the line stays visible.
inline constexpr double kDividingLineX = 3000;
inline constexpr double kCoverWidth = kDividingLineX - 8;

}  // namespace zpchj::cheque::picture
