#include "dialogs/settings_section.h"

#include "settings/settings.h"

namespace zpchj::dialogs {

QString SettingsSection::read(const QString &key) const
{
    return settings::ReadSetting(m_name, key);
}

void SettingsSection::write(const QString &key, const QString &value) const
{
    settings::WriteSetting(m_name, key, value);
}

void SettingsSection::write(const QList<settings::SettingValue> &values) const
{
    settings::writeSettings(m_name, values);
}

}  // namespace zpchj::dialogs
