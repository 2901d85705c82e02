#pragma once
// The sales list's own paper: stationery 220 mm wide and 279 mm long, put on
// the current printer as the paper form "Xshqd" before anything is drawn.
// Where the printer sits in a print spooler with form lists (the NT family),
// the form is defined afresh on the printer and the printer's device settings
// are switched to it; otherwise the page width and height are set directly.
// Every step runs on its own with failures ignored; only a printer that will
// not open ends the operation early.

#include "print/printer_surface.h"

#include <QSize>
#include <QString>

#include <cstdint>

namespace zpchj::saleslist {

// Result codes of PutPaperForm.
inline constexpr int16_t kPaperFormNotOpened = 0;  // NT family, the printer failed to open; nothing changed
inline constexpr int16_t kPaperFormPageSet = 1;    // older system: page width and height set
inline constexpr int16_t kPaperFormSteps = 2;      // NT family: the form steps ran (each may have failed)

// Puts the paper form formName of width x height tenths of a millimetre on
// printer (its DeviceName, its device context and its spooler); window is
// the calling dialog's window, the parent for driver interaction. A printer
// without a spooler takes the older path. Throws RuntimeError(5) for a size
// that is not positive and RuntimeError(6) for one too large to hold in
// thousandths of a millimetre, before anything is changed.
int16_t PutPaperForm(print::PrinterSurface &printer, const QString &formName, uint32_t window, int32_t width,
                     int32_t height);

// Adds the form (size in thousandths of a millimetre, the whole sheet
// printable) to the open printer's form list. formName when the spooler took
// it, else "none".
QString AddPaperForm(print::Spooler &spooler, print::Spooler::PrinterHandle printer, QSize size,
                     const QString &formName);

// True exactly for platform identifier 2, the NT family.
bool IsNtFamily(uint32_t platformId);
// Whether this system's spooler is of the NT family (on Linux the spooler
// layer of print/ is: true).
bool IsNtFamily();

// The page size of the older path in twips: 11904 twips to 2100 tenths of a
// millimetre, rounded to the nearest, a half to the even neighbour.
int32_t tenthsMmToTwips(int32_t tenths);

}  // namespace zpchj::saleslist
