#pragma once
// A dialog's section of the settings file ("zhpdy" for the cheque dialog,
// "fpqddy" for the sales-list dialog), read and written key by key.

#include <QString>

#include <utility>

namespace zpchj::dialogs {

class SettingsSection {
public:
    explicit SettingsSection(QString name) : m_name(std::move(name)) {}

    const QString &name() const { return m_name; }

    /// The stored value of key; the empty text when it is absent or cannot be
    /// read (settings::ReadSetting).
    QString read(const QString &key) const;

    /// Stores value under key (settings::WriteSetting); a write that fails
    /// loses that one key.
    void write(const QString &key, const QString &value) const;

private:
    QString m_name;
};

}  // namespace zpchj::dialogs
