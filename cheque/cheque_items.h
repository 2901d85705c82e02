// SPDX-License-Identifier: Apache-2.0
#pragma once
// The cheque's printed items, each written once: which value of the cheque
// it prints, in which face and size, at which place on the stationery and by
// which rule. The print job prints these rows in their order, the dialog
// fills the job's values by the rows' controls, and the calibration sheet
// and the preview's outline label their boxes by the rows' names; nothing
// else knows where an item goes.
//
// Places are centimetres from the top-left corner of the printable area to
// the text's top-left corner, before the clerk's shifts H (across) and V
// (down) are added. A cheque without its stub prints no stub row and moves
// every face row kNoStubShift to the left: the face then sits where the stub
// would have started.
//
//   for (const ChequeItem &item : chequeItems())
//       if (item.part == ChequePart::Face)
//           ...  item.x + H, item.y + V, item.value(cheque).text

#include "cheque/cheque_job.h"

#include <QString>

#include <span>

namespace zpchj::cheque {

// Where a row prints: on the stub (存根联) or on the face.
enum class ChequePart { Stub, Face };

// How a row's text is placed and sized, beyond its place and size.
enum class ItemRule {
    Plain,             // its top-left corner at the place, in its size
    CentredIn,         // centred in a box `width` wide that starts at x
    ShrinkToFit,       // from its size through kShrinkSizes until no wider than `width`
    ShrinkKeepBottom,  // as ShrinkToFit, and lowered by the height it lost, so its bottom stays put
    DigitCell,         // a yuan digit cell (L(8) ... L(1)); the ￥ sign stands kYuanSignLead left of its column
    FirmBlock,         // the firm's name on three lines above the stub's payee, its last line at the place
    Inscription,       // the payee written across the stub at `angle`, shrunk to `width`, from the place
};

// When a row prints.
enum class PrintedWhen {
    Shown,            // its control is shown on the dialog
    Always,           // also when empty or hidden (the payee, the amount in words)
    NotEmpty,         // its text is not empty, shown or not (the purpose)
    ShownNotEmpty,    // shown and not empty (the digit cells)
    FirmPayee,        // the payee is the firm's and the stub payee is shown (FirmBlock)
    HostPayeeMarked,  // the payee is still the host's and the circle mark is shown (Inscription)
};

struct ChequeItem {
    QString control;     // the dialog's control it prints ("Tdn", "L(8)"); empty for a fixed text
    QString name;        // the item as the clerk knows it, unique ("出票日期 年", "小写金额 千万")
    QString sheetLabel;  // its label on the calibration sheet and the preview ("出票日期 年", "千")
    QString field;       // the field a refusal names it by ("出票日期", "小写金额")
    ChequePart part = ChequePart::Face;
    QString face;
    float size = 0;       // points
    double x = 0, y = 0;  // centimetres, before the shifts
    ItemRule rule = ItemRule::Plain;
    double width = 0;  // CentredIn: the box; ShrinkToFit, ShrinkKeepBottom, Inscription: the limit
    double angle = 0;  // Inscription: degrees counter-clockwise
    PrintedWhen when = PrintedWhen::Shown;
    // The cheque's value it prints; nullptr for a fixed text.
    ChequeField &(*slot)(ChequeJob &) = nullptr;

    const ChequeField &value(const ChequeJob &cheque) const { return slot(const_cast<ChequeJob &>(cheque)); }
    ChequeField &value(ChequeJob &cheque) const { return slot(cheque); }
};

// The face moves this far left on a cheque without stub (centimetres).
inline constexpr double kNoStubShift = 5.5;
// The ￥ sign stands this far left of its digit column (centimetres), so
// that it clears the leading digit.
inline constexpr double kYuanSignLead = 0.08;
// The sizes a text too wide for its row is tried at, in turn, after its own
// size: whole points down to 5; below 5 nothing is tried, and the text then
// prints at 5 even if still too wide.
inline constexpr float kShrinkSizes[] = {9, 8, 7, 6, 5};

// The rows in the order they print: the stub's, then the face's.
std::span<const ChequeItem> chequeItems();

// The row that prints control's value (angled: the inscription across the
// stub rather than the face's payee); nullptr for a control that prints
// nowhere.
const ChequeItem *chequeItem(const QString &control, bool angled = false);

}  // namespace zpchj::cheque
