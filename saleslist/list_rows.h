// SPDX-License-Identifier: Apache-2.0
#pragma once
// The goods lines of a sales-list page and the two lines that close it.
//
// The body of a page has 28 slots of RowHeight from 65 mm down: goods lines
// in slots 1 to 26, the page's subtotal in slot 27 and the document's total
// in slot 28, however few goods lines the page holds. A text stands centred
// on the height of "翔" in its slot; the name and the specification are
// fitted into their columns, shrinking from 9 pt down to 7 pt and then
// breaking onto two text lines.

#include "numerals/currency.h"
#include "print/printer_surface.h"
#include "saleslist/list_page.h"

#include <QString>

#include <cstdint>

namespace zpchj::saleslist {

class SalesListView;

// Top of slot s (1 to 28), in millimetres before the shifts.
double slotTop(const ListJobContext &job, int slot);

// Prints goods line `row` (its RowNumber, also the number in column 序号)
// in slot 1 to 26. Enters and leaves with 宋体, BaseFontSize, not bold.
void printGoodsLine(print::PrinterSurface &device, const ListJobContext &job, const SalesListView &list, int slot,
                    int32_t row);

// Prints the subtotal line (this page's sums) in slot 27 and the total line
// (the host's grand totals, on every page the same) in slot 28.
void printClosingLines(print::PrinterSurface &device, const ListJobContext &job, const SalesListView &list,
                       numerals::Currency subtotalAmount, numerals::Currency subtotalTax);

// Fits text into a column left mm from the page edge with width mm free, in
// slot `slot`: at the first of 9.0, 8.9 ... 7.0 pt at which it is no wider
// than width, centred on its own height; else at 7 pt on two text lines, the
// first holding the longest beginning that fits (never half of a character
// written as two code units), its bottom at the slot's middle, the second
// the rest, its bottom at the slot's bottom. Leaves the size it reached in
// force; the caller sets it back. The shrinking is print::shrinkToFit's;
// skipped steps go into job.log as item's.
void PrintFittedCell(print::PrinterSurface &device, const ListJobContext &job, const QString &text, double left,
                     double width, int slot, const QString &item = QString());

// A cell or a total through the amount pattern "0.00", as it prints; a
// text that is no number stays as it is.
QString amountText(const QString &cell);

// A currency value as an exact decimal text with four decimals ("-12.3450"),
// for the "0.00" pattern.
QString currencyText(numerals::Currency value);

}  // namespace zpchj::saleslist
