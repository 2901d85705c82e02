// SPDX-License-Identifier: Apache-2.0
// The PDF writer's files as other programs read them: qpdf finds no fault,
// pdffonts shows every face embedded as a tagged subset, pdftotext gives
// every character back (𠀀 too), Ghostscript and poppler render every page
// without a word of complaint, bold prints bold, and a file that could not
// be written whole is never handed on.
#include "pdf/pdf_writer.h"

#include "core/errno_text.h"
#include "core/runtime_error.h"
#include "destinations/printer_list.h"
#include "print/system_printer_surface.h"
#include "pdf/pdf_syntax.h"
#include "saleslist/list_print.h"
#include "saleslist/list_view.h"

#include "pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainterPath>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zpchj::print {

using namespace destinations;
namespace {

using namespace pdftest;
using pdf::PdfWriter;

QDateTime jobTime()
{
    return QDateTime(QDate(2026, 12, 30), QTime(15, 30, 0));
}

const QString ExtB0 = QString::fromUcs4(U"\U00020000");

bool haveTools()
{
    for (const char *tool : {"qpdf", "gs", "pdffonts", "pdftotext", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromUtf8(tool)).isEmpty())
            return false;
    return true;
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
    void text(const char *face, float size, bool bold, double x, double y, const QString &s)
    {
        surface->setFontName(QString::fromUtf8(face));
        surface->setFontSize(size);
        surface->setFontBold(bold);
        surface->setX(x);
        surface->setY(y);
        surface->drawText(s);
    }
};

// Everything a file of the surface can hold: the list's faces, bold, the
// Extension B character from its fallback face, text at an angle, lines,
// boxes, and pages of two sizes.
QString everything(PdfPrinter &p)
{
    SystemPrinterSurface &s = *p.surface;
    s.setPageWidthTwips(int(std::lround(220 / 25.4 * 1440)));
    s.setPageHeightTwips(int(std::lround(279 / 25.4 * 1440)));
    p.text("华文细黑", 18, true, 55, 15, u"销售货物或者提供应税劳务清单"_qs);
    p.text("宋体", 11, false, 5, 31, u"购货单位名称：上海某某贸易有限公司"_qs);
    p.text("宋体", 9, false, 5, 70, u"张"_qs + ExtB0 + u"三 A4复印纸 12345.67"_qs);
    p.text("楷体_GB2312", 9, false, 12, 252, u"注：本清单一式两份"_qs);
    p.text("Garamond", 10, false, 5, 90, u"Office ffi fl"_qs);
    s.drawLine(5, 57, 210, 235, true);
    s.drawLine(18, 57, 18, 235);
    s.textAtAngle(200, 4000, 26, u"楷体_GB2312"_qs, 167, false, u"上海某某公司"_qs);
    s.setPageWidthTwips(int(std::lround(210 / 25.4 * 1440)));
    s.setPageHeightTwips(int(std::lround(297 / 25.4 * 1440)));
    s.newPage();
    p.text("宋体", 9, false, 20, 20, u"第二页"_qs);
    s.endDocument();
    return p.file();
}

class PdfFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveTools())
            GTEST_SKIP() << "qpdf, ghostscript and poppler-utils are needed (scripts/bootstrap)";
    }
};

TEST_F(PdfFile, QpdfFindsNoFault)
{
    PdfPrinter p;
    const QString file = everything(p);
    int code = -1;
    const QString out = run(u"qpdf"_qs, {u"--check"_qs, file}, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(u"No syntax or stream encoding errors"_qs)) << out.toStdString();
    EXPECT_FALSE(out.contains(u"WARNING"_qs, Qt::CaseInsensitive)) << out.toStdString();
}

TEST_F(PdfFile, EveryFaceIsEmbeddedOnceAsATaggedSubsetWithAToUnicodeMap)
{
    PdfPrinter p;
    const QString fonts = run(u"pdffonts"_qs, {everything(p)});
    const QStringList rows = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_GE(rows.size(), 5) << fonts.toStdString();  // 宋体, 华文细黑, 楷体, Garamond, HanaMin
    QStringList names;
    static const QRegularExpression row(
        uR"(^([A-Z]{6})\+(\S+)\s+CID (TrueType|Type 0C)\s+Identity-H\s+yes yes yes\s)"_qs);
    for (const QString &r : rows) {
        const auto m = row.match(r);
        EXPECT_TRUE(m.hasMatch()) << r.toStdString();
        names << m.captured(2);
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), rows.size()) << "a face embedded twice: " << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(u"HanaMin"_qs)) << fonts.toStdString();
}

// Every embedded subset keeps the outline of glyph 0, the face's box: a
// glyph a face lacks prints as a box, never as a blank.
TEST_F(PdfFile, EverySubsetKeepsTheOutlineOfGlyph0)
{
    PdfPrinter p;
    const QString file = everything(p);
    QTemporaryDir dir;
    const QString plain = dir.filePath(u"plain.pdf"_qs);
    int code = -1;
    run(u"qpdf"_qs, {u"--qdf"_qs, u"--object-streams=disable"_qs, file, plain}, &code);
    ASSERT_EQ(code, 0);
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    static const QRegularExpression fontFile(uR"(/FontFile[23] (\d+) 0 R)"_qs);
    int subsets = 0;
    for (auto it = fontFile.globalMatch(QString::fromLatin1(f.readAll())); it.hasNext();) {
        const QString object = it.next().captured(1);
        QProcess show;
        show.start(u"qpdf"_qs, {u"--show-object="_qs + object, u"--filtered-stream-data"_qs, plain});
        ASSERT_TRUE(show.waitForFinished(60000));
        const QRawFont face(show.readAllStandardOutput(), 20);
        ASSERT_TRUE(face.isValid()) << "object " << object.toStdString();
        EXPECT_FALSE(face.pathForGlyph(0).isEmpty()) << face.familyName().toStdString() << " has an empty glyph 0";
        ++subsets;
    }
    EXPECT_GE(subsets, 4);  // the Song, Kai, Hei, Garamond stand-ins and the Extension B face
}

TEST_F(PdfFile, EveryCharacterReadsBackTheExtensionBOneIncluded)
{
    PdfPrinter p;
    const QString text = run(u"pdftotext"_qs, {everything(p), u"-"_qs});
    for (const QString &expected :
         {u"销售货物或者提供应税劳务清单"_qs, u"购货单位名称：上海某某贸易有限公司"_qs, u"张"_qs + ExtB0 + u"三"_qs,
          u"A4复印纸"_qs, u"12345.67"_qs, u"注：本清单一式两份"_qs, u"第二页"_qs})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in:\n" << text.toStdString();
    // The Latin ligatures of the Garamond stand-in read back as letters.
    EXPECT_TRUE(text.contains(u"Office"_qs) || text.contains(u"Of\uFB01ce"_qs)) << text.toStdString();
}

TEST_F(PdfFile, GhostscriptAndPopplerRenderEveryPageWithoutAWarning)
{
    PdfPrinter p;
    const QString file = everything(p);
    int code = -1;
    const QString gs = run(
        u"gs"_qs, {u"-q"_qs, u"-dNOPAUSE"_qs, u"-dBATCH"_qs, u"-dSAFER"_qs, u"-sDEVICE=nullpage"_qs, file}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(gs.trimmed().isEmpty()) << gs.toStdString();
    QTemporaryDir out;
    const QString ppm = run(u"pdftoppm"_qs, {u"-r"_qs, u"72"_qs, file, out.filePath(u"page"_qs)}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ppm.trimmed().isEmpty()) << ppm.toStdString();
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(PdfFile, EachPageIsItsSheetExactly)
{
    PdfPrinter p;
    const QString info = run(u"pdfinfo"_qs, {u"-f"_qs, u"1"_qs, u"-l"_qs, u"2"_qs, u"-box"_qs, everything(p)});
    // 12472 x 15817 twips (220 x 279 mm to the twip) and A4, to a
    // ten-thousandth of a point: no box rounded to whole points.
    EXPECT_TRUE(info.contains(u"Page    1 MediaBox:      0.00     0.00   623.60   790.85"_qs)) << info.toStdString();
    EXPECT_TRUE(info.contains(u"Page    2 MediaBox:      0.00     0.00   595.28   841.89"_qs)) << info.toStdString();
    QFile f(p.file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    EXPECT_TRUE(data.contains("/MediaBox [0 0 623.6 790.85]")) << "220 x 279 mm";
    EXPECT_TRUE(data.contains("/MediaBox [0 0 595.2756 841.8898]")) << "A4";
}

// Counts the dark pixels of a page in a box, millimetres.
int ink(const QImage &page, int dpi, double x0, double y0, double x1, double y1)
{
    const double s = dpi / 25.4;
    int n = 0;
    for (int y = int(y0 * s); y < int(y1 * s); ++y)
        for (int x = int(x0 * s); x < int(x1 * s); ++x)
            if (page.valid(x, y) && qGray(page.pixel(x, y)) < 128)
                ++n;
    return n;
}

// The list's title asks for 华文细黑 18 pt bold, a face without a bold cut:
// it is drawn filled and stroked (text render mode 2), so it prints darker
// than the same text not bold, at the same places.
TEST_F(PdfFile, BoldInAFaceWithoutABoldCutIsFilledAndStroked)
{
    PdfPrinter p;
    SystemPrinterSurface &s = *p.surface;
    const QString title = u"销售货物"_qs;
    p.text("华文细黑", 18, true, 20, 20, title);
    p.text("华文细黑", 18, false, 20, 50, title);
    s.setFontName(u"华文细黑"_qs);
    s.setFontBold(true);
    const double boldWidth = s.textWidth(title);
    s.setFontBold(false);
    EXPECT_DOUBLE_EQ(boldWidth, s.textWidth(title)) << "bold must not move the layout";
    s.endDocument();

    QTemporaryDir dir;
    const QString plain = dir.filePath(u"plain.pdf"_qs);
    int code = -1;
    run(u"qpdf"_qs, {u"--qdf"_qs, u"--object-streams=disable"_qs, p.file(), plain}, &code);
    ASSERT_EQ(code, 0);
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(f.readAll());
    static const QRegularExpression text(uR"(BT\n/(F\d+) ([\d.]+) Tf\n(2 Tr ([\d.]+) w\n)?)"_qs);
    std::vector<QRegularExpressionMatch> texts;
    for (auto it = text.globalMatch(content); it.hasNext();)
        texts.push_back(it.next());
    ASSERT_EQ(texts.size(), 2u) << content.toStdString();
    EXPECT_FALSE(texts[0].captured(3).isEmpty()) << "the bold text is not stroked";
    EXPECT_GT(texts[0].captured(4).toDouble(), 0.3);  // 3 % of 18 pt
    EXPECT_TRUE(texts[1].captured(3).isEmpty()) << "the plain text is stroked";
    EXPECT_TRUE(content.contains(u"0 Tr\nET"_qs)) << "the render mode must not outlive the bold text";

    const auto all = words(p.file());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NEAR(all[0].xMin, all[1].xMin, 0.001);
    EXPECT_NEAR(all[0].xMax, all[1].xMax, 0.001);
    constexpr int dpi = 300;
    const QImage page = render(p.file(), 0, dpi);
    ASSERT_FALSE(page.isNull());
    const int bold = ink(page, dpi, all[0].xMin - 1, all[0].yMin - 1, all[0].xMax + 1, all[0].yMax + 1);
    const int thin = ink(page, dpi, all[1].xMin - 1, all[1].yMin - 1, all[1].xMax + 1, all[1].yMax + 1);
    EXPECT_GT(bold, thin * 1.15) << bold << " dark pixels bold, " << thin << " not bold";
}

// The list printed in full: its title, 华文细黑 18 pt bold, is drawn filled
// and stroked on every page, character by character; nothing else on the
// page is bold.
TEST_F(PdfFile, TheFullPrintTitleIsBoldOnEveryPage)
{
    QTemporaryDir folder;
    class OnePrinter : public Printers {
    public:
        explicit OnePrinter(const QString &dir)
            : m_surface(pdfPrinterName(), std::make_unique<PdfDestination>(dir, jobTime))
        {
        }
        int count() const override { return 1; }
        QString deviceName(int) const override { return m_surface.deviceName(); }
        bool setCurrent(int position) override { return position == 0; }
        PrinterSurface &current() override { return m_surface; }

    private:
        SystemPrinterSurface m_surface;
    } printers(folder.path());
    saleslist::SalesListData list;
    list.headers = {u"上海某某贸易有限公司"_qs, u"北京某某科技有限公司"_qs,
                    u"3100084140"_qs,           u"01234567"_qs,
                    u"2024年03月15日"_qs,       u"张三"_qs};
    for (int n = 1; n <= 30; ++n)
        list.addRow(
            {QStringLiteral("货品%1").arg(n), u""_qs, u"个"_qs, u"1"_qs, u"1"_qs, u"1"_qs, u"13%"_qs, u"0.13"_qs});
    list.amountTotal = u"30"_qs;
    list.taxTotal = u"3.9"_qs;
    ASSERT_EQ(saleslist::dyfpqd(saleslist::salesListJob(list, 0, 0, 0, true), printers).result, PrintResult::Printed);
    const QString pdf = folder.filePath(u"发票清单 2026-12-30 153000.pdf"_qs);
    ASSERT_TRUE(QFileInfo::exists(pdf));

    const QString plain = folder.filePath(u"plain.pdf"_qs);
    int code = -1;
    run(u"qpdf"_qs, {u"--qdf"_qs, u"--object-streams=disable"_qs, pdf, plain}, &code);
    ASSERT_EQ(code, 0);
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(f.readAll());
    static const QRegularExpression text(uR"(BT\n/F\d+ ([\d.]+) Tf\n(2 Tr )?)"_qs);
    int bold = 0, boldAt18 = 0, texts = 0;
    for (auto it = text.globalMatch(content); it.hasNext();) {
        const auto m = it.next();
        ++texts;
        if (!m.captured(2).isEmpty()) {
            ++bold;
            if (m.captured(1) == u"18")
                ++boldAt18;
        }
    }
    EXPECT_GT(texts, 100);
    EXPECT_EQ(bold, 2 * 14) << "two pages of the title's 14 characters";
    EXPECT_EQ(boldAt18, bold);
}

// A face that has its own bold cut prints it, not strokes on top.
TEST_F(PdfFile, AFaceWithABoldCutPrintsThatCut)
{
    PdfPrinter p;
    p.text("Garamond", 12, true, 20, 20, u"Total"_qs);
    p.surface->endDocument();
    const QString fonts = run(u"pdffonts"_qs, {p.file()});
    EXPECT_TRUE(fonts.contains(u"Bold"_qs)) << fonts.toStdString();
}

// A number no page can hold (a shift of 1e18, a NaN from a broken
// measure) never makes an unreadable page.
TEST_F(PdfFile, CoordinatesFarOffThePageStillMakeAReadableFile)
{
    PdfPrinter p;
    SystemPrinterSurface &s = *p.surface;
    for (double v :
         {1e18, -1e18, 3.4e38, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        p.text("宋体", 9, false, v, 10, u"甲"_qs);
        p.text("宋体", 9, false, 10, v, u"乙"_qs);
        s.drawLine(v, 0, 10, v);
        s.drawLine(0, v, v, 10, true);
    }
    p.text("宋体", 9, false, 10, 10, u"丙"_qs);
    s.endDocument();
    int code = -1;
    const QString out = run(u"qpdf"_qs, {u"--check"_qs, p.file()}, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    const QString text = run(u"pdftotext"_qs, {p.file(), u"-"_qs}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(text.contains(u"丙"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Error"_qs)) << text.toStdString();
}

// Pages are streamed: by the time the last page starts, all the pages
// before it are in the file, not held in memory.
TEST(PdfWriter, PagesGoToTheFileAsTheyEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"pages.pdf"_qs);
    PdfWriter w(path, u"发票清单"_qs, 0);  // stored, so that the sizes are plain to see
    for (int page = 0; page < 1000; ++page) {
        w.beginPage(623.622, 790.866);
        for (int i = 0; i < 200; ++i)
            w.line(10, 10 + i, 600, 10 + i, 0.12);
    }
    const qint64 before = QFileInfo(path).size();
    w.finish();
    const qint64 after = QFileInfo(path).size();
    // Outstanding at most: the write buffer (256 KB), the open page, and
    // the page tree and trailer.
    EXPECT_LT(after - before, 320 * 1024) << before << " of " << after << " bytes written before the end";
    EXPECT_EQ(w.pages(), 1000);
}

// ---- whole or absent -------------------------------------------------------

TEST(PdfWriter, AFullDiskFailsTheDocumentWithTheSystemsReason)
{
    if (!QFileInfo::exists(u"/dev/full"_qs))
        GTEST_SKIP() << "no /dev/full";
    PdfWriter w(u"/dev/full"_qs, u"发票清单"_qs);
    w.beginPage(600, 800);
    w.line(0, 0, 100, 100, 0.1);
    try {
        w.finish();
        FAIL() << "a file that went nowhere was finished";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        EXPECT_NE(std::string(e.what()).find(errnoText(ENOSPC).toStdString()), std::string::npos) << e.what();
    }
}

TEST(PdfWriter, AFileThatCannotBeMadeFailsAtOnce)
{
    try {
        PdfWriter w(u"/nonexistent-folder/x.pdf"_qs, u"x"_qs);
        FAIL() << "opened";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        EXPECT_NE(std::string(e.what()).find(errnoText(ENOENT).toStdString()), std::string::npos) << e.what();
    }
}

// A destination whose file lies on a full disk: the surface must fail the
// document, give the file back to be removed, and never deliver it.
class FullDisk : public PrintDestination {
public:
    int aborted = 0, finished = 0;
    void check() override {}
    QMarginsF printableMargins(const QPageSize &) override { return {}; }
    QString beginJob(const QString &) override { return u"/dev/full"_qs; }
    Delivery finishJob(const QString &file, const QString &, const QPageSize &, int) override
    {
        ++finished;
        return {file, 0, 0, false, {}};
    }
    void abortJob(const QString &) override { ++aborted; }
};

TEST(PdfWriter, TheSurfaceNeverDeliversAFileThatWasNotWrittenWhole)
{
    if (!QFileInfo::exists(u"/dev/full"_qs))
        GTEST_SKIP() << "no /dev/full";
    auto destination = std::make_unique<FullDisk>();
    FullDisk &full = *destination;
    SystemPrinterSurface s(pdfPrinterName(), std::move(destination));
    s.setUnit(kUnitMillimetres);
    s.setX(10);
    s.setY(10);
    s.drawText(u"上海某某公司"_qs);
    try {
        s.endDocument();
        FAIL() << "endDocument reported the document printed";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        EXPECT_TRUE(s.lastError().contains(errnoText(ENOSPC))) << s.lastError().toStdString();
    }
    EXPECT_EQ(full.aborted, 1);
    EXPECT_EQ(full.finished, 0);
    EXPECT_TRUE(s.lastDelivery().file.isEmpty());
    EXPECT_FALSE(s.inDocument());
}

// A destination that cannot say where its printable area lies for the
// first few questions (a CUPS that did not answer), and answers after.
class MarginsUnanswered : public PrintDestination {
public:
    int unanswered = 1, aborted = 0, finished = 0;
    QString folder;
    void check() override {}
    QMarginsF printableMargins(const QPageSize &) override
    {
        if (unanswered > 0 && unanswered--)
            throw RuntimeError(errors::kPrinterError, "打印机 Q：读不到纸张的可打印区域：CUPS 打印服务没有应答");
        return {6.35, 12.7, 6.35, 12.7};
    }
    QString beginJob(const QString &) override { return folder + u"/job.pdf"_qs; }
    Delivery finishJob(const QString &file, const QString &, const QPageSize &, int) override
    {
        ++finished;
        return {file, 0, 0, false, {}};
    }
    void abortJob(const QString &file) override
    {
        ++aborted;
        QFile::remove(file);
    }
};

// A job that laid out or left out anything without its printable area (a
// stub row measured by printableHeight, the first text) is not delivered, even
// when the printer answers later: it would print shifted by the margins.
TEST(PdfWriter, ADocumentPlacedWithoutItsPrintableAreaIsNeverDelivered)
{
    QTemporaryDir dir;
    for (const bool measuredFirst : {true, false}) {
        SCOPED_TRACE(measuredFirst ? "measured before the first text" : "the first text");
        auto destination = std::make_unique<MarginsUnanswered>();
        MarginsUnanswered &d = *destination;
        d.folder = dir.path();
        SystemPrinterSurface s(u"Q"_qs, std::move(destination));
        s.setUnit(kUnitMillimetres);
        if (measuredFirst)
            EXPECT_THROW((void)s.printableHeight(), RuntimeError);
        else
            EXPECT_THROW(s.drawText(u"北京某某商贸有限公司"_qs), RuntimeError);
        s.setY(10);
        try {
            s.drawText(u"壹佰元整"_qs);  // the printer answers now
        } catch (const RuntimeError &) {
        }
        try {
            s.endDocument();
            ADD_FAILURE() << "endDocument reported the document printed";
        } catch (const RuntimeError &e) {
            EXPECT_NE(std::string(e.what()).find("读不到纸张的可打印区域"), std::string::npos) << e.what();
        }
        EXPECT_EQ(d.finished, 0);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"job.pdf"_qs)));
        // The next document, placed on the area, goes out.
        s.drawText(u"壹佰元整"_qs);
        EXPECT_NO_THROW(s.endDocument());
        EXPECT_EQ(d.finished, 1);
        QFile::remove(dir.filePath(u"job.pdf"_qs));
    }
}

}  // namespace
}  // namespace zpchj::print

namespace zpchj::pdf {
namespace {

// The content streams' numbers are written digit by digit: the very text
// std::to_chars gives with three decimals (appendFixed), trailing zeros cut,
// for the numbers of a page, halves of a thousandth and what lies a hair
// beside them, negatives and numbers beyond a page included.
TEST(PdfNumbers, WrittenAsAppendFixedWritesThemWithThreeDecimals)
{
    std::vector<double> values = {0,           -0.0,     0.0004,
                                  0.0005,      0.0015,   -0.0005,
                                  -0.0004,     0.0625,   1.0625,
                                  841.8898,    595.2756, 12.5,
                                  -3.25,       0.12,     0.36,
                                  1e6,         -1e6,     999999.9995,
                                  1e9,         1e12,     -1e12,
                                  0.1 + 0.2,   2.675,    1.0005,
                                  4.35,        123.4565, std::numeric_limits<double>::infinity(),
                                  std::nan("")};
    for (int i = 0; i < 200000; ++i) {
        // Thousandths and halves of them over a page, and their neighbours.
        const double v = (i % 2 ? -1 : 1) * (i * 7.0 + (i % 3) * 0.5) / 1000.0;
        values.push_back(v);
        values.push_back(std::nextafter(v, 1e9));
        values.push_back(std::nextafter(v, -1e9));
        values.push_back(v * 1.000000001);
    }
    for (const double v : values) {
        std::string fast, fixed;
        appendNumber(fast, v);
        pdf::appendFixed(fixed, v, 3);
        ASSERT_EQ(fast, fixed) << std::hexfloat << v;
    }
}

}  // namespace
}  // namespace zpchj::pdf
