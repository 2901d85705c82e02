// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the sales-list print job prints: the list as the dialog hands it
// over, in plain values.
//
// The dialog fills it once the user has confirmed 打印: the six header
// fields as they stand in its boxes (corrected by the user), a view of the
// goods lines and the grand totals as the host handed them over, the mode,
// the printer as its position in the printer list and the shifts already
// read as millimetres. The calibration sheet fills the same struct with its
// sample list; tests build it directly.

#include "saleslist/list_view.h"

#include <QString>

#include <array>
#include <cstdint>

namespace zpchj::saleslist {

struct SalesListJob {
    // Header fields 0 to 5 (list_view.h): buyer, seller, invoice code,
    // invoice number, issue date, drawer.
    std::array<QString, kListHeaderFields> header{};
    // The goods lines and the grand totals; the view's own header fields are
    // not read. Must outlive the job; nullptr prints a list of no lines.
    const SalesListView *lines = nullptr;
    // 全打 on blank paper rather than 套打 onto pre-printed stationery.
    bool FullPrint = false;
    // The printer: its position in the printer list (Cb1's index - 1), -1
    // for none; and its name as the dialog's list showed it (empty: the
    // list's own name at that position).
    int printer = -1;
    QString printerName{};
    // The shifts in millimetres, added to every y and x.
    float OffsetTop = 0;
    float OffsetLeft = 0;
    // The dialog's window, the parent for driver interaction while the
    // paper form is put; 0 for none.
    uint32_t window = 0;
    // The pages to print, from FromPage to ToPage of the whole list (1 is
    // the first; ToPage 0: to the last). A reprinted page is the very page
    // of the whole list: its page number of the same page count, its lines
    // with their running numbers, its subtotals and the totals.
    int32_t FromPage = 1;
    int32_t ToPage = 0;
    // Collated copies of those pages, 1 to 9: each set whole, one after the
    // other.
    int Copies = 1;
};

// The header fields of a list view, for a job that prints the view as it
// stands.
std::array<QString, kListHeaderFields> headerOf(const SalesListView &list);

// A job printing list as it stands, header included.
SalesListJob salesListJob(const SalesListView &list, int printer, float OffsetTop = 0, float OffsetLeft = 0,
                          bool FullPrint = false);

}  // namespace zpchj::saleslist
