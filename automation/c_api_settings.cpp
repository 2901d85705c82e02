// SPDX-License-Identifier: Apache-2.0
// The C interface of the settings file: texts checked and converted as in the
// rest of the C interface, outcomes turned into run-time error numbers, and
// nothing thrown inside reaching the host.

#include <zpchj.h>

#include "automation/c_api_support.h"
#include "core/runtime_error.h"
#include "settings/settings.h"

#include <QString>

#include <optional>

namespace {

using zpchj::RuntimeError;
using namespace zpchj::automation::capi;
namespace errors = zpchj::errors;
namespace settings = zpchj::settings;

}  // namespace

extern "C" {

int zpchj_setting_read(const char *section, const char *key, char **result)
{
    return errorNumberOf([&] {
        char **slot = resultSlot(result);
        const QString s = text(section, "the section");
        const QString k = text(key, "the key");
        if (!settings::isWritableSectionName(s) || !settings::isWritableKeyName(k))
            throw RuntimeError(errors::kInvalidArgument, "the section or key name would break the settings file");
        *slot = toCString(settings::ReadSetting(s, k));
    });
}

int zpchj_setting_write(const char *section, const char *key, const char *value)
{
    return errorNumberOf([&] {
        const QString s = text(section, "the section");
        const QString k = text(key, "the key");
        const QString v = text(value, "the value");
        const settings::WriteStatus status = settings::writeSettingChecked(s, k, v);
        if (status == settings::WriteStatus::Stored)
            return;
        if (status == settings::WriteStatus::RefusedName)
            throw RuntimeError(errors::kInvalidArgument, "the section or key name would break the settings file");
        const std::optional<settings::SaveFailure> failure = settings::lastSaveFailure();
        if (status == settings::WriteStatus::RefusedValue)
            throw RuntimeError(errors::kInvalidArgument,
                               failure ? failure->message.toStdString() : "the value was refused");
        // What went wrong, naming the file: the folder, the disk, the lock or
        // the file itself.
        throw RuntimeError(errors::kPathFileAccessError,
                           failure ? failure->message.toStdString() : "the settings file could not be written");
    });
}

}  // extern "C"
