// SPDX-License-Identifier: Apache-2.0
#include "saleslist/list_rows.h"

#include "numerals/amount_format.h"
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

void printCentred(print::PrinterSurface &device, const ListJobContext &job, int column, int slot, const QString &text)
{
    printAt(device, [&] { return job.x(centredIn(column, job.width(device, text))); },
            [&] { return job.y(plainTextY(job, slot)); }, text);
}

// A text whose right edge stands `margin` mm inside the right edge of grid
// column k. Only its start is placed: a long text runs into the column on
// its left.
void printRightAligned(print::PrinterSurface &device, const ListJobContext &job, int column, double margin, int slot,
                       const QString &text)
{
    printAt(device, [&] { return job.x(kColumnEdges[column + 1] - job.width(device, text) - margin); },
            [&] { return job.y(plainTextY(job, slot)); }, text);
}

}  // namespace

QString amountText(const QString &cell)
{
    QString text = cell;
    guarded([&] { text = numerals::formatAmount(cell); });
    return text;
}

double slotTop(const ListJobContext &job, int slot)
{
    return 65 + job.RowHeight * (slot - 1);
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
                     double width, int slot)
{
    if (text.isEmpty())
        return;  // nothing to print, and nothing to shrink for

    // Shrink in steps of 0.1 pt, at most 20 of them: 8.9, 8.8 ... 7.0 pt;
    // the text prints at the first of them at which it fits. A text is never
    // narrower at a larger size, so rather than measuring it at every size
    // in turn, the search starts where the 9-point width scaled down says
    // the text fits and walks from there to the same first fitting size,
    // mostly after one or two measures. A width that cannot be measured
    // counts as fitting.
    //
    // This is not print::shrinkToFit with the list of sizes 8.9 ... 7.0:
    // that one measures every size in turn from the top (up to 21 measures
    // for a name that ends at 7 pt, on every line of a list of thousands),
    // measures on the device rather than through the job's width cache, and
    // keeps the last measured width for one that cannot be measured, where
    // the list takes such a text as fitting. The two-line break below also
    // needs the 7-point width the walk has already measured.
    constexpr int Steps = 20;
    std::array<double, Steps + 1> widthAt;
    std::array<bool, Steps + 1> measured{};
    auto fitsAt = [&](int k) {
        if (!measured[k]) {
            widthAt[k] = 0;
            if (k > 0)
                guarded([&] { device.setFontSize(single(job.BaseFontSize - k / 10.0)); });
            guarded([&] { widthAt[k] = job.width(device, text); });
            measured[k] = true;
        }
        return widthAt[k] <= width;
    };
    int step = 0;  // the cell starts at BaseFontSize, in force on entry
    if (!fitsAt(0)) {
        const double guess = std::ceil((job.BaseFontSize - job.BaseFontSize * width / widthAt[0]) * 10 - 1e-9);
        step = std::isfinite(guess) ? int(std::clamp(guess, 1.0, double(Steps))) : 1;
        if (fitsAt(step)) {
            while (step > 1 && fitsAt(step - 1))
                --step;
        } else {
            while (step < Steps && !fitsAt(step))
                ++step;
        }
        guarded([&] { device.setFontSize(single(job.BaseFontSize - step / 10.0)); });
    }

    const double top = slotTop(job, slot);
    if (fitsAt(step)) {
        double h = 0;
        guarded([&] { h = device.TextHeight(text); });
        printAt(device, [&] { return job.x(left); }, [&] { return job.y(top + (job.RowHeight - h) / 2); }, text);
        return;
    }

    // Too wide even at 7 pt: the longest beginning that fits on the first
    // text line, the rest on the second, which is neither measured nor cut
    // and may run past the column's rule. A character written as two code
    // units stays whole. As with the sizes, the search starts at the length
    // the 7-point width suggests and walks to the longest beginning that
    // fits; a beginning that cannot be measured counts as fitting.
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
        if (beginningFits[size_t(n)] < 0)
            beginningFits[size_t(n)] = holdsOrFailed([&] { return job.width(device, text.first(n)) <= width; });
        return beginningFits[size_t(n)] > 0;
    };
    const double guess = std::floor(double(length) * width / widthAt[Steps]);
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
    double h = 0;
    guarded([&] { h = device.TextHeight(text); });
    const double y1 = top + job.RowHeight / 2 - h;
    printAt(device, [&] { return job.x(left); }, [&] { return job.y(y1); }, text.first(n));
    printAt(device, [&] { return job.x(left); }, [&] { return job.y(y1 + job.RowHeight / 2); }, text.sliced(n));
}

void printGoodsLine(print::PrinterSurface &device, const ListJobContext &job, const SalesListView &list, int slot,
                    int32_t row)
{
    const float base = job.BaseFontSize;
    printCentred(device, job, 0, slot, QString::number(row));
    PrintFittedCell(device, job, list.cell(row, 0), kColumnEdges[1] + 1, kColumnEdges[2] - kColumnEdges[1] - 2, slot);
    guarded([&] { device.setFontSize(base); });
    PrintFittedCell(device, job, list.cell(row, 1), kColumnEdges[2] + 1, kColumnEdges[3] - kColumnEdges[2] - 2, slot);
    guarded([&] { device.setFontSize(base); });
    printCentred(device, job, 3, slot, list.cell(row, 2));
    printRightAligned(device, job, 4, 3, slot, list.cell(row, 3));
    // The unit price, often with many decimals, one size smaller.
    guarded([&] { device.setFontSize(base - 1); });
    printRightAligned(device, job, 5, 1, slot, list.cell(row, 4));
    guarded([&] { device.setFontSize(base); });
    printRightAligned(device, job, 6, 3, slot, amountText(list.cell(row, 5)));
    printCentred(device, job, 7, slot, list.cell(row, 6));
    printRightAligned(device, job, 8, 3, slot, amountText(list.cell(row, 7)));
}

void printClosingLines(print::PrinterSurface &device, const ListJobContext &job, const SalesListView &list,
                       numerals::Currency subtotalAmount, numerals::Currency subtotalTax)
{
    printCentred(device, job, 0, kSubtotalSlot, QStringLiteral("小计"));
    printRightAligned(device, job, 6, 3, kSubtotalSlot, amountText(currencyText(subtotalAmount)));
    printRightAligned(device, job, 8, 3, kSubtotalSlot, amountText(currencyText(subtotalTax)));
    printCentred(device, job, 0, kTotalSlot, QStringLiteral("总计"));
    printRightAligned(device, job, 6, 3, kTotalSlot, amountText(list.totalAmount()));
    printRightAligned(device, job, 8, 3, kTotalSlot, amountText(list.totalTax()));
}

}  // namespace zpchj::saleslist
