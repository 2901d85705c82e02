#include "core/translation.h"

#include <QLocale>
#include <QTranslator>

namespace zpchj {

namespace {

// One translator for the process, filled before any thread starts and only
// read afterwards.
QTranslator &translator()
{
    static QTranslator t;
    return t;
}

}  // namespace

bool loadTranslation(const QString &name, const QString &folder)
{
    return translator().load(QLocale::system(), name, QStringLiteral("_"), folder);
}

QString translate(const char *context, const char *source)
{
    if (!source)
        return QString();
    const QString text = translator().isEmpty() ? QString() : translator().translate(context, source);
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

}  // namespace zpchj
