// SPDX-License-Identifier: Apache-2.0
#include "tools/result_json.h"

#include <QJsonValue>
#include <QString>

namespace zpchj::tools {

namespace {

// Turns a print outcome into a JSON object that has the same six keys each time, with empty text
// and a zero number written as null.
QJsonValue orNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// Job 0 with 2 pages gives "job": null and "pages": 2.
QJsonValue orNull(int number)
{
    return number == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(number);
}

}  // namespace

QJsonObject printResultJson(const print::PrintOutcome &outcome)
{
    QJsonObject o;
    o.insert(QStringLiteral("outcome"), QString::fromLatin1(print::printResultWord(outcome.result)));
    o.insert(QStringLiteral("printer"), orNull(outcome.printer));
    o.insert(QStringLiteral("file"), orNull(outcome.file));
    o.insert(QStringLiteral("job"), orNull(outcome.job));
    o.insert(QStringLiteral("pages"), orNull(outcome.pages));
    o.insert(QStringLiteral("reason"), orNull(outcome.reason));
    return o;
}

}  // namespace zpchj::tools
