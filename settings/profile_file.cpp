#include "settings/profile_file.h"

#include "core/utf8_text.h"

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
#include <vector>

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

// A name or value as text. QString::fromUtf8 drops a byte-order mark at the
// start of what it decodes; inside the file that is the character U+FEFF of
// the name or value and stays (the file's own mark is skipped before). A
// sequence cut short at the end is a bad byte, U+FFFD, as with fromUtf8.
QString decodeUtf8(const char *utf8, qsizetype size)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(utf8, size));
}

qsizetype contentStart(const QByteArray &text)
{
    return text.startsWith(kUtf8Bom) ? 3 : 0;
}

// --- lines -----------------------------------------------------------------

// One line of the file: [begin, contentEnd) is its text, [contentEnd, end) its
// line end (CR LF, LF or CR; empty on an unterminated last line).
struct RawLine {
    qsizetype begin;
    qsizetype contentEnd;
    qsizetype end;
    bool ascii;  // every byte of the text below 0x80
};

// Calls f(RawLine) for each line of bytes after a byte-order mark; stops when
// f returns false. Neither encoding of the file uses the bytes CR and LF inside
// a character (UTF-8 continuation bytes are 0x80 and up, GB18030 trail bytes
// 0x30 and up), so lines are found on the bytes themselves.
template <typename F>
void forEachRawLine(const QByteArray &bytes, F f)
{
    const char *p = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype pos = contentStart(bytes);
    while (pos < size) {
        RawLine line{pos, pos, pos, true};
        unsigned char high = 0;
        qsizetype i = pos;
        while (i < size && p[i] != '\n' && p[i] != '\r')
            high |= static_cast<unsigned char>(p[i++]);
        line.contentEnd = i;
        if (i < size)
            i += (p[i] == '\r' && i + 1 < size && p[i + 1] == '\n') ? 2 : 1;
        line.end = i;
        line.ascii = high < 0x80;
        if (!f(line))
            return;
        pos = line.end;
    }
}

// A GB18030 decoder for the lines of one file, opened on first use.
class Gb18030Decoder {
public:
    Gb18030Decoder() = default;
    Gb18030Decoder(const Gb18030Decoder &) = delete;
    Gb18030Decoder &operator=(const Gb18030Decoder &) = delete;
    ~Gb18030Decoder()
    {
        if (m_cd != invalid())
            ::iconv_close(m_cd);
    }

    // The UTF-8 form of [bytes, bytes + size) read strictly as GB18030; false
    // when it is not well-formed GB18030.
    bool decode(const char *bytes, qsizetype size, QByteArray *utf8)
    {
        if (m_cd == invalid()) {
            m_cd = ::iconv_open("UTF-8", "GB18030");
            if (m_cd == invalid())
                return false;
        }
        ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // A GB18030 character of n bytes never needs more than 2n bytes of UTF-8.
        utf8->resize(size * 2 + 4);
        char *in = const_cast<char *>(bytes);
        size_t inLeft = static_cast<size_t>(size);
        char *o = utf8->data();
        size_t outLeft = static_cast<size_t>(utf8->size());
        const size_t r = ::iconv(m_cd, &in, &inLeft, &o, &outLeft);
        const bool ok = r != static_cast<size_t>(-1) && inLeft == 0
                        && ::iconv(m_cd, nullptr, nullptr, &o, &outLeft) != static_cast<size_t>(-1);
        if (!ok)
            return false;
        utf8->truncate(utf8->size() - static_cast<qsizetype>(outLeft));
        return true;
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t m_cd = invalid();
};

// The GB18030 form of UTF-8 text; false when it cannot be converted.
bool encodeGb18030(const QByteArray &utf8, QByteArray *gb)
{
    const iconv_t cd = ::iconv_open("GB18030", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // A character of n UTF-8 bytes never needs more than 4 bytes, nor more than 2n.
    gb->resize(utf8.size() * 2 + 8);
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = static_cast<size_t>(utf8.size());
    char *o = gb->data();
    size_t outLeft = static_cast<size_t>(gb->size());
    const bool ok = ::iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1) && inLeft == 0
                    && ::iconv(cd, nullptr, nullptr, &o, &outLeft) != static_cast<size_t>(-1);
    ::iconv_close(cd);
    if (!ok)
        return false;
    gb->truncate(gb->size() - static_cast<qsizetype>(outLeft));
    return true;
}

// True when well-formed UTF-8 text holds more two-byte characters (U+0080 to
// U+07FF) than longer ones: Chinese in UTF-8 is three bytes a character,
// GB18030 taken for UTF-8 mostly two.
bool mostlyTwoByteCharacters(const char *p, qsizetype n)
{
    qsizetype twoByte = 0;
    qsizetype longer = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c >= 0xC0 && c < 0xE0)
            ++twoByte;
        else if (c >= 0xE0)
            ++longer;
    }
    return twoByte > longer;
}

enum class LineCode { Utf8, Gb18030, Undecodable };

enum class LineKind { Other, Section, Key };

// What a line means. Offsets are into the line's text as UTF-8: for a section
// line the name, for a key line the key and where its value starts and ends
// (blanks excluded).
struct ParsedLine {
    LineKind kind = LineKind::Other;
    qsizetype nameBegin = 0;
    qsizetype nameEnd = 0;
    qsizetype valueBegin = 0;
    qsizetype valueEnd = 0;
};

// Reads the structure of one line's text. Searches stay inside the line, so
// a file is read in time proportional to its size.
ParsedLine parseLine(const char *p, qsizetype n)
{
    ParsedLine parsed;
    qsizetype b = 0;
    qsizetype e = n;
    while (b < e && isBlank(p[b]))
        ++b;
    while (e > b && isBlank(p[e - 1]))
        --e;
    if (b == e || p[b] == ';')
        return parsed;
    if (p[b] == '[') {
        const void *close = std::memchr(p + b + 1, ']', static_cast<size_t>(e - b - 1));
        if (!close)
            return parsed;
        qsizetype nb = b + 1;
        qsizetype ne = static_cast<const char *>(close) - p;
        while (nb < ne && isBlank(p[nb]))
            ++nb;
        while (ne > nb && isBlank(p[ne - 1]))
            --ne;
        parsed.kind = LineKind::Section;
        parsed.nameBegin = nb;
        parsed.nameEnd = ne;
        return parsed;
    }
    const void *eqp = std::memchr(p + b, '=', static_cast<size_t>(e - b));
    if (!eqp)
        return parsed;
    const qsizetype eq = static_cast<const char *>(eqp) - p;
    qsizetype ke = eq;
    while (ke > b && isBlank(p[ke - 1]))
        --ke;
    qsizetype vb = eq + 1;
    while (vb < e && isBlank(p[vb]))
        ++vb;
    parsed.kind = LineKind::Key;
    parsed.nameBegin = b;
    parsed.nameEnd = ke;
    parsed.valueBegin = vb;
    parsed.valueEnd = e;
    return parsed;
}

// One line as the text rules see it: where it is in the file, its encoding,
// its text as UTF-8 (the file's own bytes unless the line is GB18030) and what
// it means.
struct TextLine {
    RawLine raw;
    LineCode code = LineCode::Utf8;
    const char *text = nullptr;
    qsizetype length = 0;
    ParsedLine parsed;

    QString name() const
    {
        return decodeUtf8(text + parsed.nameBegin, parsed.nameEnd - parsed.nameBegin);
    }
    QString value() const
    {
        return decodeUtf8(text + parsed.valueBegin, parsed.valueEnd - parsed.valueBegin);
    }
};

// Walks the lines of one file, deciding each line's encoding.
class LineReader {
public:
    explicit LineReader(const QByteArray &bytes) : m_bytes(bytes) {}

    // Calls f(const TextLine &) for each line; stops when f returns false.
    template <typename F>
    void forEach(F f)
    {
        forEachRawLine(m_bytes, [&](const RawLine &raw) {
            TextLine line;
            line.raw = raw;
            line.code = decide(raw, &m_decoded);
            if (line.code == LineCode::Gb18030) {
                line.text = m_decoded.constData();
                line.length = m_decoded.size();
            } else {
                line.text = m_bytes.constData() + raw.begin;
                line.length = raw.contentEnd - raw.begin;
            }
            line.parsed = parseLine(line.text, line.length);
            return f(static_cast<const TextLine &>(line));
        });
    }

    // The encoding of a line; for GB18030 its UTF-8 form goes to decoded.
    LineCode decide(const RawLine &raw, QByteArray *decoded)
    {
        if (raw.ascii)
            return LineCode::Utf8;
        const char *p = m_bytes.constData() + raw.begin;
        const qsizetype n = raw.contentEnd - raw.begin;
        if (isWellFormedUtf8(p, std::size_t(n))) {
            if (mostlyTwoByteCharacters(p, n) && fileHasGbOnlyLine() && m_gb.decode(p, n, decoded))
                return LineCode::Gb18030;
            return LineCode::Utf8;
        }
        return m_gb.decode(p, n, decoded) ? LineCode::Gb18030 : LineCode::Undecodable;
    }

    // Whether some line of the file is GB18030 and not UTF-8; worked out on
    // first need only, as most files never need it.
    bool fileHasGbOnlyLine()
    {
        if (!m_gbOnlyLine) {
            bool found = false;
            QByteArray scratch;
            forEachRawLine(m_bytes, [&](const RawLine &raw) {
                const char *p = m_bytes.constData() + raw.begin;
                const qsizetype n = raw.contentEnd - raw.begin;
                found = !raw.ascii && !isWellFormedUtf8(p, std::size_t(n)) && m_gb.decode(p, n, &scratch);
                return !found;
            });
            m_gbOnlyLine = found;
        }
        return *m_gbOnlyLine;
    }

private:
    const QByteArray &m_bytes;
    Gb18030Decoder m_gb;
    QByteArray m_decoded;
    std::optional<bool> m_gbOnlyLine;
};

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

bool endsWithLineBreak(const QByteArray &text)
{
    return text.endsWith('\n') || text.endsWith('\r');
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

// Records text as the reason of a failed write and returns status.
WriteStatus failure(WriteStatus status, QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return status;
}

QString quoted(const QByteArray &path) { return QLatin1Char('"') + QFile::decodeName(path) + QLatin1Char('"'); }

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Takes the writers' lock on lockPath, waiting at most kLockWaitMilliseconds.
// The lock file itself is never removed: removing it would let two writers
// hold locks on two different files. Something else in its place (a folder, a
// symbolic link, a device) is never followed or replaced, only reported.
WriteStatus takeLock(const QByteArray &lockPath, FileDescriptor *lock, QString *reason)
{
    FileDescriptor fd(::open(lockPath.constData(),
                             O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600));
    if (!fd.valid()) {
        const int error = errno;
        struct stat st;
        if (::lstat(lockPath.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return failure(WriteStatus::IoError, reason,
                           QStringLiteral("the settings file's lock file %1 is a folder; remove it so "
                                          "that the settings can be saved").arg(quoted(lockPath)));
        if (::lstat(lockPath.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            return failure(WriteStatus::IoError, reason,
                           QStringLiteral("the settings file's lock file %1 is a symbolic link; remove "
                                          "it so that the settings can be saved").arg(quoted(lockPath)));
        return failure(WriteStatus::IoError, reason,
                       QStringLiteral("cannot open the settings file's lock file %1: %2")
                           .arg(quoted(lockPath), systemError(error)));
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return failure(WriteStatus::IoError, reason,
                       QStringLiteral("the settings file's lock file %1 is not a regular file; remove it "
                                      "so that the settings can be saved").arg(quoted(lockPath)));
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kLockWaitMilliseconds);
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            lock->reset(fd.release());
            return WriteStatus::Stored;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return failure(WriteStatus::IoError, reason,
                           QStringLiteral("cannot lock the settings file's lock file %1: %2")
                               .arg(quoted(lockPath), systemError(errno)));
        if (Clock::now() >= deadline)
            return failure(WriteStatus::LockTimeout, reason,
                           QStringLiteral("another program held the lock %1 of the settings file for "
                                          "more than %2 seconds")
                               .arg(quoted(lockPath))
                               .arg(kLockWaitMilliseconds / 1000.0));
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

// The file a write replaces, by its real path: the file a symbolic link at the
// path points to (so a linked settings file stays linked), in its folder with
// every linked folder on the way resolved. Writers that reach one file by
// different paths so agree on its lock and on its temporary files.
std::optional<QByteArray> writeTarget(const QByteArray &path, QString *reason)
{
    char resolved[PATH_MAX];
    struct stat st;
    if (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (!::realpath(path.constData(), resolved)) {
            failure(WriteStatus::IoError, reason,
                    QStringLiteral("the settings file %1 is a symbolic link to a file that cannot be "
                                   "reached: %2").arg(quoted(path), systemError(errno)));
            return std::nullopt;
        }
        return QByteArray(resolved);
    }
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray name = path.mid(slash + 1);
    if (!::realpath(folder.constData(), resolved)) {
        failure(WriteStatus::IoError, reason,
                QStringLiteral("the folder %1 of the settings file cannot be reached: %2")
                    .arg(quoted(folder), systemError(errno)));
        return std::nullopt;
    }
    QByteArray target(resolved);
    if (!target.endsWith('/'))
        target += '/';
    return target + name;
}

// The bytes of the file at path, unless it is not one this layer can take as
// a profile file; for a file that is not, reason says why. State is Absent,
// Unusable, or Utf8 for any usable file (the encodings are not looked at).
ProfileContent loadBytes(const QString &path, QString *reason = nullptr)
{
    ProfileContent content;
    const QByteArray native = nativePath(path);
    auto unusable = [&](const QString &why) {
        if (reason)
            *reason = QStringLiteral("the settings file %1 %2; it was left as it is").arg(quoted(native), why);
        content = ProfileContent{FileState::Unusable, {}};
        return content;
    };
    try {
        FileDescriptor fd(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (!fd.valid()) {
            const int error = errno;
            if (error == ENOENT || error == ENOTDIR)
                return content;
            return unusable(QStringLiteral("cannot be read: ") + systemError(error));
        }
        struct stat st;
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
            return unusable(QStringLiteral("is not a regular file"));
        if (st.st_size > kMaxFileBytes)
            return unusable(QStringLiteral("is larger than %1 bytes").arg(kMaxFileBytes));
        // Room for the size fstat saw and one byte more, growing while the
        // file grows, but never past one byte more than allowed: a file that
        // grew beyond the cap since fstat is still seen as too large.
        QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
        qsizetype got = 0;
        for (;;) {
            if (got == bytes.size()) {
                if (bytes.size() > kMaxFileBytes)
                    return unusable(QStringLiteral("is larger than %1 bytes").arg(kMaxFileBytes));
                bytes.resize(std::min(bytes.size() * 2, kMaxFileBytes + 1));
            }
            const ssize_t n = ::read(fd.get(), bytes.data() + got, static_cast<size_t>(bytes.size() - got));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return unusable(QStringLiteral("cannot be read: ") + systemError(errno));
            }
            if (n == 0)
                break;
            got += n;
        }
        bytes.truncate(got);
        if (bytes.contains('\0'))
            return unusable(QStringLiteral("holds binary data (NUL bytes), not text"));
        content.state = FileState::Utf8;
        content.bytes = std::move(bytes);
    } catch (...) {
        return unusable(QStringLiteral("could not be read"));
    }
    return content;
}

WriteStatus writeLocked(const QByteArray &target, QStringView section, const QList<SettingValue> &values,
                        QString *reason)
{
    const QFileInfo info(QFile::decodeName(target));
    const QByteArray folder = nativePath(info.absolutePath());
    const QByteArray prefix = nativePath(temporaryFilePrefix(info.fileName()));
    removeStaleTemporaries(folder, prefix);

    const ProfileContent current = loadBytes(QFile::decodeName(target), reason);
    if (current.state == FileState::Unusable)
        return WriteStatus::FileUnusable;
    QList<SettingValue> storable;
    storable.reserve(values.size());
    for (const SettingValue &v : values)
        storable.append({v.key, detail::storableValue(v.value)});
    const QByteArray updated = detail::withValues(current.bytes, section, storable);
    if (current.state != FileState::Absent && updated == current.bytes)
        return WriteStatus::Stored;

    mode_t mode = 0600;
    std::optional<std::pair<uid_t, gid_t>> owner;
    struct stat st;
    if (current.state != FileState::Absent && ::stat(target.constData(), &st) == 0) {
        // A settings file the user made read-only stays as it is, although the
        // folder's rights would let a rename replace it. The mode bits say so
        // for root too, whom access() lets write anything.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0
            || ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
            return failure(WriteStatus::IoError, reason,
                           QStringLiteral("the settings file %1 is read-only; it was left as it is")
                               .arg(quoted(target)));
        mode = st.st_mode & 07777;
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
            owner = std::make_pair(st.st_uid, st.st_gid);
    }
    if (updated.size() > kMaxFileBytes)
        return failure(WriteStatus::IoError, reason,
                       QStringLiteral("the settings file %1 would grow beyond %2 bytes; it was left as it is")
                           .arg(quoted(target))
                           .arg(kMaxFileBytes));

    QByteArray tempPath;
    FileDescriptor temp;
    for (int attempt = 0; attempt < 8 && !temp.valid(); ++attempt) {
        tempPath = folder + '/' + prefix + QByteArray::number(::getpid()) + '-'
                   + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        temp.reset(::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          0600));
        if (!temp.valid() && errno != EEXIST)
            break;
    }
    if (!temp.valid())
        return failure(WriteStatus::IoError, reason,
                       QStringLiteral("cannot create a new settings file in the folder %1: %2")
                           .arg(quoted(folder), systemError(errno)));

    bool ok = true;
    if (mode != 0600)
        ok = ::fchmod(temp.get(), mode) == 0;
    if (ok && owner)
        (void)!::fchown(temp.get(), owner->first, owner->second);  // best effort
    ok = ok && writeAll(temp.get(), updated) && ::fsync(temp.get()) == 0;
    ok = ::close(temp.release()) == 0 && ok;
    ok = ok && ::rename(tempPath.constData(), target.constData()) == 0;
    if (!ok) {
        const int error = errno;
        ::unlink(tempPath.constData());
        return failure(WriteStatus::IoError, reason,
                       QStringLiteral("the settings file %1 could not be written: %2; the old file is kept")
                           .arg(quoted(target), systemError(error)));
    }
    syncFolder(folder);
    return WriteStatus::Stored;
}

}  // namespace

// --- text rules ------------------------------------------------------------

namespace detail {

std::optional<QString> findValue(const QByteArray &bytes, QStringView section, QStringView key)
{
    std::optional<QString> value;
    bool inSection = false;
    LineReader reader(bytes);
    reader.forEach([&](const TextLine &line) {
        if (line.parsed.kind == LineKind::Section) {
            inSection = sameName(line.name(), section);
        } else if (line.parsed.kind == LineKind::Key && inSection && sameName(line.name(), key)) {
            value = line.value();
            return false;
        }
        return true;
    });
    return value;
}

QByteArray withValue(const QByteArray &bytes, QStringView section, QStringView key, QStringView value)
{
    return withValues(bytes, section, {SettingValue{key.toString(), value.toString()}});
}

QByteArray withValues(const QByteArray &bytes, QStringView section, const QList<SettingValue> &values)
{
    // The keys to set, each once: a key given again (in any letter case) keeps
    // its first spelling and takes the last value, as two writes would.
    struct Wanted {
        QString key;
        QString value;
        QByteArray valueBytes;
        bool found = false;
    };
    std::vector<Wanted> wanted;
    for (const SettingValue &v : values) {
        const auto same = std::find_if(wanted.begin(), wanted.end(),
                                       [&](const Wanted &w) { return sameName(w.key, v.key); });
        if (same != wanted.end())
            same->value = v.value;
        else
            wanted.push_back({v.key, v.value, {}, false});
    }
    for (Wanted &w : wanted)
        w.valueBytes = w.value.toUtf8();
    // Lines are written in UTF-8, except where a file carried over from
    // Windows would read them back wrongly: beside lines only GB18030 can
    // read, a UTF-8 line made mostly of two-byte characters (accented Latin,
    // "Café") is taken for GB18030. Such a line goes in as GB18030, which
    // reads back as written whatever else the file holds, as long as it is no
    // UTF-8 too. The choice is made for the whole line, never for a part.
    LineReader context(bytes);
    Gb18030Decoder gb;
    const auto lineBytes = [&](const QByteArray &utf8) {
        QByteArray scratch;
        QByteArray inGb;
        if (mostlyTwoByteCharacters(utf8.constData(), utf8.size()) && context.fileHasGbOnlyLine()
            && gb.decode(utf8.constData(), utf8.size(), &scratch) && encodeGb18030(utf8, &inGb)
            && !isWellFormedUtf8(inGb.constData(), std::size_t(inGb.size())))
            return inGb;
        return utf8;
    };

    // Lines replaced and the new key lines inserted, at offsets of bytes.
    struct Edit {
        qsizetype begin;
        qsizetype end;
        QByteArray text;
    };
    std::vector<Edit> edits;
    std::optional<qsizetype> sectionAt;  // where new keys go: after the first section's last key
    bool inSection = false;
    bool inFirstSection = false;
    size_t left = wanted.size();
    LineReader reader(bytes);
    reader.forEach([&](const TextLine &line) {
        if (left == 0)
            return false;
        if (line.parsed.kind == LineKind::Section) {
            inSection = sameName(line.name(), section);
            inFirstSection = inSection && !sectionAt;
            if (inFirstSection)
                sectionAt = line.raw.end;
        } else if (line.parsed.kind == LineKind::Key && inSection) {
            const QString name = line.name();
            for (Wanted &w : wanted) {
                if (w.found || !sameName(name, w.key))
                    continue;
                w.found = true;
                --left;
                // The line stays as it is when it holds the value already,
                // byte for byte or as read (a line in GB18030, or one whose
                // stray byte read as U+FFFD, that the caller hands back as
                // it read it). Otherwise it keeps its key, its spacing and its
                // line end; the old value and any blanks after it give way to
                // the new value.
                const char *stored = line.text + line.parsed.valueBegin;
                const qsizetype storedSize = line.length - line.parsed.valueBegin;
                const bool sameBytes = storedSize == w.valueBytes.size()
                                       && std::memcmp(stored, w.valueBytes.constData(),
                                                      static_cast<size_t>(storedSize)) == 0;
                if (!sameBytes && line.value() != w.value) {
                    QByteArray text(line.text, line.parsed.valueBegin);
                    text += w.valueBytes;
                    edits.push_back({line.raw.begin, line.raw.contentEnd, lineBytes(text)});
                }
                break;
            }
            if (inFirstSection)
                sectionAt = line.raw.end;
        }
        return true;
    });

    const QByteArray br = lineEndOf(bytes);
    QByteArray newLines;
    for (const Wanted &w : wanted) {
        if (!w.found)
            newLines += lineBytes(w.key.toUtf8() + '=' + w.valueBytes) + br;
    }
    if (!newLines.isEmpty() && sectionAt) {
        QByteArray insert = newLines;
        if (*sectionAt == bytes.size() && !endsWithLineBreak(bytes))
            insert.prepend(br);
        edits.push_back({*sectionAt, *sectionAt, std::move(insert)});
        std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) {
            return a.begin < b.begin || (a.begin == b.begin && a.end < b.end);
        });
    }
    QByteArray out;
    out.reserve(bytes.size() + newLines.size() + 16);
    qsizetype pos = 0;
    for (const Edit &e : edits) {
        out.append(bytes.constData() + pos, e.begin - pos);
        out += e.text;
        pos = e.end;
    }
    out.append(bytes.constData() + pos, bytes.size() - pos);
    if (newLines.isEmpty() || sectionAt)
        return out;

    // A new section at the end of the file.
    const bool empty = out.size() == contentStart(out);
    if (!empty) {
        if (!endsWithLineBreak(out))
            out += br;
        // A blank line between sections, unless the file already ends with one.
        qsizetype lastStart = out.size() - br.size();
        if (!(out.endsWith(br + br) || lastStart == contentStart(out)))
            out += br;
    }
    out += lineBytes('[' + section.toUtf8() + ']') + br + newLines;
    return out;
}

QByteArray lineEndOf(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype i = contentStart(bytes); i < size; ++i) {
        if (p[i] == '\n')
            return QByteArrayLiteral("\n");
        if (p[i] == '\r')
            return i + 1 < size && p[i + 1] == '\n' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\r");
    }
    return QByteArrayLiteral("\n");
}

bool decodeGb18030(const QByteArray &bytes, QString *text)
{
    Gb18030Decoder decoder;
    QByteArray utf8;
    if (!decoder.decode(bytes.constData(), bytes.size(), &utf8))
        return false;
    *text = decodeUtf8(utf8.constData(), utf8.size());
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
    ProfileContent content = loadBytes(path);
    if (content.state != FileState::Utf8)
        return content;
    try {
        QByteArray decoded;
        LineReader reader(content.bytes);
        forEachRawLine(content.bytes, [&](const RawLine &raw) {
            if (reader.decide(raw, &decoded) == LineCode::Gb18030)
                content.state = FileState::Gb18030;
            return content.state == FileState::Utf8;
        });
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
        const ProfileContent content = loadBytes(path);
        if (content.state == FileState::Absent || content.state == FileState::Unusable)
            return QString();
        const std::optional<QString> value = detail::findValue(content.bytes, section, key);
        return value ? detail::cutToUtf8Bytes(*value, kMaxValueBytes) : QString();
    } catch (...) {
        return QString();
    }
}

WriteStatus writeProfileString(const QString &path, QStringView section, QStringView key,
                               QStringView value, QString *reason)
{
    try {
        return writeProfileStrings(path, section, {SettingValue{key.toString(), value.toString()}}, reason);
    } catch (...) {
        return failure(WriteStatus::IoError, reason, QStringLiteral("unexpected failure while saving the settings"));
    }
}

WriteStatus writeProfileStrings(const QString &path, QStringView section, const QList<SettingValue> &values,
                                QString *reason)
{
    try {
        if (!isWritableSectionName(section))
            return failure(WriteStatus::RefusedName, reason,
                           QStringLiteral("the section name \"%1\" would break the settings file's layout")
                               .arg(section));
        for (const SettingValue &v : values) {
            if (!isWritableKeyName(v.key))
                return failure(WriteStatus::RefusedName, reason,
                               QStringLiteral("the key name \"%1\" would break the settings file's layout")
                                   .arg(v.key));
        }
        if (path.isEmpty())
            return failure(WriteStatus::IoError, reason,
                           QStringLiteral("there is no folder for the settings file (no usable "
                                          "XDG_CONFIG_HOME and no home folder)"));
        if (values.isEmpty())
            return WriteStatus::Stored;
        const std::optional<QByteArray> target = writeTarget(nativePath(path), reason);
        if (!target)
            return WriteStatus::IoError;
        FileDescriptor lock;
        const WriteStatus locked = takeLock(*target + ".lock", &lock, reason);
        if (locked != WriteStatus::Stored)
            return locked;
        return writeLocked(*target, section, values, reason);
    } catch (...) {
        return failure(WriteStatus::IoError, reason, QStringLiteral("unexpected failure while saving the settings"));
    }
}

}  // namespace zpchj::settings
