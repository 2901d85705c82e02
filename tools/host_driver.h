#pragma once
// The scriptable host: opens a dialog as a host does and, once it is shown,
// runs actions on it through the toolkit's real events (forms/dialog_script.h).
//
//   zpchj-host cheque --payee TEXT --amount TEXT [--pdf-dir DIR] [actions]
//   zpchj-host cheque CHEQUE.json [--pdf-dir DIR] [actions]
//   zpchj-host saleslist SALESLIST.json [--pdf-dir DIR] [actions]
//
// Exit status: 0 done, 1 a document, the component or an action failed, or
// the dialog's last print put nothing on paper (dialogs/print_outcome.h),
// 2 wrong usage. Without a display, a run with actions goes to Qt's offscreen
// platform; there, a dialog still open after the last action is closed (its
// closing sequence runs), and a message box no --answer provided for answers Cancel.

#include <QStringList>

namespace zpchj::tools {

// zpchj-host cheque ...
int runChequeDialog(const QStringList &arguments);

// zpchj-host saleslist ...
int runSalesListDialog(const QStringList &arguments);

}  // namespace zpchj::tools
