// SPDX-License-Identifier: Apache-2.0
#pragma once
// --pdf-dir DIR of the subcommands: DIR (made absolute, created if missing)
// becomes the folder of the built-in PDF printer, stored as "Dir" of section
// "pdf" of the settings file, where the printer looks at each job.

#include <QString>

class QTextStream;

namespace zpchj::tools {

// Stores dir as the PDF printer's folder; false, with a message on err,
// when the folder cannot be made or the setting cannot be stored.
bool storePdfFolder(const QString &dir, QTextStream &err);

}  // namespace zpchj::tools
