// The C interface of the settings file: texts checked and converted as in the
// rest of the C interface, outcomes turned into run-time error numbers, and
// nothing thrown inside reaching the host.

#include <zpchj.h>

#include "automation/c_api_support.h"
#include "core/runtime_error.h"
#include "settings/settings.h"

#include <QString>

namespace {

using zpchj::RuntimeError;
using namespace zpchj::automation::capi;
namespace errors = zpchj::errors;
namespace settings = zpchj::settings;

}  // namespace

extern "C" {

int zpchj_setting_read(const char *section, const char *key, char **result)
{
    return guarded([&] {
        char **slot = resultSlot(result);
        const QString s = text(section, "the section");
        const QString k = text(key, "the key");
        if (!settings::isWritableSectionName(s) || !settings::isWritableKeyName(k))
            throw RuntimeError(errors::InvalidArgument, "the section or key name would break the settings file");
        *slot = toCString(settings::ReadSetting(s, k));
    });
}

int zpchj_setting_write(const char *section, const char *key, const char *value)
{
    return guarded([&] {
        const QString s = text(section, "the section");
        const QString k = text(key, "the key");
        const QString v = text(value, "the value");
        switch (settings::WriteSettingChecked(s, k, v)) {
        case settings::WriteStatus::Stored:
            return;
        case settings::WriteStatus::RefusedName:
            throw RuntimeError(errors::InvalidArgument, "the section or key name would break the settings file");
        case settings::WriteStatus::FileUnusable:
            throw RuntimeError(errors::PathFileAccessError,
                               "the settings file is not one the component can rewrite; it was left as it is");
        case settings::WriteStatus::LockTimeout:
            throw RuntimeError(errors::PathFileAccessError, "another program held the settings file's lock too long");
        case settings::WriteStatus::IoError:
            break;
        }
        throw RuntimeError(errors::PathFileAccessError, "the settings file could not be written");
    });
}

}  // extern "C"
