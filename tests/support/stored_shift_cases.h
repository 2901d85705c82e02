// SPDX-License-Identifier: Apache-2.0
#pragma once
// The table test of the print shifts a dialog opens with (and its
// calibration sheet prints with), for the cheque and the sales list.

#include "settings/settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <initializer_list>

namespace zpchj::testsupport {

struct StoredShiftCase {
    const char *storedTl;  // nullptr: not stored
    const char *storedTt;
    const char *tl;  // what the shifts read
    const char *tt;
};

// For each case: a settings file holding only the stored texts in section,
// then read() must give the expected texts in its members Tl and Tt.
template <class Read>
void expectStoredShifts(const QString &section, std::initializer_list<StoredShiftCase> cases, Read read)
{
    for (const StoredShiftCase &c : cases) {
        SCOPED_TRACE(c.tl);
        QFile::remove(settings::settingsFilePath());
        if (c.storedTl)
            settings::WriteSetting(section, QStringLiteral("Tl"), QString::fromUtf8(c.storedTl));
        if (c.storedTt)
            settings::WriteSetting(section, QStringLiteral("Tt"), QString::fromUtf8(c.storedTt));
        const auto shifts = read();
        EXPECT_EQ(shifts.Tl, QString::fromUtf8(c.tl));
        EXPECT_EQ(shifts.Tt, QString::fromUtf8(c.tt));
    }
}

}  // namespace zpchj::testsupport
