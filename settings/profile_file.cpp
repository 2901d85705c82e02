#include "settings/profile_file.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zpchj::settings {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// One line of the file: [begin, contentEnd) is its text, [contentEnd, end) its
// line break (empty on an unterminated last line).
struct Line {
    qsizetype begin;
    qsizetype contentEnd;
    qsizetype end;
};

enum class LineKind { Other, Section, Key };

// What a line means: for a section line the name, for a key line the key and
// where its value starts and ends (blanks excluded).
struct ParsedLine {
    LineKind kind = LineKind::Other;
    QString name;
    qsizetype valueBegin = 0;
    qsizetype valueEnd = 0;
    qsizetype contentEnd = 0;  // end of the line's text, trailing blanks included
};

// A name or value as text. QString::fromUtf8 drops a byte-order mark at the
// start of what it decodes; inside the file that is the character U+FEFF of
// the name or value and stays. (The file's own mark is skipped before.)
QString decodeUtf8(const char *utf8, qsizetype size)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(utf8, size));
}

qsizetype contentStart(const QByteArray &text)
{
    return text.startsWith(kUtf8Bom) ? 3 : 0;
}

// Calls f(Line) for each line of text after a byte-order mark; stops when f
// returns false.
template <typename F>
void forEachLine(const QByteArray &text, F f)
{
    const qsizetype size = text.size();
    qsizetype pos = contentStart(text);
    while (pos < size) {
        qsizetype nl = text.indexOf('\n', pos);
        Line line;
        line.begin = pos;
        if (nl < 0) {
            line.end = size;
            line.contentEnd = (size > pos && text[size - 1] == '\r') ? size - 1 : size;
        } else {
            line.end = nl + 1;
            line.contentEnd = (nl > pos && text[nl - 1] == '\r') ? nl - 1 : nl;
        }
        if (!f(line))
            return;
        pos = line.end;
    }
}

ParsedLine parseLine(const QByteArray &text, const Line &line)
{
    ParsedLine parsed;
    qsizetype b = line.begin;
    qsizetype e = line.contentEnd;
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    if (b == e || text[b] == ';')
        return parsed;
    if (text[b] == '[') {
        const qsizetype close = text.indexOf(']', b + 1);
        if (close < 0 || close >= e)
            return parsed;
        qsizetype nb = b + 1;
        qsizetype ne = close;
        while (nb < ne && isBlank(text[nb]))
            ++nb;
        while (ne > nb && isBlank(text[ne - 1]))
            --ne;
        parsed.kind = LineKind::Section;
        parsed.name = decodeUtf8(text.constData() + nb, ne - nb);
        return parsed;
    }
    const qsizetype eq = text.indexOf('=', b);
    if (eq < 0 || eq >= e)
        return parsed;
    qsizetype ke = eq;
    while (ke > b && isBlank(text[ke - 1]))
        --ke;
    qsizetype vb = eq + 1;
    while (vb < e && isBlank(text[vb]))
        ++vb;
    parsed.kind = LineKind::Key;
    parsed.name = decodeUtf8(text.constData() + b, ke - b);
    parsed.valueBegin = vb;
    parsed.valueEnd = e;
    parsed.contentEnd = line.contentEnd;
    return parsed;
}

bool sameName(const QString &a, QStringView b)
{
    return QStringView(a).compare(b, Qt::CaseInsensitive) == 0;
}

// A name must survive being written as UTF-8 and read back: no lone surrogates.
bool roundTrips(QStringView name)
{
    const QString s = name.toString();
    const QByteArray utf8 = s.toUtf8();
    return decodeUtf8(utf8.constData(), utf8.size()) == s;
}

bool hasBreakingCharacter(QStringView name)
{
    for (QChar c : name) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return true;
    }
    return false;
}

bool hasOuterBlank(QStringView name)
{
    return isBlank(name.front()) || isBlank(name.back());
}

// Where the lines of a section and key are, as a write needs them.
struct Location {
    std::optional<ParsedLine> keyLine;   // the key line found
    std::optional<qsizetype> sectionAt;  // insertion point for a new key
};

Location locate(const QByteArray &text, QStringView section, QStringView key)
{
    Location loc;
    bool inSection = false;
    bool inFirstSection = false;
    forEachLine(text, [&](const Line &line) {
        ParsedLine parsed = parseLine(text, line);
        if (parsed.kind == LineKind::Section) {
            inSection = sameName(parsed.name, section);
            inFirstSection = inSection && !loc.sectionAt;
            if (inFirstSection)
                loc.sectionAt = line.end;
        } else if (parsed.kind == LineKind::Key && inSection) {
            if (sameName(parsed.name, key)) {
                loc.keyLine = parsed;
                return false;
            }
            if (inFirstSection)
                loc.sectionAt = line.end;
        }
        return true;
    });
    return loc;
}

QByteArray lineBreakOf(const QByteArray &text)
{
    const qsizetype nl = text.indexOf('\n');
    if (nl > 0 && text[nl - 1] == '\r')
        return QByteArrayLiteral("\r\n");
    return QByteArrayLiteral("\n");
}

// Lines end at LF only (see forEachLine): a text ending in a lone CR has an
// unfinished last line, and what is added after it needs a line break first.
bool endsWithLineBreak(const QByteArray &text)
{
    return text.endsWith('\n');
}

// --- files ---------------------------------------------------------------

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor() { reset(); }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Takes the writers' lock on lockPath, waiting at most kLockWaitMilliseconds.
// The lock file itself is never removed: removing it would let two writers
// hold locks on two different files.
enum class LockResult { Locked, TimedOut, Failed };

LockResult takeLock(const QByteArray &lockPath, FileDescriptor *lock)
{
    FileDescriptor fd(::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid())
        return LockResult::Failed;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kLockWaitMilliseconds);
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            lock->reset(fd.release());
            return LockResult::Locked;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return LockResult::Failed;
        if (Clock::now() >= deadline)
            return LockResult::TimedOut;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
}

// Removes temporary files left by a writer that was killed in the middle of a
// write. Only called while holding the lock: no other writer can be writing
// one of them at that moment.
void removeStaleTemporaries(const QByteArray &folder, const QByteArray &prefix)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int dfd = ::dirfd(dir);
    while (struct dirent *entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.constData(), static_cast<size_t>(prefix.size())) != 0)
            continue;
        struct stat st;
        if (::fstatat(dfd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dfd, entry->d_name, 0);
    }
    ::closedir(dir);
}

void syncFolder(const QByteArray &folder)
{
    FileDescriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

// The file a write replaces: the path itself, or the file a symbolic link at
// the path points to (so a linked settings file stays linked).
std::optional<QByteArray> writeTarget(const QByteArray &path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.constData(), resolved))
        return std::nullopt;
    return QByteArray(resolved);
}

WriteStatus writeLocked(const QByteArray &target, QStringView section, QStringView key,
                        QStringView value)
{
    const QFileInfo info(QFile::decodeName(target));
    const QByteArray folder = nativePath(info.absolutePath());
    const QByteArray prefix = nativePath(temporaryFilePrefix(info.fileName()));
    removeStaleTemporaries(folder, prefix);

    const ProfileContent current = loadProfileFile(QFile::decodeName(target));
    if (current.state == FileState::Unusable)
        return WriteStatus::FileUnusable;
    // A settings file the user made read-only stays as it is, although the
    // folder's rights would let a rename replace it.
    if (current.state != FileState::Absent && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return WriteStatus::IoError;
    const QByteArray updated = detail::withValue(current.utf8, section, key, detail::storableValue(value));
    if (current.state == FileState::Utf8 && updated == current.utf8)
        return WriteStatus::Stored;
    if (updated.size() > kMaxFileBytes)
        return WriteStatus::IoError;

    mode_t mode = 0600;
    std::optional<std::pair<uid_t, gid_t>> owner;
    struct stat st;
    if (current.state != FileState::Absent && ::stat(target.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
            owner = std::make_pair(st.st_uid, st.st_gid);
    }

    QByteArray tempPath;
    FileDescriptor temp;
    for (int attempt = 0; attempt < 8 && !temp.valid(); ++attempt) {
        tempPath = folder + '/' + prefix + QByteArray::number(::getpid()) + '-'
                   + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        temp.reset(::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          0600));
        if (!temp.valid() && errno != EEXIST)
            return WriteStatus::IoError;
    }
    if (!temp.valid())
        return WriteStatus::IoError;

    bool ok = true;
    if (mode != 0600)
        ok = ::fchmod(temp.get(), mode) == 0;
    if (ok && owner)
        (void)!::fchown(temp.get(), owner->first, owner->second);  // best effort
    ok = ok && writeAll(temp.get(), updated) && ::fsync(temp.get()) == 0;
    ok = ::close(temp.release()) == 0 && ok;
    ok = ok && ::rename(tempPath.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(tempPath.constData());
        return WriteStatus::IoError;
    }
    syncFolder(folder);
    return WriteStatus::Stored;
}

}  // namespace

// --- text rules ------------------------------------------------------------

namespace detail {

std::optional<QString> findValue(const QByteArray &utf8, QStringView section, QStringView key)
{
    std::optional<QString> value;
    bool inSection = false;
    forEachLine(utf8, [&](const Line &line) {
        const ParsedLine parsed = parseLine(utf8, line);
        if (parsed.kind == LineKind::Section) {
            inSection = sameName(parsed.name, section);
        } else if (parsed.kind == LineKind::Key && inSection && sameName(parsed.name, key)) {
            value = decodeUtf8(utf8.constData() + parsed.valueBegin, parsed.valueEnd - parsed.valueBegin);
            return false;
        }
        return true;
    });
    return value;
}

QByteArray withValue(const QByteArray &utf8, QStringView section, QStringView key, QStringView value)
{
    const QByteArray valueBytes = value.toUtf8();
    const Location loc = locate(utf8, section, key);
    QByteArray out = utf8;
    if (loc.keyLine) {
        // The line keeps its key, its spacing and its line break; the old value
        // and any blanks after it give way to the new value.
        out.replace(loc.keyLine->valueBegin, loc.keyLine->contentEnd - loc.keyLine->valueBegin,
                    valueBytes);
        return out;
    }
    const QByteArray br = lineBreakOf(utf8);
    const QByteArray keyLine = key.toUtf8() + '=' + valueBytes + br;
    if (loc.sectionAt) {
        qsizetype at = *loc.sectionAt;
        QByteArray insert = keyLine;
        if (at == out.size() && !endsWithLineBreak(out))
            insert.prepend(br);
        out.insert(at, insert);
        return out;
    }
    const bool empty = out.size() == contentStart(out);
    if (!empty) {
        if (!endsWithLineBreak(out))
            out += br;
        // A blank line between sections, unless the file already ends with one.
        qsizetype lastStart = out.size() - br.size();
        if (!(out.endsWith(br + br) || lastStart == contentStart(out)))
            out += br;
    }
    out += '[' + section.toUtf8() + ']' + br + keyLine;
    return out;
}

bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        char32_t cp;
        char32_t min;
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

bool decodeGb18030(const QByteArray &bytes, QString *text)
{
    iconv_t cd = ::iconv_open("UTF-8", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // A GB18030 character of n bytes never needs more than 2n bytes of UTF-8.
    QByteArray out(bytes.size() * 2 + 4, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char *o = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    const size_t r = ::iconv(cd, &in, &inLeft, &o, &outLeft);
    const bool ok = r != static_cast<size_t>(-1) && inLeft == 0
                    && ::iconv(cd, nullptr, nullptr, &o, &outLeft) != static_cast<size_t>(-1);
    ::iconv_close(cd);
    if (!ok)
        return false;
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    *text = QString::fromUtf8(out);
    return true;
}

QString cutToUtf8Bytes(const QString &text, qsizetype maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes)
        return text;
    qsizetype cut = maxBytes;
    // Step back over continuation bytes to the start of the character that
    // would cross the limit.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return decodeUtf8(bytes.constData(), bytes.size());
}

QString storableValue(QStringView value)
{
    const qsizetype nul = value.indexOf(u'\0');
    if (nul >= 0)
        value = value.left(nul);
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\r') {
            out += u' ';
            if (i + 1 < value.size() && value[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace detail

// --- public ----------------------------------------------------------------

bool isWritableSectionName(QStringView name)
{
    return !name.isEmpty() && !hasOuterBlank(name) && !hasBreakingCharacter(name)
           && !name.contains(u']') && roundTrips(name);
}

bool isWritableKeyName(QStringView name)
{
    return !name.isEmpty() && !hasOuterBlank(name) && !hasBreakingCharacter(name)
           && !name.contains(u'=') && name.front() != u'[' && name.front() != u';'
           && roundTrips(name);
}

QString temporaryFilePrefix(const QString &path)
{
    return QLatin1Char('.') + QFileInfo(path).fileName() + QLatin1String(".tmp-");
}

ProfileContent loadProfileFile(const QString &path)
{
    ProfileContent content;
    try {
        const QByteArray native = nativePath(path);
        FileDescriptor fd(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (!fd.valid()) {
            content.state = (errno == ENOENT || errno == ENOTDIR) ? FileState::Absent
                                                                  : FileState::Unusable;
            return content;
        }
        content.state = FileState::Unusable;
        struct stat st;
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes)
            return content;
        // Room for the size fstat saw and one byte more, growing while the
        // file grows, but never past one byte more than allowed: a file that
        // grew beyond the cap since fstat is still seen as too large.
        QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
        qsizetype got = 0;
        for (;;) {
            if (got == bytes.size()) {
                if (bytes.size() > kMaxFileBytes)
                    return content;
                bytes.resize(std::min(bytes.size() * 2, kMaxFileBytes + 1));
            }
            const ssize_t n = ::read(fd.get(), bytes.data() + got, static_cast<size_t>(bytes.size() - got));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return content;
            }
            if (n == 0)
                break;
            got += n;
        }
        bytes.truncate(got);
        if (bytes.contains('\0'))
            return content;
        if (detail::isValidUtf8(bytes)) {
            content.state = FileState::Utf8;
            content.utf8 = std::move(bytes);
            return content;
        }
        QString text;
        if (detail::decodeGb18030(bytes, &text)) {
            content.state = FileState::Gb18030;
            content.utf8 = text.toUtf8();
        }
    } catch (...) {
        content = ProfileContent{FileState::Unusable, {}};
    }
    return content;
}

QString readProfileString(const QString &path, QStringView section, QStringView key)
{
    try {
        if (!isWritableSectionName(section) || !isWritableKeyName(key))
            return QString();
        const ProfileContent content = loadProfileFile(path);
        if (content.state == FileState::Absent || content.state == FileState::Unusable)
            return QString();
        const std::optional<QString> value = detail::findValue(content.utf8, section, key);
        return value ? detail::cutToUtf8Bytes(*value, kMaxValueBytes) : QString();
    } catch (...) {
        return QString();
    }
}

WriteStatus writeProfileString(const QString &path, QStringView section, QStringView key,
                               QStringView value)
{
    try {
        if (!isWritableSectionName(section) || !isWritableKeyName(key))
            return WriteStatus::RefusedName;
        if (path.isEmpty())
            return WriteStatus::IoError;
        const QByteArray native = nativePath(path);
        const std::optional<QByteArray> target = writeTarget(native);
        if (!target)
            return WriteStatus::IoError;
        FileDescriptor lock;
        switch (takeLock(native + ".lock", &lock)) {
        case LockResult::Locked:
            break;
        case LockResult::TimedOut:
            return WriteStatus::LockTimeout;
        case LockResult::Failed:
            return WriteStatus::IoError;
        }
        return writeLocked(*target, section, key, value);
    } catch (...) {
        return WriteStatus::IoError;
    }
}

}  // namespace zpchj::settings
