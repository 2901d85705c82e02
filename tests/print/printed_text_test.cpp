// What of a text reaches the paper, on both surfaces: the directional
// formatting characters never do (a name must print in the order it reads in
// the dialog).
#include "print/printer_list.h"
#include "print/qt_surface.h"
#include "print/recording_surface.h"

#include "pdf_tools.h"

#include <QDir>

#include <gtest/gtest.h>

namespace zpchj::print {
namespace {

using namespace pdftest;

constexpr double Tolerance = 0.05;  // mm

QDateTime jobTime() { return QDateTime(QDate(2026, 12, 30), QTime(15, 30, 0)); }

struct PdfPrinter {
    QTemporaryDir dir;
    std::unique_ptr<QtSurface> surface;

    PdfPrinter()
    {
        surface = std::make_unique<QtSurface>(pdfPrinterName(), std::make_unique<PdfDestination>(dir.path(), jobTime));
        surface->setJobTitle(u"发票清单"_qs);
        surface->setScaleMode(ScaleMillimetres);
    }
    QString file() const { return dir.filePath(u"发票清单 2026-12-30 153000.pdf"_qs); }
    void text(double x, double y, const QString &s)
    {
        surface->setCurrentX(x);
        surface->setCurrentY(y);
        surface->Print(s);
    }
};

// ---- directional formatting characters ---------------------------------------

// The sales list prints its header fields and goods lines straight from the
// document through the surface: a goods name handed over with an override
// must print as it was typed, and take the room of what prints.
TEST(PrintedText, RecordingSurfaceRecordsAndMeasuresOnlyWhatWouldPrint)
{
    RecordingSurface s;
    s.setFontSize(10);
    // 螺丝钉 three ems, "M8" two half ems: 4 x 200 twips.
    EXPECT_EQ(s.TextWidth(u"\u202E螺丝钉M8"_qs), 800);
    EXPECT_EQ(s.TextWidth(u"\u2067螺丝\u200F钉M\u061C8\u2069"_qs), 800);
    s.Print(u"\u202E螺丝钉M8"_qs);
    s.Print(u"\u202A北京\u202C\u200E某某商贸有限公司"_qs);
    ASSERT_EQ(s.texts().size(), 2u);
    EXPECT_EQ(s.texts()[0].text, u"螺丝钉M8"_qs);
    EXPECT_EQ(s.texts()[1].text, u"北京某某商贸有限公司"_qs);
}

TEST(PrintedText, QtSurfacePrintsSalesListTextsInTheOrderTheyWereTyped)
{
    PdfPrinter p;
    QtSurface &s = *p.surface;
    s.setFontName(u"宋体"_qs);
    s.setFontSize(9);
    const QString name = u"\u202E螺丝钉M8"_qs;
    const double width = s.TextWidth(name);
    EXPECT_NEAR(width, s.TextWidth(u"螺丝钉M8"_qs), 1e-9);
    p.text(20, 40, name);
    p.text(20, 60, u"\u2067北京\u2069\u200F某某\u202B商贸\u202C"_qs);
    s.EndDoc();

    const auto all = words(p.file());
    const Word *goods = findWord(all, u"螺丝钉M8"_qs);
    ASSERT_NE(goods, nullptr) << "not printed as typed";
    EXPECT_NEAR(goods->xMin, 20, Tolerance);
    EXPECT_NEAR(goods->xMax - goods->xMin, width, Tolerance);
    EXPECT_NE(findWord(all, u"北京某某商贸"_qs), nullptr);
    EXPECT_EQ(findWord(all, u"8M钉丝螺"_qs), nullptr);
}

}  // namespace
}  // namespace zpchj::print
