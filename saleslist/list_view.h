// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the sales-list print job reads: the list's header fields, its goods
// lines and the two grand totals, as the host handed them over (and as the
// dialog corrected the header). The job only reads; nothing it does changes
// the document.
//
// Goods lines are numbered from 1 to rowCount(); row 0 of the host's table is
// never printed. A line the table does not hold (the host raised the count
// after sizing the table) reads as empty cells. Cells and totals are texts as
// the host formatted them, neither converted nor checked.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace zpchj::saleslist {

// Columns of a goods line: 0 name, 1 specification, 2 unit, 3 quantity,
// 4 unit price, 5 amount, 6 tax rate, 7 tax.
inline constexpr int kListColumns = 8;
// Header fields: 0 buyer, 1 seller, 2 invoice code, 3 invoice number,
// 4 issue date, 5 drawer (the drawer is not printed).
inline constexpr int kListHeaderFields = 6;

class SalesListView {
public:
    virtual ~SalesListView() = default;

    // ListHeader(field), field 0 to 5.
    virtual QString header(int field) const = 0;
    // ListRowCount: the number of goods lines to print (0 or below: none).
    virtual int32_t rowCount() const = 0;
    // ListGrid(row, column); the empty text for a cell the table lacks.
    virtual QString cell(int32_t row, int column) const = 0;
    // ListTotalAmount and ListTotalTax.
    virtual QString totalAmount() const = 0;
    virtual QString totalTax() const = 0;
};

// A list held in plain values, for tests, tools and printing without a host.
// rows[0] is goods line 1; rowCount may differ from rows.size(), as after the
// host's xTs.
class SalesListData : public SalesListView {
public:
    using Row = std::array<QString, kListColumns>;

    std::array<QString, kListHeaderFields> headers;
    std::vector<Row> rows;
    int32_t count = 0;
    QString amountTotal;
    QString taxTotal;

    // Appends a goods line and counts it.
    void addRow(const Row &row)
    {
        rows.push_back(row);
        count = int32_t(rows.size());
    }

    QString header(int field) const override;
    int32_t rowCount() const override { return count; }
    QString cell(int32_t row, int column) const override;
    QString totalAmount() const override { return amountTotal; }
    QString totalTax() const override { return taxTotal; }
};

}  // namespace zpchj::saleslist
