// SPDX-License-Identifier: Apache-2.0
#include "document/document_store.h"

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

void readCells(const unsigned char *block, CellView (&cells)[kListColumns])
{
    const unsigned char *p = block;
    for (CellView &c : cells) {
        uint64_t word = 0;
        int shift = 0;
        unsigned char b = 0;
        do {
            b = *p++;
            word |= uint64_t(b & 0x7F) << shift;
            shift += 7;
        } while (b & 0x80);
        c.latin1 = word & 1;
        c.length = qsizetype(word >> 1);
    }
    for (CellView &c : cells) {
        c.data = p;
        p += c.bytes();
    }
}

size_t wordSize(uint64_t word)
{
    size_t n = 1;
    while (word >>= 7)
        ++n;
    return n;
}

uint64_t lengthWord(const CellView &c) { return uint64_t(c.length) << 1 | (c.latin1 ? 1 : 0); }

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

QString GoodsGrid::cell(int32_t row, int32_t column) const
{
    if (!contains(row, column) || !m_rows[size_t(row)])
        return QString();
    // The cell's length word, and the texts before it skipped.
    const unsigned char *p = m_rows[size_t(row)].get();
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

void GoodsGrid::setCell(int32_t row, int32_t column, const QString &text)
{
    CellView cells[kListColumns];
    std::unique_ptr<unsigned char[]> &block = m_rows[size_t(row)];
    if (block)
        readCells(block.get(), cells);
    // The new text as Latin-1 where it can be, narrowed as the line is
    // written afresh.
    const bool latin1 = isLatin1(text);
    cells[column].length = text.size();
    cells[column].latin1 = latin1;
    cells[column].data = reinterpret_cast<const unsigned char *>(text.constData());
    size_t size = 0;
    bool any = false;
    for (const CellView &c : cells) {
        size += wordSize(lengthWord(c)) + size_t(c.bytes());
        any = any || c.length > 0;
    }
    if (!any) {
        block.reset();  // a line without text takes no block
        return;
    }
    std::unique_ptr<unsigned char[]> fresh(new unsigned char[size]);
    unsigned char *p = fresh.get();
    for (const CellView &c : cells)
        p = putWord(p, lengthWord(c));
    for (int i = 0; i < kListColumns; ++i) {
        const CellView &c = cells[i];
        if (i == column && c.latin1) {
            for (const QChar ch : text)
                *p++ = static_cast<unsigned char>(ch.unicode());
            continue;
        }
        if (c.length > 0)
            std::memcpy(p, c.data, size_t(c.bytes()));
        p += c.bytes();
    }
    block = std::move(fresh);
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
