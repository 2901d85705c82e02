// The C interface of the settings file: texts checked and converted as in the
// rest of the C interface, outcomes turned into run-time error numbers, and
// nothing thrown inside reaching the host.

#include <zpchj.h>

#include "automation/utf8_text.h"
#include "numerals/runtime_error.h"
#include "settings/settings.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

namespace {

namespace errors = zpchj::errors;
namespace settings = zpchj::settings;

// "Path/file access error": the value could not be stored.
constexpr int kPathFileAccessError = 75;

struct Failure {
    int number;
};

QString text(const char *utf8)
{
    if (!utf8)
        throw Failure{errors::InvalidArgument};
    std::optional<QString> value = zpchj::automation::fromUtf8Strict(utf8);
    if (!value)
        throw Failure{errors::InvalidArgument};
    return *std::move(value);
}

char *toCString(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    char *copy = static_cast<char *>(std::malloc(static_cast<std::size_t>(utf8.size()) + 1));
    if (!copy)
        throw std::bad_alloc();
    std::memcpy(copy, utf8.constData(), static_cast<std::size_t>(utf8.size()) + 1);
    return copy;
}

template <class Body>
int guarded(Body &&body) noexcept
{
    try {
        return body();
    } catch (const Failure &f) {
        return f.number;
    } catch (const std::bad_alloc &) {
        return errors::OutOfMemory;
    } catch (...) {
        return errors::AutomationError;
    }
}

}  // namespace

extern "C" {

int zpchj_setting_read(const char *section, const char *key, char **result)
{
    return guarded([&] {
        if (!result)
            throw Failure{errors::InvalidArgument};
        *result = nullptr;
        const QString s = text(section);
        const QString k = text(key);
        if (!settings::isWritableSectionName(s) || !settings::isWritableKeyName(k))
            throw Failure{errors::InvalidArgument};
        *result = toCString(settings::ReadSetting(s, k));
        return 0;
    });
}

int zpchj_setting_write(const char *section, const char *key, const char *value)
{
    return guarded([&] {
        const QString s = text(section);
        const QString k = text(key);
        const QString v = text(value);
        switch (settings::WriteSettingChecked(s, k, v)) {
        case settings::WriteStatus::Stored:
            return 0;
        case settings::WriteStatus::RefusedName:
            return errors::InvalidArgument;
        case settings::WriteStatus::FileUnusable:
        case settings::WriteStatus::LockTimeout:
        case settings::WriteStatus::IoError:
            break;
        }
        return kPathFileAccessError;
    });
}

}  // extern "C"
