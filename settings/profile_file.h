#pragma once
// A small profile-file layer: the "[section]" / "key=value" text files that the
// dialogs keep their choices in.
//
// Layout, as read:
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
// Encoding: UTF-8, with or without a byte-order mark (a mark is kept). A file
// that is not valid UTF-8 was carried over from a Windows system and is read as
// GB18030; the next write stores the whole file as UTF-8.
//
// Writes never change the file's structure and never lose what is in it: a
// replaced value is written in place on its own line, every other byte of the
// file stays as it was, a new key goes after the last key line of its section,
// a new section at the end of the file. Each write is a locked
// read-modify-write that replaces the file atomically (temporary file in the
// same folder, flushed, renamed over the old one, folder flushed), so a crash at
// any moment leaves the old file or the new one.
//
// A file this layer cannot take as a profile file - binary (NUL bytes), neither
// UTF-8 nor GB18030, larger than kMaxFileBytes, unreadable, or not a regular
// file - reads as if absent, and writes refuse to replace it (the user's file is
// left exactly as it is and the write is lost).
//
// Reads take no lock: the atomic rename means a reader sees either the old or
// the new file in full. All functions are safe to call from any thread and from
// several processes at once; none throws.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace zpchj::settings {

/// Longest value a read hands back, in bytes of UTF-8; a longer value is cut
/// before the character that would cross the limit, never inside one.
inline constexpr qsizetype kMaxValueBytes = 1023;

/// Largest file taken as a profile file. A larger one is not ours: it reads as
/// absent and is never replaced.
inline constexpr qsizetype kMaxFileBytes = 1024 * 1024;

/// How long a writer waits for another writer's lock before giving up that write.
inline constexpr int kLockWaitMilliseconds = 5000;

/// The outcome of one write.
enum class WriteStatus {
    Stored,        ///< the file holds the value (it may have held it already)
    RefusedName,   ///< the section or key name would break the layout; nothing written
    FileUnusable,  ///< the existing file is damaged, binary, too large, unreadable or
                   ///< not a regular file; it is left untouched
    LockTimeout,   ///< another writer held the lock longer than kLockWaitMilliseconds
    IoError,       ///< the folder or the disk refused the write, the file is read-only,
                   ///< or the new file would exceed kMaxFileBytes; the old file is intact
};

/// What a read found at the path.
enum class FileState {
    Absent,      ///< no file: every key is absent, the first write creates it
    Utf8,        ///< a profile file in UTF-8
    Gb18030,     ///< a profile file carried over in GB18030
    Unusable,    ///< see WriteStatus::FileUnusable
};

/// A profile file as read: its state and, unless unusable, its text as UTF-8
/// bytes (a GB18030 file converted).
struct ProfileContent {
    FileState state = FileState::Absent;
    QByteArray utf8;
};

/// Reads the file at path, at most kMaxFileBytes + 1 bytes of it.
ProfileContent loadProfileFile(const QString &path);

/// The value of key in section of the file at path: blanks removed from both
/// ends, cut to kMaxValueBytes; empty when the file, the section or the key is
/// absent, the file is unusable, or a name is one that no write would accept.
QString readProfileString(const QString &path, QStringView section, QStringView key);

/// Stores value under key in section of the file at path, creating the file,
/// the section or the key as needed. Line breaks in the value become spaces and
/// the value ends at a NUL character. The folder must exist.
WriteStatus writeProfileString(const QString &path, QStringView section, QStringView key,
                               QStringView value);

/// True when name can be written as a section name: not empty, no "]", line
/// break or NUL, no blank at either end.
bool isWritableSectionName(QStringView name);

/// True when name can be written as a key name: not empty, no "=", line break
/// or NUL, no blank at either end, not starting with "[" or ";".
bool isWritableKeyName(QStringView name);

/// The name prefix of the temporary files a write of path makes next to it.
QString temporaryFilePrefix(const QString &path);

namespace detail {

/// The value (blanks trimmed, not cut) of key in section of a UTF-8 text;
/// nothing when the section or the key is absent.
std::optional<QString> findValue(const QByteArray &utf8, QStringView section, QStringView key);

/// The UTF-8 text with key in section set to value (already free of line
/// breaks and NULs); all other bytes unchanged.
QByteArray withValue(const QByteArray &utf8, QStringView section, QStringView key,
                     QStringView value);

/// Decodes GB18030 strictly; false when bytes are not valid GB18030.
bool decodeGb18030(const QByteArray &bytes, QString *text);

/// The first maxBytes bytes of the UTF-8 form of text, cut back to a character
/// boundary.
QString cutToUtf8Bytes(const QString &text, qsizetype maxBytes);

/// The value as stored: each line break (CR LF, CR or LF) becomes one space,
/// and the value ends at its first NUL.
QString storableValue(QStringView value);

}  // namespace detail

}  // namespace zpchj::settings
