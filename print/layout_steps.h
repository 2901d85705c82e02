// SPDX-License-Identifier: Apache-2.0
#pragma once
// Building blocks of the print jobs (the cheque with its stub, the sales
// list), on the abstract printer surface.
//
// A print job runs as a sequence of small steps, each on its own
// (core/guarded_step.h): a printer that rejects a font, a position or one
// text must not cost the rest of the document.

#include "core/guarded_step.h"
#include "print/printer_surface.h"

#include <QString>

#include <initializer_list>
#include <span>

namespace zpchj::print {

// A position or size as handed to the printer: single precision, after the
// sum was formed in double precision. Throws RuntimeError(Overflow) for a
// value that a single-precision number cannot hold.
float single(double value);

// One text item: font name, font size, X, Y and the text, each set afresh
// in its own step. x, y and text are evaluated inside their steps, so a text
// or a measure that cannot be read costs only that step.
template <typename X, typename Y, typename Text>
void printItem(PrinterSurface &device, const QString &font, float size, X &&x, Y &&y, Text &&text)
{
    guarded([&] { device.setFontName(font); });
    guarded([&] { device.setFontSize(size); });
    guarded([&] { device.setCurrentX(single(x())); });
    guarded([&] { device.setCurrentY(single(y())); });
    guarded([&] { device.Print(text()); });
}

// Shrink to fit: starting at startSize, the text is tried at each of sizes
// in turn until its width is no more than limit (in the current unit; equal
// counts as fitting). After the last size nothing is tried: the text is then
// printed at that size even if still too wide. Leaves the size in force on
// the device. Throws when the printer refuses a size or a measure: the
// caller's step fails as a whole, for a text left at a size it was not
// fitted to must not pass unseen.
void shrinkToFit(PrinterSurface &device, float startSize, std::span<const float> sizes, const QString &text,
                 double limit);
inline void shrinkToFit(PrinterSurface &device, float startSize, std::initializer_list<float> sizes,
                        const QString &text, double limit)
{
    shrinkToFit(device, startSize, std::span<const float>(sizes.begin(), sizes.size()), text, limit);
}

}  // namespace zpchj::print
