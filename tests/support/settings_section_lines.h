// SPDX-License-Identifier: Apache-2.0
#pragma once
// The lines a dialog's closing left in its section of the settings file, as
// the tests of the closing sequences compare them.

#include <QFile>
#include <QString>
#include <QStringList>

namespace zpchj::testsupport {

// The non-empty lines of section "[section]" of the settings file at path,
// blanks trimmed, in file order; empty when the file cannot be read.
inline QStringList sectionLines(const QString &path, const QString &section)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    QStringList lines;
    bool inSection = false;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'['))
            inSection = line == header;
        else if (inSection && !line.isEmpty())
            lines << line;
    }
    return lines;
}

}  // namespace zpchj::testsupport
