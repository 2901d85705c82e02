// SPDX-License-Identifier: Apache-2.0
#pragma once
// A small profile-file layer: the "[section]" / "key=value" text files that the
// dialogs keep their choices in.
//
// Layout, as read:
//   - Lines end at CR LF, LF or CR, so a file written on Windows, on Linux or
//     on an old Macintosh reads the same.
//   - A line whose first non-blank character is "[" and which holds a "]" opens
//     a section; its name is the text between the "[" and the first "]", blanks
//     removed from both ends.
//   - A line whose first non-blank character is ";" is a comment.
//   - Any other line holding "=" is a key line: the key is the text before the
//     first "=", the value the text after it, both with blanks (space, tab)
//     removed from both ends.
//   - Everything else (blank lines, lines before the first section, lines
//     without "=", a "[" without "]") is kept but means nothing.
//   Section and key names are compared without regard to case, for Chinese and
//   other non-ASCII names as well (Unicode case folding). When a name occurs
//   twice, the first occurrence in the file is the one read and written.
//
// Encoding, decided line by line, because a file may hold lines of both: a
// settings file carried over from a Windows system is in GB18030 (code page
// 936), lines this layer writes are in UTF-8, and a user's editor may have
// left a stray byte of another code page in one line.
//   - A line that is well-formed UTF-8 is UTF-8 (a byte-order mark at the start
//     of the file is skipped and kept).
//   - A line that is not, but is well-formed GB18030, is GB18030.
//   - A line that is both is UTF-8, unless the file also holds a line that only
//     GB18030 reads and this line, read as UTF-8, gives more two-byte
//     characters (accented Latin, Greek, Cyrillic, ...) than Chinese ones: that
//     is what GB18030 text looks like when taken for UTF-8.
//   - A line that is neither reads as UTF-8 with each bad byte taken as U+FFFD.
//
// Writes never change the file's structure and never touch a line they do not
// set: a replaced value is written on its own line (the line is written in
// UTF-8, its key and spacing kept), every other byte of the file stays as it
// was, a new key goes after the last key line of its section, a new section at
// the end of the file, each new line with the line end the file already uses.
// A value equal to the one stored leaves its line as it is. Each write is a
// locked read-modify-write that replaces the file atomically (temporary file
// in the same folder, flushed, renamed over the old one, folder flushed), so a
// crash at any moment leaves the old file or the new one. A write of several
// keys (writeProfileStrings) takes the lock once and replaces the file once.
//
// The lock is the file "<name>.lock" next to the settings file itself: when
// the path is a symbolic link, next to the file it points to, so writers that
// reach the file through the link and through its real path share one lock.
// The lock file, like a new settings file, gets the owner, group and mode of
// the settings file (of its folder while there is none): a run as root in a
// user's settings folder never leaves a lock or a file the user cannot open.
//
// A file this layer cannot take as a profile file - binary (NUL bytes), larger
// than kMaxFileBytes, unreadable, or not a regular file - reads as if absent,
// and writes refuse to replace it (the user's file is left exactly as it is
// and the write is lost). A file without any write permission bit is
// read-only, for root as well: writes to it are refused.
//
// Reads take no lock: the atomic rename means a reader sees either the old or
// the new file in full. All functions are safe to call from any thread and from
// several processes at once; none throws. Reading and writing take time in
// proportion to the size of the file.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <QList>

#include <chrono>
#include <optional>

namespace zpchj::settings {

// Longest value a read hands back, in bytes of UTF-8; a longer value is cut
// before the character that would cross the limit, never inside one.
inline constexpr qsizetype kMaxValueBytes = 1023;

// Largest file taken as a profile file. A larger one is not ours: it reads as
// absent and is never replaced.
inline constexpr qsizetype kMaxFileBytes = 1024 * 1024;

// How long a write waits for another writer's lock before giving up, in
// all: a write of several keys waits once. Each write takes the wait as a
// parameter, so that tests of a held lock need not wait this long.
inline constexpr std::chrono::milliseconds kLockWait{2000};

// The outcome of one write.
enum class WriteStatus {
    Stored,        ///< the file holds the value (it may have held it already)
    RefusedName,   ///< the section or key name would break the layout; nothing written
    RefusedValue,  ///< a value that must read back exactly (the PDF folder) would not;
                   // < nothing written
    FileUnusable,  ///< the existing file is damaged, binary, too large, unreadable or
                   // < not a regular file; it is left untouched
    LockTimeout,   ///< another writer held the lock longer than the write's lock wait
    IoError,       ///< the folder or the disk refused the write, the file is read-only,
                   // < the lock file cannot be used (a folder or a symbolic link where it
                   // < should be), or the new file would exceed kMaxFileBytes; the old
                   // < file is intact
};

// One key and the value to store under it.
struct SettingValue {
    QString key;
    QString value;
};

// What a read found at the path.
enum class FileState {
    Absent,    ///< no file: every key is absent, the first write creates it
    Utf8,      ///< a profile file with no line in GB18030
    Gb18030,   ///< a profile file with lines carried over in GB18030 (maybe others
               // < in UTF-8)
    Unusable,  ///< see WriteStatus::FileUnusable
};

// A profile file as read: its state and, unless unusable, its bytes as they
// are on disk.
struct ProfileContent {
    FileState state = FileState::Absent;
    QByteArray bytes;
};

// Reads the file at path, at most kMaxFileBytes + 1 bytes of it.
ProfileContent loadProfileFile(const QString &path);

// The value of key in section of the file at path: blanks removed from both
// ends, then one pair of matching quotes ("..." or '...') around it removed, as
// the Windows profile reader does, then cut to kMaxValueBytes; empty when the file, the section or the key is
// absent, the file is unusable, or a name is one that no write would accept.
QString readProfileString(const QString &path, QStringView section, QStringView key);

// readProfileString, telling an absent key from an empty one: nothing when the
// file, the section or the key is absent (or the file is unusable, or a name
// is one no write would accept); the value, maybe empty, when the file holds
// the key.
std::optional<QString> findProfileString(const QString &path, QStringView section, QStringView key);

// Stores value under key in section of the file at path, creating the file,
// the section or the key as needed. Line breaks in the value become spaces and
// the value ends at a NUL character. The folder must exist. When reason is
// given, a failed write describes there what went wrong, naming the file
// (in Chinese, but for a refused name).
// The write waits at most lockWait for another writer's lock.
WriteStatus writeProfileString(const QString &path, QStringView section, QStringView key, QStringView value,
                               QString *reason = nullptr, std::chrono::milliseconds lockWait = kLockWait);

// Stores every value of values in section as one write: one lock, one
// replacement of the file, keys written in the order given (a key given twice
// takes its last value). All or nothing: a refused name refuses the whole
// write, a failure leaves the file as it was.
WriteStatus writeProfileStrings(const QString &path, QStringView section, const QList<SettingValue> &values,
                                QString *reason = nullptr, std::chrono::milliseconds lockWait = kLockWait);

// Why value would not read back unchanged from readProfileString and
// ReadSetting, in words ("ends with a blank", "holds a line break", "is longer
// than 1023 bytes", ...); empty when it would. A value in quotes reads back:
// a write puts one more pair around it.
QString readBackProblem(QStringView value);

// True when name can be written as a section name: not empty, no "]", line
// break or NUL, no blank at either end.
bool isWritableSectionName(QStringView name);

// True when name can be written as a key name: not empty, no "=", line break
// or NUL, no blank at either end, not starting with "[" or ";".
bool isWritableKeyName(QStringView name);

// The name prefix of the temporary files a write of path makes next to it.
QString temporaryFilePrefix(const QString &path);

namespace detail {

// The value (blanks trimmed, not cut) of key in section of a file's bytes;
// nothing when the section or the key is absent.
std::optional<QString> findValue(const QByteArray &bytes, QStringView section, QStringView key);

// The file's bytes with key in section set to value (already free of line
// breaks and NULs); all other lines unchanged.
QByteArray withValue(const QByteArray &bytes, QStringView section, QStringView key, QStringView value);

// The file's bytes with every key of values set in section (values already
// free of line breaks and NULs), as the same writes one after the other
// would leave them.
QByteArray withValues(const QByteArray &bytes, QStringView section, const QList<SettingValue> &values);

// The line end the file uses (that of its first line): CR LF, LF or CR; LF
// for a file of one line.
QByteArray lineEndOf(const QByteArray &bytes);

// Decodes GB18030 strictly; false when bytes are not valid GB18030.
bool decodeGb18030(const QByteArray &bytes, QString *text);

// The first maxBytes bytes of the UTF-8 form of text, cut back to a character
// boundary.
QString cutToUtf8Bytes(const QString &text, qsizetype maxBytes);

// The value as stored: each line break (CR LF, CR or LF) becomes one space,
// and the value ends at its first NUL. A value that, blanks removed, stands in
// one pair of matching quotes is stored in one more pair, so that the read,
// which takes one pair off, gives it back with its quotes.
QString storableValue(QStringView value);

// The value without one pair of matching quotes around it, if it has them.
QString unquoted(const QString &value);

}  // namespace detail

}  // namespace zpchj::settings
