// SPDX-License-Identifier: Apache-2.0
#include "cheque/cheque_preview.h"

#include "cheque/cheque_calibration.h"
#include "cheque/cheque_print.h"
#include "core/step_log.h"
#include "print/layout_recorder.h"

#include <algorithm>

namespace zpchj::cheque {

std::optional<print::PreviewPages> previewCheque(const ChequeJob &cheque, print::Printers &printers,
                                                 print::PrintOutcome &outcome)
{
    outcome = {};
    if (cheque.printer < 0)
        return std::nullopt;
    print::LayoutRecorderPrinters recording(printers);
    outcome = printCheque(cheque, recording);
    if (outcome.result == print::PrintResult::Failed || !recording.recorder())
        return std::nullopt;
    outcome = {};
    print::PreviewPages pages = print::previewPagesOf(*recording.recorder());
    pages.pageCount = std::max(pages.pageCount, 1);

    // The fields' boxes of the form the cheque is printed on (without its
    // stub the face moves left and the stub's boxes go), from a run of the
    // same job with the sample cheque on the same printer. A preview
    // without its outline still shows the print.
    StepLog log;
    guarded(log, QStringLiteral("支票格式"), QStringLiteral("预览底图"), [&] {
        const ChequeShifts shifts = storedChequeShifts();
        const auto items = recordSampleCheque(printers, cheque.printer, shifts, cheque.noStub);
        pages.outline.boxes = chequeCalibrationSheet(items, pages.twipsPerPixel, shifts, cheque.printerName).boxes;
    });
    return pages;
}

}  // namespace zpchj::cheque
