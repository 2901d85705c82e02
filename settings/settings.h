#pragma once
// The settings file "Xshst.jx": one section per dialog ("zhpdy" for the cheque
// dialog, "fpqddy" for the sales-list dialog), read key by key while a dialog
// opens and written key by key while it closes. Every value is a text, numbers
// included.
//
// Where: "Xshst.jx" in the user's configuration folder, $XDG_CONFIG_HOME when
// that is set to an absolute path, else ~/.config. Encoding: UTF-8; a file
// carried over from a Windows system in GB18030 is read as such and stored as
// UTF-8 by the next write. See settings/profile_file.h for the file's layout
// and for how writes keep the file whole.
//
// Neither function throws or keeps state between calls; each opens and closes
// the file. Failures are silent: a read that fails gives the empty text, the
// same as an absent key, and a write that fails loses that one key.

#include "settings/profile_file.h"

#include <QString>

namespace zpchj::settings {

/// The stored value of key in section, blanks removed from both ends and cut to
/// at most 1023 bytes of UTF-8 (never inside a character); the empty text when
/// the file, the section or the key is absent or the file cannot be used.
QString ReadSetting(const QString &section, const QString &key);

/// Stores value under key in section, replacing any earlier value; creates the
/// folder, the file, the section and the key as needed. Line breaks in value
/// become spaces. A section or key name that would break the file's layout
/// (see isWritableSectionName, isWritableKeyName) is refused for that write.
void WriteSetting(const QString &section, const QString &key, const QString &value);

/// WriteSetting with its outcome, for callers and tests that look at it.
WriteStatus WriteSettingChecked(const QString &section, const QString &key, const QString &value);

/// The full path of the settings file. Creates the configuration folder (mode
/// 0700) when it is missing. Empty when no configuration folder can be found
/// (no usable XDG_CONFIG_HOME and no home folder).
QString SettingsFilePath();

}  // namespace zpchj::settings
