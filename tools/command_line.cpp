#include "tools/command_line.h"

namespace zpchj::tools {

QString parseDocument(const QStringList &arguments, Document &document)
{
    if (arguments.isEmpty())
        return QStringLiteral("which document: cheque or saleslist");
    if (arguments[0] == QLatin1String("cheque"))
        document = Document::Cheque;
    else if (arguments[0] == QLatin1String("saleslist"))
        document = Document::SalesList;
    else
        return QStringLiteral("unknown document \"%1\": cheque or saleslist").arg(arguments[0]);
    return {};
}

QString takeValue(const QStringList &arguments, qsizetype &i, QString &value)
{
    if (i + 1 >= arguments.size())
        return arguments[i] + QStringLiteral(" needs a value");
    value = arguments[++i];
    return {};
}

int usageFailure(QTextStream &err, const QString &usageError, const char *usage)
{
    err << "zpchj-host: " << usageError << '\n' << usage;
    return 2;
}

}  // namespace zpchj::tools
