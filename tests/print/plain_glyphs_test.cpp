// SPDX-License-Identifier: Apache-2.0
// A plain line is measured from its glyphs alone: it must come out exactly as
// wide as the laid-out line that the printer surface measured before, in
// every mapped face, size and weight the layouts use; a line the shaper
// would change is left to the layout.
#include "fonts/font_mapping.h"
#include "print/plain_glyphs.h"
#include "print/printer_dots.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace zpchj::print {
namespace {

using fonts::mappedFont;

TEST(PlainGlyphs, APlainLineIsAsWideAsItsLayoutInEveryMappedFace)
{
    PrinterDots printer;
    const QStringList texts = {u"不锈钢保温杯"_qs,
                               u"办公用品电脑显示器键盘鼠标打印机墨盒"_qs,
                               u"XH-12345"_qs,
                               u"12345.67"_qs,
                               u"999.9999"_qs,
                               u"13%"_qs,
                               u"第 1 页／共 3 页"_qs,
                               u"购货单位：　北京某某科技有限公司"_qs,
                               u"2024年03月15日"_qs,
                               u"AVATAR To fi"_qs,
                               u"(规格) [型号] 《名称》"_qs};
    PlainFaces faces;
    int plainInSongTi = 0;
    for (const QString &face : {u"宋体"_qs, u"楷体_GB2312"_qs, u"华文细黑"_qs, u"Garamond"_qs})
        for (double size : {9.0, 8.3, 7.0, 18.0})
            for (bool bold : {false, true}) {
                const QFont font(mappedFont(face, size, bold), &printer);
                PlainGlyphs plain(font, faces);
                const QFontMetricsF metrics(font, &printer);
                for (const QString &text : texts) {
                    double width = -1;
                    if (!plain.width(text, &width))
                        continue;
                    EXPECT_EQ(width, metrics.horizontalAdvance(text))
                        << qPrintable(face) << ' ' << size << ' ' << bold << ' ' << qPrintable(text);
                    if (face == u"宋体"_qs)
                        ++plainInSongTi;
                }
            }
    // The goods lines' texts are plain in the list's face.
    EXPECT_EQ(plainInSongTi, 4 * 2 * (texts.size() - 1)) << "only the Latin ligature and kerning line is laid out";
}

TEST(PlainGlyphs, ALineTheShaperWouldChangeIsLeftToTheLayout)
{
    PrinterDots printer;
    PlainFaces faces;
    PlainGlyphs plain(QFont(mappedFont(u"宋体"_qs, 9), &printer), faces);
    const QStringList texts = {
        u"e\u0301"_qs,                                  // a combining mark
        u"1\u20442"_qs,                                 // a fraction slash
        u"a\u200Db"_qs,                                 // a zero-width joiner
        u"a\tb"_qs,                                     // a control character
        u"\u05D0\u05D1"_qs,                             // right to left
        u"\u0628\u0627"_qs,                             // joined Arabic
        u"\uAC00"_qs,                                   // Hangul
        u"上海"_qs + QString::fromUcs4(U"\U00020000"),  // a character outside the face (and a surrogate pair)
    };
    for (const QString &text : texts) {
        double width = -1;
        EXPECT_FALSE(plain.width(text, &width)) << qPrintable(text);
        EXPECT_EQ(width, -1);
    }
    double width = -1;
    EXPECT_TRUE(plain.width(u""_qs, &width));
    EXPECT_EQ(width, 0);
}

}  // namespace
}  // namespace zpchj::print
