// SPDX-License-Identifier: Apache-2.0
#pragma once
// Every item the sales list prints, and where, written once.
//
// The page furniture (title, labels, header values, page number, headings,
// footnote), the cells of a goods line and the two closing lines: each with
// its field's name, its face and size, its place in millimetres from the
// page's corner (before the user's shifts and the overlay's 10 mm lift) and
// the rule that places it. The print job draws from these tables, the
// calibration sheet names its boxes from them, and the preview's outline
// draws from them what the stationery has pre-printed.
//
// Sizes are points above or below the list's base size (9 pt): the header
// line at +2, the unit price at -1, the title at +9 (18 pt).

#include "document/document_store.h"
#include "fonts/face_names.h"
#include "saleslist/list_view.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace zpchj::saleslist {

// The faces the sales list is printed in.
using fonts::kKaiTi;
using fonts::kSongTi;
using fonts::kXiHei;

// Header fields of the list (ListHeader) and cells of a goods line (ListGrid
// columns), as the document store numbers them.
inline constexpr int kHeaderBuyer = document::HeaderBuyer;
inline constexpr int kHeaderSeller = document::HeaderSeller;
inline constexpr int kHeaderInvoiceCode = document::HeaderInvoiceCode;
inline constexpr int kHeaderInvoiceNumber = document::HeaderInvoiceNumber;
inline constexpr int kHeaderIssueDate = document::HeaderIssueDate;
inline constexpr int kHeaderDrawer = document::HeaderDrawer;  // not printed

inline constexpr int kCellName = document::ColumnName;
inline constexpr int kCellSpecification = document::ColumnSpecification;
inline constexpr int kCellUnit = document::ColumnUnit;
inline constexpr int kCellQuantity = document::ColumnQuantity;
inline constexpr int kCellUnitPrice = document::ColumnUnitPrice;
inline constexpr int kCellAmount = document::ColumnAmount;
inline constexpr int kCellTaxRate = document::ColumnTaxRate;
inline constexpr int kCellTax = document::ColumnTax;

// Columns of the printed grid, between kColumnEdges[k] and kColumnEdges[k + 1].
inline constexpr int kColumnNumber = 0;  // 序号: the running line number
inline constexpr int kColumnName = 1;
inline constexpr int kColumnSpecification = 2;
inline constexpr int kColumnUnit = 3;
inline constexpr int kColumnQuantity = 4;
inline constexpr int kColumnUnitPrice = 5;
inline constexpr int kColumnAmount = 6;
inline constexpr int kColumnTaxRate = 7;
inline constexpr int kColumnTax = 8;
inline constexpr int kGridColumns = 9;

// The ten x positions (mm) that bound the nine columns of the grid.
inline constexpr std::array<int32_t, kGridColumns + 1> kColumnEdges = {5, 18, 62, 86, 100, 122, 146, 172, 182, 210};

// Goods lines per page; below them stand the subtotal line (slot 27) and
// the total line (slot 28).
inline constexpr int kLinesPerPage = 26;
inline constexpr int kSubtotalSlot = 27;
inline constexpr int kTotalSlot = 28;

// The list's base size in points.
inline constexpr float kBaseFontSize = 9;

// The faces by name, for the tables.
enum class ListFace { SongTi, KaiTi, XiHei };
const QString &faceName(ListFace face);

// Which sheets an item goes onto.
enum class PrintedOn {
    Both,        // a value: onto the stationery (套打) and onto blank paper (全打)
    BlankPaper,  // 全打 only: the stationery has it pre-printed
    Stationery,  // 套打 only
};

// The value a page text prints; Fixed: its own text.
enum class PageValue { Fixed, Header, PageNumber };

// How a page text's x is found from its place.
enum class PageTextRule {
    At,          // its top-left corner at (x, y)
    AfterLabel,  // 5 mm after the width of `label` at (x, y), in this item's font, in both modes
    Spread,      // one character at a time, 1.15 times the width of "翔" apart, from x
    Heading,     // centred in grid column `column` on the heading band
    Remarks,     // the remarks band's label, at the x worked out for the first heading
};

// The grid's bands, in millimetres down the page (full print; the overlay's
// stationery has them 10 mm higher, its body rows 6.8 mm apart): the
// heading band from kGridTop to kBodyTop, the body of 28 slots from
// kBodyTop, the remarks band from kRemarksTop to kGridBottom.
inline constexpr double kGridTop = 57;
inline constexpr double kBodyTop = 65;
inline constexpr double kRemarksTop = 227;
inline constexpr double kGridBottom = 235;

// Row heights, and the overlay's lift: the pre-printed stationery's body and
// fields lie 10 mm higher on its sheet than the blank-paper layout's, its
// rows 6.8 mm apart where blank paper's are 5.8.
inline constexpr double kFullPrintRowHeight = 5.8;
inline constexpr double kOverlayRowHeight = 6.8;
inline constexpr float kOverlayLift = 10;

// The gap between a header label and its value.
inline constexpr double kLabelGap = 5;
// The title's pitch, in widths of "翔".
inline constexpr double kTitlePitch = 1.15;
// The headings are centred on the band from 56 to 66 around the heading
// band; the remarks band's label stands 171 mm below them.
inline constexpr double kHeadingTextTop = 56;
inline constexpr double kHeadingTextHeight = 10;
inline constexpr double kRemarksBelowHeadings = 171;

struct PageText {
    QString field{};  // the item as the calibration sheet and the preview name it
    PrintedOn on = PrintedOn::Both;
    PageValue value = PageValue::Fixed;
    QString text{};   // Fixed: the text printed; a value: empty
    int header = -1;  // Header: which header field (kHeader...)
    ListFace face = ListFace::SongTi;
    float sizeStep = 0;  // points above the base size
    bool bold = false;
    PageTextRule rule = PageTextRule::At;
    double x = 0, y = 0;  // mm; Heading and Remarks: y is worked out
    QString label{};      // AfterLabel: the label the value follows
    int column = -1;      // Heading: the grid column
};

// The page furniture's texts, in the order the job prints them.
std::span<const PageText> pageTexts();

// What the 套打 stationery has pre-printed and the job does not print there,
// for the preview's outline: each label at the place where the overlay's
// values are laid out against it. x, y in millimetres on the overlay's own
// coordinates (before the 10 mm lift); Fitted: a place of the blank-paper
// layout, which the stationery has with its grid (the preview fits it
// as it fits the grid).
struct StationeryText {
    QString text{};
    ListFace face = ListFace::SongTi;
    float sizeStep = 0;
    bool bold = false;
    double x = 0, y = 0;
    bool fittedToGrid = false;
    // x is where the value the label stands in front of begins: the label
    // ends kLabelGap before it.
    bool beforeValue = false;
    // Printed one character at a time (the title).
    bool spread = false;
};

// How a cell of a goods line or a closing line is placed in its column.
enum class CellRule {
    Centred,       // centred in the column on the slot's text line
    RightAligned,  // its right edge `margin` mm inside the column's right edge
    Fitted,        // fitted into the column less 1 mm each side (PrintFittedCell)
};

// What a cell prints.
enum class CellValue {
    RowNumber,  // the running line number
    Cell,       // the host's cell as it stands
    Amount,     // the host's cell through the pattern "0.00"
};

struct GoodsCell {
    QString field;  // as the calibration sheet names it
    int cell;       // kCell... (RowNumber: -1)
    int column;     // kColumn...
    CellValue value;
    CellRule rule;
    double margin;   // RightAligned: mm inside the column's right edge
    float sizeStep;  // points above the base size
};

// The cells of a goods line, in the order they print.
std::span<const GoodsCell> goodsCells();

// The closing lines' texts: a fixed label, a page sum or a grand total.
enum class ClosingValue { Label, SubtotalAmount, SubtotalTax, TotalAmount, TotalTax };

struct ClosingText {
    QString field{};
    int slot = kSubtotalSlot;  // or kTotalSlot
    int column = kColumnNumber;
    ClosingValue value = ClosingValue::Label;
    CellRule rule = CellRule::Centred;  // or RightAligned
    double margin = 0;
    QString text{};  // Label: the text
};

// The subtotal and the total line, in the order they print.
std::span<const ClosingText> closingTexts();

// The pre-printed texts of the stationery that the preview outlines; the
// page-number labels 共, 页, 第, 页 stand where the overlay's page-number text
// keeps an ideographic space for them, and are worked out from it there.
std::span<const StationeryText> stationeryTexts();

// The labels of the overlay's page-number text, in order, one to each of
// its ideographic spaces.
inline const QString kPageNumberLabels = QStringLiteral("共页第页");

// The page-number text's item.
const PageText &pageNumberItem();

}  // namespace zpchj::saleslist
