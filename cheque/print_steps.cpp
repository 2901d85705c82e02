#include "cheque/print_steps.h"

namespace zpchj::cheque::detail {

bool shownOrFailed(const ChequeView &view, const QString &control) noexcept
{
    return holdsOrFailed([&] { return view.visible(control); });
}

void shrinkToFit(print::PrinterSurface &device, float startSize, const QString &text, double limit)
{
    print::shrinkToFit(device, startSize, kShrinkSizes, text, limit);
}

}  // namespace zpchj::cheque::detail
