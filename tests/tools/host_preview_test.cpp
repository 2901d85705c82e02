// SPDX-License-Identifier: Apache-2.0
// The preview through the sample host program: zpchj-host preview writes the
// pages the dialog's 预览 shows as PNG files, on the stored printer, and a
// script drives the preview window as it drives the dialogs.

#include "tests/support/cups_scheduler.h"
#include "tests/support/host_runner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <tuple>

#include <unistd.h>

namespace zpchj {
namespace {

using tools::example;
using tools::HostOptions;
using tools::HostRun;
using tools::runHost;

// The printer list's entry that saves to a PDF file, passed to --printer exactly as the list shows
// it. It stays in the list when CUPS is down, so tests that choose it need no scheduler.
const QString kPdfPrinter = QStringLiteral("另存为 PDF");

// gtest builds a new fixture for each test, so each starts with an empty settings folder. Within
// one test all host runs share that folder: what one run stores, the next one reads.
class HostPreview : public testing::Test {
protected:
    // Builds a new object on each call, so a variable that one test sets on its copy does not
    // reach other runs. The config folder must stay the one settingsFile() reads from.
    HostOptions options() const
    {
        return HostOptions().config(m_dir.filePath(QStringLiteral("config"))).withoutDisplay();
    }

    // Chooses the PDF printer in both dialogs and closes them, as a
    // book-keeper does once; the dialogs remember it.
    void storePdfPrinter()
    {
        // Each dialog keeps its own printer choice, and the button that leads to the printer list
        // differs: Cm5 on the cheque, Cm1 on the sales list.
        for (const auto &[dialog, settingsButton, file] :
             {std::tuple("cheque", "Cm5", "cheque.json"), std::tuple("saleslist", "Cm1", "saleslist.json")}) {
            // The actions run in the order given, so the settings button has to come before
            // --printer. Closing without printing still has to exit 0 here.
            const HostRun run = runHost({QString::fromLatin1(dialog), example(file), QStringLiteral("--click"),
                                         QString::fromLatin1(settingsButton), QStringLiteral("--printer"), kPdfPrinter,
                                         QStringLiteral("--close")},
                                        options());
            // A fatal assertion leaves only this helper, not the test that called it.
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        }
    }

    // The raw bytes, for comparing before and after a run. A file that cannot be opened reads as
    // empty, so a caller that compares two reads should first check that one is not empty.
    QByteArray settingsFile() const
    {
        QFile f(m_dir.filePath(QStringLiteral("config/Xshst.jx")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Builds a path only and creates nothing; it serves for files as well as folders. The name is
    // taken as Latin-1.
    QString dir(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    // Deleted with all its contents when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// Counts the pixels that are exactly C0C0C0. The mask drops the alpha byte, so FFC0C0C0 counts,
// while FFC1C1C1 or a blended edge does not. A null image has no rows and gives 0.
int greyPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0;
    return n;
}

// The settings folder is still empty here because storePdfPrinter() is not called.
TEST_F(HostPreview, WithoutAStoredPrinterItSaysWhatToDo)
{
    const HostRun run = runHost({QStringLiteral("preview"), QStringLiteral("cheque"), example("cheque.json"),
                                 QStringLiteral("--png"), dir("png")},
                                options());
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no printer is stored"))) << run.err.toStdString();
    // A folder that does not exist also lists as empty, so this holds whether or not the host
    // created it.
    EXPECT_TRUE(QDir(dir("png")).entryList(QDir::Files).isEmpty());
}

// A CUPS printer is stored, but the printer list lacks it: CUPS is not
// running (a socket nobody serves), or CUPS gave its list and the printer is
// gone. Neither is "no printer is stored".
TEST_F(HostPreview, AStoredPrinterMissingFromTheListSaysWhy)
{
    const struct {
        const char *what;
        bool cupsRunning;
        const char *says;
    } kCases[] = {
        {"CUPS not running", false,
         "the printer \"q1\" stored for the cheque dialog cannot be reached: "
         "没有读到 CUPS 打印机：CUPS 打印服务没有运行。"},
        {"printer gone", true, "the printer \"q1\" stored for the cheque dialog is no longer in the printer list"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(dir("config")));
        QFile settings(dir("config/Xshst.jx"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written by hand, because a dialog could not choose q1 from a list that lacks it.
        settings.write("[zhpdy]\nCb1t=q1\nCb1=1\n");
        settings.close();
        // Lives for one pass of the loop, so a scheduler started for one case is gone before the
        // next.
        std::optional<tests::CupsScheduler> cups;
        HostOptions o = options();
        if (c.cupsRunning) {
            // No queue is added, so CUPS answers with a list that does not contain q1.
            cups.emplace();
            ASSERT_TRUE(cups->running());
        } else {
            // Nothing creates this socket, so the host finds no CUPS behind it, even on a machine
            // that runs one.
            o.set(QStringLiteral("CUPS_SERVER"), dir("no-cupsd.sock"));
        }
        const HostRun run = runHost({QStringLiteral("preview"), QStringLiteral("cheque"), example("cheque.json"),
                                     QStringLiteral("--png"), dir("png")},
                                    o);
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("no printer is stored"))) << run.err.toStdString();
        EXPECT_TRUE(QDir(dir("png")).entryList(QDir::Files).isEmpty());
    }
}

// Covers both documents in one test, so the final comparison of the settings file spans two
// previews.
TEST_F(HostPreview, WritesEveryPageAsPngAt150DpiWithTheOutlineInGreyAndStoresNothing)
{
    storePdfPrinter();
    const QByteArray before = settingsFile();
    // Without this check, two failed reads would both be empty and the comparison at the end would
    // pass for nothing.
    ASSERT_FALSE(before.isEmpty());

    HostRun run = runHost({QStringLiteral("preview"), QStringLiteral("saleslist"), example("saleslist.json"),
                           QStringLiteral("--png"), dir("list")},
                          options());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The sample list fills two pages, and each file carries its page number counted from 1.
    EXPECT_EQ(QDir(dir("list")).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("saleslist-1.png"), QStringLiteral("saleslist-2.png")}));
    const QImage page(QDir(dir("list")).filePath(QStringLiteral("saleslist-1.png")));
    // The list's own paper, 220 x 279 mm, at 150 dpi.
    EXPECT_EQ(page.width(), 1299);
    // Pixels are millimetres / 25.4 * 150, rounded: 220 mm gives 1299.2, so 1299, and 279 mm gives
    // 1647.6, so 1648.
    EXPECT_EQ(page.height(), 1648);
    // Overlay print: the stationery's grid in light grey.
    EXPECT_GT(greyPixels(page), 2000);

    run = runHost({QStringLiteral("preview"), QStringLiteral("cheque"), example("cheque.json"), QStringLiteral("--png"),
                   dir("cheque")},
                  options());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage cheque(QDir(dir("cheque")).filePath(QStringLiteral("cheque-1.png")));
    // 210 mm / 25.4 * 150 = 1240.2, so 1240.
    EXPECT_EQ(cheque.width(), 1240);  // A4
    EXPECT_GT(greyPixels(cheque), 500);

    // A preview changes no setting.
    EXPECT_EQ(settingsFile(), before);
}

// The preview shows the cheque to the payee the host gave, as a desk that
// remembers another payee would print it: the same page as on a desk that
// remembers none. Before, the remembered payee took its place. An amount
// the cheque cannot carry gives no preview, with the reason.
TEST_F(HostPreview, ChequePreviewShowsTheHostsPayeeAndRefusesAnAmountItCannotCarry)
{
    storePdfPrinter();  // also remembers the sample cheque's payee
    // The precondition of the comparison: unless another payee is remembered, both previews would
    // match trivially.
    ASSERT_TRUE(settingsFile().contains(QByteArray("Tskr=北京某某商贸有限公司")));
    QFile cheque(dir("other.json"));
    ASSERT_TRUE(cheque.open(QIODevice::WriteOnly));
    cheque.write(R"({"payee": "乙方科技有限公司", "amount": "200"})");
    cheque.close();
    // Takes a folder name for each call, so the second preview cannot be mistaken for a file left
    // by the first. If the page is missing, the image returned is null.
    const auto preview = [&](const char *png) {
        const HostRun run = runHost(
            {QStringLiteral("preview"), QStringLiteral("cheque"), dir("other.json"), QStringLiteral("--png"), dir(png)},
            options());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QImage(QDir(dir(png)).filePath(QStringLiteral("cheque-1.png")));
    };
    const QImage remembering = preview("remembering");
    // Two null images compare equal, so one of them has to be shown to be real.
    ASSERT_FALSE(remembering.isNull());
    QByteArray settings = settingsFile();
    // Only the payee is blanked. The stored printer has to remain, or the second preview would be
    // refused for lack of one.
    settings.replace(QByteArray("Tskr=北京某某商贸有限公司"), QByteArray("Tskr="));
    QFile file(m_dir.filePath(QStringLiteral("config/Xshst.jx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(settings);
    file.close();
    EXPECT_TRUE(preview("forgetting") == remembering);

    cheque.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The payee stays as before, so the amount alone can be the cause of the refusal.
    cheque.write(R"({"payee": "乙方科技有限公司", "amount": "-5"})");
    cheque.close();
    const HostRun run = runHost({QStringLiteral("preview"), QStringLiteral("cheque"), dir("other.json"),
                                 QStringLiteral("--png"), dir("refused")},
                                options());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("no preview: 金额“-5”是负数，不能打印。支票金额最大为 99,999,999.99 元。")))
        << run.err.toStdString();
    EXPECT_TRUE(QDir(dir("refused")).entryList(QDir::Files).isEmpty());
}

TEST_F(HostPreview, PagesChoosesThePagesAndARangeOutsideTheListIsRefused)
{
    storePdfPrinter();
    // The file keeps the page's number in the whole list: choosing 2-2 writes saleslist-2.png, not
    // saleslist-1.png.
    HostRun run = runHost({QStringLiteral("preview"), QStringLiteral("saleslist"), example("saleslist.json"),
                           QStringLiteral("--pages"), QStringLiteral("2-2"), QStringLiteral("--png"), dir("two")},
                          options());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QDir(dir("two")).entryList(QDir::Files), QStringList(QStringLiteral("saleslist-2.png")));

    // The range 2-3 is partly inside the two-page list. It is refused as a whole rather than cut
    // to page 2, and the message names the valid pages, 1 to 2.
    run = runHost({QStringLiteral("preview"), QStringLiteral("saleslist"), example("saleslist.json"),
                   QStringLiteral("--pages"), QStringLiteral("2-3"), QStringLiteral("--png"), dir("three")},
                  options());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("第 1 至 2 页"))) << run.err.toStdString();
    EXPECT_TRUE(QDir(dir("three")).entryList(QDir::Files).isEmpty());
}

// The page names in DIR: a symbolic link is never followed, and nothing but
// a regular file is replaced - the preview then writes no page at all. A
// regular file is replaced whole by a new one, saying so, so a file linked
// to it (a hard link) keeps its own bytes.
TEST_F(HostPreview, PageFilesNeverFollowALinkAndReplaceOnlyRegularFiles)
{
    storePdfPrinter();
    const QString png = dir("png");
    const auto preview = [&] {
        return runHost({QStringLiteral("preview"), QStringLiteral("saleslist"), example("saleslist.json"),
                        QStringLiteral("--png"), png},
                       options());
    };
    // Returns a marker on failure, so an unreadable file cannot pass for an empty one.
    const auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    };
    // The obstacles are put at the second page's name. A host that checked each name only as it
    // came to write it would already have left the first page behind.
    const QString first = png + QStringLiteral("/saleslist-1.png"), second = png + QStringLiteral("/saleslist-2.png");
    const QString victim = dir("victim.txt");
    const struct {
        const char *what;
        std::function<void()> make;
        const char *problem;
    } kRefused[] = {
        {"a link to another file", [&] { QFile::link(victim, second); }, "is a symbolic link"},
        {"a dangling link", [&] { QFile::link(dir("nowhere"), second); }, "is a symbolic link"},
        {"a folder", [&] { QDir().mkpath(second); }, "is not a regular file"},
    };
    for (const auto &c : kRefused) {
        SCOPED_TRACE(c.what);
        // Removes the obstacle of the previous case. The victim file lies outside this folder and
        // is rewritten for each case.
        QDir(png).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(png));
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly | QIODevice::Truncate));
        v.write("the user's own file\n");
        v.close();
        c.make();
        const HostRun run = preview();
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.problem))) << run.err.toStdString();
        EXPECT_EQ(bytes(victim), QByteArray("the user's own file\n"));
        EXPECT_FALSE(QFileInfo::exists(first)) << "a page was written before the refusal";
        // Writing through the dangling link would have created its target.
        EXPECT_FALSE(QFileInfo::exists(dir("nowhere")));
    }

    QDir(png).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(png));
    QFile old(first);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old page");
    old.close();
    const QString hardLink = dir("kept.png");
    // Both names now refer to the same file data. Writing into the old page in place would change
    // kept.png too; putting a new file under the first name leaves it alone.
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(hardLink).constData()), 0);
    const HostRun run = preview();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("replaced the earlier \"%1\"").arg(first))) << run.err.toStdString();
    // The second page had no earlier file, so no replacement may be reported for it.
    EXPECT_FALSE(run.err.contains(second)) << run.err.toStdString();
    EXPECT_TRUE(bytes(first).startsWith("\x89PNG"));
    EXPECT_EQ(bytes(hardLink), QByteArray("old page"));
    // Hidden entries are listed too, so a temporary file left beside the pages would fail the
    // test.
    EXPECT_EQ(QDir(png).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({QStringLiteral("saleslist-1.png"), QStringLiteral("saleslist-2.png")}));
}

// No printer is stored here, yet each call must exit 2 and not 1: the arguments are judged before
// the printer is looked for.
TEST_F(HostPreview, WrongUsageIsTold)
{
    // In order: nothing after the command, an unknown document, no --png, no input file, and a
    // single number where --pages wants a range such as 2-2.
    const QStringList calls[] = {
        {QStringLiteral("preview")},
        {QStringLiteral("preview"), QStringLiteral("invoice"), example("cheque.json"), QStringLiteral("--png"),
         dir("x")},
        {QStringLiteral("preview"), QStringLiteral("cheque"), example("cheque.json")},
        {QStringLiteral("preview"), QStringLiteral("cheque"), QStringLiteral("--png"), dir("x")},
        {QStringLiteral("preview"), QStringLiteral("saleslist"), example("saleslist.json"), QStringLiteral("--pages"),
         QStringLiteral("2"), QStringLiteral("--png"), dir("x")},
    };
    for (const QStringList &call : calls) {
        const HostRun run = runHost(call, options());
        EXPECT_EQ(run.exitCode, 2) << call.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("usage: zpchj-host preview"))) << run.err.toStdString();
    }
}

// The text of one page of a PDF.
QString pageText(const QString &pdf, int page)
{
    // First and last page are the same number, and "-" sends the text to standard output. A page
    // past the end gives no output, while an existing blank page still gives a form feed, so an
    // empty result means that the page is not there.
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
             QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// storePdfPrinter() is not needed, since the script chooses the printer itself.
TEST_F(HostPreview, AScriptPrintsTwoCopiesFromThePreviewOnThePdfPrinter)
{
    const QString out = dir("out");
    ASSERT_TRUE(QDir().mkpath(out));
    // The order matters: the printer is chosen before Cmyl opens the preview, the screenshot is
    // taken while that window is open, and the answer is given before PvPrint raises the
    // confirmation it is meant for.
    const HostRun run = runHost({QStringLiteral("saleslist"),    example("saleslist.json"),
                                 QStringLiteral("--pdf-dir"),    out,
                                 QStringLiteral("--click"),      QStringLiteral("Cm1"),
                                 QStringLiteral("--printer"),    kPdfPrinter,
                                 QStringLiteral("--click"),      QStringLiteral("Cmyl"),
                                 QStringLiteral("--click"),      QStringLiteral("PvNext"),
                                 QStringLiteral("--screenshot"), dir("preview.png"),
                                 QStringLiteral("--type"),       QStringLiteral("PvCopies=2"),
                                 QStringLiteral("--answer"),     QStringLiteral("ok"),
                                 QStringLiteral("--click"),      QStringLiteral("PvPrint")},
                                options());
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The dialog closed itself after the print: nothing to report.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_FALSE(QImage(dir("preview.png")).isNull());

    const QStringList pdfs = QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    // Both copies go into one file, not one file each.
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdf = QDir(out).filePath(pdfs[0]);
    // Two pages of the list, twice, in order: line 1 opens the first page of
    // each set, line 27 the second.
    for (const int page : {1, 3}) {
        EXPECT_TRUE(pageText(pdf, page).contains(QStringLiteral("A4复印纸"))) << page;
        EXPECT_FALSE(pageText(pdf, page).contains(QStringLiteral("装订机"))) << page;
    }
    for (const int page : {2, 4})
        EXPECT_TRUE(pageText(pdf, page).contains(QStringLiteral("装订机"))) << page;
    // Two pages times two copies make four, so there is no fifth. Having moved to the next page in
    // the preview did not limit what was printed.
    EXPECT_TRUE(pageText(pdf, 5).isEmpty());
    // The number of copies typed in the preview is stored, unlike a preview written with --png,
    // which leaves the settings as they were.
    EXPECT_TRUE(settingsFile().contains("Fs=2"));
}

}  // namespace
}  // namespace zpchj
