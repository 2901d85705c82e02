// SPDX-License-Identifier: Apache-2.0
// What of a text reaches the paper, on both surfaces: the directional
// formatting characters never do (a name must print in the order it reads in
// the dialog), and a character the mapped face lacks is printed from an
// installed face that has it, the rest staying in the mapped face.
#include "fonts/face_names.h"
#include "fonts/font_mapping.h"
#include "print/face_runs.h"
#include "print/printable_text.h"
#include "destinations/printer_list.h"
#include "print/system_printer_surface.h"
#include "tests/support/pdf_printer_origin.h"
#include "tests/support/recording_surface.h"

#include "pdf_tools.h"

#include <QDir>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace zpchj::print {

using namespace destinations;
namespace {

using namespace pdftest;
using fonts::faceHasCharacter;
using fonts::fallbackFamily;
using fonts::mappedFamily;
using fonts::mappedFont;

constexpr double Tolerance = 0.05;  // mm

// 𠀀 and 𠀁, CJK Extension B: in none of the GB faces, in HanaMin (fonts-hanazono).
const QString ExtB0 = QString::fromUcs4(U"\U00020000");
const QString ExtB1 = QString::fromUcs4(U"\U00020001");

QDateTime jobTime()
{
    return QDateTime(QDate(2026, 12, 30), QTime(15, 30, 0));
}

struct PdfPrinter {
    QTemporaryDir dir;
    std::unique_ptr<SystemPrinterSurface> surface;

    PdfPrinter()
    {
        surface = std::make_unique<SystemPrinterSurface>(pdfPrinterName(),
                                                         std::make_unique<PdfDestination>(dir.path(), jobTime));
        surface->setJobTitle(u"发票清单"_qs);
        surface->setUnit(kUnitMillimetres);
    }
    QString file() const { return dir.filePath(u"发票清单 2026-12-30 153000.pdf"_qs); }
    void text(double x, double y, const QString &s)
    {
        surface->setX(x);
        surface->setY(y);
        surface->drawText(s);
    }
};

QString familyOf(const FaceRun &run)
{
    return QFontInfo(run.font).family();
}

// ---- directional formatting characters ---------------------------------------

// The sales list prints its header fields and goods lines straight from the
// document through the surface: a goods name handed over with an override
// must print as it was typed, and take the room of what prints.
TEST(PrintedText, RecordingSurfaceRecordsAndMeasuresOnlyWhatWouldPrint)
{
    RecordingSurface s;
    s.setFontSize(10);
    // 螺丝钉 three ems, "M8" two half ems: 4 x 200 twips.
    EXPECT_EQ(s.textWidth(u"\u202E螺丝钉M8"_qs), 800);
    EXPECT_EQ(s.textWidth(u"\u2067螺丝\u200F钉M\u061C8\u2069"_qs), 800);
    s.drawText(u"\u202E螺丝钉M8"_qs);
    s.drawText(u"\u202A北京\u202C\u200E某某商贸有限公司"_qs);
    ASSERT_EQ(s.texts().size(), 2u);
    EXPECT_EQ(s.texts()[0].text, u"螺丝钉M8"_qs);
    EXPECT_EQ(s.texts()[1].text, u"北京某某商贸有限公司"_qs);
    // A character outside the Basic Multilingual Plane is one character.
    EXPECT_EQ(s.textWidth(ExtB0 + ExtB1), 400);
}

TEST(PrintedText, SystemPrinterSurfacePrintsSalesListTextsInTheOrderTheyWereTyped)
{
    PdfPrinter p;
    SystemPrinterSurface &s = *p.surface;
    s.setFontName(u"宋体"_qs);
    s.setFontSize(9);
    const QString name = u"\u202E螺丝钉M8"_qs;
    const double width = s.textWidth(name);
    EXPECT_NEAR(width, s.textWidth(u"螺丝钉M8"_qs), 1e-9);
    p.text(20, 40, name);
    p.text(20, 60, u"\u2067北京\u2069\u200F某某\u202B商贸\u202C"_qs);
    s.endDocument();

    const auto all = words(p.file());
    const Word *goods = findWord(all, u"螺丝钉M8"_qs);
    ASSERT_NE(goods, nullptr) << "not printed as typed";
    EXPECT_NEAR(goods->xMin, tests::kPdfOriginMm + 20, Tolerance);
    EXPECT_NEAR(goods->xMax - goods->xMin, width, Tolerance);
    EXPECT_NE(findWord(all, u"北京某某商贸"_qs), nullptr);
    EXPECT_EQ(findWord(all, u"8M钉丝螺"_qs), nullptr);
}

// ---- characters the mapped face lacks -------------------------------------------

// HanaMin comes with the bootstrap (fonts-hanazono).
bool hanaMinInstalled()
{
    return !fallbackFamily(U'\U00020000').isEmpty();
}

TEST(FaceRuns, ACharacterTheMappedFaceLacksComesFromAnInstalledFaceThatHasIt)
{
    ASSERT_TRUE(hanaMinInstalled()) << "no face with CJK Extension B: scripts/bootstrap installs fonts-hanazono";
    EXPECT_TRUE(fallbackFamily(U'\U00020000').startsWith(u"HanaMin"_qs)) << fallbackFamily(U'\U00020000').toStdString();
    const QFont song = mappedFont(u"宋体"_qs, 12);
    const QString mapped = mappedFamily(u"宋体"_qs);
    ASSERT_FALSE(faceHasCharacter(song, U'\U00020000')) << mapped.toStdString() << " has Extension B after all";

    struct Case {
        QString text;
        QStringList runs;      // texts of the runs
        QList<bool> fallback;  // run drawn in the other face
    };
    const QString vs17 = QString::fromUcs4(U"\U000E0100");  // an ideographic variation selector
    const QString none = QString::fromUcs4(U"\U0002FFFD");  // unassigned: no face has it
    const Case cases[] = {
        {u"上海某某公司"_qs, {u"上海某某公司"_qs}, {false}},
        {u"上"_qs + ExtB0 + u"下"_qs, {u"上"_qs, ExtB0, u"下"_qs}, {false, true, false}},
        // 𠀁 is in HanaMinB only; 𠀀, in HanaMinA too, stays in the face in use.
        {ExtB1 + ExtB0 + u"AB"_qs, {ExtB1 + ExtB0, u"AB"_qs}, {true, false}},
        {u"王"_qs + ExtB0 + vs17 + u"明"_qs, {u"王"_qs, ExtB0 + vs17, u"明"_qs}, {false, true, false}},
        {u"上"_qs + none + u"下"_qs, {u"上"_qs + none + u"下"_qs}, {false}},  // prints its box, in the mapped face
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QList<FaceRun> runs = faceRuns(song, c.text);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (qsizetype i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i]);
            if (c.fallback[i]) {
                EXPECT_TRUE(familyOf(runs[i]).startsWith(u"HanaMin"_qs)) << familyOf(runs[i]).toStdString();
                // Same size and weight as the text around it.
                EXPECT_EQ(runs[i].font.pointSizeF(), 12);
                EXPECT_EQ(runs[i].font.weight(), song.weight());
            } else {
                EXPECT_EQ(runs[i].font, song);
                EXPECT_EQ(familyOf(runs[i]), mapped);
            }
        }
    }
    EXPECT_TRUE(faceRuns(song, QString()).isEmpty());
}

// Which characters cannot print: those no installed face has, each once, in
// order; never one another face draws (𠀀 from HanaMin), a mark that joins
// the character before it, or anything on a text asked about a second time
// once it printed whole. A lone surrogate is no character at all.
TEST(PrintableCheck, NamesOnlyTheCharactersNoInstalledFaceHas)
{
    const char32_t none = U'\U00013000', other = U'\U00013001';
    const QString extB = QString::fromUcs4(U"\U00020000");
    struct Case {
        QString text;
        QList<char32_t> unprintable;
    };
    const Case cases[] = {
        {u"上海某某公司 12345.67"_qs, {}},    {u"上海"_qs + extB + u"公司"_qs, {}},
        {u"e\u0301 \u3000"_qs, {}},           {QString::fromUcs4(U"上\U00013000海\U00013001\U00013000"), {none, other}},
        {u"上"_qs + QChar(0xD800), {0xD800}}, {u"上海某某公司 12345.67"_qs, {}},
    };
    const PrintableCheck song(fonts::kSongTi);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(song.unprintable(c.text), c.unprintable);
        EXPECT_EQ(unprintableCharacters(fonts::kKaiTi, true, c.text), c.unprintable);
    }
    EXPECT_EQ(characterList({none, other}), QString::fromUcs4(U"U+13000「\U00013000」、U+13001「\U00013001」"));
}

TEST(SystemPrinterSurfacePdf, ExtensionBPrintsInHanaMinAndTheRestInTheMappedFace)
{
    ASSERT_TRUE(hanaMinInstalled()) << "no face with CJK Extension B: scripts/bootstrap installs fonts-hanazono";
    PdfPrinter p;
    SystemPrinterSurface &s = *p.surface;
    s.setFontName(u"宋体"_qs);
    s.setFontSize(12);
    const QString payee = u"上海"_qs + ExtB0 + u"公司"_qs;
    const double width = s.textWidth(payee);
    const double em = 12 * MmPerPoint;
    p.text(20, 30, payee);
    s.endDocument();

    // Drawn in three stretches: two characters of the mapped face, the
    // Extension B character in HanaMin, two of the mapped face.
    const std::vector<TextRun> runs = textRuns(p.file());
    ASSERT_EQ(runs.size(), 3u);
    const QString song = mappedFamily(u"宋体"_qs);
    // "AR PL UMing CN" is embedded as "UMingCN".
    auto isSong = [&](const QString &pdfName) {
        return !pdfName.isEmpty() && QString(song).remove(u' ').toLower().endsWith(pdfName.toLower());
    };
    EXPECT_TRUE(isSong(runs[0].font)) << runs[0].font.toStdString();
    EXPECT_EQ(runs[0].glyphs, 2);
    EXPECT_TRUE(runs[1].font.startsWith(u"HanaMin"_qs)) << runs[1].font.toStdString();
    EXPECT_EQ(runs[1].glyphs, 1);
    EXPECT_TRUE(isSong(runs[2].font)) << runs[2].font.toStdString();
    EXPECT_EQ(runs[2].glyphs, 2);
    const QString fonts = run(u"pdffonts"_qs, {p.file()});
    EXPECT_TRUE(fonts.contains(u"UMing"_qs)) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(u"HanaMin"_qs)) << fonts.toStdString();

    // Every character one em wide, measured as drawn: the text ends where
    // textWidth said. Its glyph outside the Basic Multilingual Plane maps
    // back to 𠀀, so pdftotext reads the name whole, as copying and
    // searching find it.
    EXPECT_NEAR(width, 5 * em, 0.1);
    const auto all = words(p.file());
    const Word *left = findWord(all, payee);
    ASSERT_TRUE(left) << (all.empty() ? std::string() : all.front().text.toStdString());
    // From the printable corner, a quarter inch in.
    const double x0 = tests::kPdfOriginMm + 20;
    EXPECT_NEAR(left->xMin, x0, Tolerance);
    EXPECT_NEAR(left->xMax, x0 + width, Tolerance);
    // And the character itself is on the paper, between them.
    constexpr int dpi = 400;
    const QImage page = render(p.file(), 0, dpi);
    ASSERT_FALSE(page.isNull());
    bool ink = false;
    for (double x = x0 + 2.2 * em; x < x0 + 2.8 * em && !ink; x += 0.1)
        for (double y = left->yMin; y < left->yMax && !ink; y += 0.1)
            ink = darkNear(page, dpi, x, y, 0.05);
    EXPECT_TRUE(ink);
}

// The surface keeps the font it last gave the painter, so that a text in
// the same font as the one before is drawn without giving it again. A text
// whose last stretch was drawn in the other face leaves that face on the
// painter: the next text, all in the mapped face, must not print in it.
TEST(SystemPrinterSurfacePdf, ATextAfterOneEndingInAnotherFaceIsInTheMappedFaceAgain)
{
    ASSERT_TRUE(hanaMinInstalled()) << "no face with CJK Extension B: scripts/bootstrap installs fonts-hanazono";
    PdfPrinter p;
    SystemPrinterSurface &s = *p.surface;
    s.setFontName(u"宋体"_qs);
    s.setFontSize(12);
    p.text(20, 30, u"上海"_qs);
    p.text(20, 40, u"王"_qs + ExtB0);
    p.text(20, 50, u"公司"_qs);
    s.endDocument();

    const std::vector<TextRun> runs = textRuns(p.file());
    // 上海 and 王 in one stretch of the mapped face, 𠀀 in HanaMin, 公司 in
    // the mapped face.
    ASSERT_EQ(runs.size(), 3u);
    const QString song = QString(mappedFamily(u"宋体"_qs)).remove(u' ').toLower();
    EXPECT_TRUE(song.endsWith(runs[0].font.toLower())) << runs[0].font.toStdString();
    EXPECT_EQ(runs[0].glyphs, 3);
    EXPECT_TRUE(runs[1].font.startsWith(u"HanaMin"_qs)) << runs[1].font.toStdString();
    EXPECT_TRUE(song.endsWith(runs[2].font.toLower())) << runs[2].font.toStdString();
    EXPECT_EQ(runs[2].glyphs, 2);
}

}  // namespace
}  // namespace zpchj::print
