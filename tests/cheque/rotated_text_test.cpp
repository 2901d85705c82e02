// The diagonal payee inscription's font and text on the device context.
#include "cheque/rotated_text.h"

#include "core/runtime_error.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

namespace zpchj::cheque {
namespace {

using print::LogFont;
using print::RecordedItem;
using print::RecordingSurface;

QByteArray faceBytes(const LogFont &lf) { return QByteArray(lf.lfFaceName.data(), int(lf.lfFaceName.size())); }

// The byte count handed to the device is the text's length in code page 936:
// one byte for ASCII, two for a Chinese character; a character the code page
// lacks takes its four bytes of GB 18030, so that it reaches the paper, and
// only a lone surrogate is one "?".
TEST(RotatedTextOut, CountsBytesOfCodePage936)
{
    struct Case {
        QString text;
        int count;
        QByteArray bytes;
    };
    const Case cases[] = {
        {u"张三"_qs, 4, QByteArray::fromHex("d5c5c8fd")},
        {u"abc张三李四"_qs, 11, QByteArray("abc") + QByteArray::fromHex("d5c5c8fdc0eecbc4")},
        {u"上海云柏达五金机电有限公司"_qs, 26, QByteArray::fromHex("c9cfbaa3d4c6b0d8b4efcee5bdf0bbfab5e7d3d0cfdeb9abcbbe")},
        {u"A1 "_qs, 3, QByteArray("A1 ")},
        {u"€5"_qs, 2, QByteArray::fromHex("8035")},                      // the euro sign is one byte in 936
        {u"王😀"_qs, 6, QByteArray::fromHex("cdf59439fc36")},            // outside 936: GB 18030's four bytes
        {u"한글"_qs, 8, QByteArray::fromHex("8336843382388437")},        // Hangul is not in 936
        {QString::fromUcs4(U"\U00020000") + u"记"_qs, 6, QByteArray::fromHex("95328236bcc7")},
        {QString(QChar(0xD83D)), 1, QByteArray("?")},                   // a lone surrogate at the end
        {QString(QChar(0xDE00)) + u"王"_qs, 3, QByteArray::fromHex("3fcdf5")},
    };
    for (const Case &c : cases) {
        RecordingSurface device;
        RotatedTextOut(26, device, u"楷体_GB2312"_qs, 10, 100, 200, c.text);
        const auto out = device.deviceTexts();
        ASSERT_EQ(out.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(out[0].count, c.count) << c.text.toStdString();
        EXPECT_EQ(out[0].bytes, c.bytes) << c.text.toStdString();
    }
}

TEST(RotatedTextOut, FillsTheFontDescription)
{
    RecordingSurface device;  // 2.4 twips a pixel
    RotatedTextOut(26, device, u"楷体_GB2312"_qs, 10, 47, 3779, u"某某公司"_qs);
    const auto out = device.deviceTexts();
    ASSERT_EQ(out.size(), 1u);
    const LogFont &lf = out[0].logFont;
    EXPECT_EQ(lf.lfHeight, -83);  // 10 pt = 200 twips = 83.33 pixels
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfEscapement, 260);
    EXPECT_EQ(lf.lfOrientation, 0);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, 0);
    EXPECT_EQ(lf.lfOutPrecision, 0);
    EXPECT_EQ(lf.lfClipPrecision, 0);
    EXPECT_EQ(lf.lfQuality, 0);
    EXPECT_EQ(lf.lfPitchAndFamily, 0);
    QByteArray expected = QByteArray::fromHex("bfaccce5") + "_GB2312";
    expected.append(32 - expected.size(), '\0');
    EXPECT_EQ(faceBytes(lf), expected);
    EXPECT_EQ(out[0].x, 47);
    EXPECT_EQ(out[0].y, 3779);
    EXPECT_EQ(out[0].text, u"某某公司"_qs);
}

TEST(RotatedTextOut, WeightFollowsTheDevicesBoldFlag)
{
    for (bool bold : {true, false}) {
        RecordingSurface device;
        device.setFontBold(bold);
        RotatedTextOut(26, device, u"楷体_GB2312"_qs, 10, 0, 0, u"甲"_qs);
        EXPECT_EQ(device.createdFonts().at(0).lfWeight, bold ? 800 : 400);
    }
}

TEST(RotatedTextOut, HeightFromSizeAndPixelSize)
{
    struct Case {
        float size;
        double twipsPerPixel;
        int32_t height;
    };
    const Case cases[] = {
        {10, 2.4, -83},   // 83.33
        {9, 2.4, -75},    // 75 exactly
        {10, 1.2, -167},  // 166.67 at 1200 dpi
        {5, 2.4, -42},    // 41.67
        {9, 24, -8},      // 7.5: a half goes to the even neighbour
        {3, 24, -2},      // 2.5
        {0, 2.4, 0},
    };
    for (const Case &c : cases) {
        RecordingSurface device;
        device.setTwipsPerPixel(c.twipsPerPixel);
        RotatedTextOut(0, device, u"宋体"_qs, c.size, 0, 0, u"x"_qs);
        EXPECT_EQ(device.createdFonts().at(0).lfHeight, c.height) << c.size << " pt at " << c.twipsPerPixel;
    }
}

TEST(RotatedTextOut, EscapementIsTenthsOfADegree)
{
    struct Case {
        int16_t angle;
        int32_t escapement;
    };
    const Case cases[] = {{26, 260}, {0, 0}, {-45, -450}, {360, 3600}, {3276, 32760}, {-3276, -32760}};
    for (const Case &c : cases) {
        RecordingSurface device;
        RotatedTextOut(c.angle, device, u"宋体"_qs, 10, 0, 0, u"x"_qs);
        EXPECT_EQ(device.createdFonts().at(0).lfEscapement, c.escapement);
        EXPECT_EQ(device.createdFonts().at(0).lfOrientation, 0);
    }
}

TEST(RotatedTextOut, EscapementBeyondSixteenBitsOverflowsBeforeAnyFontIsMade)
{
    for (int16_t angle : {int16_t(3277), int16_t(-3277), int16_t(32767), int16_t(-32768)}) {
        RecordingSurface device;
        try {
            RotatedTextOut(angle, device, u"宋体"_qs, 10, 0, 0, u"x"_qs);
            ADD_FAILURE() << "angle " << angle << " did not overflow";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), 6);
        }
        EXPECT_TRUE(device.createdFonts().empty());
        EXPECT_TRUE(device.deviceTexts().empty());
    }
}

TEST(RotatedTextOut, EmptyTextStillMakesSelectsAndDeletesTheFont)
{
    RecordingSurface device;
    RotatedTextOut(26, device, u"楷体_GB2312"_qs, 10, 5, 6, QString());
    EXPECT_EQ(device.createdFonts().size(), 1u);
    const auto out = device.deviceTexts();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].count, 0);
    EXPECT_EQ(out[0].logFont.lfEscapement, 260);  // it was the selected font
    EXPECT_EQ(device.liveFonts(), 0);
    EXPECT_EQ(device.selectedFont(), 1u);  // the stock font again
}

TEST(RotatedTextOut, PutsBackTheFontSelectedBeforeAndLeavesNoHandle)
{
    RecordingSurface device;
    LogFont own;
    own.lfHeight = -50;
    const auto mine = device.CreateFontIndirect(own);
    device.SelectObject(mine);
    device.setCurrentX(3.5);
    device.setCurrentY(7.25);
    RotatedTextOut(26, device, u"楷体_GB2312"_qs, 10, 10, 20, u"张三"_qs);
    EXPECT_EQ(device.selectedFont(), mine);
    EXPECT_EQ(device.liveFonts(), 1);  // only the caller's own font remains
    EXPECT_EQ(device.CurrentX(), 3.5);
    EXPECT_EQ(device.CurrentY(), 7.25);
    EXPECT_TRUE(device.texts().empty());  // nothing went through Print
}

TEST(RotatedTextOut, FailingOutputStillReleasesTheFont)
{
    RecordingSurface device;
    device.failOn(u"TextOut"_qs);
    EXPECT_THROW(RotatedTextOut(26, device, u"宋体"_qs, 10, 0, 0, u"张三"_qs), RuntimeError);
    EXPECT_EQ(device.createdFonts().size(), 1u);
    EXPECT_EQ(device.liveFonts(), 0);
    EXPECT_EQ(device.selectedFont(), 1u);
}

TEST(RotatedTextOut, NoDeviceContextMeansNoFont)
{
    RecordingSurface device;
    device.failOn(u"hDC"_qs);
    EXPECT_THROW(RotatedTextOut(26, device, u"宋体"_qs, 10, 0, 0, u"张三"_qs), RuntimeError);
    EXPECT_TRUE(device.createdFonts().empty());
}

// The face name field holds 31 bytes and the NUL; a double-byte character
// that would not fit whole is left out.
TEST(RotatedFont, FaceNameIsCutToThirtyOneBytesBetweenCharacters)
{
    struct Case {
        QString face;
        QByteArray field;  // without the padding NULs
    };
    const QString sixteen = u"甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳"_qs;  // 32 bytes
    const QByteArray fifteenBytes = QByteArray::fromHex("bcd7d2d2b1fbb6a1ceecbcbab8fdd0c1c8c9b9efd7d3b3f3d2fac3aeb3bd");
    const Case cases[] = {
        {sixteen, fifteenBytes},                                   // 30 bytes: the 16th would end at byte 32
        {u"a"_qs + sixteen, QByteArray("a") + fifteenBytes},       // 31 bytes exactly
        {QString(40, u'x'), QByteArray(31, 'x')},
        {u"宋体"_qs, QByteArray::fromHex("cbcecce5")},
        {QString(), QByteArray()},
        {u"字😀体"_qs, QByteArray::fromHex("d7d63fcce5")},
    };
    for (const Case &c : cases) {
        const LogFont lf = rotatedFont(0, c.face, 10, false, 2.4);
        QByteArray expected = c.field;
        expected.append(32 - expected.size(), '\0');
        EXPECT_EQ(faceBytes(lf).toHex(), expected.toHex()) << c.face.toStdString();
    }
}

TEST(RotatedFont, SizeTooLargeForTheRecordOverflows)
{
    try {
        rotatedFont(0, u"宋体"_qs, 3.0e9f, false, 2.4);
        ADD_FAILURE() << "no overflow";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), 6);
    }
}

}  // namespace
}  // namespace zpchj::cheque
