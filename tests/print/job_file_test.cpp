// SPDX-License-Identifier: Apache-2.0
// The file of a print job is whole or absent: a cut-off file (a full disk, a
// file size limit) is never kept under its name nor left as a hidden part,
// the job fails with the cause; job files of killed runs are cleared by a
// later job; a new PDF gets the permissions the umask gives.
#include "destinations/job_file.h"

#include "core/pid_tagged.h"
#include "core/runtime_error.h"
#include "destinations/printer_list.h"
#include "print/system_printer_surface.h"

#include "output_limits.h"
#include "pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace zpchj::print {

using namespace destinations;
namespace {

using namespace pdftest;

QDateTime jobTime()
{
    return QDateTime(QDate(2026, 12, 30), QTime(15, 30, 0));
}
const QString kKept = u"发票清单 2026-12-30 153000.pdf"_qs;

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The smallest whole PDF: one empty page, its cross-reference table where
// startxref says.
QByteArray smallPdf()
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    const char *objects[] = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>"};
    for (int i = 0; i < 3; ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A process id that no process has: a child that has ended.
long long deadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Prints pages of text until the document is larger than a small disk.
void printPages(SystemPrinterSurface &s, int pages)
{
    s.setUnit(kUnitMillimetres);
    s.setFontName(u"宋体"_qs);
    s.setFontSize(12);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            s.newPage();
        for (int line = 0; line < 40; ++line) {
            s.setX(10);
            s.setY(10 + line * 6);
            s.drawText(
                u"第%1页第%2行 销售货物或者提供应税劳务清单 %3"_qs.arg(page + 1).arg(line + 1).arg(page * 1000 + line));
        }
    }
}

TEST(PdfJobFile, ACutOffFileIsNeitherKeptNorLeftBehind)
{
    const QByteArray whole = smallPdf();
    QByteArray pastTheEnd = whole;
    pastTheEnd.replace("startxref\n" + QByteArray::number(whole.indexOf("xref\n0 4")), "startxref\n99999");
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"nothing written", QByteArray()},
        {"the header only", "%PDF-1.4\n"},
        {"cut in the middle", whole.left(whole.size() / 2)},
        {"cut inside the end mark", whole.left(whole.size() - 3)},
        {"cut before startxref", whole.left(whole.indexOf("startxref"))},
        {"cross-reference past the end", pastTheEnd},
        {"no PDF at all", QByteArray(200, 'x') + "\nstartxref\n10\n%%EOF\n"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        PdfDestination d(dir.path(), jobTime);
        const QString file = d.beginJob(u"发票清单"_qs);
        writeFile(file, c.bytes);
        try {
            d.finishJob(file, u"发票清单"_qs, QPageSize(QPageSize::A4), 1);
            ADD_FAILURE() << c.what << ": kept";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), errors::kPrinterError) << c.what;
            EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(u"另存为 PDF：打印文件没有写完整"_qs))
                << c.what << ": " << e.what();
        }
        EXPECT_TRUE(entries(dir.path()).isEmpty()) << c.what << ": " << entries(dir.path()).join(u' ').toStdString();
    }
    // The whole file is kept under its name.
    QTemporaryDir dir;
    PdfDestination d(dir.path(), jobTime);
    const QString file = d.beginJob(u"发票清单"_qs);
    writeFile(file, whole);
    const Delivery kept = d.finishJob(file, u"发票清单"_qs, QPageSize(QPageSize::A4), 1);
    EXPECT_EQ(kept.file, dir.filePath(kKept));
    EXPECT_EQ(entries(dir.path()), QStringList{kKept});
}

// The file the clerk chose when asked where to save takes the next job of
// the PDF printer (its folder, its name), once, and never replaces a file
// of that name.
TEST(PdfJobFile, TheClerksChosenFileTakesTheNextJobOnce)
{
    QTemporaryDir dir, chosen;
    const QString target = chosen.filePath(u"三月 支票.pdf"_qs);
    for (const QString &expected : {target, chosen.filePath(u"三月 支票 (2).pdf"_qs)}) {
        choosePdfFile(target);
        SystemPrinterSurface s(pdfPrinterName(), std::make_unique<PdfDestination>(QString(), jobTime));
        s.setJobTitle(u"支票"_qs);
        printPages(s, 1);
        s.endDocument();
        EXPECT_EQ(s.lastDelivery().file, expected);
    }
    EXPECT_EQ(entries(chosen.path()), (QStringList{u"三月 支票 (2).pdf"_qs, u"三月 支票.pdf"_qs}));
    // A destination with a folder of its own (a host's, a test's) is not
    // taken elsewhere, and the choice does not outlive its job.
    choosePdfFile(target);
    SystemPrinterSurface own(pdfPrinterName(), std::make_unique<PdfDestination>(dir.path(), jobTime));
    own.setJobTitle(u"发票清单"_qs);
    printPages(own, 1);
    own.endDocument();
    EXPECT_EQ(entries(dir.path()), QStringList{kKept});
    EXPECT_EQ(entries(chosen.path()).size(), 2);
}

TEST(PdfJobFile, AFileSizeLimitFailsTheJobWithItsCause)
{
    QTemporaryDir dir;
    SystemPrinterSurface s(pdfPrinterName(), std::make_unique<PdfDestination>(dir.path(), jobTime));
    s.setJobTitle(u"发票清单"_qs);
    {
        FileSizeLimit limit(16 * 1024);
        printPages(s, 20);
        try {
            s.endDocument();
            ADD_FAILURE() << "a cut-off file was reported printed";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), errors::kPrinterError);
            EXPECT_EQ(QString::fromStdString(e.what()),
                      u"另存为 PDF：打印文件没有写完整（文件超过了允许的大小）：%1"_qs.arg(dir.path()));
        }
    }
    EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(u' ').toStdString();
    EXPECT_TRUE(s.lastDelivery().file.isEmpty());
    // Without the limit the same job is whole.
    SystemPrinterSurface again(pdfPrinterName(), std::make_unique<PdfDestination>(dir.path(), jobTime));
    again.setJobTitle(u"发票清单"_qs);
    printPages(again, 20);
    again.endDocument();
    EXPECT_EQ(entries(dir.path()), QStringList{kKept});
    EXPECT_GE(pageSizes(dir.filePath(kKept)).size(), 20u);
}

TEST(PdfJobFile, AFullDiskFailsTheJobWithItsCause)
{
    TinyDisk disk(32);
    if (!disk.mounted())
        GTEST_SKIP() << "this process may not mount a tmpfs (needs root)";
    SystemPrinterSurface s(pdfPrinterName(), std::make_unique<PdfDestination>(disk.path(), jobTime));
    s.setJobTitle(u"发票清单"_qs);
    printPages(s, 200);  // well over the 32 KB the disk holds
    try {
        s.endDocument();
        ADD_FAILURE() << "a cut-off file was reported printed";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        EXPECT_EQ(QString::fromStdString(e.what()),
                  u"另存为 PDF：打印文件没有写完整（磁盘空间已满）：%1"_qs.arg(disk.path()));
    }
    EXPECT_TRUE(disk.entries().isEmpty()) << disk.entries().join(u' ').toStdString();
}

TEST(PdfJobFile, AFolderThatCannotBeWrittenNamesTheCause)
{
    PdfDestination d(u"/proc"_qs, jobTime);
    try {
        d.beginJob(u"发票清单"_qs);
        ADD_FAILURE() << "a job file in /proc";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(u"另存为 PDF：无法在文件夹中写入文件：/proc（"_qs))
            << e.what();
    }
}

TEST(PdfJobFile, ALaterJobRemovesWhatKilledRunsLeftAndNothingElse)
{
    QTemporaryDir dir;
    const long long dead = deadPid();
    const QString deadName = u".zpchj-%1-abcDEF.part"_qs.arg(dead);
    const QString liveName = u".zpchj-%1-abcdef.part"_qs.arg(::getpid());
    const QString oldUntagged = u".zpchj-Ab12Cd.part"_qs, freshUntagged = u".zpchj-Xy34Zw.part"_qs;
    const QString lockedName = u".zpchj-%1-locked.part"_qs.arg(dead);
    const QString linkName = u".zpchj-%1-link01.part"_qs.arg(dead);
    for (const QString &name :
         {deadName, liveName, oldUntagged, freshUntagged, lockedName, u"发票清单.pdf"_qs, u".zpchj-notes.part"_qs})
        writeFile(dir.filePath(name), "part of a PDF");
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath(u"target"_qs), "not ours to remove");
    ASSERT_TRUE(QFile::link(elsewhere.filePath(u"target"_qs), dir.filePath(linkName)));
    // Two hours untouched: a job of an old version that was killed.
    const time_t twoHoursAgo = time(nullptr) - 7200;
    const utimbuf old{twoHoursAgo, twoHoursAgo};
    ASSERT_EQ(::utime(QFile::encodeName(dir.filePath(oldUntagged)).constData(), &old), 0);
    // A writer whose process id means nothing here (another machine on a
    // shared folder) still holds its lock.
    const int held = ::open(QFile::encodeName(dir.filePath(lockedName)).constData(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    PdfDestination d(dir.path(), jobTime);
    const QString file = d.beginJob(u"发票清单"_qs);
    QStringList expected{liveName,
                         freshUntagged,
                         lockedName,
                         linkName,
                         u"发票清单.pdf"_qs,
                         u".zpchj-notes.part"_qs,
                         QFileInfo(file).fileName()};
    expected.sort();
    QStringList left = entries(dir.path());
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(u"target"_qs)));
    ::close(held);
    d.abortJob(file);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(PdfJobFile, AJobInProgressIsNeverRemovedByAnother)
{
    QTemporaryDir dir;
    PdfDestination first(dir.path(), jobTime);
    const QString file = first.beginJob(u"发票清单"_qs);
    EXPECT_EQ(taggedPid(QFileInfo(file).fileName(), u".zpchj-"_qs, u".part"_qs), ::getpid());
    // Even under a dead process's name (as a writer on another machine
    // looks from here), the lock keeps it.
    const QString renamed = dir.filePath(u".zpchj-%1-moved1.part"_qs.arg(deadPid()));
    ASSERT_TRUE(QFile::rename(file, renamed));
    PdfDestination second(dir.path(), jobTime);
    const QString other = second.beginJob(u"发票清单"_qs);
    EXPECT_TRUE(QFileInfo::exists(renamed));
    second.abortJob(other);
    first.abortJob(renamed);
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

TEST(PdfJobFile, ADestinationDestroyedMidJobRemovesItsFile)
{
    QTemporaryDir dir;
    {
        PdfDestination d(dir.path(), jobTime);
        d.beginJob(u"发票清单"_qs);
        EXPECT_EQ(entries(dir.path()).size(), 1);
    }
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

// Restores the umask it replaced.
struct Umask {
    mode_t old;
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    ~Umask() { ::umask(old); }
};

mode_t modeOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

TEST(PdfJobFile, APdfGetsThePermissionsTheUmaskGives)
{
    struct Case {
        mode_t umask, mode;
    };
    const Case cases[] = {{022, 0644}, {027, 0640}, {002, 0664}, {0, 0666}, {077, 0600}};
    for (const Case &c : cases) {
        Umask mask(c.umask);
        QTemporaryDir dir;
        SystemPrinterSurface s(pdfPrinterName(), std::make_unique<PdfDestination>(dir.path(), jobTime));
        s.setJobTitle(u"发票清单"_qs);
        printPages(s, 1);
        s.endDocument();
        EXPECT_EQ(modeOf(dir.filePath(kKept)), c.mode) << std::oct << "umask " << c.umask;
    }
}

TEST(PdfJobFile, ACupsJobWaitsInAFileOnlyItsOwnerReads)
{
    Umask mask(0);
    QTemporaryDir tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    {
        CupsDestination d(u"Office"_qs);
        const QString file = d.beginJob(u"支票"_qs);
        EXPECT_EQ(QFileInfo(file).absolutePath(), tmp.path());
        EXPECT_EQ(modeOf(file), mode_t(0600));
        d.abortJob(file);
    }
    EXPECT_TRUE(entries(tmp.path()).isEmpty());
    if (oldTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}

}  // namespace
}  // namespace zpchj::print
