// SPDX-License-Identifier: Apache-2.0
// zpchj-host printers: the printers as both dialogs list them after "无", one
// name a line: the CUPS destinations in CUPS's order, then "另存为 PDF".

#include "tools/commands.h"

#include "core/translation.h"
#include "print/system_printers.h"

#include <QTextStream>

#include <cstdio>

namespace zpchj::tools {

int runPrinters(const QStringList &arguments)
{
    if (!arguments.isEmpty()) {
        QTextStream err(stderr);
        err << translate("zpchj-host", "usage: zpchj-host printers\n");
        return 2;
    }
    const auto printers = print::makeSystemPrinters();  // reads the list; no window needed
    QTextStream out(stdout);
    for (int i = 0; i < printers->count(); ++i)
        out << printers->deviceName(i) << '\n';
    out.flush();
    // The PDF printer is still listed and usable: the run itself succeeded.
    if (const QString message = printers->message(); !message.isEmpty())
        QTextStream(stderr) << "zpchj-host printers: " << message << '\n';
    return 0;
}

}  // namespace zpchj::tools
