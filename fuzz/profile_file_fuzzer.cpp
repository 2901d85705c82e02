// SPDX-License-Identifier: Apache-2.0
// The settings file's parser and writer, on files of any content: UTF-8,
// GB18030 carried over from Windows, a mix of both, damaged or binary ones.
// For each write decoded from the input it checks:
//   - in a file of UTF-8 alone, every key reads as a reference parser written
//     here from the layout rules reads it (lines end at CR LF, LF or CR, first
//     occurrence wins, names without regard to case);
//   - a name that would break the layout is refused, an unusable file is
//     refused and left byte for byte, and no other write fails;
//   - after a stored write the key reads back as written (line breaks made
//     spaces, blanks trimmed, cut to 1023 bytes; a value in quotes keeps
//     them, while one pair of quotes in the file is taken off on reading), every other key reads as
//     before, and the text changed only inside the key's own line (or, for a
//     new key, only by lines inserted), so every other line survives;
//   - no temporary file is left beside the settings file.
//
// Input: write requests "section\x01key\x01value", separated by \x02 (so
// that names and values may hold line breaks); then a NUL and the file's
// bytes. Without a NUL there is no file at first.

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_text.h"
#include "settings/profile_file.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zpchj::settings;
namespace fs = std::filesystem;

[[noreturn]] void fail(const char *what)
{
    zpchj::fuzz::fail("profile_file", what);
}

void require(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
using zpchj::fuzz::isBlank;

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

QString trimmed(const QString &s)
{
    return zpchj::fuzz::trimmedBlanks(s);
}

// UTF-8 to text, a byte-order mark at the start kept as the character U+FEFF
// (QString::fromUtf8 drops it): inside the file it is part of a name or value.
QString fromUtf8(std::string_view s)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
}

// A name must read back from the file as it was written.
bool roundTrips(const QString &name)
{
    return fromUtf8(name.toStdString()) == name;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// --- the reference reading ---------------------------------------------------

struct Entry {
    QString section;
    QString key;
    QString value;  // blanks trimmed, not cut
};

// Every key line of a UTF-8 text that sits in a section, in file order.
std::vector<Entry> referenceEntries(std::string_view text)
{
    std::vector<Entry> entries;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::optional<QString> section;
    while (!text.empty()) {
        // A line ends at CR LF, LF or a lone CR.
        const std::size_t br = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, br);
        std::size_t next = text.size();
        if (br != std::string_view::npos)
            next = br + (text[br] == '\r' && br + 1 < text.size() && text[br + 1] == '\n' ? 2 : 1);
        text.remove_prefix(next);
        line = trimmed(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close != std::string_view::npos)
                section = fromUtf8(trimmed(line.substr(1, close - 1)));
            continue;  // a "[" without "]" means nothing, "=" or not
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || !section)
            continue;
        entries.push_back({*section, fromUtf8(trimmed(line.substr(0, eq))), fromUtf8(trimmed(line.substr(eq + 1)))});
    }
    return entries;
}

std::optional<QString> referenceLookup(const std::vector<Entry> &entries, const QString &section, const QString &key)
{
    for (const Entry &e : entries)
        if (sameName(e.section, section) && sameName(e.key, key))
            return e.value;
    return std::nullopt;
}

bool referenceWritableSection(const QString &name)
{
    return !name.isEmpty() && !isBlank(name.front()) && !isBlank(name.back()) && !name.contains(u'\r')
        && !name.contains(u'\n') && !name.contains(QChar(u'\0')) && !name.contains(u']') && roundTrips(name);
}

bool referenceWritableKey(const QString &name)
{
    return !name.isEmpty() && !isBlank(name.front()) && !isBlank(name.back()) && !name.contains(u'\r')
        && !name.contains(u'\n') && !name.contains(QChar(u'\0')) && !name.contains(u'=') && !name.startsWith(u'[')
        && !name.startsWith(u';') && roundTrips(name);
}

// A stored value as a read finds it: one pair of matching quotes taken off,
// as the Windows profile reader does.
QString withoutQuotePair(const QString &value)
{
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front();
    return quoted ? value.mid(1, value.size() - 2) : value;
}

// What a read hands back: cut to 1023 bytes of UTF-8 before the character
// that would cross the limit.
QString cutForReading(const QString &value)
{
    QString out;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const bool pair = value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate();
        const QString c = value.mid(i, pair ? 2 : 1);
        bytes += c.toUtf8().size();
        if (bytes > kMaxValueBytes)
            break;
        out += c;
        i += pair ? 1 : 0;
    }
    return out;
}

// The value as a write stores it: each line break (CR LF, CR, LF) a space.
QString stored(const QString &value)
{
    QString out = value;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return out;
}

// The reference reads UTF-8 alone: a file carried over in GB18030, or one
// with bytes of neither, is checked for reading back and for local changes
// but its keys are not compared with the reference.
bool referenceReads(const ProfileContent &content)
{
    std::string_view text(content.bytes.constData(), static_cast<std::size_t>(content.bytes.size()));
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return content.state == FileState::Utf8 && zpchj::fuzz::referenceWellFormedUtf8(text);
}

// --- files -------------------------------------------------------------------

const fs::path &folder()
{
    static const fs::path f = [] {
        fs::path p = zpchj::fuzz::scratchFolder() / "profile";
        fs::create_directories(p);
        return p;
    }();
    return f;
}

const QString &filePath()
{
    static const QString p = QString::fromStdString((folder() / "Xshst.jx").string());
    return p;
}

std::optional<std::string> fileBytes()
{
    std::ifstream in(filePath().toStdString(), std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void checkNoTemporaries()
{
    for (const fs::directory_entry &e : fs::directory_iterator(folder())) {
        const std::string name = e.path().filename().string();
        if (name != "Xshst.jx" && name != "Xshst.jx.lock") {
            std::fprintf(stderr, "left behind: %s\n", name.c_str());
            fail("a write left a file beside the settings file");
        }
    }
}

// --- checks ------------------------------------------------------------------

// Keys besides the one written whose reading is compared, before and after.
constexpr std::size_t kOtherKeys = 3;

// Every key of the text reads as the reference reads it.
void checkReads(const ProfileContent &content, const QString &section, const QString &key)
{
    const bool readable = content.state == FileState::Utf8 || content.state == FileState::Gb18030;
    if (!readable) {
        require(readProfileString(filePath(), section, key).isEmpty(), "an absent or unusable file gave a value");
        return;
    }
    if (!referenceReads(content))
        return;
    const std::string_view text(content.bytes.constData(), static_cast<std::size_t>(content.bytes.size()));
    const std::vector<Entry> entries = referenceEntries(text);
    auto expectRead = [&](const QString &s, const QString &k) {
        QString want;
        if (referenceWritableSection(s) && referenceWritableKey(k))
            want = cutForReading(withoutQuotePair(referenceLookup(entries, s, k).value_or(QString())));
        if (readProfileString(filePath(), s, k) != want) {
            std::fprintf(stderr, "[%s] %s\n", s.toUtf8().constData(), k.toUtf8().constData());
            fail("a key reads otherwise than the layout rules say");
        }
    };
    expectRead(section, key);
    const QString upper = section.toUpper();
    if (sameName(upper, section))
        expectRead(upper, key.toLower());
    // A few of the other keys (each read opens the file).
    for (std::size_t i = 0; i < entries.size() && i < kOtherKeys; ++i)
        expectRead(entries[i].section, entries[i].key);
}

// The change from before to after lies inside one line, or is an insertion
// of whole lines when the key was new.
void checkLocal(std::string_view before, std::string_view after, bool keyExisted)
{
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::string_view oldPart = before.substr(prefix, before.size() - prefix - suffix);
    const std::string_view newPart = after.substr(prefix, after.size() - prefix - suffix);
    require(oldPart.find_first_of("\r\n") == std::string_view::npos, "a write changed more than one line");
    if (keyExisted)
        require(newPart.find_first_of("\r\n") == std::string_view::npos, "replacing a value changed the lines");
    else
        require(oldPart.empty(), "adding a key changed an existing line");
}

void checkWrite(const QString &section, const QString &key, const QString &value)
{
    const std::optional<std::string> rawBefore = fileBytes();
    const ProfileContent before = loadProfileFile(filePath());
    require((before.state == FileState::Absent) == !rawBefore.has_value(), "a file was read as absent or made up");
    if (before.state == FileState::Utf8 || before.state == FileState::Gb18030)
        require(before.bytes.toStdString() == *rawBefore, "a file was not read as it is");
    checkReads(before, section, key);

    const std::string_view beforeText(before.bytes.constData(), static_cast<std::size_t>(before.bytes.size()));
    const bool compare = referenceReads(before);
    const std::vector<Entry> entries = compare ? referenceEntries(beforeText) : std::vector<Entry>();

    const WriteStatus status = writeProfileString(filePath(), section, key, value);
    const std::optional<std::string> rawAfter = fileBytes();
    checkNoTemporaries();

    const bool writable = referenceWritableSection(section) && referenceWritableKey(key);
    require((status == WriteStatus::RefusedName) == !writable, "a name was refused or taken against the rules");
    if (before.state == FileState::Unusable && writable)
        require(status == WriteStatus::FileUnusable, "an unusable file was not refused");
    if (status != WriteStatus::Stored) {
        require(status == WriteStatus::RefusedName || status == WriteStatus::FileUnusable,
                "a write to a usable file in a usable folder failed");
        require(rawAfter == rawBefore, "a refused write changed the file");
        return;
    }

    require(rawAfter.has_value(), "a stored write left no file");
    const ProfileContent after = loadProfileFile(filePath());
    // The lines a write does not set keep their encoding, so a file carried
    // over in GB18030 stays one.
    require(after.state == FileState::Utf8 || (after.state == FileState::Gb18030 && before.state == FileState::Gb18030),
            "a stored write left a file that is not a profile file in UTF-8");
    const QString expected = cutForReading(trimmed(stored(value)));
    require(readProfileString(filePath(), section, key) == expected, "the key does not read back as written");

    const std::string_view afterText(after.bytes.constData(), static_cast<std::size_t>(after.bytes.size()));
    if (!compare)
        return;
    const bool keyExisted = referenceLookup(entries, section, key).has_value();
    checkLocal(beforeText, afterText, keyExisted);

    // The other keys read as before.
    for (std::size_t i = 0; i < entries.size() && i < kOtherKeys; ++i) {
        const Entry &e = entries[i];
        if (sameName(e.section, section) && sameName(e.key, key))
            continue;
        if (!referenceWritableSection(e.section) || !referenceWritableKey(e.key))
            continue;
        const QString want = cutForReading(
            withoutQuotePair(referenceLookup(entries, e.section, e.key).value_or(QString())));
        require(readProfileString(filePath(), e.section, e.key) == want, "a write changed another key");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view requests = input.substr(0, nul);

    std::error_code ec;
    fs::remove(folder() / "Xshst.jx", ec);
    if (nul != std::string_view::npos) {
        const std::string_view content = input.substr(nul + 1);
        std::ofstream out(filePath().toStdString(), std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out.flush())
            fail("cannot write the file under test");
    }

    // At most two writes; with no request at all, one of the dialog's keys.
    QStringList lines = fromUtf8(requests).split(u'\x02');
    if (requests.empty())
        lines = {QStringLiteral(u"zhpdy\x01Tskr\x01乙方公司")};
    for (qsizetype i = 0; i < lines.size() && i < 2; ++i) {
        const QStringList fields = lines[i].split(u'\x01');
        checkWrite(fields.value(0), fields.value(1), fields.value(2));
    }
    return 0;
}
