#pragma once
// Building blocks of the cheque print job and its stub.
//
// A print job runs as a sequence of small steps, each on its own
// (numerals/guarded_step.h): a printer that rejects a font, a position or one
// text must not cost the rest of the cheque.

#include "cheque/cheque_view.h"
#include "core/guarded_step.h"
#include "print/printer_surface.h"

#include <QString>

namespace zpchj::cheque::detail {

using zpchj::guarded;
using zpchj::holdsOrFailed;

// Whether the control is shown; true when that cannot be read.
bool shownOrFailed(const ChequeView &view, const QString &control) noexcept;

// A position or size as handed to the printer: single precision, after the
// sum was formed in double precision. Throws RuntimeError(Overflow) for a
// value that a single-precision number cannot hold.
float single(double value);

// The face and size every cheque item is printed in.
inline const QString SongTi = QStringLiteral("宋体");
inline const QString KaiTi = QStringLiteral("楷体_GB2312");
inline const QString LiShu = QStringLiteral("隶书");

// One text item: font name, font size, X, Y and the text, each set afresh
// in its own step. x, y and text are evaluated inside their steps, so a text
// or a measure that cannot be read costs only that step.
template <typename X, typename Y, typename Text>
void printItem(print::PrinterSurface &device, const QString &font, float size, X &&x, Y &&y, Text &&text)
{
    guarded([&] { device.setFontName(font); });
    guarded([&] { device.setFontSize(size); });
    guarded([&] { device.setCurrentX(single(x())); });
    guarded([&] { device.setCurrentY(single(y())); });
    guarded([&] { device.Print(text()); });
}

// Shrink to fit: starting at startSize, the text is tried at 9, 8, 7, 6 and
// 5 points in turn until its width is no more than limit (in the current
// unit; equal counts as fitting). Below 5 nothing is tried: the text is then
// printed at 5 even if still too wide. Leaves the size in force on the device.
// A width that cannot be measured keeps the last measured one (none measured
// counts as fitting).
void shrinkToFit(print::PrinterSurface &device, float startSize, const QString &text, double limit);

}  // namespace zpchj::cheque::detail
