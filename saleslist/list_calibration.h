// SPDX-License-Identifier: Apache-2.0
#pragma once
// The sales list's calibration sheet (print/calibration_sheet.h): every
// field of a full page of the list as an outline at the place the print job
// puts it onto pre-printed list stationery (套打, overlay print) with the
// shifts the sales-list dialog has stored, labelled with the field's name.
//
// The places come from running the print job itself (list_print.h) with a
// sample list of one full page on a recorder in front of the chosen printer,
// so they are measured in that printer's fonts, on the list's own paper,
// with the overlay's own 10 mm lift, and no position exists twice.
//
// The shifts are the dialog's: 水平调整 (Tl) and 垂直调整 (Tt) in millimetres, a
// positive value moving the print right or down.

#include "print/calibration_sheet.h"
#include "print/layout_recorder.h"
#include "print/print_outcome.h"
#include "print/printer_surface.h"
#include "saleslist/list_view.h"

#include <QHash>
#include <QString>

#include <vector>

namespace zpchj::saleslist {

// The text the dialog's shift boxes show before anything was stored.
inline const QString kDefaultShift = QStringLiteral("0");

struct SalesListShifts {
    QString Tl = kDefaultShift;  // across, millimetres
    QString Tt = kDefaultShift;  // down
};

// The shifts the sales-list dialog opens with: "Tl" and "Tt" of section
// "fpqddy" read as the dialog restores them (dialogs::shiftTextFromSetting),
// a key that is absent or empty keeping "0".
SalesListShifts storedSalesListShifts();

// A list of one full page: 26 goods lines of office supplies with every
// cell filled, the five printed header fields, and grand totals that are
// the sums of the lines (so the page's subtotal line and total line agree).
// Every cell prints on one text line at 9 points.
SalesListData sampleSalesList();

// The field's name of each text the sample list prints, as the sheet
// labels it: "购货单位名称", "页码", "序号", "货物名称", "金额", "小计" ...
// The sample keeps the columns' texts apart (quantities from 110 up,
// prices with four decimals, amounts from 1000 and taxes below it), so a
// text names its field; the subtotal and total amounts are named by their
// column.
QHash<QString, QString> sampleSalesListFieldNames(const SalesListData &sample);

// The items the sales-list print job prints for the sample list in overlay
// print on printer position of printers, with the shifts as the dialog
// hands them to the job (ShiftMillimetres). Nothing is printed. The printer is left on the list's paper, as after a real print.
// Throws RuntimeError (errors::kInvalidArgument) for a shift the dialog
// would not print with either (beyond 1000 mm: "1001", "1e18", "9e99").
std::vector<print::LaidOutItem> recordSampleSalesList(print::Printers &printers, int position,
                                                      const SalesListShifts &shifts);

// The sheet of those items: a box per item, each field's name at the first
// box of that field on the page (the goods lines' columns at the first
// line, the lines below by their boxes alone), and notes naming the printer
// and the shifts and telling how to read the sheet. twipsPerPixel: of the
// printer the items were recorded on.
print::CalibrationSheet salesListCalibrationSheet(const std::vector<print::LaidOutItem> &items, double twipsPerPixel,
                                                  const SalesListShifts &shifts, const QString &printerName);

// Prints the sales list's calibration sheet on printer position of
// printers, on the list's paper, with the stored shifts, job title
// "校准 发票清单". Throws RuntimeError (errors::kPrinterError) when that
// printer cannot be chosen or the sheet did not reach it, and
// (errors::kInvalidArgument) for a stored shift that is no usable number;
// else what the printer did with the sheet: printed (the file or the CUPS
// job) or held in the queue.
print::PrintOutcome printSalesListCalibration(print::Printers &printers, int position);

}  // namespace zpchj::saleslist
