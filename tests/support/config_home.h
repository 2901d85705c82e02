// SPDX-License-Identifier: Apache-2.0
#pragma once
// A settings folder of the test's own: while it lives, XDG_CONFIG_HOME names
// a fresh temporary folder, so nothing the test saves reaches another test or
// the user's real settings; the old value is put back when it goes.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace zpchj::tests {

class ScopedConfigHome {
public:
    ScopedConfigHome() : m_old(qgetenv("XDG_CONFIG_HOME")), m_hadOld(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        if (m_dir.isValid())
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    }
    ~ScopedConfigHome()
    {
        if (m_hadOld)
            qputenv("XDG_CONFIG_HOME", m_old);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    ScopedConfigHome(const ScopedConfigHome &) = delete;
    ScopedConfigHome &operator=(const ScopedConfigHome &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // The folder the settings file goes into.
    QString path() const { return m_dir.path(); }

private:
    QByteArray m_old;
    bool m_hadOld;
    QTemporaryDir m_dir;
};

}  // namespace zpchj::tests
