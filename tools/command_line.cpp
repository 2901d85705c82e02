// SPDX-License-Identifier: Apache-2.0
#include "tools/command_line.h"

#include "core/translation.h"

namespace zpchj::tools {

QString parseDocument(const QStringList &arguments, Document &document)
{
    // Tested first because arguments[0] below may not be read from an empty list. When either
    // check fails, document keeps the value the caller gave it.
    if (arguments.isEmpty())
        return translate("zpchj-host", "which document: cheque or saleslist");
    if (arguments[0] == QLatin1String("cheque"))
        document = Document::Cheque;
    else if (arguments[0] == QLatin1String("saleslist"))
        document = Document::SalesList;
    else
        return translate("zpchj-host", "unknown document \"%1\": cheque or saleslist").arg(arguments[0]);
    return {};
}

QString takeValue(const QStringList &arguments, qsizetype &i, QString &value)
{
    // The value sits at i + 1: with two arguments and i = 1 that is 2, past the end, so i stays on
    // the option and its name goes into the message.
    if (i + 1 >= arguments.size())
        return translate("zpchj-host", "%1 needs a value").arg(arguments[i]);
    value = arguments[++i];
    return {};
}

int usageFailure(QTextStream &err, const QString &usageError, const char *usage)
{
    err << "zpchj-host: " << usageError << '\n' << translate("zpchj-host", usage);
    return 2;
}

}  // namespace zpchj::tools
