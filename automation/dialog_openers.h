#pragma once
// How zpdy and fpqddy reach their dialogs. The automation class cannot depend
// on the dialog libraries (they read the document store it fills), so each
// dialog library registers the function that shows its dialog modally, once,
// when the shared library is loaded.

#include <functional>

namespace zpchj::automation {

/// Shows the dialog modally on the calling thread and returns when it has
/// closed. Errors inside the dialog are its own business: an opener throws
/// only when the dialog cannot be shown at all (no display, ...), and then
/// throws zpchj::RuntimeError.
using DialogOpener = std::function<void()>;

/// Registers the opener of the cheque dialog zhpdy1 (an empty function
/// unregisters it). Meant to be called during library initialisation, before
/// any thread uses the component; it is not synchronised with running calls.
void setChequeDialogOpener(DialogOpener opener);

/// The same for the sales-list dialog fpqddy1.
void setSalesListDialogOpener(DialogOpener opener);

/// The registered openers; empty while none is registered.
const DialogOpener &chequeDialogOpener();
const DialogOpener &salesListDialogOpener();

}  // namespace zpchj::automation
