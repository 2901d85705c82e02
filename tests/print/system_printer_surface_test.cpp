// SPDX-License-Identifier: Apache-2.0
// The system printers' surface end to end on the built-in PDF printer: where texts,
// lines and boxes land, the fonts in the file, the rotated text, the paper
// form, and how the files are named and kept whole.
#include "print/system_printer_surface.h"

#include "cheque/cheque_print.h"
#include "cheque/rotated_text.h"
#include "core/runtime_error.h"
#include "destinations/printer_list.h"
#include "saleslist/paper_form.h"
#include "tests/support/pdf_printer_origin.h"
#include "tests/support/recording_surface.h"

#include "pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zpchj::print {

using namespace destinations;
namespace {

using namespace pdftest;

constexpr double Tolerance = 0.05;  // mm
// Positions count from the printable corner, a quarter inch in from the
// paper's, on both axes.
constexpr double O = tests::kPdfOriginMm;

QDateTime jobTime()
{
    return QDateTime(QDate(2026, 12, 30), QTime(15, 30, 0));
}

struct PdfPrinter {
    QTemporaryDir dir;
    PdfDestination *destination = nullptr;
    std::unique_ptr<SystemPrinterSurface> surface;

    explicit PdfPrinter(const QString &folder = {})
    {
        auto d = std::make_unique<PdfDestination>(folder.isEmpty() ? dir.path() : folder, jobTime);
        destination = d.get();
        surface = std::make_unique<SystemPrinterSurface>(pdfPrinterName(), std::move(d));
        surface->setJobTitle(u"发票清单"_qs);
    }
    QString file() const { return dir.filePath(u"发票清单 2026-12-30 153000.pdf"_qs); }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    void text(double x, double y, const QString &s)
    {
        surface->setX(x);
        surface->setY(y);
        surface->drawText(s);
    }
};

TEST(SystemPrinterSurfacePdf, TextsLandAtTheirTopLeftCornerInMillimetresAndCentimetres)
{
    PdfPrinter p;
    SystemPrinterSurface &s = *p.surface;
    s.setUnit(kUnitMillimetres);
    s.setFontName(u"宋体"_qs);
    s.setFontSize(12);
    p.text(25.0, 40.0, u"ABC定位"_qs);
    p.text(100.5, 200.25, u"Xyz"_qs);
    s.setFontSize(9);
    p.text(3.3, 287.1, u"底边"_qs);
    s.newPage();
    s.setUnit(kUnitCentimetres);
    s.setFontName(u"楷体_GB2312"_qs);
    s.setFontSize(10);
    p.text(6.9, 1.99, u"第二页"_qs);
    s.endDocument();

    ASSERT_TRUE(QFileInfo::exists(p.file())) << p.entries().join(u", "_qs).toStdString();
    EXPECT_EQ(p.entries(), QStringList{u"发票清单 2026-12-30 153000.pdf"_qs});  // no temporary left

    const auto all = words(p.file());
    struct Expect {
        QString text;
        int page;
        double x, y;
    };
    const Expect expected[] = {
        {u"ABC定位"_qs, 0, 25.0, 40.0},
        {u"Xyz"_qs, 0, 100.5, 200.25},
        {u"底边"_qs, 0, 3.3, 287.1},
        {u"第二页"_qs, 1, 69.0, 19.9},
    };
    for (const Expect &e : expected) {
        const Word *w = findWord(all, e.text);
        ASSERT_NE(w, nullptr) << e.text.toStdString();
        EXPECT_EQ(w->page, e.page) << e.text.toStdString();
        EXPECT_NEAR(w->xMin, O + e.x, Tolerance) << e.text.toStdString();
        EXPECT_NEAR(w->yMin, O + e.y, Tolerance) << e.text.toStdString();
    }
    const auto sizes = pageSizes(p.file());
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_NEAR(sizes[0].width(), 210, 0.2);  // A4, the whole sheet
    EXPECT_NEAR(sizes[0].height(), 297, 0.2);
}

TEST(SystemPrinterSurfacePdf, MeasuresTextAsItIsDrawn)
{
    PdfPrinter p;
    SystemPrinterSurface &s = *p.surface;
    s.setUnit(kUnitMillimetres);
    s.setFontName(u"宋体"_qs);
    s.setFontSize(11);
    const QString text = u"上海某某贸易有限公司"_qs;
    const double w = s.textWidth(text);
    const double h = s.textHeight(text);
    p.text(20, 30, text);
    s.setFontName(u"华文细黑"_qs);
    s.setFontSize(18);
    const double w2 = s.textWidth(u"销售货物清单"_qs);
    p.text(20, 60, u"销售货物清单"_qs);
    s.endDocument();

    // Chinese characters of an 11 pt face are one em wide each: 10 x 11 pt.
    EXPECT_NEAR(w, 10 * 11 * MmPerPoint, 0.1);
    EXPECT_GT(h, 11 * MmPerPoint);  // ascent plus descent exceed the em
    const auto all = words(p.file());
    const Word *a = findWord(all, text);
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->xMax - a->xMin, w, Tolerance);
    EXPECT_NEAR(a->yMax - a->yMin, h, 0.1);
    const Word *b = findWord(all, u"销售货物清单"_qs);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->xMax - b->xMin, w2, Tolerance);
    EXPECT_NEAR(b->xMin, O + 20, Tolerance);
}

TEST(SystemPrinterSurfacePdf, LinesAndBoxesAppearWhereAsked)
{
    PdfPrinter p;
    SystemPrinterSurface &s = *p.surface;
    s.setUnit(kUnitMillimetres);
    s.drawLine(20, 100, 120, 100);  // across
    s.drawLine(150, 30, 150, 90);   // down
    s.newPage();
    s.drawLine(30, 150, 90, 200, true);  // box outline
    s.endDocument();

    constexpr int dpi = 400;
    const QImage one = render(p.file(), 0, dpi);
    const QImage two = render(p.file(), 1, dpi);
    ASSERT_FALSE(one.isNull());
    ASSERT_FALSE(two.isNull());
    // On the line, and clear of it by half a millimetre.
    for (double x : {20.2, 70.0, 119.8})
        EXPECT_TRUE(darkNear(one, dpi, O + x, O + 100)) << x;
    EXPECT_FALSE(darkNear(one, dpi, O + 70, O + 100.5));
    EXPECT_FALSE(darkNear(one, dpi, O + 70, O + 99.5));
    EXPECT_FALSE(darkNear(one, dpi, O + 121, O + 100));  // ends where asked
    EXPECT_TRUE(darkNear(one, dpi, O + 150, O + 60));
    EXPECT_FALSE(darkNear(one, dpi, O + 150.5, O + 60));
    EXPECT_FALSE(darkNear(one, dpi, O + 150, O + 91));
    // The box is on page two only, its four sides drawn and its inside empty.
    EXPECT_FALSE(darkNear(one, dpi, O + 30, O + 175));
    for (auto [x, y] : {std::pair{30.0, 175.0}, {90.0, 175.0}, {60.0, 150.0}, {60.0, 200.0}})
        EXPECT_TRUE(darkNear(two, dpi, O + x, O + y)) << x << "," << y;
    EXPECT_FALSE(darkNear(two, dpi, O + 60, O + 175, 5));
    EXPECT_FALSE(darkNear(two, dpi, O + 70, O + 100));  // page one's line is not repeated
}

// Text and lines more than 10 m off the page (a shift of 1e18 mm) are left
// out, never written: numbers of that size are beyond what PDF readers and
// printer drivers take. The page keeps what was drawn on it.
TEST(SystemPrinterSurfacePdf, DrawingFarOffThePageIsLeftOutAndThePageStaysReadable)
{
    PdfPrinter p;
    SystemPrinterSurface &s = *p.surface;
    s.setUnit(kUnitMillimetres);
    s.setFontName(u"宋体"_qs);
    s.setFontSize(12);
    p.text(25.0, 40.0, u"留下"_qs);
    for (const double far : {1e18, -1e20, 3.4e38, 10001e3, std::nan("")}) {
        SCOPED_TRACE(far);
        EXPECT_NO_THROW(p.text(30.0, far, u"远处"_qs));
        EXPECT_NO_THROW(p.text(far, 50.0, u"远处"_qs));
        EXPECT_NO_THROW(s.drawLine(20, 100, far, 100));
        EXPECT_NO_THROW(s.drawLine(far, far, 20, 100, true));
    }
    // Up to 10 m off is drawn (off the sheet, harmlessly).
    s.drawLine(20, 100, 9999, 100);
    p.text(9999, 50.0, u"远处"_qs);
    EXPECT_NO_THROW(s.textAtAngle(2'000'000'000, 100, 26, u"宋体"_qs, 100, false, u"far"_qs));
    s.endDocument();

    int exitCode = -1;
    const QString text = run(QStringLiteral("pdftotext"), {p.file(), QStringLiteral("-")}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(text.contains(QStringLiteral("Error"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u"留下"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"远处"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("far"))) << text.toStdString();

    // No position of that size is in the page's drawing: uncompressed, the
    // file holds no number of ten or more integer digits.
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    run(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), p.file(), plain});
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_FALSE(bytes.isEmpty());
    int digits = 0, longest = 0;
    for (const char c : bytes) {
        if (c == '.')
            longest = std::max(longest, digits);
        digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
    }
    EXPECT_LT(longest, 10);
}

TEST(SystemPrinterSurfacePdf, FontsAreEmbeddedInTheirMappedFaces)
{
    PdfPrinter p;
    SystemPrinterSurface &s = *p.surface;
    s.setUnit(kUnitMillimetres);
    for (auto [face, y] : {std::pair{u"宋体"_qs, 20.0}, {u"楷体_GB2312"_qs, 40.0}, {u"华文细黑"_qs, 60.0}}) {
        s.setFontName(face);
        p.text(20, y, u"字体嵌入"_qs);
    }
    s.endDocument();
    const QString fonts = run(u"pdffonts"_qs, {p.file()});
    const QStringList rows = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);  // after the header lines
    ASSERT_GE(rows.size(), 3) << fonts.toStdString();
    for (const QString &row : rows) {
        const QStringList cols = row.simplified().split(u' ');
        // name type [encoding...] emb sub uni object id
        ASSERT_GE(cols.size(), 7) << row.toStdString();
        EXPECT_EQ(cols[cols.size() - 5], u"yes"_qs) << "not embedded: " << row.toStdString();
    }
    EXPECT_TRUE(fonts.contains(u"UMing"_qs)) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(u"UKai"_qs)) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(u"WenQuanYi"_qs) || fonts.contains(u"MicroHei"_qs)) << fonts.toStdString();
}

// The stub's payee inscription: 26 degrees counter-clockwise from a point in
// device pixels (1200 a inch on this printer).
TEST(SystemPrinterSurfacePdf, RotatedTextRisesToTheRightAtItsAngle)
{
    PdfPrinter p;
    SystemPrinterSurface &s = *p.surface;
    s.setUnit(kUnitCentimetres);
    s.setFontSize(14);
    const int x = 472, y = 1890;  // 1.0 cm, 4.0 cm
    cheque::RotatedTextOut(26, s, u"楷体_GB2312"_qs, 14, x, y, u"上海某某商贸有限公司"_qs);
    s.endDocument();

    auto all = words(p.file());
    std::vector<Word> glyphs;
    for (const Word &w : all)
        if (!w.text.isEmpty() && u"上海某某商贸有限公司"_qs.contains(w.text.at(0)))
            glyphs.push_back(w);
    ASSERT_GE(glyphs.size(), 3u) << "the rotated text is not on the page";
    std::sort(glyphs.begin(), glyphs.end(), [](const Word &a, const Word &b) { return a.xMin < b.xMin; });
    for (size_t i = 1; i < glyphs.size(); ++i)
        EXPECT_LT(glyphs[i].yMin, glyphs[i - 1].yMin) << "glyph " << i << " does not rise";
    const Word &first = glyphs.front(), &last = glyphs.back();
    const double slope = ((first.yMin + first.yMax) - (last.yMin + last.yMax)) / 2
        / (((last.xMin + last.xMax) - (first.xMin + first.xMax)) / 2);
    EXPECT_NEAR(std::atan(slope) * 180 / M_PI, 26, 2);
    // It starts at its point (1 cm, 4 cm): the first glyph stands just
    // right of it, the top of the text turned 26 degrees to the left.
    EXPECT_GT(first.xMin, O + 10.0);
    EXPECT_LT(first.xMin, O + 13.0);
    EXPECT_GT(first.yMin, O + 35.0);
    EXPECT_LT(first.yMin, O + 45.0);
    EXPECT_LT(last.yMin, first.yMin - 10);  // ten characters of 14 pt rise over 2 cm
    // Drawn in the face that stands in for 楷体_GB2312, embedded.
    const QString fonts = run(u"pdffonts"_qs, {p.file()});
    EXPECT_TRUE(fonts.contains(u"UKai"_qs)) << fonts.toStdString();
    EXPECT_FALSE(fonts.contains(u"UMing"_qs)) << "a fallback face crept in: " << fonts.toStdString();
}

TEST(SystemPrinterSurfacePdf, PaperFormMakesTheSheetTwoHundredTwentyByTwoHundredSeventyNine)
{
    PdfPrinter p;
    SystemPrinterSurface &s = *p.surface;
    s.setUnit(kUnitMillimetres);
    EXPECT_EQ(saleslist::PutPaperForm(s, u"Xshqd"_qs, 0, 2200, 2790), saleslist::kPaperFormSteps);
    EXPECT_EQ(s.pageSize().name(), u"Xshqd"_qs);
    EXPECT_EQ(s.pageWidthTwips(), 12472);
    EXPECT_EQ(s.pageHeightTwips(), 15817);
    EXPECT_NEAR(s.printableWidth(), 220 - 2 * O, 1e-9);  // printable: the margins off each side
    EXPECT_NEAR(s.printableHeight(), 279 - 2 * O, 1e-9);
    p.text(10, 270, u"第1页"_qs);
    s.newPage();
    p.text(10, 270, u"第2页"_qs);
    s.endDocument();
    const auto sizes = pageSizes(p.file());
    ASSERT_EQ(sizes.size(), 2u);
    for (const QSizeF &z : sizes) {
        EXPECT_NEAR(z.width(), 220, 0.02);
        EXPECT_NEAR(z.height(), 279, 0.02);
    }
}

// The PDF printer has paper of any size; a printer that is gone takes none,
// and its sheet stays.
TEST(SystemPrinterSurfacePdf, SetPaperAnswersWhetherThePrinterHasIt)
{
    PdfPrinter p;
    EXPECT_TRUE(p.surface->setPaper(u"Xshqd"_qs, 220, 279));
    EXPECT_EQ(p.surface->pageSize().name(), u"Xshqd"_qs);
    EXPECT_THROW(p.surface->setPaper(u"Xshqd"_qs, 0, 279), RuntimeError);

    SystemPrinterSurface gone(u"没有这台打印机"_qs, std::make_unique<PdfDestination>(p.dir.path(), jobTime));
    EXPECT_THROW(gone.setPaper(u"Xshqd"_qs, 220, 279), RuntimeError);
    EXPECT_EQ(gone.pageWidthTwips(), 11906);  // still A4
    EXPECT_EQ(saleslist::PutPaperForm(gone, u"Xshqd"_qs, 0, 2200, 2790), saleslist::kPaperFormNotOpened);
}

TEST(SystemPrinterSurfacePdf, WidthAndHeightInTwipsSetTheSheet)
{
    PdfPrinter p;
    SystemPrinterSurface &s = *p.surface;
    EXPECT_EQ(s.pageWidthTwips(), 11906);  // A4 to begin with
    EXPECT_EQ(s.pageHeightTwips(), 16838);
    s.setPageWidthTwips(12471);
    s.setPageHeightTwips(15815);
    EXPECT_EQ(s.pageWidthTwips(), 12471);
    EXPECT_EQ(s.pageHeightTwips(), 15815);
    EXPECT_NEAR(s.pixelWidthTwips(), 1.2, 1e-12);
    EXPECT_NEAR(s.pixelHeightTwips(), 1.2, 1e-12);
    s.setUnit(kUnitCentimetres);
    EXPECT_NEAR(s.printableWidth(), 12471 / 1440.0 * 2.54 - 2 * O / 10, 1e-9);
    s.setUnit(kUnitTwips);
    EXPECT_NEAR(s.printableHeight(), 15815 - 2 * 360, 1e-9);  // a quarter inch is 360 twips
    p.text(720, 720, u"x"_qs);
    s.endDocument();
    const auto sizes = pageSizes(p.file());
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width(), 12471 / 1440.0 * 25.4, 0.02);
    EXPECT_NEAR(sizes[0].height(), 15815 / 1440.0 * 25.4, 0.02);
    EXPECT_THROW(s.setPageWidthTwips(0), RuntimeError);
}

TEST(SystemPrinterSurfacePdf, NeverOverwritesAnExistingFile)
{
    PdfPrinter p;
    {
        QFile keep(p.file());
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.write("an earlier list");
    }
    for (int job = 0; job < 2; ++job) {
        p.text(10, 10, u"清单"_qs);
        p.surface->endDocument();
    }
    QFile keep(p.file());
    ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
    EXPECT_EQ(keep.readAll(), QByteArray("an earlier list"));
    QStringList entries = p.entries();
    entries.sort();
    EXPECT_EQ(entries,
              QStringList({u"发票清单 2026-12-30 153000 (2).pdf"_qs, u"发票清单 2026-12-30 153000 (3).pdf"_qs,
                           u"发票清单 2026-12-30 153000.pdf"_qs}));
    EXPECT_EQ(p.destination->lastFile(), p.dir.filePath(u"发票清单 2026-12-30 153000 (3).pdf"_qs));
}

TEST(SystemPrinterSurfacePdf, EndDocWithoutOutputWritesNothing)
{
    PdfPrinter p;
    p.surface->endDocument();
    EXPECT_TRUE(p.entries().isEmpty());
}

TEST(SystemPrinterSurfacePdf, AnUnwritableFolderFailsClearlyAndLeavesNothing)
{
    // /proc takes no files, not even from root.
    PdfPrinter p(u"/proc"_qs);
    try {
        p.text(10, 10, u"清单"_qs);
        ADD_FAILURE() << "printing into /proc succeeded";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(u"/proc"_qs)) << e.what();
    }
    EXPECT_FALSE(p.surface->inDocument());
    // The document went nowhere, and its end says so; after that the
    // printer is ready for the next document.
    try {
        p.surface->endDocument();
        ADD_FAILURE() << "a document that never started ended as delivered";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(u"/proc"_qs)) << e.what();
    }
    EXPECT_NO_THROW(p.surface->endDocument());

    PdfPrinter missing(u"/nonexistent/zpchj"_qs);
    EXPECT_THROW(missing.text(10, 10, u"清单"_qs), RuntimeError);
    EXPECT_THROW(missing.surface->endDocument(), RuntimeError);
}

TEST(SystemPrinterSurfacePdf, ADocumentThatCouldNotStartStaysFailedUntilItsEnd)
{
    // The folder appears between two items of one document: the second
    // item must not start a document that lacks the first.
    QTemporaryDir base;
    const QString folder = base.filePath(u"out"_qs);
    PdfPrinter p(folder);
    EXPECT_THROW(p.text(10, 10, u"第一项"_qs), RuntimeError);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_THROW(p.text(10, 20, u"第二项"_qs), RuntimeError);
    EXPECT_THROW(p.surface->newPage(), RuntimeError);
    EXPECT_FALSE(p.surface->inDocument());
    EXPECT_THROW(p.surface->endDocument(), RuntimeError);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The next document prints whole.
    p.text(10, 10, u"第一项"_qs);
    p.text(10, 20, u"第二项"_qs);
    EXPECT_NO_THROW(p.surface->endDocument());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"发票清单 2026-12-30 153000.pdf"_qs});
}

// A cheque on a PDF printer whose folder is missing did not go out: the job
// says so (the dialog stays open) and puts the unit back.
TEST(SystemPrinterSurfacePdf, AChequeWhosePrinterCannotStartIsNotReportedAsPrinted)
{
    QTemporaryDir base;
    PdfPrinter p(base.filePath(u"missing"_qs));

    OnePrinter printers(*p.surface);

    cheque::ChequeJob cheque;
    for (const char *c : {"Tdn", "Tdy", "Tdr", "Txn", "Txy", "Txr", "Tje", "Tyt", "Tytu", "L1", "L2"})
        cheque.field(QString::fromLatin1(c))->text = u"1"_qs;
    for (auto &cell : cheque.L)
        cell.text = u"1"_qs;
    cheque.Tskr.text = cheque.Tsk.text = cheque.chequePayee = u"上海某某公司"_qs;
    cheque.Trmb.text = u"壹元整"_qs;
    cheque.circleMark = true;
    cheque.H = cheque.V = 0.01;
    cheque.printer = 0;

    const print::PrintOutcome outcome = cheque::printCheque(cheque, printers);
    EXPECT_EQ(outcome.result, print::PrintResult::Failed);
    EXPECT_FALSE(outcome.reason.isEmpty());
    EXPECT_EQ(p.surface->unit(), kUnitTwips);
    EXPECT_FALSE(p.surface->inDocument());
    EXPECT_TRUE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(SystemPrinterSurfacePdf, AFolderThatGoesAwayDuringTheJobLeavesNoHalfFile)
{
    QTemporaryDir base;
    const QString folder = base.filePath(u"out"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    PdfPrinter p(folder);
    p.text(10, 10, u"清单"_qs);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_THROW(p.surface->endDocument(), RuntimeError);
    EXPECT_FALSE(p.surface->lastError().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The printer takes the next job once the folder is back.
    ASSERT_TRUE(QDir().mkpath(folder));
    p.text(10, 10, u"清单"_qs);
    EXPECT_NO_THROW(p.surface->endDocument());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"发票清单 2026-12-30 153000.pdf"_qs});
}

}  // namespace
}  // namespace zpchj::print
