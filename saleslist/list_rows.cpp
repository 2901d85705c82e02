// SPDX-License-Identifier: Apache-2.0
#include "saleslist/list_rows.h"

#include "numerals/amount_format.h"
#include "print/layout_steps.h"
#include "saleslist/list_steps.h"
#include "saleslist/list_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zpchj::saleslist {

using namespace detail;

namespace {

// The x that centres a text of width w in grid column k.
double centredIn(int k, double w)
{
    return kColumnEdges[k] + (kColumnEdges[k + 1] - kColumnEdges[k] - w) / 2;
}

// Where a text not fitted into its column stands: centred in the slot on the
// height of "翔", whatever its own height, so that all cells of a line share
// one baseline.
double plainTextY(const ListJobContext &job, int slot)
{
    return slotTop(job, slot) + (job.RowHeight - job.RefTextHeight) / 2;
}

// A cell on the plain text line of its slot, centred in grid column k or
// with its right edge `margin` mm inside the column's right edge. Only a
// right-aligned text's start is placed: a long one runs into the column on
// its left.
void printInColumn(print::PrinterSurface &device, const ListJobContext &job, const QString &item, CellRule rule,
                   int column, double margin, int slot, const QString &text)
{
    const auto x = [&] {
        const double w = job.width(device, text);
        return job.x(rule == CellRule::Centred ? centredIn(column, w) : kColumnEdges[column + 1] - w - margin);
    };
    printAt(
        job.log, item, device, x, [&] { return job.y(plainTextY(job, slot)); }, text);
}

// The sizes a fitted cell tries after the base size: 0.1 pt smaller each,
// 20 of them, down to 2 pt below it.
constexpr int kShrinkSteps = 20;
std::array<float, kShrinkSteps> shrinkSizes(float base)
{
    std::array<float, kShrinkSteps> sizes{};
    for (int k = 1; k <= kShrinkSteps; ++k)
        sizes[size_t(k - 1)] = float(base - k / 10.0);
    return sizes;
}

// The longest beginning of text no wider than width, in the font in force,
// never half of a character written as two code units; 0 when none fits.
// The search starts at the length that the whole text's width (wholeWidth,
// measured already) suggests and walks to the longest beginning that fits;
// a beginning that cannot be measured counts as fitting.
qsizetype longestFittingBeginning(print::PrinterSurface &device, const ListJobContext &job, const QString &item,
                                  const QString &text, double width, double wholeWidth)
{
    const qsizetype length = text.size();
    auto boundary = [&](qsizetype n) { return !(text[n - 1].isHighSurrogate() && text[n].isLowSurrogate()); };
    auto shorter = [&](qsizetype n) {
        do
            --n;
        while (n >= 1 && !boundary(n));
        return std::max<qsizetype>(n, 0);
    };
    auto longer = [&](qsizetype n) {
        do
            ++n;
        while (n < length && !boundary(n));
        return n;  // length: no longer beginning
    };
    std::vector<signed char> beginningFits(size_t(length), -1);
    auto fits = [&](qsizetype n) {
        if (beginningFits[size_t(n)] < 0) {
            double w = 0;
            const bool measured = guarded(job.log, item, QStringLiteral("量宽"),
                                          [&] { w = job.width(device, text.first(n)); });
            beginningFits[size_t(n)] = !measured || w <= width;
        }
        return beginningFits[size_t(n)] > 0;
    };
    const double guess = std::floor(double(length) * width / wholeWidth);
    qsizetype n = length < 2 ? 0 : std::isfinite(guess) ? qsizetype(std::clamp(guess, 1.0, double(length - 1))) : 1;
    if (n > 0 && !boundary(n))
        n = shorter(n);
    if (n > 0) {
        if (fits(n)) {
            for (qsizetype m = longer(n); m < length && fits(m); m = longer(m))
                n = m;
        } else {
            do
                n = shorter(n);
            while (n > 0 && !fits(n));
        }
    }
    return n;
}

// The height of text in the font in force, 0 when it cannot be measured.
double heightOf(print::PrinterSurface &device, const ListJobContext &job, const QString &item, const QString &text)
{
    double h = 0;
    guarded(job.log, item, QStringLiteral("量高"), [&] { h = device.textHeight(text); });
    return h;
}

}  // namespace

QString amountText(const QString &cell)
{
    // A text that is no number (or one the pattern cannot write) stays as
    // it is: that is the pattern's rule, not a skipped step.
    QString text = cell;
    guarded([&] { text = numerals::formatAmount(cell); });
    return text;
}

double slotTop(const ListJobContext &job, int slot)
{
    return kBodyTop + job.RowHeight * (slot - 1);
}

QString currencyText(numerals::Currency value)
{
    const int64_t raw = value.raw();
    // The magnitude as unsigned, so that the most negative count has one too.
    const uint64_t magnitude = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    const QString fraction = QString::number(magnitude % 10000).rightJustified(4, u'0');
    return (raw < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10000) + u'.' + fraction;
}

void PrintFittedCell(print::PrinterSurface &device, const ListJobContext &job, const QString &text, double left,
                     double width, int slot, const QString &item)
{
    if (text.isEmpty())
        return;  // nothing to print, and nothing to shrink for

    // The first of 9.0, 8.9 ... 7.0 pt at which the text fits; a width that
    // cannot be measured counts as fitting.
    const std::array<float, kShrinkSteps> sizes = shrinkSizes(job.BaseFontSize);
    const print::FittedSize fitted = print::shrinkToFit(device, job.BaseFontSize, sizes, text, width, job.log, item,
                                                        [&](const QString &t) { return job.width(device, t); });

    const double top = slotTop(job, slot);
    const double h = heightOf(device, job, item, text);
    if (fitted.fits) {
        printAt(
            job.log, item, device, [&] { return job.x(left); }, [&] { return job.y(top + (job.RowHeight - h) / 2); },
            text);
        return;
    }

    // Too wide even at 7 pt: the longest beginning that fits on the first
    // text line, its bottom at the slot's middle; the rest on the second,
    // its bottom at the slot's bottom, neither measured nor cut (it may run
    // past the column's rule).
    const qsizetype n = longestFittingBeginning(device, job, item, text, width, fitted.width);
    const double y1 = top + job.RowHeight / 2 - h;
    printAt(
        job.log, item, device, [&] { return job.x(left); }, [&] { return job.y(y1); }, text.first(n));
    printAt(
        job.log, item, device, [&] { return job.x(left); }, [&] { return job.y(y1 + job.RowHeight / 2); },
        text.sliced(n));
}

void printGoodsLine(print::PrinterSurface &device, const ListJobContext &job, const SalesListView &list, int slot,
                    int32_t row)
{
    // The size in force: the base on entry; unknown after a fitted cell,
    // which leaves the size it reached.
    float inForce = 0;
    bool known = true;
    for (const GoodsCell &c : goodsCells()) {
        if (!known || inForce != c.sizeStep)
            guarded(job.log, c.field, QStringLiteral("字号"),
                    [&] { device.setFontSize(job.BaseFontSize + c.sizeStep); });
        inForce = c.sizeStep;
        known = true;
        QString text;
        switch (c.value) {
        case CellValue::RowNumber: text = QString::number(row); break;
        case CellValue::Cell: text = list.cell(row, c.cell); break;
        case CellValue::Amount: text = amountText(list.cell(row, c.cell)); break;
        }
        if (c.rule == CellRule::Fitted) {
            PrintFittedCell(device, job, text, kColumnEdges[c.column] + 1,
                            kColumnEdges[c.column + 1] - kColumnEdges[c.column] - 2, slot, c.field);
            known = false;
        } else {
            printInColumn(device, job, c.field, c.rule, c.column, c.margin, slot, text);
        }
    }
    if (!known || inForce != 0)
        guarded(job.log, QStringLiteral("清单"), QStringLiteral("字号"), [&] { device.setFontSize(job.BaseFontSize); });
}

void printClosingLines(print::PrinterSurface &device, const ListJobContext &job, const SalesListView &list,
                       numerals::Currency subtotalAmount, numerals::Currency subtotalTax)
{
    for (const ClosingText &c : closingTexts()) {
        QString text;
        switch (c.value) {
        case ClosingValue::Label: text = c.text; break;
        case ClosingValue::SubtotalAmount: text = amountText(currencyText(subtotalAmount)); break;
        case ClosingValue::SubtotalTax: text = amountText(currencyText(subtotalTax)); break;
        case ClosingValue::TotalAmount: text = amountText(list.totalAmount()); break;
        case ClosingValue::TotalTax: text = amountText(list.totalTax()); break;
        }
        printInColumn(device, job, c.field, c.rule, c.column, c.margin, c.slot, text);
    }
}

}  // namespace zpchj::saleslist
