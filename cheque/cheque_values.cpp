/*
 * Looks a control up by its exact name for the visibility and text accessors; a name never set
 * throws instead of reading as empty.
 */
#include "cheque/cheque_values.h"

#include "core/runtime_error.h"

namespace zpchj::cheque {

const ChequeValues::Control &ChequeValues::find(const QString &control) const
{
    auto it = m_controls.find(control);
    if (it == m_controls.end())
        throw RuntimeError(errors::kInvalidArgument, "no control " + control.toStdString());
    return it->second;
}

}  // namespace zpchj::cheque
