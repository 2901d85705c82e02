// SPDX-License-Identifier: Apache-2.0
#pragma once
// The subcommands of zpchj-host. Each takes the arguments after its name and
// returns the exit status: 0 done, 1 a document or the component failed,
// 2 wrong usage.

#include <QStringList>

namespace zpchj::tools {

// zpchj-host demo CHEQUE.json SALESLIST.json
int runDemo(const QStringList &arguments);

// zpchj-host printers
int runPrinters(const QStringList &arguments);

/// zpchj-host calibrate cheque|saleslist [--printer NAME] [--pdf-dir DIR]
int runCalibrate(const QStringList &arguments);

// zpchj-host preview cheque|saleslist DOCUMENT.json [--pages A-B] --png DIR
int runPreview(const QStringList &arguments);

}  // namespace zpchj::tools
