// SPDX-License-Identifier: Apache-2.0
#pragma once
// A dialog's section of the settings file ("zhpdy" for the cheque dialog,
// "fpqddy" for the sales-list dialog), read key by key while the dialog
// opens, written in one go while it closes.

#include "settings/profile_file.h"
#include "settings/settings.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace zpchj::dialogs {

class SettingsSection {
public:
    explicit SettingsSection(QString name) : m_name(std::move(name)) {}

    const QString &name() const { return m_name; }

    // The stored value of key; the empty text when it is absent or cannot be
    // read (settings::ReadSetting).
    QString read(const QString &key) const;

    // Stores value under key (settings::WriteSetting); a write that fails
    // loses that one key.
    void write(const QString &key, const QString &value) const;

    // Stores every value in one write, keys in the order given
    // (settings::WriteSettings): a dialog's closing. A save that fails loses
    // them all and leaves the file as it was.
    void write(const QList<settings::SettingValue> &values) const;

    // A dialog's closing: write(values), and when the save fails, a warning
    // box under title (the dialog's caption) tells the book-keeper that the
    // settings were not saved and why (settingsNotSavedText). Returns the
    // failure, which the dialog hands back in its result (DialogResult), so
    // that the host learns of it; nothing when the values were stored.
    std::optional<settings::SaveFailure> saveOnClosing(const QString &title,
                                                       const QList<settings::SettingValue> &values) const;

private:
    QString m_name;
};

// The text of that box: that this closing's settings were not saved, the
// reason (settings::SaveFailure::message), and what that means for the next
// opening.
QString settingsNotSavedText(const QString &reason);

}  // namespace zpchj::dialogs
