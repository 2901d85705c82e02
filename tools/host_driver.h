// SPDX-License-Identifier: Apache-2.0
#pragma once
// The scriptable host: opens a dialog as a host does and, once it is shown,
// runs actions on it through the toolkit's real events (forms/dialog_script.h).
//
//   zpchj-host cheque --payee TEXT --amount TEXT [--pdf-dir DIR] [--result-json FILE] [actions]
//   zpchj-host cheque CHEQUE.json [--pdf-dir DIR] [--result-json FILE] [actions]
//   zpchj-host saleslist SALESLIST.json [--pdf-dir DIR] [--result-json FILE] [actions]
//
// After the dialog closes it writes one result line on stdout (printResultLine)
// and, with --result-json, the same outcome as one JSON object to FILE
// (printResultJson). Exit status: 0 the run ended as asked (printed, or closed
// without printing), 1 a document, the component or an action failed, or the
// dialog's last print failed, 2 wrong usage (a --result-json FILE that cannot
// be written among it: checked before the dialog opens), 3 held, 4 unknown,
// kResultNotWritten the print reached its printer (the result line says how)
// but FILE could not be written or the dialog's settings could not be saved
// afterwards. Without a display, a run with actions goes to Qt's offscreen
// platform; there, a dialog still open after the last action is closed (its
// closing sequence runs), and a message box no --answer provided for answers
// Cancel.

#include "print/print_outcome.h"
#include "tools/result_json.h"  // printResultJson: the outcome as --result-json writes it

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace zpchj::tools {

// The exit status of a print that reached its printer (printed, held or
// unknown) after which the --result-json file could not be written or the
// dialog's settings could not be saved: a script that took it for "not
// printed" and tried again would print a second cheque.
inline constexpr int kResultNotWritten = 5;

// zpchj-host cheque ...
int runChequeDialog(const QStringList &arguments);

// zpchj-host saleslist ...
int runSalesListDialog(const QStringList &arguments);

// The result line: "printed: 另存为 PDF: /tmp/out/支票 ….pdf (1 page)",
// "held: 办公室: job 42 (1 page): <reason>", "failed: 另存为 PDF: <reason>"
// (the printer left out where the reason names it), "not printed".
QString printResultLine(const print::PrintOutcome &outcome);

// The exit status an outcome alone gives: 1 failed, 3 held, 4 unknown,
// else 0.
int printResultStatus(const print::PrintOutcome &outcome);

}  // namespace zpchj::tools
