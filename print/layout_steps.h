// SPDX-License-Identifier: Apache-2.0
#pragma once
// Building blocks of the print jobs (the cheque with its stub, the sales
// list), on the abstract printer surface.
//
// A print job runs as a sequence of small steps, each on its own
// (core/guarded_step.h): a printer that rejects a font, a position or one
// text must not cost the rest of the document.

#include "core/guarded_step.h"
#include "core/step_log.h"
#include "print/printer_surface.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <span>

namespace zpchj::print {

// A position or size as handed to the printer: single precision, after the
// sum was formed in double precision. Throws RuntimeError(Overflow) for a
// value that a single-precision number cannot hold.
float single(double value);

// Shrink to fit: starting at startSize, the text is tried at each of sizes
// (largest first) until its width is no more than limit (in the current
// unit; equal counts as fitting). After the last size nothing is tried: the
// text is then printed at that size even if still too wide. Leaves the size
// reached in force on the device. A width that cannot be measured counts as
// fitting.
//
// A text is never narrower at a larger size, so rather than measuring it at
// every size in turn, the search starts where the width at startSize scaled
// down says the text fits and walks from there to the same first fitting
// size, mostly after one or two measures (a long list fits two cells of
// every line this way).
struct FittedSize {
    float size = 0;    // the size reached, in force on the device
    double width = 0;  // the text's width at it (0: not measured)
    bool fits = true;  // no wider than the limit (or not measured)
};
// measure: the width of a text in the font in force (a job's cache of
// widths); none: the device's textWidth. Each size and each measure is a
// step of item in log.
FittedSize shrinkToFit(PrinterSurface &device, float startSize, std::span<const float> sizes, const QString &text,
                       double limit, StepLog &log, const QString &item,
                       const std::function<double(const QString &)> &measure = {});
// The same for a caller whose own step guards the whole fitting: throws
// when the printer refuses a size or a measure, for a text left at a size it
// was not fitted to must not pass unseen.
void shrinkToFit(PrinterSurface &device, float startSize, std::span<const float> sizes, const QString &text,
                 double limit);
inline void shrinkToFit(PrinterSurface &device, float startSize, std::initializer_list<float> sizes,
                        const QString &text, double limit)
{
    shrinkToFit(device, startSize, std::span<const float>(sizes.begin(), sizes.size()), text, limit);
}

}  // namespace zpchj::print
