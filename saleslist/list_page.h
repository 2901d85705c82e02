// SPDX-License-Identifier: Apache-2.0
#pragma once
// The furniture of a sales-list page: everything but the goods lines.
//
// In full print (全打) the page is blank paper and gets the grid, the title,
// the field labels, the column headings, the seller's stamp label and the
// footnote; in overlay print (套打) the stationery already carries all of
// that and only the values go on it: the header fields, the page-number text
// and the issue date. Positions are millimetres from the page's corner plus
// the user's shifts; a text is placed by its top-left corner.

#include "core/step_log.h"
#include "print/printer_surface.h"
#include "saleslist/list_items.h"
#include "saleslist/list_steps.h"

#include <QString>

#include <cstdint>

namespace zpchj::saleslist {

class SalesListView;

// What every page and line of one job is placed by.
struct ListJobContext {
    bool FullPrint = false;
    // Millimetres added to every y, already 10 lower in overlay print: the
    // pre-printed list's body starts 10 mm higher on its sheet than the
    // blank-paper layout's.
    double OffsetTop = 0;
    double OffsetLeft = 0;               // millimetres added to every x
    double RowHeight = 5.8;              // 5.8 mm in full print, 6.8 mm in overlay print
    double RefTextHeight = 0;            // height of "翔" in 宋体 9 pt, for centring texts vertically
    float BaseFontSize = kBaseFontSize;  // points; headers at +2, unit prices at -1
    // Widths measured so far in this job; none: every width is measured.
    detail::TextWidths *widths = nullptr;
    // The steps skipped so far, by item (the page furniture's, the cells',
    // the job's own).
    mutable StepLog log;

    // W(text) in the font in force on the device.
    double width(print::PrinterSurface &device, const QString &text) const
    {
        return widths ? widths->of(device, text) : device.textWidth(text);
    }

    double x(double mm) const { return OffsetLeft + mm; }
    double y(double mm) const { return OffsetTop + mm; }
};

// A page number or page count filled out with spaces to four characters:
// "1" gives " 1  ", "10" " 10 ", "100" "100 ", longer ones stay as they are.
QString paddedPageNumber(int32_t number);

// The page-number text of page `page` of `pageCount`:
// full print "共 1  页　　第 1  页", overlay print "　  1  　 　  1  　"
// (ideographic spaces U+3000 where the stationery's 共, 页, 第 stand).
QString pageNumberText(int32_t pageCount, int32_t page, bool fullPrint);

// Draws the furniture of the current page from the table of its texts
// (list_items.h) and, on blank paper, the grid. Enters and leaves with the
// font 宋体, BaseFontSize, not bold. Never throws: every step runs on its
// own, and a skipped one goes into job.log.
void drawPageFurniture(print::PrinterSurface &device, const ListJobContext &job, const SalesListView &list,
                       const QString &pageNumber);

}  // namespace zpchj::saleslist
