// SPDX-License-Identifier: Apache-2.0
#include "document/document_store.h"

#include <array>
#include <cstring>

namespace zpchj::document {

namespace {

// A line's block: for each of the eight cells a length word, then the
// cells' texts in order. A length word is the cell's length in 16-bit units
// shifted left by one, the low bit set when the text is held as Latin-1,
// written in seven-bit groups, low first, the high bit of a byte saying
// that another follows (one byte for a cell of up to 63 characters).

struct CellView {
    const unsigned char *data = nullptr;
    qsizetype length = 0;  // characters
    bool latin1 = false;
    qsizetype bytes() const { return latin1 ? length : 2 * length; }
};

size_t wordSize(uint64_t word)
{
    size_t n = 1;
    while (word >>= 7)
        ++n;
    return n;
}

uint64_t lengthWord(const CellView &c)
{
    return uint64_t(c.length) << 1 | (c.latin1 ? 1 : 0);
}

unsigned char *putWord(unsigned char *p, uint64_t word)
{
    do {
        unsigned char b = word & 0x7F;
        word >>= 7;
        if (word)
            b |= 0x80;
        *p++ = b;
    } while (word);
    return p;
}

bool isLatin1(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

}  // namespace

GoodsGrid::GoodsGrid(int32_t lastRow) : m_rows(static_cast<std::size_t>(lastRow) + 1) {}

GoodsGrid::~GoodsGrid() = default;

namespace {

// The text of cell `column` of a line's block.
QString cellOf(const unsigned char *block, int column)
{
    // The cell's length word, and the texts before it skipped.
    const unsigned char *p = block;
    size_t before = 0;
    CellView c;
    for (int i = 0; i < kListColumns; ++i) {
        uint64_t word = 0;
        int shift = 0;
        unsigned char b = 0;
        do {
            b = *p++;
            word |= uint64_t(b & 0x7F) << shift;
            shift += 7;
        } while (b & 0x80);
        const CellView w{nullptr, qsizetype(word >> 1), bool(word & 1)};
        if (i < column)
            before += size_t(w.bytes());
        else if (i == column)
            c = w;
    }
    c.data = p + before;
    if (c.length == 0)
        return QString();
    if (c.latin1)
        return QString::fromLatin1(reinterpret_cast<const char *>(c.data), c.length);
    QString text(c.length, Qt::Uninitialized);
    std::memcpy(text.data(), c.data, size_t(c.bytes()));
    return text;
}

// The block of a line of these cells; none for a line without text.
std::unique_ptr<unsigned char[]> blockOf(const std::array<QString, kListColumns> &texts)
{
    CellView cells[kListColumns];
    size_t size = 0;
    bool any = false;
    for (int i = 0; i < kListColumns; ++i) {
        CellView &c = cells[i];
        c.length = texts[size_t(i)].size();
        c.latin1 = isLatin1(texts[size_t(i)]);
        size += wordSize(lengthWord(c)) + size_t(c.bytes());
        any = any || c.length > 0;
    }
    if (!any)
        return nullptr;
    std::unique_ptr<unsigned char[]> block(new unsigned char[size]);
    unsigned char *p = block.get();
    for (const CellView &c : cells)
        p = putWord(p, lengthWord(c));
    for (int i = 0; i < kListColumns; ++i) {
        const QString &text = texts[size_t(i)];
        if (cells[i].latin1) {
            for (const QChar ch : text)
                *p++ = static_cast<unsigned char>(ch.unicode());
        } else {
            std::memcpy(p, text.constData(), size_t(cells[i].bytes()));
            p += cells[i].bytes();
        }
    }
    return block;
}

}  // namespace

QString GoodsGrid::cell(int32_t row, int32_t column) const
{
    if (!contains(row, column))
        return QString();
    if (row == m_openRow)
        return m_open[size_t(column)];
    return m_rows[size_t(row)] ? cellOf(m_rows[size_t(row)].get(), column) : QString();
}

void GoodsGrid::setCell(int32_t row, int32_t column, const QString &text)
{
    if (row != m_openRow) {
        // A host writes a line cell after cell: the line written before is
        // packed into its block, this one opened, so that a line is packed
        // once, not once for every cell. Nothing changes until both are
        // made.
        std::array<QString, kListColumns> cells;
        if (const auto &block = m_rows[size_t(row)])
            for (int c = 0; c < kListColumns; ++c)
                cells[size_t(c)] = cellOf(block.get(), c);
        if (m_openRow >= 0)
            m_rows[size_t(m_openRow)] = blockOf(m_open);
        m_rows[size_t(row)].reset();
        m_open = std::move(cells);
        m_openRow = row;
    }
    m_open[size_t(column)] = text;
}

QString DocumentStore::listCell(int32_t row, int32_t column) const
{
    return ListGrid ? ListGrid->cell(row, column) : QString();
}

DocumentStore &documentStore()
{
    thread_local DocumentStore store;
    return store;
}

}  // namespace zpchj::document
