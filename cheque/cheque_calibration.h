// SPDX-License-Identifier: Apache-2.0
#pragma once
// The cheque's calibration sheet (print/calibration_sheet.h): every field of
// the cheque face and its stub as an outline at the place the cheque print
// job puts it with the shifts the cheque dialog has stored, labelled with
// the field's name.
//
// The places come from running the print job itself (cheque_print.h) with a
// sample cheque on a recorder in front of the chosen printer, so they are
// measured in that printer's fonts and no position exists twice.
//
// The shifts are the dialog's: 水平调整 (Tl) and 垂直调整 (Tt) in hundredths of
// a centimetre, a positive value moving the print right or down. The sheet
// names them as the dialog's boxes are captioned, never by their settings
// keys.

#include "cheque/cheque_job.h"
#include "print/calibration_sheet.h"
#include "print/layout_recorder.h"
#include "print/print_outcome.h"
#include "print/printer_surface.h"

#include <QString>

#include <vector>

namespace zpchj::cheque {

// The texts the dialog's shift boxes show before anything was stored.
inline const QString kDefaultShiftTl = QStringLiteral("-59");
inline const QString kDefaultShiftTt = QStringLiteral("-18");

struct ChequeShifts {
    QString Tl = kDefaultShiftTl;  // across, hundredths of a centimetre
    QString Tt = kDefaultShiftTt;  // down
};

// The shifts the cheque dialog opens with: "Tl" and "Tt" of section "zhpdy"
// read as the dialog restores them (dialogs::shiftTextFromSetting), a key
// that is absent or empty keeping the default text.
ChequeShifts storedChequeShifts();

// The payee the sample cheque was handed over with.
QString sampleChequePayee();

// A cheque with every field filled, as the dialog fills it through its
// field rules: issue date 28 November 2024 (the widest month and day
// wordings), payee sampleChequePayee() (so the stub's diagonal inscription
// prints), amount 9876543.21 (every digit cell filled, the ￥ sign in the
// highest), purpose 货款; every option ticked, the stub printed, the circle
// mark shown, printed on printer position of the printer list. noStub: the
// form without stub (the face kNoStubShift left, no stub item).
ChequeJob sampleCheque(const ChequeShifts &shifts, int printerPosition, bool noStub = false);

// The name of the field a control holds, as the sheet labels it: "收款人",
// "存根 金额", the digit cells by their places "千" ... "元", "角", "分"
// (the items' sheet labels, cheque_items.h). angled: the text written
// across the stub at an angle. Empty for a control the print job does not
// print.
QString chequeFieldName(const QString &control, bool angled = false);

// The items the cheque print job prints for the sample cheque on printer
// position of printers, each with the control it was printed from as its
// source. Nothing is printed. Throws RuntimeError (errors::kInvalidArgument)
// for a shift the dialog refuses (shiftCentimetres: beyond 1000 mm either
// way, "1e18"). noStub: as for sampleCheque.
std::vector<print::LaidOutItem> recordSampleCheque(print::Printers &printers, int position, const ChequeShifts &shifts,
                                                   bool noStub = false);

// The sheet of those items: a box per item labelled with its field's name,
// and notes naming the printer and the shifts and telling how to read the
// sheet. twipsPerPixel: of the printer the items were recorded on.
print::CalibrationSheet chequeCalibrationSheet(const std::vector<print::LaidOutItem> &items, double twipsPerPixel,
                                               const ChequeShifts &shifts, const QString &printerName);

// Prints the cheque's calibration sheet on printer position of printers,
// with the stored shifts, job title "校准 支票". Throws RuntimeError
// (errors::kPrinterError) when that printer cannot be chosen or the sheet
// did not reach it, and (errors::kInvalidArgument) for a stored shift the
// print job refuses; else what the printer did with the sheet: printed
// (the file or the CUPS job) or held in the queue.
print::PrintOutcome printChequeCalibration(print::Printers &printers, int position);

}  // namespace zpchj::cheque
