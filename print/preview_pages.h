// SPDX-License-Identifier: Apache-2.0
#pragma once
// The pages of a print job as they will come out of the chosen printer, for
// the preview: the job itself is run, with the dialog's values and shifts,
// on a LayoutRecorder in front of that printer (print/layout_recorder.h), so
// every text is placed and measured in that printer's fonts, on the paper the
// job puts on it, and nothing reaches the printer. Each page of the recording
// is then painted into an image over a light outline of the stationery (the
// cheque's fields, the list's grid), which is never printed.
//
// Everything here is in millimetres from the corner of the printable area,
// the origin of every position a print job uses; the pages are drawn with
// that corner where the printer has it, its margins in from the paper's
// corner, so that the picture shows the print where it lands on the sheet.

#include "print/calibration_sheet.h"
#include "print/layout_recorder.h"

#include <QImage>
#include <QLineF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zpchj::print {

// The preview's images are 150 dots per inch, sharp enough to read a
// 5-point label and small enough to page through a long list.
inline constexpr double kPreviewDpi = 150;
// The stationery's outline: light grey, clearly not ink.
inline constexpr unsigned kOutlineGrey = 0xC0C0C0;

// A text the stationery has pre-printed (the list's labels on 套打
// stationery), drawn as the outline is, in grey: its top-left corner at x, y
// millimetres, in a face and size as the print's own texts are drawn.
struct OutlineText {
    QString text;
    QString fontName;
    float fontSize = 0;  // points
    bool bold = false;
    double x = 0, y = 0;
};

// What the stationery already carries, drawn under every page: outline
// boxes with their labels (the cheque's fields, as the calibration sheet
// shows them), lines (the list's grid) and pre-printed texts (the list's).
struct PreviewOutline {
    std::vector<SheetBox> boxes;  // their page is not looked at
    std::vector<QLineF> lines;    // millimetres
    std::vector<OutlineText> texts;
};

struct PreviewPages {
    std::vector<LaidOutItem> items;  // what the job printed, every page (unless pageItems is set)
    double twipsPerPixel = 1;        // of the printer the items were recorded on
    double paperWidthMm = 210, paperHeightMm = 297;
    // The printable corner on the paper: millimetres from its left and top
    // edges (the printer's margins).
    double printableLeftMm = 0, printableTopMm = 0;
    int pageCount = 0;
    PreviewOutline outline;
    // For a long document: the items of one page (0-based), recorded when
    // the page is shown by running the job for that page alone, in place of
    // every page's items kept in `items` (which then holds none). A list of
    // a hundred thousand lines would otherwise be recorded whole before its
    // first page shows, and kept, many times the memory its printing takes.
    std::function<std::vector<LaidOutItem>(int page)> pageItems;

    // The items of one page (0-based).
    std::vector<LaidOutItem> itemsOfPage(int page) const;
};

// The job's recording as preview pages: its items, the pages it printed
// (at least one once it printed anything) and the paper the measuring
// surface was left on, with that paper's printable corner.
PreviewPages previewPagesOf(LayoutRecorder &recorder);

// The Line and Box items of a recording (of page 0) as lines in
// millimetres, a box as its four sides.
std::vector<QLineF> outlineLines(const std::vector<LaidOutItem> &items, double twipsPerPixel);

// Page `page` (0-based) drawn at dpi: white paper, the outline in light
// grey, the job's texts and lines in black on top, all from the printable
// corner. A page outside the document gives the blank paper with its
// outline.
QImage renderPreviewPage(const PreviewPages &pages, int page, double dpi = kPreviewDpi);

// Why pages from to to of a document of pageCount pages cannot be printed,
// in the words the book-keeper is told; nothing when they can (1 <= from <=
// to <= pageCount).
std::optional<QString> pageRangeRefusal(int from, int to, int pageCount);

// Whether copies is a number of copies the dialogs print: 1 to 9.
inline constexpr int kMaxCopies = 9;
bool copiesAllowed(int copies);

}  // namespace zpchj::print
