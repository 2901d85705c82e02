// SPDX-License-Identifier: Apache-2.0
// The diagonal payee inscription: the text at an angle, its face, size and
// point on the printer.
#include "cheque/rotated_text.h"

#include "core/runtime_error.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

namespace zpchj::cheque {
namespace {

using print::RecordedItem;
using print::RecordingSurface;

// Every character goes to the printer as it is, one beyond the Basic
// Multilingual Plane or outside any 8-bit code page too; only the
// directional formatting characters are left out.
TEST(RotatedTextOut, PrintsEveryCharacterOfTheText)
{
    struct Case {
        QString text, printed;
    };
    // U+20000 takes two 16-bit units in a QString, so this case fails if the text is filtered or
    // converted one unit at a time and the pair is split.
    const QString ext = QString::fromUcs4(U"\U00020000");  // 𠀀
    const Case cases[] = {
        {u"张三"_qs, u"张三"_qs},
        {u"abc张三李四"_qs, u"abc张三李四"_qs},
        {u"€5"_qs, u"€5"_qs},
        {u"王😀"_qs, u"王😀"_qs},
        {u"한글"_qs, u"한글"_qs},
        {ext + u"记有限公司"_qs, ext + u"记有限公司"_qs},
        {u"\u202e上海\u202c公司"_qs, u"上海公司"_qs},
        {QString(), QString()},
    };
    // A new surface for each case keeps earlier items out of the count. The empty text must still
    // record one item, with an empty string.
    for (const Case &c : cases) {
        RecordingSurface device;
        RotatedTextOut(26, device, u"楷体_GB2312"_qs, 10, 100, 200, c.text);
        const auto out = device.angledTexts();
        ASSERT_EQ(out.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(out[0].text, c.printed) << c.text.toStdString();
    }
}

TEST(RotatedTextOut, DrawsInTheFaceAtTheAngleAndPoint)
{
    RecordingSurface device;  // 2.4 twips a pixel
    // The point (47, 3779) is expected back unchanged, so x and y are not scaled by the twips per
    // pixel as the font size is.
    RotatedTextOut(26, device, u"楷体_GB2312"_qs, 10, 47, 3779, u"某某公司"_qs);
    const auto out = device.angledTexts();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].fontName, u"楷体_GB2312"_qs);
    EXPECT_EQ(out[0].pixelHeight, 83);  // 10 pt = 200 twips = 83.33 pixels
    EXPECT_EQ(out[0].angle, 26);
    EXPECT_FALSE(out[0].bold);
    EXPECT_EQ(out[0].x, 47);
    EXPECT_EQ(out[0].y, 3779);
    EXPECT_EQ(out[0].text, u"某某公司"_qs);
}

TEST(RotatedTextOut, BoldFollowsTheDevicesBoldFlag)
{
    // Bold is not an argument of the call; it is read from the surface. Both values are tried so
    // that a fixed weight cannot pass.
    for (bool bold : {true, false}) {
        RecordingSurface device;
        device.setFontBold(bold);
        RotatedTextOut(26, device, u"楷体_GB2312"_qs, 10, 0, 0, u"甲"_qs);
        EXPECT_EQ(device.angledTexts().at(0).bold, bold);
    }
}

TEST(RotatedTextOut, HeightFromSizeAndPixelSize)
{
    struct Case {
        float size;
        double twipsPerPixel;
        int32_t height;
    };
    // The height is size * 20 / twipsPerPixel, rounded: 9 * 20 / 24 = 7.5 gives 8 and 3 * 20 / 24
    // = 2.5 gives 2. Both halves are needed, since rounding halves up would also give 8 but would
    // turn 2.5 into 3.
    const Case cases[] = {
        {10, 2.4, 83},   // 83.33
        {9, 2.4, 75},    // 75 exactly
        {10, 1.2, 167},  // 166.67 at 1200 dpi
        {5, 2.4, 42},    // 41.67
        {9, 24, 8},      // 7.5: a half goes to the even neighbour
        {3, 24, 2},      // 2.5
        {0, 2.4, 0},
    };
    for (const Case &c : cases) {
        RecordingSurface device;
        device.setTwipsPerPixel(c.twipsPerPixel);
        RotatedTextOut(0, device, u"宋体"_qs, c.size, 0, 0, u"x"_qs);
        EXPECT_EQ(device.angledTexts().at(0).pixelHeight, c.height) << c.size << " pt at " << c.twipsPerPixel;
    }
}

TEST(RotatedTextOut, AngleInWholeDegrees)
{
    // 3276 is the largest angle whose tenths fit in 16 bits: 32760 against a limit of 32767. 360
    // must stay 360 and not be reduced to 0.
    for (int16_t angle : {int16_t(26), int16_t(0), int16_t(-45), int16_t(360), int16_t(3276), int16_t(-3276)}) {
        RecordingSurface device;
        RotatedTextOut(angle, device, u"宋体"_qs, 10, 0, 0, u"x"_qs);
        EXPECT_EQ(device.angledTexts().at(0).angle, double(angle));
    }
}

// The angle goes on in tenths of a degree, in 16 bits.
TEST(RotatedTextOut, AngleBeyondSixteenBitsOfTenthsOverflowsBeforeAnythingIsDrawn)
{
    // One degree past the limit on either side: 3277 gives 32770, above 32767, and -3277 gives
    // -32770, below -32768.
    for (int16_t angle : {int16_t(3277), int16_t(-3277), int16_t(32767), int16_t(-32768)}) {
        RecordingSurface device;
        try {
            RotatedTextOut(angle, device, u"宋体"_qs, 10, 0, 0, u"x"_qs);
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining
            // angles are still tried.
            ADD_FAILURE() << "angle " << angle << " did not overflow";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), 6);
        }
        // Checked after the catch, so an overflow raised once something had already been drawn
        // would fail here.
        EXPECT_TRUE(device.items().empty());
    }
}

TEST(RotatedTextOut, LeavesThePrintersPositionFontAndUnit)
{
    RecordingSurface device;
    // Each value set here differs from the face, size and point passed below, so a setting that
    // the call changes and does not restore shows up.
    device.setUnit(print::kUnitCentimetres);
    device.setFontName(u"宋体"_qs);
    device.setFontSize(9);
    device.setX(3.5);
    device.setY(7.25);
    RotatedTextOut(26, device, u"楷体_GB2312"_qs, 10, 10, 20, u"张三"_qs);
    EXPECT_EQ(device.x(), 3.5);
    EXPECT_EQ(device.y(), 7.25);
    EXPECT_EQ(device.fontName(), u"宋体"_qs);
    EXPECT_EQ(device.fontSize(), 9);
    EXPECT_EQ(device.unit(), print::kUnitCentimetres);
    EXPECT_TRUE(device.texts().empty());  // nothing went through Print
}

TEST(RotatedTextOut, AFailingPrinterFailsTheCall)
{
    RecordingSurface device;
    // Only the drawing operation is made to fail; its error has to reach the caller instead of
    // being swallowed.
    device.failOn(u"textAtAngle"_qs);
    EXPECT_THROW(RotatedTextOut(26, device, u"宋体"_qs, 10, 0, 0, u"张三"_qs), RuntimeError);
}

TEST(RotatedTextHeight, SizeTooLargeOverflowsAndNoPixelSizeDivides)
{
    struct Case {
        float size;
        double twipsPerPixel;
        int error;
    };
    // 3.0e9 * 20 / 2.4 is 2.5e10, beyond a 32-bit height, and must raise 6; a pixel size of zero
    // must raise 11 instead of yielding an infinite height.
    const Case cases[] = {{3.0e9f, 2.4, 6}, {10, 0, 11}};
    for (const Case &c : cases) {
        try {
            rotatedTextHeight(c.size, c.twipsPerPixel);
            ADD_FAILURE() << c.size;
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
}

}  // namespace
}  // namespace zpchj::cheque
