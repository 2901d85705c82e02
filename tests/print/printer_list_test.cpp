// The printer list without a print service, the PDF printer's folder and file
// names, the code page 936 helpers and the typeface mapping.
#include "print/printer_list.h"

#include "core/runtime_error.h"
#include "fonts/font_mapping.h"
#include "settings/settings.h"

#include "pdf_tools.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace zpchj::print {
namespace {

// Points CUPS at a socket nobody listens on, for one test.
struct NoPrintService {
    QTemporaryDir dir;
    NoPrintService()
    {
        qputenv("CUPS_SERVER", dir.filePath(u"no-cupsd.sock"_qs).toUtf8());
        cupsSetServer(nullptr);
    }
    ~NoPrintService()
    {
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
};

TEST(SystemPrinters, WithoutCupsOnlyThePdfPrinterIsListed)
{
    NoPrintService none;
    SystemPrinters printers;
    ASSERT_EQ(printers.count(), 1);
    EXPECT_EQ(printers.deviceName(0), u"另存为 PDF"_qs);
    EXPECT_EQ(printers.current().DeviceName(), u"另存为 PDF"_qs);
    try {
        printers.deviceName(1);
        ADD_FAILURE() << "no error for position 1";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_THROW(printers.deviceName(-1), RuntimeError);
    EXPECT_FALSE(printers.setCurrent(1));
    EXPECT_FALSE(printers.setCurrent(-1));
    EXPECT_TRUE(printers.setCurrent(0));
    EXPECT_EQ(printers.current().DeviceName(), u"另存为 PDF"_qs);
}

TEST(SystemPrinters, ACupsPrinterIsCheckedBeforeUse)
{
    NoPrintService none;
    EXPECT_FALSE(cupsPrinterExists(u"Office"_qs));
    EXPECT_FALSE(cupsPrinterExists(QString()));
    EXPECT_FALSE(cupsPrinterExists(u"/x"_qs));
    EXPECT_TRUE(printerExists(u"另存为 PDF"_qs));
    EXPECT_FALSE(printerExists(u"Office"_qs));
    // A job for a CUPS printer that is not there fails at its first output.
    QtSurface surface(u"Office"_qs, std::make_unique<CupsDestination>(u"Office"_qs));
    surface.setScaleMode(kScaleMillimetres);
    surface.setCurrentX(10);
    try {
        surface.Print(u"x"_qs);
        ADD_FAILURE() << "printed on a printer that does not exist";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(u"Office"_qs));
    }
    EXPECT_FALSE(surface.inDocument());
}

TEST(PdfFileName, JobTitleAndTime)
{
    const QDateTime t(QDate(2026, 12, 30), QTime(15, 30, 0));
    EXPECT_EQ(pdfFileName(u"发票清单"_qs, t), u"发票清单 2026-12-30 153000.pdf"_qs);
    EXPECT_EQ(pdfFileName(u"发票清单"_qs, t, 2), u"发票清单 2026-12-30 153000 (2).pdf"_qs);
    EXPECT_EQ(pdfFileName(QString(), QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5))), u"打印 2027-01-02 030405.pdf"_qs);
    EXPECT_EQ(pdfFileName(u"a/b\\c:d"_qs, t), u"a_b_c_d 2026-12-30 153000.pdf"_qs);
    EXPECT_EQ(pdfFileName(u"..\n"_qs, t), u"_. 2026-12-30 153000.pdf"_qs);
}

TEST(PdfOutputFolder, SettingElseDocumentsElseHome)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_qs).toUtf8());
    EXPECT_EQ(pdfOutputFolder(), home.path());  // no Documents folder yet
    ASSERT_TRUE(QDir(home.path()).mkpath(u"Documents"_qs));
    EXPECT_EQ(pdfOutputFolder(), home.filePath(u"Documents"_qs));
    settings::WriteSetting(u"pdf"_qs, u"Dir"_qs, u"/srv/清单"_qs);
    EXPECT_EQ(pdfOutputFolder(), u"/srv/清单"_qs);
    settings::WriteSetting(u"pdf"_qs, u"Dir"_qs, u"~/PDF"_qs);
    EXPECT_EQ(pdfOutputFolder(), home.filePath(u"PDF"_qs));
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(CupsMediaName, StandardNamesElseCustomMillimetres)
{
    EXPECT_EQ(cupsMediaName(QPageSize(QPageSize::A4)), u"A4"_qs);
    EXPECT_EQ(cupsMediaName(QPageSize(QSizeF(220, 279), QPageSize::Millimeter, u"Xshqd"_qs, QPageSize::ExactMatch)),
              u"Custom.220x279mm"_qs);
    EXPECT_EQ(cupsMediaName(QPageSize(QSizeF(219.99, 278.5), QPageSize::Millimeter, {}, QPageSize::ExactMatch)),
              u"Custom.219.99x278.5mm"_qs);
}

TEST(CodePage936, CutNeverSplitsACharacter)
{
    const QByteArray text = toCodePage936(u"a甲乙"_qs);  // 61 bcd7 d2d2
    EXPECT_EQ(text.toHex(), QByteArray("61bcd7d2d2"));
    EXPECT_EQ(cutCodePage936(text, 5).toHex(), QByteArray("61bcd7d2d2"));
    EXPECT_EQ(cutCodePage936(text, 4).toHex(), QByteArray("61bcd7"));
    EXPECT_EQ(cutCodePage936(text, 2).toHex(), QByteArray("61"));
    EXPECT_EQ(cutCodePage936(text, 0), QByteArray());
    EXPECT_EQ(fromCodePage936(QByteArray::fromHex("80c9cfbaa3")), u"€上海"_qs);
}

TEST(FontMapping, LayoutFacesTakeTheInstalledStandIns)
{
    fonts::refreshFontMapping();
    struct Case {
        QString face, family;
    };
    // On this machine none of the Windows faces is installed.
    const Case cases[] = {
        {u"宋体"_qs, u"AR PL UMing CN"_qs},
        {u"楷体_GB2312"_qs, u"AR PL UKai CN"_qs},
        {u"隶书"_qs, u"AR PL UKai CN"_qs},
        {u"华文细黑"_qs, u"WenQuanYi Micro Hei"_qs},
        {u"Garamond"_qs, u"DejaVu Serif"_qs},
        {u"DejaVu Sans"_qs, u"DejaVu Sans"_qs},          // installed: used as it is
        {u"No Such Face"_qs, u"AR PL UMing CN"_qs},     // unknown: the 宋体 stand-in
    };
    for (const Case &c : cases) {
        ASSERT_FALSE(QFontDatabase::hasFamily(c.face) && c.face != c.family) << "original present: " << c.face.toStdString();
        EXPECT_EQ(fonts::mappedFamily(c.face), c.family) << c.face.toStdString();
        // The font really resolves to that one face, without merging.
        const QFont f = fonts::mappedFont(c.face, 12);
        EXPECT_EQ(QFontInfo(f).family(), c.family) << c.face.toStdString();
        EXPECT_TRUE(f.styleStrategy() & QFont::NoFontMerging);
    }
}

}  // namespace
}  // namespace zpchj::print
