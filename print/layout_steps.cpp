// SPDX-License-Identifier: Apache-2.0
#include "print/layout_steps.h"

#include "core/runtime_error.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace zpchj::print {

float single(double value)
{
    // Checked before the cast, because converting a double outside float's range is undefined in
    // C++. NaN and infinity are refused as well.
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw RuntimeError(errors::kOverflow, "position or size out of single-precision range");
    return float(value);
}

FittedSize shrinkToFit(PrinterSurface &device, float startSize, std::span<const float> sizes, const QString &text,
                       double limit, StepLog &log, const QString &item,
                       const std::function<double(const QString &)> &measure)
{
    // Size k is startSize for 0, else sizes[k - 1].
    const int last = int(sizes.size());
    auto sizeAt = [&](int k) { return k == 0 ? startSize : sizes[size_t(k - 1)]; };
    // What each size gave, on the stack for the usual few sizes (a list
    // fits two cells of every line).
    constexpr size_t kOnStack = 32;
    std::array<double, kOnStack> widthsOnStack{};
    std::array<signed char, kOnStack> fitsOnStack;
    // -1 means not yet measured, 0 too wide, 1 fitting.
    fitsOnStack.fill(-1);
    std::vector<double> widthsOnHeap;
    std::vector<signed char> fitsOnHeap;
    if (size_t(last) + 1 > kOnStack) {
        widthsOnHeap.assign(size_t(last) + 1, 0);
        fitsOnHeap.assign(size_t(last) + 1, -1);
    }
    const std::span<double> widthAt = widthsOnHeap.empty() ? std::span<double>(widthsOnStack) : widthsOnHeap;
    const std::span<signed char> fitsAt = fitsOnHeap.empty() ? std::span<signed char>(fitsOnStack) : fitsOnHeap;
    int inForce = -1;
    // Sets a size only when it differs from the last one asked for. A refused size counts as in
    // force, so it is not asked for twice in a row.
    auto use = [&](int k) {
        if (inForce != k)
            guarded(log, item, QStringLiteral("字号"), [&] { device.setFontSize(sizeAt(k)); });
        inForce = k;
    };
    // Measures each size at most once; walking back and the final result reuse the answer.
    auto fits = [&](int k) {
        if (fitsAt[size_t(k)] < 0) {
            use(k);
            const bool measured = guarded(log, item, QStringLiteral("量宽"), [&] {
                widthAt[size_t(k)] = measure ? measure(text) : device.textWidth(text);
            });
            fitsAt[size_t(k)] = !measured || widthAt[size_t(k)] <= limit;
        }
        return fitsAt[size_t(k)] > 0;
    };
    int k = 0;
    // With startSize 12, a width of 150 and a limit of 100, the target is 8. Among sizes 10.5, 9,
    // 8 and 7 the search starts at 8. If that fits, it tries 9 and stops there when 9 is too wide;
    // if not, it goes on to 7.
    if (!fits(0) && last > 0) {
        // The first size at which the width scaled down would fit.
        const double target = double(startSize) * limit / widthAt[0];
        k = 1;
        if (std::isfinite(target))
            while (k<last &&double(sizeAt(k))> target + 1e-9)
                ++k;
        if (fits(k)) {
            while (k > 1 && fits(k - 1))
                --k;
        } else {
            while (k < last && !fits(k))
                ++k;
        }
    }
    // The size reached stays in force, whatever was measured last.
    use(k);
    return {sizeAt(k), widthAt[size_t(k)], fits(k)};
}

void shrinkToFit(PrinterSurface &device, float startSize, std::span<const float> sizes, const QString &text,
                 double limit)
{
    // This log lives only for the call, so its steps need no item name. The first refusal becomes
    // the exception, thrown after the fitting has run to its end.
    StepLog log;
    shrinkToFit(device, startSize, sizes, text, limit, log, QString());
    if (!log.empty())
        throw RuntimeError(errors::kPrinterError, log.steps().front().reason.toStdString());
}

}  // namespace zpchj::print
