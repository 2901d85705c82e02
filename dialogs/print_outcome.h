#pragma once
// What the book-keeper is told when a print did not simply go out: a
// document the printer did not take, and one a paused queue holds.

#include "print/print_outcome.h"

#include <QString>

namespace zpchj::dialogs {

// "<document>没有打印出来：<reason>。" and what to do next; an empty reason
// says the printer did not take the document.
QString printFailedText(const QString &document, const QString &reason);

// The printer took the document but its queue holds it: the printer is
// paused and the document waits there; it must not be printed again.
QString printHeldText(const QString &document, const print::PrintOutcome &outcome);

// A document refused before printing because a text in it cannot print
// whole: "<document>不能打印：<reason>。" and what to do about it.
QString unprintableText(const QString &document, const QString &reason);

// The boxes, with the warning icon and the button 确定 alone. title: the
// dialog's; document: "支票", "发票清单".
void showPrintFailed(const QString &title, const QString &document, const print::PrintOutcome &outcome);
void showPrintHeld(const QString &title, const QString &document, const print::PrintOutcome &outcome);
void showUnprintable(const QString &title, const QString &document, const print::PrintOutcome &outcome);

}  // namespace zpchj::dialogs
