/*
 * Writes a PDF file from front to back, noting the byte offset at which each object begins so that
 * the cross-reference table can close the file. A caller registers a face, opens a page and adds
 * texts and lines, which gather in one content string that endPage() compresses and writes. Each
 * text also notes its glyphs in the face, so fonts can be cut down only in finish(), after the
 * last page. Write errors are stored first and thrown at the next check; after one, nothing more
 * is written.
 */
#include "print/pdf_writer.h"

#include "core/errno_text.h"
#include "core/runtime_error.h"
#include "fonts/font_files.h"

#include <QCryptographicHash>
#include <QFile>

#include <hb-subset.h>
#include <hb.h>
#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zpchj::print {

namespace {

// 256 KiB: smaller pieces gather up to this size before a write call is made.
constexpr size_t kBufferSize = 1 << 18;

// Object numbers of the fixed objects.
constexpr int kCatalog = 1;

// PDF numbers have no exponent form, so the value is written with fixed decimals and then trimmed:
// 12.500 becomes 12.5 and 3.000 becomes 3. With three decimals -0.0001 rounds to -0.000, is
// trimmed to -0 and ends as 0. std::to_chars ignores the locale, so no decimal comma can get in.
void appendFixed(std::string &out, double value, int decimals)
{
    char buf[64];
    if (!std::isfinite(value))
        value = 0;  // never an unreadable number in the file
    // Far beyond any page: kept readable all the same.
    value = std::clamp(value, -1e9, 1e9);
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        end = buf + std::snprintf(buf, sizeof buf, "0");
    char *p = end;
    // Only where there is a fraction: with 0 decimals the zeros of 100 belong to the number.
    if (decimals > 0) {
        while (p > buf && p[-1] == '0')
            --p;
        if (p > buf && p[-1] == '.')
            --p;
    }
    if (p - buf == 2 && buf[0] == '-' && buf[1] == '0')
        p = buf + std::snprintf(buf, sizeof buf, "0");
    out.append(buf, size_t(p - buf));
}

void appendInt(std::string &out, long long value)
{
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, size_t(end - buf));
}

// Takes the low 16 bits only; 0x4E2D gives 4E2D.
void appendHex4(std::string &out, uint32_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    out += digits[(value >> 12) & 15];
    out += digits[(value >> 8) & 15];
    out += digits[(value >> 4) & 15];
    out += digits[value & 15];
}

// A text as a PDF text string: UTF-16BE with its byte-order mark, in hex.
std::string textString(const QString &text)
{
    // Goes unit by unit, so a character such as U+20000 comes out as its surrogate pair, D840DC00.
    std::string s = "<FEFF";
    for (const QChar c : text)
        appendHex4(s, c.unicode());
    s += '>';
    return s;
}

// A name made of the characters a PDF name takes as they are.
std::string pdfName(const QString &text)
{
    // Other characters are dropped: "AR PL UMing CN" gives ARPLUMingCN, and a name wholly in
    // Chinese leaves nothing and becomes Font.
    std::string s;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0x20 && u < 0x7F && !std::strchr("()<>[]{}/%#", char(u)))
            s += char(u);
    }
    return s.empty() ? std::string("Font") : s.substr(0, 100);
}

// The tables of a face that an embedded subset can need; others (layout,
// colour, bitmaps) play no part in drawing glyphs by their numbers.
constexpr const char *kEmbeddedTables[] = {"CFF ", "OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head",
                                           "hhea", "hmtx", "loca", "maxp", "name", "post", "prep", "vhea", "vmtx"};

// Reads exactly four bytes, the first as the highest, so shorter tags must be padded with spaces,
// as in "CFF ".
uint32_t tagValue(const char *tag)
{
    return uint32_t(uint8_t(tag[0])) << 24 | uint32_t(uint8_t(tag[1])) << 16 | uint32_t(uint8_t(tag[2])) << 8
        | uint8_t(tag[3]);
}

// High byte first, the order of all numbers in a font file.
void putU16(QByteArray &out, uint32_t v)
{
    out.append(char(v >> 8));
    out.append(char(v));
}
void putU32(QByteArray &out, uint32_t v)
{
    putU16(out, v >> 16);
    putU16(out, v & 0xFFFF);
}

// A place outside the table reads as 0, so a missing or short table gives zeros rather than a read
// past its end. The callers rely on this instead of checking lengths.
int16_t readI16(const QByteArray &t, qsizetype at)
{
    if (at < 0 || at + 2 > t.size())
        return 0;
    return int16_t(uint16_t(uint8_t(t[at])) << 8 | uint8_t(t[at + 1]));
}
uint16_t readU16(const QByteArray &t, qsizetype at) { return uint16_t(readI16(t, at)); }

// A font file made of the face's own tables, as Qt reads them (whichever
// file, and whichever face of a collection, it found the face in).
QByteArray sfntOfTables(const QRawFont &raw, bool *cff)
{
    struct Entry {
        uint32_t tag;
        QByteArray data;
    };
    std::vector<Entry> tables;
    // kEmbeddedTables is sorted by tag bytes, as the table directory of a font file must be; a tag
    // added there has to keep the order.
    for (const char *tag : kEmbeddedTables) {
        QByteArray data = raw.fontTable(tag);
        if (!data.isEmpty())
            tables.push_back({tagValue(tag), std::move(data)});
    }
    *cff = std::any_of(tables.begin(), tables.end(), [](const Entry &e) { return e.tag == tagValue("CFF "); });
    const uint32_t n = uint32_t(tables.size());
    // The largest power of two not above n feeds the directory's search fields. Ten tables give
    // power 8 and log 3, so 128, 3 and 32 are written.
    uint32_t power = 1, log = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    QByteArray out;
    putU32(out, *cff ? tagValue("OTTO") : 0x00010000);
    putU16(out, n);
    putU16(out, power * 16);
    putU16(out, log);
    putU16(out, n * 16 - power * 16);
    // The first table follows the 12-byte header and the 16-byte entries: with ten tables, at byte
    // 172.
    uint32_t offset = 12 + 16 * n;
    for (const Entry &e : tables) {
        // The checksum adds the table's big-endian 32-bit words and wraps on overflow; bytes
        // missing from the last word count as zero.
        uint32_t sum = 0;
        for (qsizetype i = 0; i < e.data.size(); i += 4) {
            uint32_t word = 0;
            for (int k = 0; k < 4; ++k)
                word = word << 8 | (i + k < e.data.size() ? uint8_t(e.data[i + k]) : 0);
            sum += word;
        }
        putU32(out, e.tag);
        putU32(out, sum);
        putU32(out, offset);
        putU32(out, uint32_t(e.data.size()));
        // Rounded up to a multiple of four, so 54 bytes take 56. The padding appended below must
        // come to the same, or every later offset is wrong.
        offset += (uint32_t(e.data.size()) + 3) & ~3u;
    }
    for (const Entry &e : tables) {
        out.append(e.data);
        out.append(QByteArray((4 - e.data.size() % 4) % 4, '\0'));
    }
    return out;
}

// A name of the face's naming table: the Windows English one, else the
// Macintosh Roman one. Read here, not asked of Qt, which has no answer for
// some faces of its own fallback.
QString faceName(const QByteArray &table, uint16_t id)
{
    const uint16_t count = readU16(table, 2), strings = readU16(table, 4);
    QString mac;
    for (uint16_t i = 0; i < count; ++i) {
        // Records of 12 bytes follow a 6-byte header, so record 2 starts at byte 30.
        const qsizetype r = 6 + 12 * qsizetype(i);
        const uint16_t platform = readU16(table, r), encoding = readU16(table, r + 2), language = readU16(table, r + 4),
                       name = readU16(table, r + 6), length = readU16(table, r + 8), offset = readU16(table, r + 10);
        if (name != id)
            continue;
        // The offset counts from the start of the string area. A record reaching past the table is
        // skipped, not cut short.
        const qsizetype at = qsizetype(strings) + offset;
        if (at < 0 || at + length > table.size())
            continue;
        if (platform == 3 && (encoding == 1 || encoding == 0) && language == 0x409) {
            QString out;
            for (qsizetype k = 0; k + 1 < length; k += 2)
                out += QChar(char16_t(readU16(table, at + k)));
            return out;
        }
        // Kept aside rather than returned, as a Windows record may still follow.
        if (platform == 1 && encoding == 0 && language == 0 && mac.isEmpty())
            mac = QString::fromLatin1(table.constData() + at, length);
    }
    return mac;
}

}  // namespace

void appendNumber(std::string &out, double value) { appendFixed(out, value, 3); }

// One face to embed, shared by all its sizes. The glyph map is ordered by glyph number;
// writeFace() needs that order for its width lists and takes the last key as the highest number.
struct PdfWriter::Face {
    QRawFont raw;
    int fontObject = 0;  // the Type0 font, numbered when first drawn in
    std::string resource;  // "F1"
    bool bold = false;
    bool used = false;
    QString family, style;  // as the face's naming table gives them
    struct GlyphUse {
        double width = 0;  // thousandths of the em
        QString text;
    };
    std::map<uint32_t, GlyphUse> glyphs;
};

// Limits level to libdeflate's range of 0 to 12. Opening truncates the file, so its former content
// is lost even if nothing is drawn afterwards.
PdfWriter::PdfWriter(const QString &path, const QString &title, int level)
    : m_path(path), m_level(std::clamp(level, 0, 12)), m_title(title)
{
    const QByteArray name = QFile::encodeName(path);
    // Created as the user's umask says, like the files of any other program.
    m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0)
        fail("无法创建打印文件", errno);
    m_compressor = libdeflate_alloc_compressor(m_level);
    if (!m_compressor)
        fail("内存不足", ENOMEM);
    m_buffer.reserve(kBufferSize);
    // Numbers 1 to 4 are taken now so that pages can refer to the page tree and resources, which
    // finish() writes only at the end.
    m_objectOffsets.resize(4, 0);  // catalog, page tree, resources, information
    m_pagesObject = 2;
    m_resourcesObject = 3;
    m_infoObject = 4;
    put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

// Does not complete the document: without finish() the file stays on disk without its closing
// tables. After a finished one m_fd is already -1.
PdfWriter::~PdfWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_compressor)
        libdeflate_free_compressor(m_compressor);
}

// Never returns. The first error is the one kept, so later calls report the original cause. An
// error of 0 becomes EIO, because a zero m_error means that nothing has failed.
void PdfWriter::fail(const std::string &what, int error)
{
    if (!m_error) {
        m_error = error ? error : EIO;
        m_failedAt = what;
    }
    // The destination names the printer and the folder; the writer says
    // what went wrong, with the system's cause in Chinese.
    throw RuntimeError(errors::kPrinterError, m_failedAt + "（" + errnoText(m_error).toStdString() + "）");
}

// Throws what flushBuffer() has only stored; put() itself stays silent after an error.
void PdfWriter::check()
{
    if (m_error)
        fail(m_failedAt, m_error);
}

// Stores an error instead of throwing. write() may take only part of the bytes, so the loop goes
// on with the rest, and an interrupted call is repeated with the same bytes.
void PdfWriter::flushBuffer()
{
    const char *p = m_buffer.data();
    size_t left = m_buffer.size();
    while (left > 0 && !m_error) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            m_failedAt = "打印文件没有写完整";
        } else if (n == 0) {
            m_error = EIO;
            m_failedAt = "打印文件没有写完整";
        } else {
            p += n;
            left -= size_t(n);
        }
    }
    m_buffer.clear();
}

void PdfWriter::put(const char *data, size_t size)
{
    if (m_error)
        return;
    // Counts bytes still in the buffer too, so m_offset is the place in the file of whatever comes
    // next.
    m_offset += size;
    if (m_buffer.size() + size > kBufferSize) {
        flushBuffer();
        // A piece as large as the buffer is written at once. With 1000 bytes waiting, a piece of
        // 300000 sends those out first and then itself, which keeps the order.
        if (size >= kBufferSize) {
            m_buffer.assign(data, size);
            flushBuffer();
            return;
        }
    }
    m_buffer.append(data, size);
}

// Reserves a number without writing anything; after the four fixed objects the first is 5. Each
// reserved number must get its beginObject() before finish() writes the table, or its entry points
// at byte 0.
int PdfWriter::newObject()
{
    m_objectOffsets.push_back(0);
    return int(m_objectOffsets.size());
}

void PdfWriter::beginObject(int number)
{
    m_objectOffsets[size_t(number - 1)] = m_offset;
    std::string s;
    appendInt(s, number);
    s += " 0 obj\n";
    put(s);
}

// Compresses before the object begins, because the length stands ahead of the data. Further
// entries in dict must start with a space, as they are appended straight after the filter.
void PdfWriter::streamObject(int number, const std::string &dict, const char *data, size_t size)
{
    const size_t bound = libdeflate_zlib_compress_bound(m_compressor, size);
    m_compressed.resize(bound);
    const size_t packed = libdeflate_zlib_compress(m_compressor, data, size, m_compressed.data(), bound);
    if (packed == 0)
        fail("打印文件压缩失败", ENOMEM);
    beginObject(number);
    std::string head = "<< /Length ";
    appendInt(head, (long long)packed);
    head += " /Filter /FlateDecode";
    head += dict;
    head += " >>\nstream\n";
    put(head);
    put(m_compressed.data(), packed);
    put("\nendstream\nendobj\n");
    if (m_compressed.capacity() > (4u << 20)) {
        m_compressed.clear();
        m_compressed.shrink_to_fit();  // a big font file does not stay behind
    }
}

// Returns an index into m_faces, or -1 for a font that cannot be embedded, which text() then
// ignores. That refusal is remembered as well. Registering a face writes nothing to the file.
int PdfWriter::face(const QRawFont &raw)
{
    // The same font at the same size is the same Qt font engine: asked
    // once. Another size of a face met before is found by the face's
    // naming and header tables.
    if (auto it = m_faceByFont.constFind(raw); it != m_faceByFont.constEnd())
        return *it;
    // A face without outlines of its own to embed (Qt's stand-in that draws
    // boxes) draws nothing.
    if (!raw.isValid() || raw.fontTable("head").size() < 54
        || (raw.fontTable("loca").isEmpty() && raw.fontTable("CFF ").isEmpty())) {
        m_faceByFont.insert(raw, -1);
        return -1;
    }
    const QByteArray names = raw.fontTable("name");
    const QString family = faceName(names, 16).isEmpty() ? faceName(names, 1) : faceName(names, 16);
    // The size is no part of the key, so one face at 9 and at 12 points is embedded once. Weight
    // and style are, which keeps variants with the same tables apart.
    QByteArray key = names + raw.fontTable("head") + QByteArray::number(raw.weight()) + ' '
        + QByteArray::number(int(raw.style()));
    // Clearing loses no face: each is found again through m_faceByKey under its old number.
    if (m_faceByFont.size() > 256)
        m_faceByFont.clear();  // sizes pile up only in a hostile document
    if (auto it = m_faceByKey.constFind(key); it != m_faceByKey.constEnd()) {
        m_faceByFont.insert(raw, *it);
        return *it;
    }
    auto f = std::make_unique<Face>();
    f->raw = raw;
    f->family = faceName(names, 1);
    f->style = faceName(names, 2);
    if (f->family.isEmpty())
        f->family = family;
    f->bold = raw.weight() >= QFont::DemiBold;
    f->resource = "F" + std::to_string(m_faces.size() + 1);
    m_faces.push_back(std::move(f));
    const int number = int(m_faces.size()) - 1;
    m_faceByKey.insert(key, number);
    m_faceByFont.insert(raw, number);
    return number;
}

// Any number outside the list, -1 included, counts as not bold.
bool PdfWriter::faceIsBold(int face) const
{
    return face >= 0 && face < int(m_faces.size()) && m_faces[size_t(face)]->bold;
}

// Closes a page still open. Sizes are in points; the height is also what turns y, counted down
// from the top, into PDF's upward y.
void PdfWriter::beginPage(double widthPt, double heightPt)
{
    if (m_inPage)
        endPage();
    check();
    m_inPage = true;
    m_pageWidth = widthPt;
    m_pageHeight = heightPt;
    m_content.clear();
    // No real width equals -1, so the first line of the page writes its own. Each page starts with
    // a fresh graphics state, and settings from the page before do not carry over.
    m_lineWidth = -1;
    m_lineStyleSet = false;
}

void PdfWriter::endPage()
{
    if (!m_inPage)
        return;
    // Cleared before anything is written, so a failure below does not make a later finish() end
    // the same page again.
    m_inPage = false;
    const int contents = newObject();
    streamObject(contents, {}, m_content.data(), m_content.size());
    if (m_content.capacity() > (8u << 20)) {
        m_content.clear();
        m_content.shrink_to_fit();
    }
    const int page = newObject();
    beginObject(page);
    std::string s = "<< /Type /Page /Parent ";
    appendInt(s, m_pagesObject);
    s += " 0 R /MediaBox [0 0 ";
    // The sheet's exact size, to a ten-thousandth of a point.
    appendFixed(s, m_pageWidth, 4);
    s += ' ';
    appendFixed(s, m_pageHeight, 4);
    s += "] /Resources ";
    appendInt(s, m_resourcesObject);
    s += " 0 R /Contents ";
    appendInt(s, contents);
    s += " 0 R >>\nendobj\n";
    put(s);
    m_pageObjects.push_back(page);
    check();
}

// Places the whole run by its first glyph and the others relative to it. x and y are in points
// from the top left corner, and a positive angle turns counter-clockwise.
void PdfWriter::text(int faceNumber, double sizePt, double x, double y, double angleDegrees, bool bold,
                     const std::vector<Glyph> &glyphs)
{
    // Written as !(sizePt > 0) so that NaN is refused too; the size is a divisor below.
    if (glyphs.empty() || faceNumber < 0 || faceNumber >= int(m_faces.size()) || !(sizePt > 0))
        return;
    // Without an open page one is started at the last page's size, or at A4, 210 by 297 mm, if
    // there was none.
    if (!m_inPage)
        beginPage(m_pageWidth > 0 ? m_pageWidth : 595.2756, m_pageHeight > 0 ? m_pageHeight : 841.8898);
    Face &f = *m_faces[size_t(faceNumber)];
    // The font object gets its number at the first text drawn, so a face merely registered leaves
    // nothing in the file.
    if (!f.used) {
        f.used = true;
        f.fontObject = newObject();
    }
    // Codes in the content are two bytes, hence the mask. The width comes from the glyph's first
    // use: an advance of 6 at 12 points is 500. Glyph 0 gets no text, since it stands for whatever
    // character the face lacks.
    for (const Glyph &g : glyphs) {
        auto [it, fresh] = f.glyphs.try_emplace(g.index & 0xFFFF);
        if (fresh)
            it->second.width = g.advance / sizePt * 1000;
        if (it->second.text.isEmpty() && !g.text.isEmpty() && it->first != 0)
            it->second.text = g.text;
    }
    std::string &c = m_content;
    c += "BT\n/";
    c += f.resource;
    c += ' ';
    appendNumber(c, sizePt);
    c += " Tf\n";
    // A face that is bold already is only filled. At 12 points the line is 0.36 wide, adding 0.18
    // on each side.
    const bool stroke = bold && !f.bold;
    if (stroke) {
        // Fill and stroke: the outline grows by half the line width all
        // round, as a viewer draws bold for a face without a bold cut.
        c += "2 Tr ";
        appendNumber(c, sizePt * 0.03);
        c += " w\n";
        m_lineWidth = -1;  // the lines set theirs again
    }
    // On a page 800 high, y = 100 with a first glyph at 0 gives a baseline at 700.
    const double baseY = m_pageHeight - y - glyphs.front().y;
    if (angleDegrees == 0) {
        appendNumber(c, x + glyphs.front().x);
        c += ' ';
        appendNumber(c, baseY);
        c += " Td\n";
    } else {
        const double a = angleDegrees * M_PI / 180;
        const double co = std::cos(a), si = std::sin(a);
        // The rotation matrix; 90 degrees gives 0 1 -1 0. It takes six decimals because its error
        // grows along the text: 0.0005 over 500 points would already be a quarter of a point.
        for (double v : {co, si, -si, co}) {
            appendFixed(c, v, 6);
            c += ' ';
        }
        appendNumber(c, x + glyphs.front().x * co);
        c += ' ';
        appendNumber(c, m_pageHeight - y + glyphs.front().x * si);
        c += " Tm\n";
    }
    // Each glyph goes where the layout put it: where that differs from the
    // end of the glyph before (by its width), the difference is written in
    // thousandths of the em.
    bool adjusted = false;
    std::string shown = "<";
    double pen = glyphs.front().x;
    for (const Glyph &g : glyphs) {
        // With the pen at 6 and the glyph at 6.6, a 12-point text has a shift of 50. It is written
        // as -50, because TJ subtracts its numbers. Shifts below 0.0005 would round to 0 and are
        // left out.
        const double shift = (g.x - pen) / sizePt * 1000;
        if (std::abs(shift) >= 0.0005) {
            shown += "> ";
            appendNumber(shown, -shift);
            shown += " <";
            adjusted = true;
        }
        appendHex4(shown, g.index & 0xFFFF);
        // Uses the stored width, not this glyph's own advance: a viewer moves by the width listed
        // in the font, and the next shift must start from there.
        pen = g.x + f.glyphs[g.index & 0xFFFF].width * sizePt / 1000;
    }
    shown += '>';
    // TJ takes an array of strings and numbers, Tj a single string.
    if (adjusted) {
        c += '[';
        c += shown;
        c += "] TJ\n";
    } else {
        c += shown;
        c += " Tj\n";
    }
    // The rendering mode outlasts the text object, so without this the next text would be stroked
    // too.
    if (stroke)
        c += "0 Tr\n";
    c += "ET\n";
}

// Does nothing without an open page, whereas text() opens one. Colour and ends are written once a
// page, the width only when it changes.
void PdfWriter::line(double x1, double y1, double x2, double y2, double lineWidth)
{
    if (!m_inPage)
        return;
    std::string &c = m_content;
    if (!m_lineStyleSet) {
        c += "0 G 2 J 0 j\n";  // black, square ends, mitred corners
        m_lineStyleSet = true;
    }
    if (lineWidth != m_lineWidth) {
        appendNumber(c, lineWidth);
        c += " w\n";
        m_lineWidth = lineWidth;
    }
    appendNumber(c, x1);
    c += ' ';
    appendNumber(c, m_pageHeight - y1);
    c += " m ";
    appendNumber(c, x2);
    c += ' ';
    appendNumber(c, m_pageHeight - y2);
    c += " l S\n";
}

void PdfWriter::rectangle(double x, double y, double width, double height, double lineWidth)
{
    if (!m_inPage)
        return;
    std::string &c = m_content;
    if (!m_lineStyleSet) {
        c += "0 G 2 J 0 j\n";
        m_lineStyleSet = true;
    }
    if (lineWidth != m_lineWidth) {
        appendNumber(c, lineWidth);
        c += " w\n";
        m_lineWidth = lineWidth;
    }
    appendNumber(c, x);
    c += ' ';
    // The re operator starts from the lower left corner: on a page 800 high, y = 100 and height 50
    // give 650.
    appendNumber(c, m_pageHeight - y - height);
    c += ' ';
    appendNumber(c, width);
    c += ' ';
    appendNumber(c, height);
    c += " re S\n";
}

// Cuts the face down to the glyphs noted by text() and writes it with its widths, metrics and text
// mapping. It must run after the last page, once the set of glyphs is final. Glyph numbers in the
// pages stay those of the full face and are translated here.
void PdfWriter::writeFace(Face &f)
{
    // The face's own file, mapped rather than read, when fontconfig knows
    // it: a Chinese face is 20 MB, of which a document uses a few hundred
    // glyphs. Else a file made of the tables Qt reads.
    bool cff = false;
    const QByteArray head = f.raw.fontTable("head");
    hb_blob_t *blob = nullptr;
    QByteArray file;
    unsigned faceIndex = 0;
    const fonts::FontFile found = fonts::fontFile(f.family, f.style);
    if (!found.path.isEmpty()) {
        blob = hb_blob_create_from_file_or_fail(QFile::encodeName(found.path).constData());
        faceIndex = unsigned(found.index);
    }
    if (blob) {
        // The very face Qt drew from: the same font header.
        bool same = hb_face_count(blob) > faceIndex;
        if (same) {
            hb_face_t *probe = hb_face_create(blob, faceIndex);
            hb_blob_t *table = hb_face_reference_table(probe, HB_TAG('h', 'e', 'a', 'd'));
            unsigned length = 0;
            const char *data = hb_blob_get_data(table, &length);
            // The glyph numbers noted so far belong to the face Qt used. Another file of the same
            // name may number its glyphs differently and would print wrong characters, so on any
            // difference the tables from Qt are used instead.
            same = QByteArrayView(data, qsizetype(length)) == QByteArrayView(head);
            hb_blob_destroy(table);
            hb_face_destroy(probe);
        }
        if (!same) {
            hb_blob_destroy(blob);
            blob = nullptr;
        }
    }
    if (!blob) {
        file = sfntOfTables(f.raw, &cff);
        faceIndex = 0;
        // The blob points into file without copying it, so file must outlive the source face. It
        // is therefore declared outside this branch.
        blob = hb_blob_create(file.constData(), unsigned(file.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    }
    const QByteArray hhea = f.raw.fontTable("hhea");
    const QByteArray os2 = f.raw.fontTable("OS/2");
    double upem = readU16(head, 18);
    // Outside the range a font may have, 1000 units to the em are assumed, which also avoids
    // dividing by zero when the header is unreadable. With 2048 units, an ascent of 1900 becomes
    // about 928.
    if (upem < 16 || upem > 16384)
        upem = 1000;
    const double scale = 1000 / upem;

    // The subset: the glyphs drawn, and the notdef glyph.
    hb_face_t *source = hb_face_create(blob, faceIndex);
    // The face holds its own reference to the blob, so only ours ends here.
    hb_blob_destroy(blob);
    {
        // Asked of the opened face, because cff is still false when the file came from fontconfig.
        hb_blob_t *table = hb_face_reference_table(source, HB_TAG('C', 'F', 'F', ' '));
        cff = hb_blob_get_length(table) > 0;
        hb_blob_destroy(table);
    }
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    if (!input) {
        hb_face_destroy(source);
        fail("内存不足", ENOMEM);
    }
    hb_set_t *glyphSet = hb_subset_input_glyph_set(input);
    hb_set_add(glyphSet, 0);
    for (const auto &[gid, use] : f.glyphs)
        hb_set_add(glyphSet, gid);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NAME_LEGACY);
    hb_subset_plan_t *plan = hb_subset_plan_create_or_fail(source, input);
    hb_subset_input_destroy(input);
    QByteArray subset;
    std::vector<uint16_t> newIndex;  // by the face's glyph number
    const uint32_t maxCid = f.glyphs.empty() ? 0 : f.glyphs.rbegin()->first;
    // One entry for each number up to the highest one drawn; numbers outside the subset stay 0,
    // the notdef glyph. Drawing glyphs 5 and 9 makes ten entries.
    newIndex.assign(maxCid + 1, 0);
    // A missing plan or result leaves subset empty. The failure is raised further down, when the
    // HarfBuzz objects have been released.
    if (plan) {
        const hb_map_t *map = hb_subset_plan_old_to_new_glyph_mapping(plan);
        for (uint32_t gid = 0; gid <= maxCid; ++gid) {
            const hb_codepoint_t n = hb_map_get(map, gid);
            if (n != HB_MAP_VALUE_INVALID)
                newIndex[gid] = uint16_t(n);
        }
        if (hb_face_t *result = hb_subset_plan_execute_or_fail(plan)) {
            hb_blob_t *out = hb_face_reference_blob(result);
            unsigned length = 0;
            const char *data = hb_blob_get_data(out, &length);
            subset = QByteArray(data, qsizetype(length));
            hb_blob_destroy(out);
            hb_face_destroy(result);
        }
        hb_subset_plan_destroy(plan);
    }
    // The face's PostScript name, for the font's name.
    QString psName;
    {
        char name[128];
        // Goes in as the room in name and comes back as the length written, so the second attempt
        // must set it again.
        unsigned size = sizeof name;
        if (hb_ot_name_get_utf8(source, HB_OT_NAME_ID_POSTSCRIPT_NAME, hb_language_from_string("en", -1), &size, name)
            || (size = sizeof name, hb_ot_name_get_utf8(source, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID,
                                                         &size, name)))
            psName = QString::fromUtf8(name, int(size));
    }
    hb_face_destroy(source);
    if (subset.isEmpty())
        fail("字体子集生成失败: " + f.family.toStdString(), EINVAL);
    if (psName.isEmpty())
        psName = f.family;

    // A tag of six capitals for this subset: the same glyphs of the same
    // face give the same tag.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(psName.toUtf8());
    for (const auto &[gid, use] : f.glyphs)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&gid), sizeof gid));
    const QByteArray digest = hash.result();
    std::string baseFont;
    // One digest byte for each letter: 27 gives B. The cast matters where char is signed, as a
    // negative remainder would fall outside A to Z.
    for (int i = 0; i < 6; ++i)
        baseFont += char('A' + uint8_t(digest[i]) % 26);
    baseFont += '+';
    baseFont += pdfName(psName);

    // FreeType's ascender and descender, which the layout measured with:
    // the horizontal header's, or the OS/2 table's where those are zero.
    double ascent = readI16(hhea, 4), descent = readI16(hhea, 6);
    if (ascent == 0 && descent == 0) {
        ascent = readI16(os2, 68);
        descent = readI16(os2, 70);
        // The last resort stores the descent as a positive distance downward, hence the minus
        // sign; the two sources before it store it negative.
        if (ascent == 0 && descent == 0) {
            ascent = readU16(os2, 74);
            descent = -double(readU16(os2, 76));
        }
    }
    const double xMin = readI16(head, 36), yMin = readI16(head, 38), xMax = readI16(head, 40),
                 yMax = readI16(head, 42);

    // All five are numbered before any is written, so that they can name one another in whatever
    // order they follow.
    const int descendant = newObject(), descriptor = newObject(), fontFile = newObject(), cidToGid = newObject(),
              toUnicode = newObject();

    std::string s;
    beginObject(f.fontObject);
    s = "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseFont + " /Encoding /Identity-H /DescendantFonts [";
    appendInt(s, descendant);
    s += " 0 R] /ToUnicode ";
    appendInt(s, toUnicode);
    s += " 0 R >>\nendobj\n";
    put(s);

    beginObject(descendant);
    s = "<< /Type /Font /Subtype /";
    s += cff ? "CIDFontType0" : "CIDFontType2";
    s += " /BaseFont /" + baseFont + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>";
    s += " /FontDescriptor ";
    appendInt(s, descriptor);
    s += " 0 R /DW 1000";
    if (!cff) {
        s += " /CIDToGIDMap ";
        appendInt(s, cidToGid);
        s += " 0 R";
    }
    s += "\n/W [";
    // Runs of consecutive glyph numbers share one list.
    uint32_t next = UINT32_MAX;
    for (const auto &[gid, use] : f.glyphs) {
        if (gid != next) {
            if (next != UINT32_MAX)
                s += "]\n";
            appendInt(s, gid);
            s += " [";
        } else {
            s += ' ';
        }
        appendNumber(s, use.width);
        next = gid + 1;
    }
    if (next != UINT32_MAX)
        s += ']';
    s += "] >>\nendobj\n";
    put(s);

    beginObject(descriptor);
    s = "<< /Type /FontDescriptor /FontName /" + baseFont + " /Flags 4 /FontBBox [";
    for (double v : {xMin, yMin, xMax, yMax}) {
        appendNumber(s, v * scale);
        s += ' ';
    }
    s += "] /ItalicAngle 0 /Ascent ";
    appendNumber(s, ascent * scale);
    s += " /Descent ";
    appendNumber(s, descent * scale);
    s += " /CapHeight ";
    appendNumber(s, ascent * scale);
    s += " /StemV 80 /";
    s += cff ? "FontFile3 " : "FontFile2 ";
    appendInt(s, fontFile);
    s += " 0 R >>\nendobj\n";
    put(s);

    streamObject(fontFile, cff ? " /Subtype /OpenType" : "", subset.constData(), size_t(subset.size()));

    // CIDs are the face's glyph numbers; the subset numbers them afresh.
    std::string map(size_t(maxCid + 1) * 2, '\0');
    // Two bytes for each number, high byte first: glyph 300 sits at bytes 600 and 601, and a new
    // number of 258 is stored as 01 02.
    for (uint32_t gid = 0; gid <= maxCid; ++gid) {
        map[gid * 2] = char(newIndex[gid] >> 8);
        map[gid * 2 + 1] = char(newIndex[gid] & 0xFF);
    }
    // Written for CFF faces as well, though they do not refer to it: its object number is reserved
    // and needs an offset.
    streamObject(cidToGid, {}, map.data(), map.size());

    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Holds pointers into f.glyphs, which must not change while the list is in use.
    std::vector<std::pair<uint32_t, const QString *>> mapped;
    for (const auto &[gid, use] : f.glyphs)
        if (!use.text.isEmpty())
            mapped.emplace_back(gid, &use.text);
    // A bfchar block may hold at most 100 entries, so 250 glyphs make blocks of 100, 100 and 50.
    for (size_t at = 0; at < mapped.size(); at += 100) {
        const size_t count = std::min<size_t>(100, mapped.size() - at);
        appendInt(cmap, (long long)count);
        cmap += " beginbfchar\n";
        for (size_t i = at; i < at + count; ++i) {
            cmap += '<';
            appendHex4(cmap, mapped[i].first);
            cmap += "> <";
            // UTF-16BE: a character beyond the Basic Multilingual Plane as
            // its surrogate pair.
            for (const QChar c : mapped[i].second->left(32))
                appendHex4(cmap, c.unicode());
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    streamObject(toUnicode, {}, cmap.data(), cmap.size());
    check();
}

// The last call on the writer, made once, as it closes the file. Fonts come after the pages that
// use them, then the fixed objects, and the offset table follows when every object has its place.
void PdfWriter::finish()
{
    check();
    if (m_inPage)
        endPage();
    if (m_pageObjects.empty()) {
        beginPage(595.2756, 841.8898);  // a document has at least one page
        endPage();
    }
    for (auto &f : m_faces)
        if (f->used)
            writeFace(*f);

    std::string s;
    beginObject(m_resourcesObject);
    s = "<< /ProcSet [/PDF /Text] /Font <<";
    for (const auto &f : m_faces) {
        if (!f->used)
            continue;
        s += " /" + f->resource + ' ';
        appendInt(s, f->fontObject);
        s += " 0 R";
    }
    s += " >> >>\nendobj\n";
    put(s);

    beginObject(m_pagesObject);
    s = "<< /Type /Pages /Count ";
    appendInt(s, (long long)m_pageObjects.size());
    s += " /Kids [";
    for (size_t i = 0; i < m_pageObjects.size(); ++i) {
        if (i % 10 == 0)
            s += '\n';
        appendInt(s, m_pageObjects[i]);
        s += " 0 R ";
    }
    s += "] >>\nendobj\n";
    put(s);

    beginObject(m_infoObject);
    s = "<< /Title " + textString(m_title) + " /Creator (zpchj) /Producer (zpchj) >>\nendobj\n";
    put(s);

    beginObject(kCatalog);
    s = "<< /Type /Catalog /Pages ";
    appendInt(s, m_pagesObject);
    s += " 0 R >>\nendobj\n";
    put(s);

    // Taken before the table is written: the end of the file must name the byte where the table
    // starts.
    const uint64_t xref = m_offset;
    s = "xref\n0 ";
    // One more than the objects, for entry 0, the head of the free list.
    appendInt(s, (long long)m_objectOffsets.size() + 1);
    s += "\n0000000000 65535 f \n";
    put(s);
    for (uint64_t offset : m_objectOffsets) {
        char entry[24];
        // Readers find an entry by its number, so each must be exactly 20 bytes, the space before
        // the line break included. Offset 1234 is written as 0000001234.
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", (unsigned long long)offset);
        put(entry, 20);
    }
    // Derived from path and length only, so the same job written again to the same place keeps its
    // identifier.
    QCryptographicHash id(QCryptographicHash::Md5);
    id.addData(QFile::encodeName(m_path));
    id.addData(QByteArray::number(qulonglong(m_offset)));
    const std::string idHex = id.result().toHex().toUpper().toStdString();
    s = "trailer\n<< /Size ";
    appendInt(s, (long long)m_objectOffsets.size() + 1);
    // The 1 is kCatalog written out; the two must change together.
    s += " /Root 1 0 R /Info ";
    appendInt(s, m_infoObject);
    s += " 0 R /ID [<" + idHex + "> <" + idHex + ">] >>\nstartxref\n";
    appendInt(s, (long long)xref);
    s += "\n%%EOF\n";
    put(s);
    // The last bytes leave the buffer here, and put() reports no error itself, so the check has to
    // follow.
    flushBuffer();
    check();
    // EINVAL and EROFS mean that the target cannot be synced, as with a pipe, not that data was
    // lost.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        fail("打印文件没有写完整", errno);
    // Given up before closing, so the destructor cannot close the same descriptor a second time,
    // even when close() reports an error.
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 && errno != EINTR)
        fail("打印文件没有写完整", errno);
}

}  // namespace zpchj::print
