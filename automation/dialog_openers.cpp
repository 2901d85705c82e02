#include "automation/dialog_openers.h"

#include <utility>

namespace zpchj::automation {

namespace {
// Function-local statics: registration may run from another library's static
// initialiser, before this file's own globals would be constructed.
DialogOpener &chequeSlot()
{
    static DialogOpener opener;
    return opener;
}

DialogOpener &salesListSlot()
{
    static DialogOpener opener;
    return opener;
}
}  // namespace

void setChequeDialogOpener(DialogOpener opener) { chequeSlot() = std::move(opener); }
void setSalesListDialogOpener(DialogOpener opener) { salesListSlot() = std::move(opener); }
const DialogOpener &chequeDialogOpener() { return chequeSlot(); }
const DialogOpener &salesListDialogOpener() { return salesListSlot(); }

}  // namespace zpchj::automation
