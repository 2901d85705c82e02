// SPDX-License-Identifier: Apache-2.0
#pragma once
// The sales list's preview (print/preview_pages.h): the sales-list print job
// run with the dialog's list on a recorder in front of the chosen printer,
// the whole list once. In overlay print (套打) the pages lie over the list's
// grid as full print draws it, at the shifts the dialog has stored, fitted
// to the stationery's rows; in full print the job draws its grid itself.

#include "print/preview_pages.h"
#include "print/print_outcome.h"
#include "print/printer_surface.h"
#include "saleslist/list_job.h"

#include <QLineF>

#include <optional>
#include <vector>

namespace zpchj::saleslist {

// The preview of job (its range and copies are not looked at: every page,
// once) on printer position job.printer of printers. Nothing when no
// printer is chosen (outcome NotPrinted) or the printer cannot be used
// (outcome Failed, naming it and why). Nothing is printed. A list of more
// than one page is recorded a page at a time as its pages are drawn
// (PreviewPages::pageItems): printers and job.lines must outlive the pages.
std::optional<print::PreviewPages> previewSalesList(const SalesListJob &job, print::Printers &printers,
                                                    print::PrintOutcome &outcome);

// Full print's grid lines (millimetres, drawn with the vertical shift
// offsetTop) fitted to overlay print's rows: overlay print places its
// lines 10 mm higher and 6.8 mm apart where full print's are 5.8 mm apart,
// so the band above the body moves up by 10 mm and the body stretches by
// 6.8 / 5.8 from its top; every rule then lies between the same lines as in
// full print, and the columns stay.
std::vector<QLineF> stationeryGrid(std::vector<QLineF> lines, double offsetTop);

// The texts the 套打 stationery has pre-printed (list_items.h), for the
// outline under overlay print, in millimetres with the shifts offsetTop and
// offsetLeft: the title, the headings, 备 注 and the footnote where the
// blank-paper furniture (blankPaper, its recording) printed them, fitted as
// its grid is; the labels of the header and the footer in front of the
// overlay's values; 共, 页, 第, 页 at the ideographic spaces of the overlay's
// page-number text pageNumber. Measures on measuring.
std::vector<print::OutlineText> stationeryTexts(const std::vector<print::LaidOutItem> &blankPaper,
                                                const QString &pageNumber, double twipsPerPixel, double offsetTop,
                                                double offsetLeft, print::PrinterSurface &measuring);

}  // namespace zpchj::saleslist
