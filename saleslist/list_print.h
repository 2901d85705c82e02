// SPDX-License-Identifier: Apache-2.0
#pragma once
// The sales-list print job: what the dialog runs once the user has confirmed
// 打印.
//
// It makes the chosen printer current, names the job "发票清单", sets
// millimetres, puts the list's own 220 x 279 mm paper on the printer, and
// prints the goods lines 26 to a page, each page with its furniture, its page
// number, the subtotal of its own lines and the document's grand total; then
// it ends the document. It reads no widget: the dialog hands it the list
// (list_job.h) and closes itself when the list printed.

#include "print/print_outcome.h"
#include "print/printer_surface.h"
#include "saleslist/list_job.h"

#include <cstdint>

namespace zpchj::saleslist {

// Pages for a number of goods lines: 26 a page, a part page counting whole;
// none for 0 or fewer.
int32_t PageCount(int32_t lines);

// The reason a list without goods lines is not printed:
// "发票清单没有货物行，没有可打印的内容".
QString emptyListReason();

// Why the pages of job cannot print whole: each header field, each cell of
// a goods line (by its line number and column) and the list's fixed texts
// with the characters that no installed face can draw. Empty when every
// character prints, and for a page range the list does not have. Asks no
// printer; the faces are the ones the job prints in.
QString listUnprintableText(const SalesListJob &job);

// Runs the job on printer position job.printer of printers.
//
// NotPrinted: no printer chosen (position below 0), or the list has no
// goods lines (the reason is then emptyListReason(), and the printer is not
// touched); nothing happened.
// Printed (Held: the queue took the list but holds it): the document was
// ended and the printer took it; file, job and pages say what it
// delivered. Failed, with the
// reason: a text holds a character that cannot print (listUnprintableText;
// nothing reaches the printer), the chosen printer is gone or could not be
// made current (nothing was printed anywhere), a page could not be started (the rest would have
// printed over it), or the printer refused the document. The outcome names
// the printer. The job asks for no confirmation (the dialog does that
// first). Never throws: every step runs on its own and a failing one is
// skipped, logged (category "zpchj.print.steps") and recorded by its item
// (list_items.h: "购货单位名称", "货物名称", "金额", the paper "纸张" ...); a
// list that went out with a skipped step is Failed, naming those items in
// outcome.skipped and the reason, since its paper is not the one laid out
// (print::recordSkipped). A paper the printer refuses is such a step: the
// list still prints, on the printer's own sheet.
//
// Pages and copies (job.FromPage, ToPage, Copies): only those pages are
// printed, each exactly as in the whole list. Copies are whole sets one after
// the other: the printer makes them where it can (a CUPS queue), else the
// sets follow each other in the one document (the PDF printer's file).
// A range outside the list, or from after to, and a number of copies
// outside 1 to 9 print nothing: Failed, with the reason. pages: the pages
// that came out, every copy counted.
print::PrintOutcome dyfpqd(const SalesListJob &job, print::Printers &printers);

}  // namespace zpchj::saleslist
