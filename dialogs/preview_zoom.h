// SPDX-License-Identifier: Apache-2.0
#pragma once
// How large the preview window shows a page. A zoom is a percent of the
// paper's true size: at 100 % a millimetre of paper is a millimetre on the
// screen (at the screen's logical dots per inch; 96 on most desks, where a
// 10-point text is 13 pixels high). The window offers fit the page, fit the
// width, 100 % and 200 %, and steps in and out from the zoom shown; it opens
// on the part of the sheet that holds print, large enough to read.
//
// Plain values and functions: the window asks them, tests call them.

#include "print/preview_pages.h"

#include <QRectF>
#include <QSizeF>

namespace zpchj::dialogs {

inline constexpr double kMinZoomPercent = 25;
inline constexpr double kMaxZoomPercent = 400;

// The zoom the window opens at never lies below this: a 10-point text is
// then at least 13 pixels high on a 96 dpi screen, whatever size the window
// has.
inline constexpr double kOpeningMinPercent = 100;
inline constexpr double kOpeningMaxPercent = 200;

// What the zoom follows: a fit is worked out anew when the window changes
// size; a percent stays.
enum class ZoomMode { FitPage, FitWidth, Percent };

// The zoom `steps` steps in (> 0) or out (< 0) from percent, along the
// steps 25, 33, 50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400:
// one step in from 118 % is 125 %, one out 110 %.
double zoomStep(double percent, int steps);

// The part of the sheet that page (0-based) prints on, with a margin of
// kPrintedMarginMm round it, in millimetres from the paper's top-left
// corner and within the paper; the whole sheet when the page prints
// nothing.
inline constexpr double kPrintedMarginMm = 5;
QRectF printedArea(const print::PreviewPages &pages, int page);

// The percent at which `mm` millimetres take `pixels` pixels, at
// pixelsPerMm pixels for a millimetre at 100 %; within the zoom's bounds.
double fitPercent(double mm, double pixels, double pixelsPerMm);

// The zoom that fits the whole paper into a viewport of that many pixels,
// or its width alone.
double fitPagePercent(const print::PreviewPages &pages, QSizeF viewport, double pixelsPerMm);
double fitWidthPercent(const print::PreviewPages &pages, QSizeF viewport, double pixelsPerMm);

// The zoom the window opens at: the printed area's width fills the
// viewport's, but not below kOpeningMinPercent nor above
// kOpeningMaxPercent.
double openingPercent(const QRectF &printed, QSizeF viewport, double pixelsPerMm);

// The text of the zoom shown: "118%".
QString zoomText(double percent);

}  // namespace zpchj::dialogs
