// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the book-keeper is told when a print did not simply go out: a
// document the printer did not take, one that has not come out yet, one
// whose fate nobody can tell; and the box that shows a job's progress.

#include "print/print_outcome.h"

#include <QString>

namespace zpchj::dialogs {

// "<document>没有打印出来：<reason>。" and what to do next; an empty reason
// says the printer did not take the document.
QString printFailedText(const QString &document, const QString &reason);

// The printer has the document but it had not come out when the wait
// ended (a held job, a paused printer, one that cannot be reached, a job
// CUPS stopped, a clerk who stopped waiting): it must not be printed again
// before someone has looked at the printer and its queue.
QString printHeldText(const QString &document, const print::PrintOutcome &outcome);

// The document was sent but nobody can tell whether it came out (CUPS
// stopped answering): look at the printer and the queue before printing
// again.
QString printUnknownText(const QString &document, const print::PrintOutcome &outcome);

// True when the print went out to its printer, whatever became of it there
// (printed, held, unknown): the dialog closes, since printing again could
// make a second cheque.
bool printWentOut(print::PrintResult result);

// The boxes, with the warning icon and the button 确定 alone. title: the
// dialog's; document: "支票", "发票清单".
void showPrintFailed(const QString &title, const QString &document, const print::PrintOutcome &outcome);
void showPrintHeld(const QString &title, const QString &document, const print::PrintOutcome &outcome);
void showPrintUnknown(const QString &title, const QString &document, const print::PrintOutcome &outcome);
void showUnprintable(const QString &title, const QString &document, const print::PrintOutcome &outcome);
// The box an outcome calls for: failed, held and unknown have theirs,
// printed and not printed none.
void showPrintOutcome(const QString &title, const QString &document, const print::PrintOutcome &outcome);

// A document refused before printing because a text in it cannot print
// whole: "<document>不能打印：<reason>。" and what to do about it.
QString unprintableText(const QString &document, const QString &reason);

}  // namespace zpchj::dialogs
