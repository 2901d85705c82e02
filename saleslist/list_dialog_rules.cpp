// SPDX-License-Identifier: Apache-2.0
#include "saleslist/list_dialog_rules.h"

#include "print/preview_pages.h"

#include "dialogs/print_outcome.h"
#include "dialogs/setting_rules.h"
#include "forms/dialog_controls.h"
#include "numerals/leading_number.h"

#include <cmath>
#include <limits>

namespace zpchj::saleslist {

namespace {

const QChar CR(13);

constexpr forms::Rgb kLightGrey = 0xC0C0C0;
constexpr forms::Rgb kLightBlue = 0xC0C0FF;
constexpr forms::Rgb kNavy = 0x000080;

// Taken from the limits table, so the wrapping follows the number of boxes. As an int it compares
// with a negative index correctly.
constexpr int kHeaderBoxes = int(kHeaderBoxLimits.size());

}  // namespace

QString listConfirmTitle()
{
    return QStringLiteral("发票清单");
}

QString listConfirmText(const QString &invoiceCode, const QString &invoiceNumber, const QString &paperNote,
                        const QString &pagesAndCopies)
{
    // The two optional lines bring their own CR, so an empty text leaves no blank line. Joining
    // with + also keeps a "%1" in a handed-over number literal.
    return QStringLiteral("确认打印发票清单--") + CR + CR + QStringLiteral("  发票代码：") + invoiceCode
        + QStringLiteral("   ") + CR + QStringLiteral("  发票号码：") + invoiceNumber + QStringLiteral("   ") + CR
        + (pagesAndCopies.isEmpty() ? QString()
                                    : QStringLiteral("  打印：") + pagesAndCopies + QStringLiteral("   ") + CR)
        + (paperNote.isEmpty() ? QString() : QStringLiteral("  注意：") + paperNote + QStringLiteral("。") + CR)
        + QStringLiteral(" 继续请按‘确定’！");
}

QString pagesAndCopiesText(int32_t fromPage, int32_t toPage, int copies)
{
    // A toPage of 0 means up to the last page. Pages 1 to 1 are a range, not the whole list, and
    // give "第 1 页，每页 1 份".
    if (fromPage <= 1 && toPage == 0 && copies == 1)
        return {};
    QString pages;
    if (fromPage <= 1 && toPage == 0)
        pages = QStringLiteral("全部页");
    else if (toPage == 0)
        pages = QStringLiteral("第 %1 页至最后一页").arg(fromPage);
    else if (fromPage == toPage)
        pages = QStringLiteral("第 %1 页").arg(fromPage);
    else
        pages = QStringLiteral("第 %1 至 %2 页").arg(fromPage).arg(toPage);
    return pages + QStringLiteral("，每页 %1 份").arg(copies);
}

QString listPrintFailedText(const QString &reason)
{
    return dialogs::printFailedText(QStringLiteral("发票清单"), reason);
}

ModeColours modeColoursFor(bool fullPrint)
{
    if (fullPrint)
        return {forms::kBlack, kNavy};
    return {kLightGrey, kLightBlue};
}

bool fullPrintFromSetting(QStringView stored)
{
    return numerals::LeadingNumber(stored) > 0;
}

int headerBoxAfterKey(int index, int keyCode)
{
    if (index < 0 || index >= kHeaderBoxes)
        return -1;
    // The count is added before 1 is taken off, because % of a negative number is negative in C++:
    // box 0 gives (0 + 6 - 1) % 6 = 5.
    if (keyCode == forms::keys::kUp)
        return (index + kHeaderBoxes - 1) % kHeaderBoxes;
    if (keyCode == forms::keys::kDown)
        return (index + 1) % kHeaderBoxes;
    return -1;
}

std::optional<float> shiftMillimetres(QStringView typed)
{
    const std::optional<double> value = dialogs::boundedShift(typed, 1);
    // This tests whether there is a value, not whether it is zero: a shift of 0 is valid.
    if (!value)
        return std::nullopt;
    // Narrowed only after the bound was checked in double precision, since 9e99 does not fit a
    // float.
    return float(*value);
}

QString refusedShiftMillimetres(const QString &caption, const QString &typed)
{
    // The last argument must match the one shiftMillimetres passes, so that the limit told is the
    // limit applied.
    return dialogs::refusedShiftText(caption, typed, 1);
}

int copiesFromSetting(QStringView stored)
{
    bool ok = false;
    // Unlike the shifts, the whole text must be a number: "2x" or an overflowing value clears ok
    // and gives 1 copy.
    const int copies = stored.trimmed().toInt(&ok);
    return ok && print::copiesAllowed(copies) ? copies : 1;
}

}  // namespace zpchj::saleslist
