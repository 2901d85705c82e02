// SPDX-License-Identifier: Apache-2.0
#include "dialogs/settings_section.h"

#include "core/guarded_step.h"
#include "dialogs/dialog_environment.h"
#include "settings/settings.h"

#include <optional>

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

std::optional<settings::SaveFailure> SettingsSection::saveOnClosing(const QString &title,
                                                                    const QList<settings::SettingValue> &values) const
{
    std::optional<settings::SaveFailure> failure = settings::saveSettings(m_name, values);
    if (failure)
        guarded([&] {
            showMessage(title, settingsNotSavedText(failure->message), forms::MessageBox::Buttons::Ok,
                        forms::MessageBox::Icon::Warning);
        });
    return failure;
}

QString settingsNotSavedText(const QString &reason)
{
    const QChar CR(13);
    QString why = reason.trimmed();
    while (why.endsWith(u'。') || why.endsWith(u'.'))
        why.chop(1);
    QString text = QStringLiteral("这次的设置没有保存");
    if (!why.isEmpty())
        text += QStringLiteral("：") + why;
    return text + QStringLiteral("。") + CR + CR
        + QStringLiteral("选好的打印机、位置调整和窗口位置下次打开时不会恢复，仍是原来保存的设置。");
}

}  // namespace zpchj::dialogs
