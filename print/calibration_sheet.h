// SPDX-License-Identifier: Apache-2.0
#pragma once
// A calibration sheet: printed on plain paper, it shows every place a
// document prints a text as a thin outline box with the field's name, plus
// millimetre rulers along the top and left edges and the origin the
// positions count from. Laid on the pre-printed stationery against a light,
// it shows how far each box sits from the field printed on the stationery,
// which is what the book-keeper types into the dialog's shift boxes.
//
// The boxes come from a run of the document's own print job on a
// LayoutRecorder (print/layout_recorder.h), so the sheet and the document
// can never disagree about where a field prints.
//
// Everything here is in millimetres from the corner of the printable area,
// the origin of every position a print job uses.

#include "core/step_log.h"
#include "print/layout_recorder.h"
#include "print/printer_surface.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace zpchj::print {

struct SheetBox {
    int page = 0;                  // 0-based
    double x = 0, y = 0;           // top-left corner, millimetres
    double width = 0, height = 0;  // millimetres
    double angle = 0;              // degrees counter-clockwise, turned about the top-left corner
    QString label;
};

// The boxes of a recorded job: one per text item that puts something on the
// paper (a text that measures 0 wide, such as an empty one, is left out),
// converted from the job's unit to millimetres (twipsPerPixel: of the
// printer the job was recorded on). The label is labelOf's answer, or the
// item's text when labelOf gives the empty text or is empty itself. A box
// whose label is emptied afterwards is printed without one.
std::vector<SheetBox> sheetBoxes(const std::vector<LaidOutItem> &items, double twipsPerPixel,
                                 const std::function<QString(const LaidOutItem &)> &labelOf = {});

struct CalibrationSheet {
    QString jobTitle;   // the print job's name, e.g. "校准 支票"
    QStringList notes;  // lines printed on the first page: what the sheet is, the shifts, how to read it
    std::vector<SheetBox> boxes;
};

// Sizes the sheet prints in, points, all in the dialogs' face (宋体). The
// labels are read against a light with the sheet on the stationery: at 8
// points "Tl" is not taken for "T1", as it was at 5.
inline constexpr float kSheetLabelSize = 8;
inline constexpr float kSheetRulerNumberSize = 6;
inline constexpr float kSheetNoteSize = 7.5;

// Where the labels of one page's boxes go, as the sheet prints them: next to
// each box where that covers no other box, no label placed before and none
// of `kept` (rectangles in millimetres: x, y, width, height), and stays
// within width x height millimetres. measure gives a label's width and
// height in millimetres. One place (the label's top-left corner) for each
// box, in the boxes' order; a box without a label gets none.
std::vector<std::optional<QPointF>> sheetLabelPlaces(const std::vector<SheetBox> &boxes, double width, double height,
                                                     const std::function<QSizeF(const QString &)> &measure,
                                                     const std::vector<QRectF> &kept = {});

// Prints the sheet as one document on device: every page that holds a box
// (at least one page) gets the rulers, the origin mark and its boxes, each
// with its label next to it where that covers no other box; the first page
// also gets the notes, below the boxes or, where there is no room, above
// them. The device's unit and job title are put back afterwards. Each
// drawing step runs on its own: one the printer refuses (a ruler's tick, a
// box or its label) is skipped and the sheet goes on. The result names the
// items whose steps were skipped ("标尺", "原点", "说明", "校准单", a box by
// its label): such a sheet does not show every place, and its outcome must
// say so (print::recordSkipped). Throws RuntimeError when the document did
// not reach the printer.
StepLog printCalibrationSheet(PrinterSurface &device, const CalibrationSheet &sheet);

// Makes the printer at position current for a sheet; throws
// RuntimeError(kPrinterError) naming it when there is no such printer or it
// cannot be used, so a sheet never lands on another printer.
void useSheetPrinter(Printers &printers, int position);

}  // namespace zpchj::print
