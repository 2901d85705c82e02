// SPDX-License-Identifier: Apache-2.0
#include "core/translation.h"

#include <QLocale>
#include <QTranslator>

namespace zpchj {

namespace {

// One translator for the process, filled before any thread starts and only
// read afterwards.
QTranslator &translator()
{
    // Built on the first call and empty until a load succeeds.
    static QTranslator t;
    return t;
}

}  // namespace

bool loadTranslation(const QString &name, const QString &folder)
{
    return loadTranslation(name, folder, QLocale::system());
}

bool loadTranslation(const QString &name, const QString &folder, const QLocale &user)
{
    if (translator().load(user, name, QStringLiteral("_"), folder))
        return true;
    // Reached when the locale's own lookup found nothing: zh_HK is tried again as zh_CN, while a
    // German locale gives false without a second attempt.
    return user.language() == QLocale::Chinese
        && translator().load(QLocale(QLocale::Chinese, QLocale::China), name, QStringLiteral("_"), folder);
}

QString translate(const char *context, const char *source)
{
    if (!source)
        return QString();
    const QString text = translator().isEmpty() ? QString() : translator().translate(context, source);
    // An empty result also stands for a message the translation lacks, so the English source, read
    // as UTF-8, is shown instead.
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

}  // namespace zpchj
