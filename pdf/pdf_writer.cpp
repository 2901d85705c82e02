// SPDX-License-Identifier: Apache-2.0
#include "pdf/pdf_writer.h"

#include "core/errno_text.h"
#include "core/file_size_signal.h"
#include "core/runtime_error.h"
#include "pdf/pdf_face.h"
#include "pdf/pdf_syntax.h"

#include <QCryptographicHash>
#include <QFile>

#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zpchj::pdf {

namespace {

// Turns drawing calls into a PDF file written strictly front to back. Text, lines and rectangles
// append operators to m_content; endPage() compresses that and passes it through put() and
// m_buffer to the descriptor. As bytes pass, m_offset counts them and beginObject() notes where
// each object starts, which finish() later needs for the cross-reference table. Pages refer by
// fixed number to a page tree and resources that are written only in finish(), once the page and
// font lists are complete. A failed write is stored in m_error without throwing, and check()
// raises it at the page boundaries and in finish().
constexpr size_t kBufferSize = 1 << 18;

// Object numbers of the fixed objects.
constexpr int kCatalog = 1;

}  // namespace

PdfWriter::PdfWriter(const QString &path, const QString &title, int level)
    : m_path(path), m_level(std::clamp(level, 0, 12)), m_title(title)
{
    const QByteArray name = QFile::encodeName(path);
    // Created as the user's umask says, like the files of any other program.
    m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // Object numbers 1 to 4 are reserved here, so the first newObject() returns 5.
    if (m_fd < 0)
        fail("无法创建打印文件", errno);
    m_compressor = libdeflate_alloc_compressor(m_level);
    if (!m_compressor)
        fail("内存不足", ENOMEM);
    m_buffer.reserve(kBufferSize);
    m_objectOffsets.resize(4, 0);  // catalog, page tree, resources, information
    m_pagesObject = 2;
    m_resourcesObject = 3;
    m_infoObject = 4;
    // The four bytes above 127 in the second line mark the file as binary for programs that guess.
    // The header is 15 bytes, so the first object starts at offset 15.
    put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

// Buffered bytes are not flushed here: a writer destroyed before finish() leaves an incomplete
// file.
PdfWriter::~PdfWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_compressor)
        libdeflate_free_compressor(m_compressor);
}

// Only the first failure is recorded; a later call throws again with that first place and cause,
// whatever its arguments. An error of 0 becomes EIO, because 0 in m_error means no failure.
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

void PdfWriter::check()
{
    if (m_error)
        fail(m_failedAt, m_error);
}

// Writes until the buffer is empty, since write() may take only part of it. It records a failure
// instead of throwing, and clears the buffer either way.
void PdfWriter::flushBuffer()
{
    // At the process's file size limit the write fails with EFBIG instead
    // of the signal that would end the host.
    const FileSizeSignalBlock noSignal;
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
    // Counts bytes as they are accepted, not as they reach the disk, so m_offset is the file
    // position of the next byte even while data waits in the buffer.
    m_offset += size;
    if (m_buffer.size() + size > kBufferSize) {
        flushBuffer();
        // A piece as large as the buffer is written at once. A smaller one waits: with 200000
        // bytes held, adding 100000 exceeds 262144, so the 200000 go out and the 100000 stay.
        if (size >= kBufferSize) {
            m_buffer.assign(data, size);
            flushBuffer();
            return;
        }
    }
    m_buffer.append(data, size);
}

// The number can be referred to at once, but its offset stays 0 until beginObject(), which must
// come before finish() writes the table.
int PdfWriter::newObject()
{
    m_objectOffsets.push_back(0);
    return int(m_objectOffsets.size());
}

// Must come directly before the object's own bytes, as the current offset becomes its table entry.
// Object 5 is stored at index 4.
void PdfWriter::beginObject(int number)
{
    m_objectOffsets[size_t(number - 1)] = m_offset;
    std::string s;
    appendInt(s, number);
    s += " 0 obj\n";
    put(s);
}

// Compresses before writing anything, because /Length precedes the data and must be the packed
// size. dict holds further dictionary entries without the enclosing brackets; page contents pass
// none.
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

void PdfWriter::beginPage(double widthPt, double heightPt)
{
    if (m_inPage)
        endPage();
    check();
    m_inPage = true;
    m_pageWidth = widthPt;
    m_pageHeight = heightPt;
    m_content.clear();
    // Each content stream starts with PDF's default graphics state, so nothing set on the page
    // before carries over. -1 matches no real width and forces the first line to write its own.
    m_lineWidth = -1;
    m_lineStyleSet = false;
}

void PdfWriter::endPage()
{
    if (!m_inPage)
        return;
    // Cleared before the writes, so that an exception from them does not leave the page open.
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

void PdfWriter::text(int faceNumber, double sizePt, double x, double y, double angleDegrees, bool bold,
                     const std::vector<Glyph> &glyphs)
{
    // Written as a negation so that a size that is NaN is refused too; the size is a divisor
    // below.
    if (glyphs.empty() || faceNumber < 0 || faceNumber >= int(m_faces.size()) || !(sizePt > 0))
        return;
    // Text outside a page opens one, in the size of the last page or else A4; lines and rectangles
    // are dropped instead.
    if (!m_inPage)
        beginPage(m_pageWidth > 0 ? m_pageWidth : 595.2756, m_pageHeight > 0 ? m_pageHeight : 841.8898);
    Face &f = *m_faces[size_t(faceNumber)];
    if (!f.used) {
        f.used = true;
        f.fontObject = newObject();
    }
    for (const Glyph &g : glyphs) {
        // Codes are written as four hexadecimal digits, so only the low 16 bits count.
        const uint32_t gid = g.index & 0xFFFF;
        // Widths are in thousandths of the em: an advance of 6 points at size 12 gives 500.
        Face::GlyphUse &use = f.use(gid, g.advance / sizePt * 1000);
        // The first non-empty text seen for a glyph is kept, and glyph 0 gets none. It is copied
        // because the view is valid only during this call.
        if (use.text.isEmpty() && !g.text.isEmpty() && gid != 0)
            use.text = g.text.toString();
    }
    std::string &c = m_content;
    c += "BT\n/";
    c += f.resource;
    c += ' ';
    appendNumber(c, sizePt);
    c += " Tf\n";
    const bool stroke = bold && !f.bold;
    if (stroke) {
        // Fill and stroke: the outline grows by half the line width all
        // round, as a viewer draws bold for a face without a bold cut.
        c += "2 Tr ";
        // At 12 points the line is 0.36 wide, so the outline grows by 0.18 on each side.
        appendNumber(c, sizePt * 0.03);
        c += " w\n";
        m_lineWidth = -1;  // the lines set theirs again
    }
    const double baseY = m_pageHeight - y - glyphs.front().y;
    // BT resets the text matrix, so Td here gives a position on the page, not a step from the
    // previous text.
    if (angleDegrees == 0) {
        appendNumber(c, x + glyphs.front().x);
        c += ' ';
        appendNumber(c, baseY);
        c += " Td\n";
    } else {
        const double a = angleDegrees * M_PI / 180;
        const double co = std::cos(a), si = std::sin(a);
        // Six decimals, because an error in the matrix grows along the baseline: 0.0005 would be
        // 0.4 point after 800 points.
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
    std::string &shown = m_shown;
    shown.assign(1, '<');
    double pen = glyphs.front().x;
    for (const Glyph &g : glyphs) {
        // TJ subtracts its numbers, hence the minus below. At size 10, a glyph of width 500 at 0
        // ends at 5; if the next stands at 5.2, the shift is 20 and -20 is written.
        const double shift = (g.x - pen) / sizePt * 1000;
        // A smaller shift would round to 0 at three decimals.
        if (std::abs(shift) >= 0.0005) {
            shown += "> ";
            appendNumber(shown, -shift);
            shown += " <";
            adjusted = true;
        }
        appendHex4(shown, g.index & 0xFFFF);
        pen = g.x + f.glyphUse(g.index & 0xFFFF).width * sizePt / 1000;
    }
    shown += '>';
    if (adjusted) {
        c += '[';
        c += shown;
        c += "] TJ\n";
    } else {
        c += shown;
        c += " Tj\n";
    }
    // The render mode outlives the text object, so later texts would be stroked as well.
    if (stroke)
        c += "0 Tr\n";
    c += "ET\n";
}

void PdfWriter::line(double x1, double y1, double x2, double y2, double lineWidth)
{
    if (!m_inPage)
        return;
    std::string &c = m_content;
    if (!m_lineStyleSet) {
        c += "0 G 2 J 0 j\n";  // black, square ends, mitred corners
        m_lineStyleSet = true;
    }
    // The width stays in force until changed, so a run of equal lines writes it once.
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
    // PDF's rectangle starts at its lower left corner: on a page 800 high, y 100 and height 50
    // give 650.
    appendNumber(c, m_pageHeight - y - height);
    c += ' ';
    appendNumber(c, width);
    c += ' ';
    appendNumber(c, height);
    c += " re S\n";
}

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

    // Taken before the table is written, since startxref must point at its first byte.
    const uint64_t xref = m_offset;
    s = "xref\n0 ";
    // One more than the objects, for entry 0, the head of the free list: 7 objects give 8.
    appendInt(s, (long long)m_objectOffsets.size() + 1);
    s += "\n0000000000 65535 f \n";
    put(s);
    for (uint64_t offset : m_objectOffsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", (unsigned long long)offset);
        // Entries are exactly 20 bytes, line end included, because readers find one by multiplying
        // its number.
        put(entry, 20);
    }
    QCryptographicHash id(QCryptographicHash::Md5);
    id.addData(QFile::encodeName(m_path));
    id.addData(QByteArray::number(qulonglong(m_offset)));
    const std::string idHex = id.result().toHex().toUpper().toStdString();
    s = "trailer\n<< /Size ";
    appendInt(s, (long long)m_objectOffsets.size() + 1);
    // The catalog's number is written out here and must change together with kCatalog.
    s += " /Root 1 0 R /Info ";
    appendInt(s, m_infoObject);
    s += " 0 R /ID [<" + idHex + "> <" + idHex + ">] >>\nstartxref\n";
    appendInt(s, (long long)xref);
    s += "\n%%EOF\n";
    put(s);
    flushBuffer();
    check();
    // EINVAL and EROFS mean that the target, such as a pipe, cannot be synced, which is not a lost
    // write.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        fail("打印文件没有写完整", errno);
    // Given up before close(), so the destructor cannot close the same number again. After EINTR
    // Linux has already released the descriptor, so that is no failure.
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 && errno != EINTR)
        fail("打印文件没有写完整", errno);
}

}  // namespace zpchj::pdf
