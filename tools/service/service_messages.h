// SPDX-License-Identifier: Apache-2.0
#pragma once
// The Chinese messages of the service's error numbers (service_errors.h) and
// the JSON body that carries them.

#include <QByteArray>
#include <QString>

namespace zpchj::service {

// The message of error number, with detail (a document's fault, an origin,
// a path) after it where the message takes one.
QString errorMessage(int number, const QString &detail = {});

// {"error": {"number": number, "message": errorMessage(number, detail)}}
QByteArray errorBody(int number, const QString &detail = {});

// The reason phrase of an HTTP status ("Forbidden").
QByteArray reasonPhrase(int status);

}  // namespace zpchj::service
