// SPDX-License-Identifier: Apache-2.0
#pragma once
// The frame of the calibration sheets' PDF tests: a home folder of the test's
// own with its settings folder (home/config), and the poppler tools the PDF is
// read back with; without them the test is skipped.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zpchj::testsupport {

class CalibrationPdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()
            || QStandardPaths::findExecutable("pdftoppm").isEmpty())
            GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are needed";
        ASSERT_TRUE(m_home.isValid());
        QDir(m_home.path()).mkpath("config");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path() + "/config"));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    QString path(const QString &name) const { return m_home.path() + '/' + name; }
    static QStringList pdfs(const QString &folder) { return QDir(folder).entryList({"*.pdf"}, QDir::Files); }

    QTemporaryDir m_home;
    QByteArray m_oldConfig;
};

}  // namespace zpchj::testsupport
