// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the subcommands of zpchj-host read from their command line alike:
// the document they work on, the values of their options, and the answer to
// wrong usage.

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace zpchj::tools {

// The document a subcommand works on: its first argument, "cheque" or
// "saleslist".
enum class Document { Cheque, SalesList };

// Reads the document from arguments[0]: a message for wrong usage, empty
// when fine.
QString parseDocument(const QStringList &arguments, Document &document);

// The value after the option at arguments[i], with i moved onto it: a
// message for wrong usage when there is none, empty when fine.
QString takeValue(const QStringList &arguments, qsizetype &i, QString &value);

// Says what is wrong with the call and how it is made; returns the exit
// status of wrong usage, 2.
int usageFailure(QTextStream &err, const QString &usageError, const char *usage);

}  // namespace zpchj::tools
