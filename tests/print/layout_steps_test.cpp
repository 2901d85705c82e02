// SPDX-License-Identifier: Apache-2.0
// The layout steps of the print jobs, on the recording printer surface.

#include "print/layout_steps.h"

#include "core/runtime_error.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace zpchj::print {
namespace {

TEST(ShrinkToFit, AWidthEqualToTheLimitFits)
{
    // In twips: ten characters are 2200 at 11 points, 1800 at 9, 1600 at 8.
    const QString text(10, QChar(0x67D0));
    struct Case {
        double limit;
        float size;
    };
    const Case cases[] = {{2200, 11}, {2199.9, 9}, {1800, 9}, {1799.9, 8}, {0, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit);
        RecordingSurface surface;
        shrinkToFit(surface, 11, {9, 8, 7, 6, 5}, text, c.limit);
        EXPECT_EQ(surface.fontSize(), c.size);
    }
}

TEST(ShrinkToFit, TakesTheSizesItIsGivenInTheirOrder)
{
    // Ten characters at 9 points are 1800 twips; 8.9 gives 1780, 8.8 gives
    // 1760. Steps of a tenth stop at the first size that fits.
    const QString text(10, QChar(0x67D0));
    RecordingSurface surface;
    shrinkToFit(surface, 9, {8.9f, 8.8f, 8.7f}, text, 1770);
    EXPECT_FLOAT_EQ(surface.fontSize(), 8.8f);
    // No sizes: only the starting size is tried.
    shrinkToFit(surface, 9, {}, text, 0);
    EXPECT_FLOAT_EQ(surface.fontSize(), 9);
}

TEST(ShrinkToFit, FindsTheFirstFittingSizeWithoutTryingEveryOne)
{
    // Ten characters are 200 twips a point: 9 pt is 1800, 7.5 pt 1500.
    const QString text(10, QChar(0x67D0));
    std::vector<float> sizes;
    for (int k = 1; k <= 20; ++k)
        sizes.push_back(float(9 - k / 10.0));
    int measures = 0;
    RecordingSurface surface;
    StepLog log;
    const FittedSize fitted = shrinkToFit(surface, 9, sizes, text, 1500, log, QStringLiteral("货物名称"),
                                          [&](const QString &t) {
                                              ++measures;
                                              return surface.textWidth(t);
                                          });
    EXPECT_FLOAT_EQ(fitted.size, 7.5f);
    EXPECT_FLOAT_EQ(surface.fontSize(), 7.5f);
    EXPECT_TRUE(fitted.fits);
    EXPECT_NEAR(fitted.width, 1500, 1e-6);
    EXPECT_LE(measures, 4);
    EXPECT_TRUE(log.empty());
}

TEST(ShrinkToFit, AWidthThatCannotBeMeasuredFitsAndTheStepIsRecorded)
{
    const QString text(10, QChar(0x67D0));
    RecordingSurface surface;
    surface.failOn(QStringLiteral("textWidth"));
    StepLog log;
    const float sizes[] = {9, 8, 7};
    const FittedSize fitted = shrinkToFit(surface, 11, sizes, text, 100, log, QStringLiteral("收款人"));
    EXPECT_FLOAT_EQ(fitted.size, 11);
    EXPECT_TRUE(fitted.fits);
    EXPECT_EQ(log.items(), QStringList{QStringLiteral("收款人")});
}

TEST(ShrinkToFit, APrinterThatCannotMeasureFailsTheStep)
{
    // The text would otherwise stay at a size nobody checked, unseen.
    for (const char *call : {"textWidth", "setFontSize"}) {
        SCOPED_TRACE(call);
        RecordingSurface surface;
        surface.failOn(QString::fromLatin1(call));
        EXPECT_THROW(shrinkToFit(surface, 11, {9, 8}, QStringLiteral("某某"), 1), RuntimeError);
    }
}

TEST(Single, RefusesWhatSinglePrecisionCannotHold)
{
    EXPECT_EQ(single(2.5), 2.5f);
    for (double v : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e39}) {
        try {
            single(v);
            ADD_FAILURE() << v;
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), errors::kOverflow);
        }
    }
}

}  // namespace
}  // namespace zpchj::print
