// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether a sales list as the dialog holds it may go to the printer: the one
// check behind 打印, 预览 and the preview's 打印, giving the job or the first
// refusal, in this order: no printer chosen (or a choice that cannot be
// read, or a place beyond the print job's 16-bit printer index), a text
// with a character that cannot print, a shift (垂直调整 Tt, then 水平调整
// Tl, in millimetres) that is no usable number.

#include "dialogs/print_flow.h"
#include "saleslist/list_job.h"

#include <QString>

#include <optional>

namespace zpchj::saleslist {

// The dialog's values, read once.
struct ListEntry {
    // The header, mode, window, printer name, page range, copies and goods
    // lines; the printer and the shifts are set by the check. Without goods
    // lines the texts are not checked (a preview that shows them as they
    // are).
    SalesListJob job{};
    // The zero-based printer position chosen in Cb1; nothing for "无" or
    // nothing chosen.
    std::optional<int> position{};
    // False when Cb1's choice could not be read.
    bool choiceRead = true;
    // The shifts as typed.
    QString Tl{}, Tt{};
};

dialogs::Checked<SalesListJob> checkSalesList(const ListEntry &entry);

}  // namespace zpchj::saleslist
