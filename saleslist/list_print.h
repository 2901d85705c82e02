#pragma once
// The sales-list print job: what the dialog runs once the user has confirmed
// 打印.
//
// It makes the chosen printer current, names the job "发票清单", sets
// millimetres, puts the list's own 220 x 279 mm paper on the printer, and
// prints the goods lines 26 to a page, each page with its furniture, its page
// number, the subtotal of its own lines and the document's grand total; then
// it ends the document. It needs no window: the dialog wraps it, hands over
// its window for the paper form and closes itself when the list printed.

#include "dialogs/print_outcome.h"
#include "print/printer_surface.h"

#include <cstdint>

namespace zpchj::saleslist {

class SalesListView;

// Pages for a number of goods lines: 26 a page, a part page counting whole;
// none for 0 or fewer.
int32_t PageCount(int32_t lines);

// Runs the job. list: what is printed; printers: the printer list in dialog
// order, PrinterIndex a position in it; OffsetTop and OffsetLeft: the user's
// shifts in millimetres, added to every y and x; FullPrint: 全打 on blank
// paper rather than 套打 onto pre-printed stationery; window: the dialog's
// window, the parent for driver interaction while the paper form is put.
//
// Guarded: a negative PrinterIndex; nothing happened and the dialog stays
// open. Printed: the document was ended and the printer took it (for a list
// of no lines: an empty document); the dialog closes now. Failed: the list
// did not go out whole: the chosen printer could not be made current
// (nothing was printed anywhere), a page could not be started (the rest
// would have printed over it), or the printer refused the document; the
// dialog stays open. The job asks for no confirmation (the dialog does that
// first), so it never gives Cancelled. Printed and Failed, with the
// printer's reason for a failure, are also recorded for the host
// (dialogs::LastPrintOutcome).
// Never throws: every step runs on its own and a failing one is skipped.
dialogs::PrintOutcome dyfpqd(const SalesListView &list, print::Printers &printers, int16_t PrinterIndex,
                             float OffsetTop, float OffsetLeft, bool FullPrint, uint32_t window = 0);

}  // namespace zpchj::saleslist
