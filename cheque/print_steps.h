// SPDX-License-Identifier: Apache-2.0
#pragma once
// Building blocks of the cheque print job and its stub: one row of the
// cheque's items (cheque_items.h) printed by its rule, each of its steps
// that can fail run on its own and, when it fails, logged and recorded by
// the row's name (core/step_log.h).

#include "cheque/cheque_items.h"
#include "cheque/cheque_job.h"
#include "core/step_log.h"
#include "print/printer_surface.h"

#include <QString>

namespace zpchj::cheque::detail {

// One run of the job: the cheque, the device in centimetres, the shifts
// (the face's already moved left on a cheque without stub), the log of the
// skipped steps and the trace told each row before it prints.
struct ChequeRun {
    const ChequeJob &cheque;
    print::PrinterSurface &device;
    StepLog &log;
    const FieldTrace &trace;
    double h = 0, v = 0;
};

// What a row's steps are called in the log.
inline const QString kFontStep = QStringLiteral("字体");
inline const QString kSizeStep = QStringLiteral("字号");
inline const QString kPlaceStep = QStringLiteral("位置");
inline const QString kPrintStep = QStringLiteral("打印");

// Prints text in the font in force, its top-left corner at x, y; the steps
// are logged under item.
void printAt(ChequeRun &run, const QString &item, double x, double y, const QString &text);

// Whether row prints by its own value (Shown, Always, NotEmpty,
// ShownNotEmpty); the stub's payee forms decide for themselves.
bool printsByValue(const ChequeItem &row, const ChequeJob &cheque);

// Prints row by its rule (every rule but FirmBlock and Inscription, which
// the stub prints) when printsByValue says so.
void printRow(ChequeRun &run, const ChequeItem &row);

// The row's face and size set on the device.
void setFont(ChequeRun &run, const ChequeItem &row);

// Prints the stub rows (cheque_stub.h).
void printStub(ChequeRun &run);

// Shrink to fit (print/layout_steps.h) from startSize through
// kShrinkSizes. Throws when the printer refuses a size or a measure: a text
// left at a size it was not fitted to is a skipped step.
void shrinkToFit(print::PrinterSurface &device, float startSize, const QString &text, double limit);

}  // namespace zpchj::cheque::detail
