// SPDX-License-Identifier: Apache-2.0
// The setting-restore rules both dialogs share.

#include "dialogs/setting_rules.h"

#include <gtest/gtest.h>

#include <QString>

namespace zpchj::dialogs {
namespace {

// Checks how stored or typed texts become shifts, window positions and a printer index. Each rule
// is a free function given a text and its limits, so no dialog or settings file is needed.
// std::nullopt stands for no usable value, while the printer index uses -1 for a place outside the
// list. q turns the tables' UTF-8 literals into QString.
QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(SettingsRestore, ShiftTextIsTheNumericReading)
{
    struct Case {
        const char *stored;
        const char *shown;
    };
    // The leading number counts and the rest is dropped, so "-18x" gives -18 and "abc" gives 0.
    // The number is then written afresh: "3.50" becomes "3.5". An overflowing "9e999" reads as 0
    // here, whereas boundedShift refuses it.
    const Case cases[] = {
        {"-59", "-59"}, {"3.50", "3.5"}, {"abc", "0"},   {"  12 ", "12"},
        {"-0", "0"},    {"1e2", "100"},  {"9e999", "0"}, {"-18x", "-18"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(shiftTextFromSetting(q(c.stored)), q(c.shown));
    }
    // Nothing stored is kept apart from a stored zero.
    EXPECT_EQ(shiftTextFromSetting(u""), std::nullopt);
}

// A print shift moves the print at most 1000 mm either way, in the dialog's
// unit: millimetres on the sales list, hundredths of a centimetre (ten to
// the millimetre) on the cheque.
TEST(PrintShift, BoundedAtAThousandMillimetres)
{
    struct Case {
        const char *typed;
        double unitsPerMm;
        std::optional<double> shift;
    };
    // The limit is 1000 times unitsPerMm and is itself allowed: at 10 units, 10000 passes and
    // 10001 is refused.
    const Case cases[] = {
        {"1000", 1, 1000},          {"-1000", 1, -1000},       {"1000.001", 1, std::nullopt},
        {"-1001", 1, std::nullopt}, {"1e18", 1, std::nullopt}, {"9e99", 1, std::nullopt},
        {"9e999", 1, std::nullopt}, {"12abc", 1, 12},          {"abc", 1, 0},
        {"10000", 10, 10000},       {"-10000", 10, -10000},    {"10001", 10, std::nullopt},
        {"1e20", 10, std::nullopt}, {"-59", 10, -59},          {"3.4e38", 10, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(boundedShift(q(c.typed), c.unitsPerMm), c.shift) << c.typed << " " << c.unitsPerMm;
    EXPECT_EQ(kMaxShiftMillimetres, 1000);
    // The message quotes the input as typed and states the limit in the dialog's own unit.
    EXPECT_EQ(refusedShiftText(q("水平调整"), q("-9e9"), 1), q("水平调整“-9e9”不是可用的毫米数（最多移动 1000 毫米）"));
    EXPECT_EQ(refusedShiftText(q("垂直调整"), q("1e18"), 10),
              q("垂直调整“1e18”不是可用的调整值（单位 0.01 厘米，最多移动 10000，即 1000 毫米）"));
}

TEST(SettingsRestore, PositionsAndTheirBounds)
{
    EXPECT_EQ(positionText(1234.0f), "1234");
    EXPECT_EQ(positionText(-500.0f), "-500");
    EXPECT_EQ(positionText(12.5f), "12.5");
    EXPECT_EQ(positionText(0.0f), "0");

    // Dialog 11000 twips wide on a screen of 19200 x 10800 twips.
    EXPECT_EQ(restoredLeft(u"-500", 11000, 19200), -500.0);
    EXPECT_EQ(restoredLeft(u"", 11000, 19200), 0.0);  // absent: the left edge
    // Both bounds are exclusive: at -11000 the right edge of the 11000 wide dialog would stand at
    // 0, leaving nothing on screen.
    EXPECT_EQ(restoredLeft(u"-11000", 11000, 19200), std::nullopt);
    EXPECT_EQ(restoredLeft(u"19199", 11000, 19200), 19199.0);
    EXPECT_EQ(restoredLeft(u"19200", 11000, 19200), std::nullopt);
    EXPECT_EQ(restoredLeft(u"9e999", 11000, 19200), std::nullopt);

    // Unlike the left position, a top of 0 or an absent one gives no value.
    EXPECT_EQ(restoredTop(u"0", 10800), std::nullopt);
    EXPECT_EQ(restoredTop(u"", 10800), std::nullopt);
    EXPECT_EQ(restoredTop(u"1", 10800), 1.0);
    EXPECT_EQ(restoredTop(u"10800", 10800), std::nullopt);
}

TEST(SettingsRestore, PrinterIndex)
{
    EXPECT_EQ(printerIndexFromSetting(u"", 3), 0);
    EXPECT_EQ(printerIndexFromSetting(u"2", 3), 2);
    EXPECT_EQ(printerIndexFromSetting(u"3", 3), -1);
    EXPECT_EQ(printerIndexFromSetting(u"-1", 3), -1);
    // Halves go to the even neighbour, 1.5 to 2 and 0.5 to 0, before use as an index.
    EXPECT_EQ(printerIndexFromSetting(u"1.5", 3), 2);
    EXPECT_EQ(printerIndexFromSetting(u"0.5", 3), 0);
    EXPECT_EQ(printerIndexFromSetting(u"9e999", 3), -1);
}

}  // namespace
}  // namespace zpchj::dialogs
