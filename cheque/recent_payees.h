// SPDX-License-Identifier: Apache-2.0
#pragma once
// The recent payees of the cheque dialog: the payees of the last 20 cheques
// that printed, newest first, each once, which "…" (Cm1) and a double-click
// on the payee Tskr offer to choose from, so that a book-keeper who pays the
// same suppliers every month need not type their names again.
//
// Only a cheque that printed counts (the outcome printed: the whole cheque
// reached its printer or file); a failed, held or unknown print, a declined
// confirmation and a preview add nothing, so a name typed wrong and never
// printed does not come back. A payee printed again moves to the top.
//
// The list is kept in a section of its own of the settings file,
// "recent payees", keys "1" (the newest) to "20", an empty value for a
// place not used; the dialogs' own sections and every other line of the
// file stay as they are. Each change is one atomic write of the section
// (settings::saveSettings), so a failure keeps the old list whole.
//
//   QStringList list = withPrintedPayee(recentPayees(), u"上海某某商贸有限公司"_s);
//   storeRecentPayees(list);
//
// Threading: the dialogs' thread.

#include "print/print_outcome.h"
#include "settings/settings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zpchj::cheque {

inline constexpr char16_t kRecentPayeesSection[] = u"recent payees";
inline constexpr int kMaxRecentPayees = 20;

// The stored list, newest first: empty values and repeats left out, at most
// kMaxRecentPayees.
QStringList recentPayees();

// payees with payee put first (spaces at both ends removed), an earlier
// place of the same name dropped, and cut to kMaxRecentPayees, the oldest
// going. An empty payee leaves the list as it is.
QStringList withPrintedPayee(QStringList payees, const QString &payee);

// payees without payee.
QStringList withoutPayee(QStringList payees, const QString &payee);

// Stores payees (at most kMaxRecentPayees of them, newest first) as the
// whole section; what went wrong when it could not be stored.
std::optional<settings::SaveFailure> storeRecentPayees(const QStringList &payees);

// After a print: when outcome says printed, payee goes to the top of the
// stored list. Anything else stores nothing.
void notePrintedPayee(const print::PrintOutcome &outcome, const QString &payee);

// The window's name ("最近收款人"), for the host driver and the tests.
inline constexpr char16_t kRecentPayeesWindowName[] = u"zjskr";

// Shows the recent payees modally above the dialog:
//   ZjList     the list, newest first (the first selected)
//   ZjChoose   选用 (also Enter and a double-click on an entry): closes the
//              window with the selected payee
//   ZjRemove   删除: takes the selected payee off the list and stores it
//   ZjClose    关闭 (also Esc and the close box): closes, choosing nothing
// title: the title of its messages. Returns the payee chosen.
std::optional<QString> showRecentPayees(const QString &title);

}  // namespace zpchj::cheque
