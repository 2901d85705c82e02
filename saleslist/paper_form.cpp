// SPDX-License-Identifier: Apache-2.0
#include "saleslist/paper_form.h"

#include "core/guarded_step.h"
#include "core/runtime_error.h"

#include <limits>

namespace zpchj::saleslist {

int16_t PutPaperForm(print::PrinterSurface &printer, const QString &formName, uint32_t window, int32_t width,
                     int32_t height)
{
    (void)window;
    // The size in tenths of a millimetre; it must hold in thousandths too.
    if (width <= 0 || height <= 0)
        throw RuntimeError(errors::kInvalidArgument, "paper size must be positive");
    if (int64_t(width) * 100 > std::numeric_limits<int32_t>::max()
        || int64_t(height) * 100 > std::numeric_limits<int32_t>::max())
        throw RuntimeError(errors::kOverflow, "paper size too large");
    if (formName.isEmpty())
        return kPaperFormSteps;
    // What the spooler's form list did (OpenPrinter, DeleteForm and AddForm
    // of a FORM_INFO_1, DocumentProperties naming it in the DEVMODE, ResetDC)
    // is the surface's setPaper: a printer that is not there throws, as
    // OpenPrinter failed, and the result is kPaperFormNotOpened. Whether the
    // printer has such paper changes nothing here: the list prints either
    // way, and the delivery names the sheet it went on.
    const bool asked = guarded([&] { printer.setPaper(formName, width / 10.0, height / 10.0); });
    return asked ? kPaperFormSteps : kPaperFormNotOpened;
}

}  // namespace zpchj::saleslist
