// SPDX-License-Identifier: Apache-2.0
#include "cheque/cheque_preview.h"

#include "cheque/cheque_calibration.h"
#include "cheque/cheque_print.h"
#include "core/guarded_step.h"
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

    // The fields' boxes, from a run of the same job with the sample cheque
    // on the same printer.
    guarded([&] {
        const ChequeShifts shifts = storedChequeShifts();
        const auto items = recordSampleCheque(printers, cheque.printer, shifts);
        pages.outline.boxes =
            chequeCalibrationSheet(items, pages.twipsPerPixel, shifts, cheque.printerName).boxes;
    });
    return pages;
}

}  // namespace zpchj::cheque
