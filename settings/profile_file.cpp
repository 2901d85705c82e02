// SPDX-License-Identifier: Apache-2.0
// The settings file's reads and writes: each read loads the file whole and
// looks the key up; each write takes the lock, reads the file, sets its values
// by the text rules (settings/profile_text.cpp) and replaces the file
// atomically (settings/file_replace.cpp).

#include "settings/profile_file.h"

#include "settings/file_replace.h"
#include "settings/profile_lines.h"

#include <QFileInfo>

#include <optional>

namespace zpchj::settings {

using detail::failure;
using detail::FileDescriptor;
using detail::nativePath;

namespace {

// Carries out the public reads and writes of a settings file, with findProfileString and both
// write functions turning exceptions into an empty result or an IoError. A write passes from
// writeProfileString to writeProfileStrings, which checks names and path, resolves the target and
// takes the lock before it calls writeLocked. writeLocked must run with that lock held, because it
// compares and replaces what it has just read. Reads go straight to the file's bytes without the
// lock.
WriteStatus writeLocked(const QByteArray &target, QStringView section, const QList<SettingValue> &values,
                        QString *reason)
{
    const QFileInfo info(QFile::decodeName(target));
    const QByteArray folder = nativePath(info.absolutePath());
    const QByteArray prefix = nativePath(temporaryFilePrefix(info.fileName()));
    // Under the lock, no other writer that keeps to the same lock can be in the middle of using a
    // temporary file with this prefix.
    detail::removeStaleTemporaries(folder, prefix);

    const ProfileContent current = detail::loadBytes(QFile::decodeName(target), reason);
    // Stopping here keeps a file that could not be read as a profile from being replaced by one
    // holding only the new values.
    if (current.state == FileState::Unusable)
        return WriteStatus::FileUnusable;
    QList<SettingValue> storable;
    storable.reserve(values.size());
    // withValues expects values already free of line breaks and NULs, so they are converted before
    // the text is edited.
    for (const SettingValue &v : values)
        storable.append({v.key, detail::storableValue(v.value)});
    const QByteArray updated = detail::withValues(current.bytes, section, storable);
    // Identical bytes mean each key already held its value, so the file is not replaced at all. An
    // absent file has nothing to keep and goes on to be created.
    if (current.state != FileState::Absent && updated == current.bytes)
        return WriteStatus::Stored;
    return detail::replaceFile(target, folder, prefix, current.state, updated, reason);
}

}  // namespace

QString temporaryFilePrefix(const QString &path)
{
    // Only the last path component counts, so a full path and a bare file name give the same
    // prefix: "dir/a.ini" and "a.ini" both give ".a.ini.tmp-".
    return QLatin1Char('.') + QFileInfo(path).fileName() + QLatin1String(".tmp-");
}

ProfileContent loadProfileFile(const QString &path)
{
    ProfileContent content = detail::loadBytes(path);
    // Utf8 from loadBytes is provisional here: the line scan below may still change it to Gb18030.
    if (content.state != FileState::Utf8)
        return content;
    try {
        QByteArray decoded;
        // The reader holds a reference to content.bytes, so the scan may change content.state but
        // must leave the bytes alone.
        detail::LineReader reader(content.bytes);
        detail::forEachRawLine(content.bytes, [&](const detail::RawLine &raw) {
            if (reader.decide(raw, &decoded) == detail::LineCode::Gb18030)
                content.state = FileState::Gb18030;
            // The first GB18030 line settles the state and ends the scan. An undecodable line does
            // not change it.
            return content.state == FileState::Utf8;
        });
    } catch (...) {
        content = ProfileContent{FileState::Unusable, {}};
    }
    return content;
}

std::optional<QString> findProfileString(const QString &path, QStringView section, QStringView key)
{
    try {
        if (!isWritableSectionName(section) || !isWritableKeyName(key))
            return std::nullopt;
        const ProfileContent content = detail::loadBytes(path);
        if (content.state == FileState::Absent || content.state == FileState::Unusable)
            return std::nullopt;
        const std::optional<QString> value = detail::findValue(content.bytes, section, key);
        if (!value)
            return std::nullopt;
        // The quotes come off before the cut, so they do not count towards the limit: a quoted
        // value of 1025 bytes gives all 1023 inside. Cutting first would lose the closing quote
        // and leave the opening one in the result.
        return detail::cutToUtf8Bytes(detail::unquoted(*value), kMaxValueBytes);
    } catch (...) {
        return std::nullopt;
    }
}

QString readProfileString(const QString &path, QStringView section, QStringView key)
{
    return findProfileString(path, section, key).value_or(QString());
}

WriteStatus writeProfileString(const QString &path, QStringView section, QStringView key, QStringView value,
                               QString *reason, std::chrono::milliseconds lockWait)
{
    try {
        // Building the strings and the list can throw before writeProfileStrings enters its own
        // try block, hence the one around this call.
        return writeProfileStrings(path, section, {SettingValue{key.toString(), value.toString()}}, reason, lockWait);
    } catch (...) {
        return failure(WriteStatus::IoError, reason, QStringLiteral("保存设置时发生意外错误"));
    }
}

WriteStatus writeProfileStrings(const QString &path, QStringView section, const QList<SettingValue> &values,
                                QString *reason, std::chrono::milliseconds lockWait)
{
    try {
        if (!isWritableSectionName(section))
            return failure(
                WriteStatus::RefusedName, reason,
                QStringLiteral("the section name \"%1\" would break the settings file's layout").arg(section));
        // All names are checked before the file system is touched, so one bad key refuses the
        // whole list with nothing changed.
        for (const SettingValue &v : values) {
            if (!isWritableKeyName(v.key))
                return failure(WriteStatus::RefusedName, reason,
                               QStringLiteral("the key name \"%1\" would break the settings file's layout").arg(v.key));
        }
        if (path.isEmpty())
            return failure(WriteStatus::IoError, reason,
                           QStringLiteral("没有存放设置文件的文件夹（XDG_CONFIG_HOME 不可用，也没有主文件夹）"));
        // With no values there is no lock and no file, and the section is not created either.
        if (values.isEmpty())
            return WriteStatus::Stored;
        const std::optional<QByteArray> target = detail::writeTarget(nativePath(path), reason);
        if (!target)
            return WriteStatus::IoError;
        FileDescriptor lock;
        // The lock's name comes from the resolved target, not from path, so the target has to be
        // worked out first. The descriptor is declared in this scope to outlive the writeLocked
        // call.
        const WriteStatus locked = detail::takeLock(*target + ".lock", lockWait, &lock, reason,
                                                    detail::settingsOwner(*target));
        // Stored from takeLock means only that the lock was obtained; nothing has been written
        // yet.
        if (locked != WriteStatus::Stored)
            return locked;
        return writeLocked(*target, section, values, reason);
    } catch (...) {
        return failure(WriteStatus::IoError, reason, QStringLiteral("保存设置时发生意外错误"));
    }
}

}  // namespace zpchj::settings
