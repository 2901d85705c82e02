// SPDX-License-Identifier: Apache-2.0
#pragma once
// The preview window yl ("打印预览") of both dialogs: the pages of the print
// job as the chosen printer will get them (print/preview_pages.h), one at a
// time, over the light grey outline of the stationery.
//
//   PvImage              the page
//   PvPrev, PvNext       上一页, 下一页
//   PvPage, PvCount      the page shown (type a number and press Enter or
//                        leave the box), "共 N 页"
//   PvFrom, PvTo         the sales list only: 页码 from ... to, the whole list
//                        to begin with
//   PvCopies             the sales list only: 份数, 1 to 9
//   PvPrint              打印: what is shown, through the dialog's own print
//   PvClose              关闭 (also Esc and the close box): back to the dialog
//
// The window only chooses: it prints nothing itself. 打印 closes it with the
// choice, and the dialog then prints through its own print path, with its
// confirmation; a range or a number of copies the list cannot give is
// refused with a message and the window stays open. 关闭 leaves everything as
// it was.
//
// Threading: the dialogs' thread, modal above the dialog.

#include "print/preview_pages.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace zpchj::dialogs {

// The window's name, for the host driver and the tests.
inline constexpr char16_t kPreviewWindowName[] = u"yl";

// What 打印 in the preview window asks the dialog to print.
struct PreviewChoice {
    int32_t fromPage = 1;  // 1-based
    int32_t toPage = 1;
    int copies = 1;
};

struct PreviewWindowOptions {
    // The boxes 页码 from / to and 份数 (the sales list).
    bool pagesAndCopies = false;
    // What 份数 shows first.
    int copies = 1;
    // The title of the window's messages: the dialog's.
    QString messageTitle = QStringLiteral("打印预览");
};

// The choice of the boxes, read as the book-keeper typed them, or the
// message that refuses it: pages outside 1 to pageCount, from after to,
// copies outside 1 to 9 or any box that does not hold a whole number.
struct ChoiceReading {
    std::optional<PreviewChoice> choice;
    QString refusal;
};
ChoiceReading readPreviewChoice(const QString &from, const QString &to, const QString &copies, int pageCount);

// The text of PvCount: "共 N 页".
QString pageCountText(int pageCount);

// Shows the window modally on the calling thread and returns the choice when
// the book-keeper pressed 打印 (the whole document, one copy, where the
// window has no boxes for them), nothing when the window was closed.
std::optional<PreviewChoice> showPreviewWindow(const print::PreviewPages &pages,
                                               const PreviewWindowOptions &options = {});

}  // namespace zpchj::dialogs
