// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the book-keeper is told when a print did not simply go out: a
// document the printer did not take, one that has not come out yet, one
// whose fate nobody can tell; and the box that shows a job's progress.

#include "print/print_outcome.h"

#include <QString>

namespace zpchj::dialogs {

// The button the clerk pressed, named by the advice ("再按‘打印’").
enum class FlowButton { Print, Preview };

// A Chinese text with the ASCII punctuation that sits inside it (":" "," ";"
// "(" ")", as a CUPS or system reason or an older message puts them in) in
// its full-width form (：，；（）), the blanks around it dropped. Punctuation
// between Latin letters or digits (a printer name "HP(2)", "15:30", "1,5")
// stays, and so do file paths (from "/" or "~/" to the next blank or
// full-width mark) and names in “”.
QString chinesePunctuation(const QString &text);

// What the clerk can do about a print that did not go out for this reason:
// the advice of its cause (a PDF folder that is missing or cannot be
// written, a CUPS that does not run or answer, a queue that refuses jobs, a
// printer gone from the system, a print file the disk did not take), else
// to look at the printer; each ends by sending the clerk to the button
// again.
QString failureAdvice(const QString &reason, FlowButton button = FlowButton::Print);

// "<document>没有打印出来：<reason>。" and what to do next; an empty reason
// says the printer did not take the document. For 预览 the document could not
// be shown: "<document>无法预览：<reason>。".
QString printFailedText(const QString &document, const QString &reason, FlowButton button = FlowButton::Print);

// A shift that would move the print off the paper, found before anything
// is asked: "<document>不能打印：<reason>。" and where to mend it.
QString shiftRefusedText(const QString &document, const QString &reason, FlowButton button = FlowButton::Print);

// 打印 or 预览 pressed while "无" is chosen (a fresh desk, or a remembered
// printer that is no longer there): a printer must be chosen under 打印设置.
// remembered: the printer chosen last time when it is gone, else empty.
QString noPrinterText(FlowButton button, const QString &remembered = {});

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
void showPrintFailed(const QString &title, const QString &document, const print::PrintOutcome &outcome,
                     FlowButton button = FlowButton::Print);
void showPrintHeld(const QString &title, const QString &document, const print::PrintOutcome &outcome);
void showPrintUnknown(const QString &title, const QString &document, const print::PrintOutcome &outcome);
void showUnprintable(const QString &title, const QString &document, const print::PrintOutcome &outcome,
                     FlowButton button = FlowButton::Print);
// The box an outcome calls for: failed, held and unknown have theirs,
// printed and not printed none.
void showPrintOutcome(const QString &title, const QString &document, const print::PrintOutcome &outcome);

// A document refused before printing because a text in it cannot print
// whole: "<document>不能打印：<reason>。" and what to do about it.
QString unprintableText(const QString &document, const QString &reason, FlowButton button = FlowButton::Print);

}  // namespace zpchj::dialogs
