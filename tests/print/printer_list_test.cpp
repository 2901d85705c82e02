// SPDX-License-Identifier: Apache-2.0
// The printer list without a print service, the PDF printer's folder and file
// names and the typeface mapping.
#include "print/system_printers.h"

#include "core/runtime_error.h"
#include "fonts/font_mapping.h"
#include "destinations/job_watch.h"
#include "settings/settings.h"
#include "tests/support/config_home.h"

#include "pdf_tools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QFontDatabase>
#include <QFontInfo>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zpchj::print {

using namespace destinations;
namespace {

// Points CUPS at a socket nobody listens on, for one test.
struct NoPrintService {
    QTemporaryDir dir;
    // The socket path lies in a fresh, empty folder, so nothing is there to connect to and CUPS
    // counts as not running.
    NoPrintService()
    {
        qputenv("CUPS_SERVER", dir.filePath(u"no-cupsd.sock"_qs).toUtf8());
        // A null name makes CUPS drop the server it holds and read CUPS_SERVER again, so the
        // variable has to be set first.
        cupsSetServer(nullptr);
    }
    ~NoPrintService()
    {
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
};

// Points CUPS at a TCP port of 127.0.0.1, for one test: one that listens but
// never answers (a hung or stopped scheduler), or one nobody listens on.
struct LocalPort {
    int fd = -1;
    int port = 0;
    explicit LocalPort(bool listening)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero, so bind lets the kernel choose a free one and getsockname reads
        // back which; a fixed number could clash with a service or a parallel test run.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), size) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &size) != 0)
            ADD_FAILURE() << "no local port";
        port = ntohs(addr.sin_port);
        // Listening, the kernel completes connections by itself, so a client connects and then
        // waits for a reply. Closed, the number just obtained gives an immediate refusal.
        if (listening)
            ::listen(fd, 16);  // connections wait in the backlog, never accepted
        else
            ::close(std::exchange(fd, -1));  // nobody there: refused
        qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(port));
        cupsSetServer(nullptr);
    }
    ~LocalPort()
    {
        if (fd >= 0)
            ::close(fd);
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
};

// A server that takes each connection and hangs up at once (a scheduler
// killed while it talks to us).
struct HangingUp {
    int fd = -1;
    std::thread server;
    HangingUp()
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr *>(&addr), size);
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &size);
        ::listen(fd, 16);
        // Started after listen, so the first accept has a socket to wait on. The loop ends when
        // the destructor's shutdown makes accept fail with a negative result.
        server = std::thread([this] {
            for (;;) {
                const int c = ::accept(fd, nullptr, nullptr);
                if (c < 0)
                    return;
                char buffer[256];
                // Waiting for the first bytes before closing lets the client get past connecting
                // and into its request, so it meets a broken connection and not a refused one.
                [[maybe_unused]] const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);  // the request begins
                ::close(c);
            }
        });
        qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(ntohs(addr.sin_port)));
        cupsSetServer(nullptr);
    }
    // The order matters: shutdown wakes the thread blocked in accept, join waits until it has
    // returned, then the descriptor is closed. Without shutdown the join would hang; with close
    // first, the thread could use a number already given to another file.
    ~HangingUp()
    {
        ::shutdown(fd, SHUT_RDWR);
        server.join();
        ::close(fd);
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
};

TEST(SystemPrinters, ACupsThatHangsUpSaysTheConnectionBroke)
{
    HangingUp server;
    SystemPrinters printers;
    ASSERT_EQ(printers.count(), 1);
    EXPECT_TRUE(printers.message().startsWith(u"没有读到 CUPS 打印机：与 CUPS 打印服务的连接中断（"_qs))
        << printers.message().toStdString();
}

const QString kNoAnswer = u"CUPS 打印服务没有应答（等了 5 秒）"_qs;
const QString kNotRunning = u"CUPS 打印服务没有运行"_qs;

TEST(SystemPrinters, ACupsThatNeverAnswersLeavesThePdfPrinterAndSaysSo)
{
    LocalPort hung(true);
    // The limit is four waits, which leaves room for a slow machine: with the 5 seconds named in
    // kNoAnswer it is 4 x 5 x 1000 = 20000 ms. Only the listing is timed.
    QElapsedTimer t;
    t.start();
    SystemPrinters printers;
    // One wait, bounded: not the minutes a hung scheduler took.
    EXPECT_LT(t.elapsed(), 4 * kCupsWaitSeconds * 1000);
    ASSERT_EQ(printers.count(), 1);
    EXPECT_EQ(printers.deviceName(0), u"另存为 PDF"_qs);
    EXPECT_EQ(printers.message(), u"没有读到 CUPS 打印机：%1。只能另存为 PDF。"_qs.arg(kNoAnswer));
    QString problem;
    EXPECT_FALSE(cupsPrinterExists(u"Office"_qs, &problem));
    EXPECT_EQ(problem, kNoAnswer);
    CupsDestination office(u"Office"_qs);
    try {
        office.check();
        ADD_FAILURE() << "a printer CUPS never answered for";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        EXPECT_EQ(QString::fromStdString(e.what()), u"打印机 Office 不可用：%1"_qs.arg(kNoAnswer));
    }
}

TEST(SystemPrinters, ACupsThatIsNotRunningSaysSo)
{
    LocalPort closed(false);
    SystemPrinters printers;
    ASSERT_EQ(printers.count(), 1);
    EXPECT_EQ(printers.message(), u"没有读到 CUPS 打印机：%1。只能另存为 PDF。"_qs.arg(kNotRunning));
    QString problem;
    EXPECT_FALSE(cupsPrinterExists(u"Office"_qs, &problem));
    EXPECT_EQ(problem, kNotRunning);
}

// The host program is a process of its own and inherits CUPS_SERVER from this one; cupsSetServer
// has no effect on it. Missing CUPS printers are no error: the exit code stays 0, and the reason
// goes to standard error, so a script reading the list gets names only.
TEST(SystemPrinters, TheHostsPrinterListSaysWhyCupsPrintersAreMissing)
{
    struct Case {
        bool listening;
        QString problem;
    };
    for (const Case &c : {Case{true, kNoAnswer}, Case{false, kNotRunning}}) {
        LocalPort port(c.listening);
        QProcess host;
        host.start(qEnvironmentVariable("ZPCHJ_BINARY_DIR") + u"/bin/zpchj-host"_qs, {u"printers"_qs});
        ASSERT_TRUE(host.waitForFinished(60000));
        EXPECT_EQ(host.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(host.readAllStandardOutput()), u"另存为 PDF\n"_qs);
        EXPECT_EQ(QString::fromUtf8(host.readAllStandardError()),
                  u"zpchj-host printers: 没有读到 CUPS 打印机：%1。只能另存为 PDF。\n"_qs.arg(c.problem));
    }
}

TEST(SystemPrinters, ACupsServerWhoseNameHasNoAddressIsNamed)
{
    // The .invalid ending is reserved and has no addresses, so the lookup fails on any network
    // that keeps to the standard.
    qputenv("CUPS_SERVER", "printhost.invalid");
    cupsSetServer(nullptr);
    SystemPrinters printers;
    // EXPECT and not ASSERT: leaving the function here would skip the two lines at the end that
    // undo the server setting, which no fixture does in this test.
    EXPECT_EQ(printers.count(), 1);
    EXPECT_EQ(
        printers.message(),
        u"没有读到 CUPS 打印机：找不到 CUPS 打印服务器 printhost.invalid（这个名字查不到地址）。只能另存为 PDF。"_qs);
    qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

TEST(SystemPrinters, WithoutCupsOnlyThePdfPrinterIsListed)
{
    NoPrintService none;
    SystemPrinters printers;
    ASSERT_EQ(printers.count(), 1);
    EXPECT_EQ(printers.deviceName(0), u"另存为 PDF"_qs);
    EXPECT_EQ(printers.current().deviceName(), u"另存为 PDF"_qs);
    // With one printer, position 1 is the first past the end. deviceName throws for it, while
    // setCurrent below answers a bad position with false.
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
    EXPECT_EQ(printers.current().deviceName(), u"另存为 PDF"_qs);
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
    SystemPrinterSurface surface(u"Office"_qs, std::make_unique<CupsDestination>(u"Office"_qs));
    // Unit and position are set outside the try block, as they must not fail: the missing printer
    // shows at drawText.
    surface.setUnit(kUnitMillimetres);
    surface.setX(10);
    try {
        surface.drawText(u"x"_qs);
        ADD_FAILURE() << "printed on a printer that does not exist";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        EXPECT_EQ(QString::fromStdString(e.what()), u"打印机 Office 不可用：CUPS 打印服务没有运行"_qs);
    }
    // The failed start must leave no document open, or later calls would carry on a job that does
    // not exist.
    EXPECT_FALSE(surface.inDocument());
}

TEST(CupsStatusText, CupsStatusInChineseWithCupsOwnWords)
{
    struct Case {
        ipp_status_t status;
        const char *cups;
        const char *text;
    };
    // Our sentence for the status comes first, then the words of CUPS in full-width brackets, left
    // out when they are empty. A status without a sentence of its own is shown as its code in four
    // hexadecimal digits: IPP_STATUS_ERROR_URI_SCHEME gives 0x040c.
    const Case cases[] = {
        {IPP_STATUS_ERROR_NOT_FOUND, "The printer or class does not exist.",
         "CUPS 中没有这台打印机（CUPS：The printer or class does not exist.）"},
        {IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "月底盘点", "打印机拒绝接收新的打印任务（CUPS：月底盘点）"},
        // The scheduler's own sentence says only what ours says.
        {IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "Destination \"前台\" is not accepting jobs.",
         "打印机拒绝接收新的打印任务"},
        {IPP_STATUS_ERROR_FORBIDDEN, "", "没有使用这台打印机的权限"},
        {IPP_STATUS_ERROR_NOT_AUTHORIZED, "Unauthorized", "没有使用这台打印机的权限（CUPS：Unauthorized）"},
        {IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, "", "打印机不接受 PDF 文档"},
        {IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED, "", "打印机已停用"},
        {IPP_STATUS_ERROR_BUSY, "", "打印机正忙，暂时不接受打印任务"},
        {IPP_STATUS_ERROR_URI_SCHEME, "bad scheme", "CUPS 报告错误 0x040c（CUPS：bad scheme）"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cupsStatusText(c.status, QString::fromUtf8(c.cups)), QString::fromUtf8(c.text)) << c.status;
}

TEST(PdfFileName, JobTitleAndTime)
{
    const QDateTime t(QDate(2026, 12, 30), QTime(15, 30, 0));
    EXPECT_EQ(pdfFileName(u"发票清单"_qs, t), u"发票清单 2026-12-30 153000.pdf"_qs);
    // The third argument tells apart names that would otherwise be equal: 2 adds " (2)" before the
    // ending, and without the argument there is no number.
    EXPECT_EQ(pdfFileName(u"发票清单"_qs, t, 2), u"发票清单 2026-12-30 153000 (2).pdf"_qs);
    EXPECT_EQ(pdfFileName(QString(), QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5))), u"打印 2027-01-02 030405.pdf"_qs);
    EXPECT_EQ(pdfFileName(u"a/b\\c:d"_qs, t), u"a_b_c_d 2026-12-30 153000.pdf"_qs);
    // The result neither begins with a dot, which would hide the file on Unix, nor contains the
    // line break.
    EXPECT_EQ(pdfFileName(u"..\n"_qs, t), u"_. 2026-12-30 153000.pdf"_qs);
}

TEST(PdfOutputFolder, SettingElseDocumentsElseHome)
{
    // The folder is asked for again after each change within one process, so an answer kept from
    // the first call would fail the test.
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

// A relative [pdf] Dir written into the settings file by hand: the PDF
// printer is unusable, saying why, and writes nothing into the folder the
// program runs in.
TEST(PdfOutputFolder, ARelativeFolderInTheFileIsRefusedNotFollowed)
{
    tests::ScopedConfigHome config;
    QTemporaryDir work;
    ASSERT_TRUE(config.isValid() && work.isValid());
    QFile file(config.path() + u"/Xshst.jx"_qs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[pdf]\nDir=relative\n");
    file.close();
    // The test runs inside an empty folder, where a relative path that was followed would leave
    // its traces. The old folder is put back before work is deleted.
    const QString oldWork = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    PdfDestination d;
    for (const auto &step :
         std::initializer_list<std::function<void()>>{[&] { d.check(); }, [&] { d.beginJob(u"发票清单"_qs); }}) {
        try {
            step();
            ADD_FAILURE() << "a relative PDF folder was used";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), errors::kPrinterError);
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(u"“relative”不是绝对路径"_qs)) << e.what();
        }
    }
    QDir::setCurrent(oldWork);
    EXPECT_TRUE(QDir(work.path()).isEmpty());
}

// The PDF printer's reasons are Chinese sentences, with full-width marks;
// the folder's path stays as it is.
TEST(PdfOutputFolder, AMissingFolderIsSaidInChinesePunctuation)
{
    QTemporaryDir dir;
    // The name holds an ASCII colon on purpose: converting the finished message to full-width
    // marks would turn it into a：b, a different path.
    const QString missing = dir.filePath(u"a:b"_qs);
    PdfDestination d(missing);
    try {
        d.check();
        ADD_FAILURE() << "a missing folder was taken";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(QString::fromStdString(e.what()), u"另存为 PDF：文件夹不存在："_qs + missing);
    }
}

// How long a CUPS job is followed: whole seconds from 0 to 600; anything
// else, which nobody can have meant, gives the default rather than no wait.
TEST(JobWait, WholeSecondsUpToTenMinutesElseThirty)
{
    // 0 is a valid setting and differs from an empty one, which gives 30. Spaces around the number
    // are ignored. 600 is kept, but 601 gives 30: a value out of range is dropped, not clamped.
    const std::pair<const char *, int> cases[] = {
        {"", 30},    {"0", 0},    {"7", 7},    {" 45 ", 45}, {"600", 600},  {"601", 30},  {"-1", 30},
        {"3e1", 30}, {"30s", 30}, {"1.5", 30}, {"abc", 30},  {"99999", 30}, {"0x1e", 30},
    };
    for (const auto &[stored, seconds] : cases)
        EXPECT_EQ(jobWaitFromSetting(QString::fromUtf8(stored)), seconds) << stored;
    tests::ScopedConfigHome home;
    EXPECT_EQ(jobWaitSeconds(), kDefaultJobWaitSeconds);
    settings::WriteSetting(u"cups"_qs, u"Wait"_qs, u"12"_qs);
    EXPECT_EQ(jobWaitSeconds(), 12);
}

TEST(CupsMediaName, StandardNamesElseCustomMillimetres)
{
    EXPECT_EQ(cupsMediaName(QPageSize(QPageSize::A4)), u"A4"_qs);
    // ExactMatch keeps Qt from taking a standard size that is merely close. The page's own name
    // does not appear in the result, just its size in millimetres.
    EXPECT_EQ(cupsMediaName(QPageSize(QSizeF(220, 279), QPageSize::Millimeter, u"Xshqd"_qs, QPageSize::ExactMatch)),
              u"Custom.220x279mm"_qs);
    EXPECT_EQ(cupsMediaName(QPageSize(QSizeF(219.99, 278.5), QPageSize::Millimeter, {}, QPageSize::ExactMatch)),
              u"Custom.219.99x278.5mm"_qs);
}

TEST(FontMapping, LayoutFacesTakeTheInstalledStandIns)
{
    fonts::refreshFontMapping();
    struct Case {
        QString face, family;
    };
    // On this machine none of the Windows faces is installed.
    const Case cases[] = {
        {u"宋体"_qs, u"AR PL UMing CN"_qs},         {u"楷体_GB2312"_qs, u"AR PL UKai CN"_qs},
        {u"隶书"_qs, u"AR PL UKai CN"_qs},          {u"华文细黑"_qs, u"WenQuanYi Micro Hei"_qs},
        {u"Garamond"_qs, u"DejaVu Serif"_qs},       {u"DejaVu Sans"_qs, u"DejaVu Sans"_qs},  // installed: used as it is
        {u"No Such Face"_qs, u"AR PL UMing CN"_qs},  // unknown: the 宋体 stand-in
    };
    for (const Case &c : cases) {
        // The expected families hold only where the faces asked for are absent. The second half
        // lets DejaVu Sans through, which is installed and maps to itself.
        ASSERT_FALSE(QFontDatabase::hasFamily(c.face) && c.face != c.family)
            << "original present: " << c.face.toStdString();
        EXPECT_EQ(fonts::mappedFamily(c.face), c.family) << c.face.toStdString();
        // The font really resolves to that one face, without merging.
        const QFont f = fonts::mappedFont(c.face, 12);
        EXPECT_EQ(QFontInfo(f).family(), c.family) << c.face.toStdString();
        // Without this flag Qt would quietly draw a missing character from some other face, and
        // the mapped family would no longer tell what is printed.
        EXPECT_TRUE(f.styleStrategy() & QFont::NoFontMerging);
    }
}

}  // namespace
}  // namespace zpchj::print
