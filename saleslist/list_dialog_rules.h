// SPDX-License-Identifier: Apache-2.0
#pragma once
// The rules of the sales-list dialog fpqddy1, as plain functions the dialog
// wires to its controls: the confirmation before a print, the colours of the
// two print modes, moving between the header boxes with the arrow keys, and
// how stored and typed texts are read.
//
// The two print modes: overlay print (套打) puts only the data onto the
// pre-printed list stationery; full print (全打) prints the grid, title,
// labels and headings with it onto blank paper. The dialog shows what the
// stationery already carries faint in overlay print.

#include "forms/dialog_geometry.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace zpchj::saleslist {

/// The settings section of the sales-list dialog.
inline constexpr char16_t kSalesListSection[] = u"fpqddy";

/// Most characters each header box T1(0) ... T1(5) takes: buyer 30, seller
/// 30, invoice code 12, invoice number 12, issue date 11, drawer 5. A longer
/// text, typed or handed over by the host, is cut to the limit.
inline constexpr std::array<int, 6> kHeaderBoxLimits = {30, 30, 12, 12, 11, 5};

/// Title and text of the confirmation before the list is printed; CR is
/// character 13 alone:
///   确认打印发票清单--
///
///     发票代码：<code>
///     发票号码：<number>
///    继续请按‘确定’！
/// (each code and number line ends in three blanks).
QString listConfirmTitle();
// paperNote: the chosen printer cannot take the list's sheet
// (Printers::paperNote); the text then says on which sheet it prints.
// pagesAndCopies: the preview's 打印 of a page range or of several copies
// (pagesAndCopiesText), said after the number so that the clerk confirms
// what the preview asked for.
QString listConfirmText(const QString &invoiceCode, const QString &invoiceNumber, const QString &paperNote = {},
                        const QString &pagesAndCopies = {});

/// The pages and copies of a print from the preview, for its confirmation:
/// "第 2 至 3 页，每页 2 份", "第 4 页至最后一页，每页 1 份", "全部页，每页 3 份";
/// empty for the whole list once (fromPage 1, toPage 0: to the last page,
/// copies 1), which the confirmation says as ever.
QString pagesAndCopiesText(int32_t fromPage, int32_t toPage, int copies);

/// What the dialog says when the list did not reach the printer; reason is
/// the printer's own word, if any.
QString listPrintFailedText(const QString &reason);

/// The colours of a print mode: the labels L1(0) ... L1(5), the grid
/// outline Sh1 and its lines Ln(0) ... Ln(8) take furniture; the title Lb1
/// takes title. Overlay print: light grey C0C0C0 and light blue C0C0FF; full
/// print: black and navy 000080.
struct ModeColours {
    forms::Rgb furniture;
    forms::Rgb title;
};
ModeColours modeColoursFor(bool fullPrint);

/// Whether a stored "Qd" chooses full print: its numeric reading is above 0
/// ("1", "2", " 1x"; not "0", "", "-1", "abc").
bool fullPrintFromSetting(QStringView stored);

/// The header box an arrow key released in T1(index) moves to: Up the one
/// above, Down the one below, wrapping from 5 to 0 and from 0 to 5. -1 for
/// any other key (or an index outside 0 ... 5).
int headerBoxAfterKey(int index, int keyCode);

/// The copies 份数 a stored "Fs" gives: a whole number from 1 to 9 as
/// written ("2", " 3 "); anything else, the empty text of a missing key
/// included, gives 1.
int copiesFromSetting(QStringView stored);

/// A print shift typed in millimetres (Tt, Tl) as the print job takes it:
/// its numeric reading in single precision ("12abc" gives 12, "abc" 0).
/// std::nullopt when it moves the print more than 1000 mm either way
/// (dialogs::kMaxShiftMillimetres: "1001", "1e18", "9e99"): such a shift
/// would put the print nowhere on the paper.
std::optional<float> shiftMillimetres(QStringView typed);

/// What the dialog and the calibration sheet say of a shift that
/// shiftMillimetres refuses: "垂直调整“1e18”不是可用的毫米数（最多移动 1000 毫米）".
QString refusedShiftMillimetres(const QString &caption, const QString &typed);

}  // namespace zpchj::saleslist
