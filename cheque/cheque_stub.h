// SPDX-License-Identifier: Apache-2.0
#pragma once
// The cheque stub (存根联): the counterfoil left of the cheque face that the
// account holder keeps. Printed for the newer cheque form: the date in digits,
// the payee (its first nine characters), the amount in digits and the purpose,
// all 0.2 cm in from the stub's left edge except the firm-name block.
//
// Two special forms of the payee row:
//  - the firm this system is set up for, "上海云柏达五金机电有限公司" with the
//    stub payee "上海云柏达五金机电": its full name stands above the payee
//    line on three lines, "上海云柏达五" / a large 隶书 "金" / "机电有限公司"
//    indented by three characters;
//  - otherwise, while the payee is still the one the host handed over and the
//    circle mark Sh1 is shown, the full payee is written across the stub at
//    26 degrees, rising to the right.

#include "cheque/cheque_job.h"
#include "core/step_log.h"
#include "print/printer_surface.h"

#include <QString>

namespace zpchj::cheque {

// The firm whose own cheques carry its mark (Label18) on the dialog and its
// inscription on the stub: its full name and its nine-character stub form.
inline const QString kFirmName = QStringLiteral("上海云柏达五金机电有限公司");
inline const QString kFirmStubName = QStringLiteral("上海云柏达五金机电");

// Prints the stub of the cheque: the stub rows of cheque_items.h. device
// must already be in centimetres; h and v are the shifts in centimetres
// (across and down). trace: as for the print job. Every step that can fail
// runs on its own; one that fails is skipped, logged and recorded in log by
// its row's name. Never throws. Leaves the device's font as the last item
// set it.
void printChequeStub(const ChequeJob &cheque, print::PrinterSurface &device, double h, double v, StepLog &log,
                     const FieldTrace &trace = {});
// The same, the skipped steps only logged.
void printChequeStub(const ChequeJob &cheque, print::PrinterSurface &device, double h, double v,
                     const FieldTrace &trace = {});

}  // namespace zpchj::cheque
