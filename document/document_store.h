// SPDX-License-Identifier: Apache-2.0
#pragma once
// The document the host hands over before it opens a dialog: the cheque's payee
// and amount, and the sales list's header fields, goods lines and totals.
//
// There is one store per thread (apartment model): it is created empty on the
// thread's first use, shared by every Zpchj object of that thread and by both
// dialogs and their print jobs, and never cleared. Nothing in it is converted
// or checked: cells and totals are texts exactly as the host formatted them.

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zpchj::document {

// Columns of a goods line, in the order of the printed sales list.
enum ListColumn : int {
    ColumnName = 0,           // 货物(劳务)名称
    ColumnSpecification = 1,  // 规格型号
    ColumnUnit = 2,           // 单位
    ColumnQuantity = 3,       // 数量
    ColumnUnitPrice = 4,      // 单价
    ColumnAmount = 5,         // 金额
    ColumnTaxRate = 6,        // 税率
    ColumnTax = 7,            // 税额
};
inline constexpr int kListColumns = 8;

// Positions of the sales list's header fields.
enum ListHeaderField : int {
    HeaderBuyer = 0,          // 购买方名称
    HeaderSeller = 1,         // 销售方名称
    HeaderInvoiceCode = 2,    // 所属增值税专用发票代码
    HeaderInvoiceNumber = 3,  // 号码
    HeaderIssueDate = 4,      // 开票日期
    HeaderDrawer = 5,         // 开票人 (shown in the dialog, not printed)
};
inline constexpr int kListHeaderFields = 6;

// The table of goods lines: rows 0 to lastRow(), eight text columns each.
// Row 0 exists but is never printed; goods lines are rows 1 to n.
//
// A list may have up to a million lines, so a line is kept as one block of
// bytes rather than eight strings of their own: for each cell its length
// and whether it is held as Latin-1 (one byte a character: the numbers,
// rates and most specifications) or as UTF-16 (Chinese names and units),
// then the eight texts one after the other; a line without text has no
// block. A typical line of 45 characters takes about 90 bytes where eight
// strings took about 500. The line written last is kept as its eight texts
// until another line is written, so that a line is packed once. A cell
// reads back exactly as it was written.
class GoodsGrid {
public:
    // Rows 0 to lastRow, every cell empty. lastRow must be 0 or above.
    // Throws std::bad_alloc when the rows cannot be allocated.
    explicit GoodsGrid(int32_t lastRow);
    GoodsGrid(GoodsGrid &&) noexcept = default;
    GoodsGrid &operator=(GoodsGrid &&) noexcept = default;
    ~GoodsGrid();

    int32_t lastRow() const { return static_cast<int32_t>(m_rows.size()) - 1; }
    bool contains(int32_t row, int32_t column) const
    {
        return row >= 0 && row <= lastRow() && column >= 0 && column < kListColumns;
    }

    // The cell's text; a cell outside the table reads as the empty text (the
    // print may ask for lines beyond the table after the host raised the
    // line count with xTs).
    QString cell(int32_t row, int32_t column) const;

    // Precondition: contains(row, column). Throws std::bad_alloc when the
    // line cannot be stored; the line is then as it was.
    void setCell(int32_t row, int32_t column, const QString &text);

private:
    std::vector<std::unique_ptr<unsigned char[]>> m_rows;
    int32_t m_openRow = -1;                    // the line written last, kept as
    std::array<QString, kListColumns> m_open;  // its texts (its block is empty)
};

struct DocumentStore {
    QString ChequePayee;
    QString ChequeAmount;
    std::array<QString, kListHeaderFields> ListHeader;
    std::optional<GoodsGrid> ListGrid;  // no table until the host's first Fpqds
    int32_t ListRowCount = 0;
    QString ListTotalAmount;
    QString ListTotalTax;

    // ListGrid's cell, or the empty text when there is no table or the cell
    // lies outside it.
    QString listCell(int32_t row, int32_t column) const;
};

// The store of the calling thread, created empty on its first use there.
// The reference stays valid for the life of the thread.
DocumentStore &documentStore();

}  // namespace zpchj::document
