// SPDX-License-Identifier: Apache-2.0
// The sample host program as a user runs it: its documents may be missing,
// malformed or of the wrong shape, and it must say so and stop, never crash;
// its usage errors; and a scripted cheque run without any display.

#include "tests/support/host_runner.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <tuple>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zpchj {
namespace {

using tools::example;
using tools::HostOptions;
using tools::HostRun;
using tools::runHost;

class HostProgram : public testing::Test {
protected:
    QString write(const char *name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir m_dir;
};

// A small valid sales list to put next to a broken cheque and back.
constexpr const char kList[] = R"({"header": ["买方", "卖方", "1100231130", "08123456", "2024年05月20日", "王丽"],
  "lines": [["办公椅", "网布", "把", "2", "458.00", "916.00", "13%", "119.08"]],
  "total_amount": "916.00", "total_tax": "119.08"})";
constexpr const char kCheque[] = R"({"payee": "北京某某商贸有限公司", "amount": "100.00"})";

TEST_F(HostProgram, DemoShowsWordingPricesAndTheCommandsThatPrint)
{
    const HostRun run = runHost({QStringLiteral("demo"), example("cheque.json"), example("saleslist.json")});
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("壹万贰仟叁佰肆拾伍元陆角柒分")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("30 goods lines, 2 pages")));
    // Line 1: 40 packs at 23.00, tax 119.60, so 25.99 a pack with tax.
    EXPECT_TRUE(
        run.out.contains(QRegularExpression(QStringLiteral("\\n +1 +23\\.00 +13% +25\\.99 +23\\.00  A4复印纸\\n"))))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral(" cheque ") + example("cheque.json")
                                 + QStringLiteral(" --click Cm5 --printer '另存为 PDF' --answer ok --click Cm2\n")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(
        QStringLiteral(" saleslist ") + example("saleslist.json")
        + QStringLiteral(" --click Cm1 --printer '另存为 PDF' --click 'Op(1)' --answer ok --click Cm2\n")))
        << run.out.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

// Line 8 of the example: 2.80 a piece, so 3.16395833333333 with tax, and
// Djksh gives 2.7999631268 back. The table shows both as a book-keeper reads
// a price, rounded to two decimals; the footnote keeps Djksh's full value.
TEST_F(HostProgram, DemoShowsThePricesRoundedToTwoDecimals)
{
    const HostRun run = runHost({QStringLiteral("demo"), example("cheque.json"), example("saleslist.json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("\\n +8 +2\\.80 +13% +3\\.16 +2\\.80  白板笔\\n"))))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Djksh gives up to 11 digits, line 8: 2.7999631268)")))
        << run.out.toStdString();
    // No price column holds more than two decimals.
    for (const QString &line : run.out.split(u'\n')) {
        if (!line.contains(QRegularExpression(QStringLiteral("^ +\\d+ +\\S+ +\\S+%"))))
            continue;
        EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("\\.\\d{3}")))) << line.toStdString();
    }
}

// What the demo tells the user to try works as printed: each command, pasted
// into a shell, prints its document to PDF, and says nothing but the
// component's own messages, also where Qt has no runtime folder.
TEST_F(HostProgram, CommandsTheDemoSuggestsWorkAsPrinted)
{
    const HostRun demo = runHost({QStringLiteral("demo"), example("cheque.json"), example("saleslist.json")});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    QStringList commands;
    for (const QString &line : demo.out.split(u'\n'))
        if (line.startsWith(QLatin1String("  ")) && line.contains(QLatin1String("zpchj-host ")))
            commands << line.trimmed();
    ASSERT_EQ(commands.size(), 2) << demo.out.toStdString();

    const QString config = m_dir.filePath(QStringLiteral("config"));
    const QString pdfDir = m_dir.filePath(QStringLiteral("pdf"));
    ASSERT_TRUE(QDir().mkpath(config));
    ASSERT_TRUE(QDir().mkpath(pdfDir));
    write("config/Xshst.jx", "[pdf]\nDir=" + pdfDir.toUtf8() + "\n");
    int printed = 0;
    for (const QString &command : commands) {
        SCOPED_TRACE(command.toStdString());
        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"})
            env.remove(QString::fromUtf8(name));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        shell.setProcessEnvironment(env);
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        ASSERT_TRUE(shell.waitForFinished(120000));
        const QString out = QString::fromUtf8(shell.readAllStandardOutput());
        const QString err = QString::fromUtf8(shell.readAllStandardError());
        EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(shell.exitCode(), 0) << err.toStdString();
        // Not a word on stderr; the result line alone on stdout.
        EXPECT_EQ(err.toStdString(), "");
        EXPECT_TRUE(out.startsWith(QStringLiteral("printed: 另存为 PDF: ") + pdfDir)) << out.toStdString();
        EXPECT_EQ(out.count(QLatin1Char('\n')), 1) << out.toStdString();
        EXPECT_EQ(QDir(pdfDir).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), ++printed);
    }
}

// Every subcommand runs with Qt's runtime folder provided, so on a machine
// with no login session the calibration sheet says only what it printed.
TEST_F(HostProgram, CalibrationWithoutARuntimeFolderSaysOnlyWhatItPrinted)
{
    const QString config = m_dir.filePath(QStringLiteral("config-calibrate"));
    const QString pdfDir = m_dir.filePath(QStringLiteral("sheet"));
    ASSERT_TRUE(QDir().mkpath(config));
    const HostRun run = runHost(
        {QStringLiteral("calibrate"), QStringLiteral("cheque"), QStringLiteral("--pdf-dir"), pdfDir},
        HostOptions().config(config).withoutDisplay().set(QStringLiteral("XDG_RUNTIME_DIR"), QString()));
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE((run.out + run.err).contains(QStringLiteral("QStandardPaths"))) << (run.out + run.err).toStdString();
    EXPECT_EQ((run.out + run.err).count(u'\n'), 1) << (run.out + run.err).toStdString();
    const QStringList sheets = QDir(pdfDir).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(sheets.size(), 1);
    // That line names the file, as the dialog commands' result line does.
    EXPECT_EQ(run.out, QStringLiteral("printed: 另存为 PDF: %1/%2 (1 page)\n").arg(pdfDir, sheets[0]));
}

// A stored shift that moves the sheet off the paper printed a PDF no reader
// could read, and the run said it printed. Now the run fails with the
// reason and writes nothing.
TEST_F(HostProgram, CalibrationWithAShiftOffThePaperFailsAndWritesNothing)
{
    struct Case {
        const char *document, *section, *stored;
    };
    for (const Case &c : {Case{"cheque", "zhpdy", "Tt=3e38"}, Case{"saleslist", "fpqddy", "Tt=1e30"},
                          Case{"saleslist", "fpqddy", "Tl=-1e20"}}) {
        SCOPED_TRACE(c.stored);
        const QString config = m_dir.filePath(QStringLiteral("config-far-%1").arg(QString::fromUtf8(c.document)));
        const QString pdfDir = m_dir.filePath(QStringLiteral("far-%1").arg(QString::fromUtf8(c.document)));
        ASSERT_TRUE(QDir().mkpath(config));
        ASSERT_TRUE(QDir().mkpath(pdfDir));
        QFile settings(config + QStringLiteral("/Xshst.jx"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(QByteArray("[") + c.section + "]\n" + c.stored + "\n");
        settings.close();
        const HostRun run = runHost(
            {QStringLiteral("calibrate"), QString::fromUtf8(c.document), QStringLiteral("--pdf-dir"), pdfDir},
            HostOptions().config(config).withoutDisplay());
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("调整“"))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("1000 毫米"))) << run.err.toStdString();
        EXPECT_TRUE(QDir(pdfDir).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// A killed run leaves its runtime folder behind; the next run removes it,
// and its own folder goes when it ends. A live run's folder stays.
TEST_F(HostProgram, RuntimeFoldersOfKilledRunsAreRemoved)
{
    const QString tmp = m_dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    const QString killed = QStringLiteral("zpchj-runtime-%1-abcDEF").arg(child);
    const QString live = QStringLiteral("zpchj-runtime-%1-abcdef").arg(::getpid());
    for (const QString &name : {killed, live}) {
        ASSERT_TRUE(QDir().mkpath(tmp + u'/' + name));
        ::chmod(QFile::encodeName(tmp + u'/' + name).constData(), 0700);
    }
    const HostRun run = runHost(
        {QStringLiteral("--help")},
        HostOptions().set(QStringLiteral("TMPDIR"), tmp).set(QStringLiteral("XDG_RUNTIME_DIR"), QString()));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{live});
}

TEST_F(HostProgram, RowCountAboveTheLinesIsAccepted)
{
    const QString list = write("list.json",
                               QByteArray(kList).replace("\"total_tax\"", "\"row_count\": 40, \"total_tax\""));
    const HostRun run = runHost({QStringLiteral("demo"), write("cheque.json", kCheque), list});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("458.00")));
}

// A line count that would print some 82 million pages is refused by the
// component before any dialog opens, with its error number.
TEST_F(HostProgram, RowCountBeyondTheLargestListIsRefusedWithError6)
{
    for (const char *count : {"1000001", "2147483647"}) {
        SCOPED_TRACE(count);
        const QString list = write(
            "list.json",
            QByteArray(kList).replace("\"total_tax\"", QByteArray("\"row_count\": ") + count + ", \"total_tax\""));
        const HostRun run = runHost({QStringLiteral("saleslist"), list, QStringLiteral("--close")});
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("error 6: overflow"))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("1000000"))) << run.err.toStdString();
    }
}

TEST_F(HostProgram, VersionIsTheProjectVersion)
{
    const HostRun run = runHost({QStringLiteral("--version")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("zpchj-host " ZPCHJ_TEST_PROJECT_VERSION "\n"));
}

TEST_F(HostProgram, WrongUsageShowsTheCommands)
{
    for (const QStringList &arguments : {QStringList{}, QStringList{QStringLiteral("print")},
                                         QStringList{QStringLiteral("demo"), example("cheque.json")}}) {
        const HostRun run = runHost(arguments);
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QStringLiteral("usage: zpchj-host"))) << run.err.toStdString();
    }
}

struct BadDocument {
    const char *cheque;  // nullptr: the file does not exist
    const char *list;
    const char *message;  // part of what the program says
};

constexpr BadDocument kBadDocuments[] = {
    {nullptr, kList, "cannot read the file"},
    {"", kList, "not valid JSON"},
    {"{\"payee\": \"某公司\",\n \"amount\": 12.5,}", kList, "not valid JSON (line 2"},
    {"[\"某公司\", \"12.50\"]", kList, "must be a JSON object"},
    {"{\"amount\": \"12.50\"}", kList, "\"payee\" is missing"},
    {"{\"payee\": \"某公司\", \"amount\": 12.5}", kList, "\"amount\" must be a text"},
    {kCheque, "{\"header\": \"买方\"}", "\"header\" must be a list"},
    {kCheque, R"({"header": ["a", "b", "c", "d", "e"], "lines": [], "total_amount": "0", "total_tax": "0"})",
     "six texts"},
    {kCheque, R"({"header": ["a", "b", "c", "d", "e", 6], "lines": [], "total_amount": "0", "total_tax": "0"})",
     "header field 5 must be a text"},
    {kCheque, R"({"header": ["a", "b", "c", "d", "e", "f"], "total_amount": "0", "total_tax": "0"})",
     "\"lines\" is missing"},
    {kCheque,
     R"({"header": ["a", "b", "c", "d", "e", "f"], "lines": [["a", "b", "c", "d", "e", "f", "g"]],
         "total_amount": "0", "total_tax": "0"})",
     "goods line 1 must hold eight texts"},
    {kCheque,
     R"({"header": ["a", "b", "c", "d", "e", "f"], "lines": [["a", "b", "c", 2, "e", "f", "g", "h"]],
         "total_amount": "0", "total_tax": "0"})",
     "goods line 1, column 4 must be a text"},
    {kCheque, R"({"header": ["a", "b", "c", "d", "e", "f"], "lines": ["a"], "total_amount": "0", "total_tax": "0"})",
     "goods line 1 must be a list"},
    {kCheque, R"({"header": ["a", "b", "c", "d", "e", "f"], "lines": [], "total_amount": 0, "total_tax": "0"})",
     "\"total_amount\" must be a text"},
    {kCheque,
     R"({"header": ["a", "b", "c", "d", "e", "f"], "lines": [], "total_amount": "0", "total_tax": "0",
         "row_count": 1.5})",
     "\"row_count\" must be a whole number"},
    {kCheque,
     R"({"header": ["a", "b", "c", "d", "e", "f"], "lines": [], "total_amount": "0", "total_tax": "0",
         "row_count": "30"})",
     "\"row_count\" must be a whole number"},
    {kCheque,
     R"({"header": ["a", "b", "c", "d", "e", "f"], "lines": [], "total_amount": "0", "total_tax": "0",
         "row_count": 1e12})",
     "\"row_count\" must be a whole number"},
};

TEST_F(HostProgram, BadDocumentsAreNamedAndRefused)
{
    for (const BadDocument &bad : kBadDocuments) {
        SCOPED_TRACE(bad.message);
        const QString cheque = bad.cheque ? write("cheque.json", bad.cheque) : m_dir.filePath("absent.json");
        const QString list = write("list.json", bad.list);
        const HostRun run = runHost({QStringLiteral("demo"), cheque, list});
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QLatin1String(bad.message))) << run.err.toStdString();
        // The message begins with the file at fault.
        const QString atFault = bad.cheque == kCheque ? list : cheque;
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("zpchj-host: ") + atFault + QStringLiteral(": ")))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        QFile::remove(cheque);
        QFile::remove(list);
    }
}

// What is not a document file is refused without reading it: a pipe would
// block the host for ever, /dev/zero or a huge file would exhaust memory.
TEST_F(HostProgram, FilesThatAreNoDocumentsAreRefusedUnread)
{
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = m_dir.filePath(QStringLiteral("folder.json"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Sparse: no disk space is taken.
    const auto sparse = [&](const char *name, qint64 size) {
        const QString path = write(name, "{}");
        EXPECT_TRUE(QFile::resize(path, size));
        return path;
    };
    const QString huge = sparse("huge.json", qint64(3) << 30);
    const QString justOver = sparse("over.json", 16 * 1024 * 1024 + 1);
    struct Case {
        QString file;
        const char *message;
    };
    const Case cases[] = {
        {fifo, "not a document file but a named pipe (FIFO)"},
        {QStringLiteral("/dev/zero"), "not a document file but a character device"},
        {folder, "not a document file but a folder"},
        {huge, "larger than a document may be (3221225472 bytes, at most 16 MiB)"},
        {justOver, "larger than a document may be (16777217 bytes, at most 16 MiB)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const HostRun run = runHost({QStringLiteral("demo"), c.file, write("list.json", kList)},
                                    HostOptions().timeout(20000));
        ASSERT_FALSE(run.crashed) << "timed out or crashed";
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("zpchj-host: ") + c.file + QStringLiteral(": ")))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
    }

    // The same for the dialogs: nothing opens.
    const HostRun run = runHost({QStringLiteral("cheque"), fifo, QStringLiteral("--close")},
                                HostOptions().timeout(20000));
    ASSERT_FALSE(run.crashed) << "timed out or crashed";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(fifo + QStringLiteral(": not a document file"))) << run.err.toStdString();

    // A document of exactly the limit is read.
    QByteArray full(kCheque);
    full.append(QByteArray(16 * 1024 * 1024 - full.size(), ' '));
    const HostRun limit = runHost({QStringLiteral("demo"), write("full.json", full), write("list.json", kList)});
    EXPECT_EQ(limit.exitCode, 0) << limit.err.toStdString();
    EXPECT_TRUE(limit.out.contains(QStringLiteral("北京某某商贸有限公司")));
}

// JSON allows control characters in a text only escaped; written raw (a NUL
// would cut the payee short) they are refused with their line.
TEST_F(HostProgram, RawControlCharactersInTextsAreRefusedWithTheirLine)
{
    static constexpr char kNulPayee[] = "{\"payee\": \"a\0b\", \"amount\": \"1.00\"}";
    struct Case {
        QByteArray cheque;
        const char *message;
    };
    const Case cases[] = {
        {QByteArray(kNulPayee, sizeof kNulPayee - 1),
         "not valid JSON (line 1: a text holds the control character U+0000 unescaped; write it as \\u0000)"},
        {"{\"payee\": \"x\",\n \"amount\": \"1\n2\"}", "line 2: a text holds the control character U+000A"},
        {"{\n\n \"payee\": \"a\\\"\tb\", \"amount\": \"1\"}", "line 3: a text holds the control character U+0009"},
        {"{\"payee\": \"a\x1f\", \"amount\": \"1\"}", "U+001F"},
        // The first fault in the file is reported: the syntax error on line 1,
        // not the control character on line 2.
        {"{\"payee\": \"x\" \"amount\",\n \"x\x01\"}", "not valid JSON (line 1: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cheque.toStdString());
        const QString cheque = write("cheque.json", c.cheque);
        const HostRun run = runHost({QStringLiteral("demo"), cheque, write("list.json", kList)});
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("zpchj-host: ") + cheque + QStringLiteral(": ")))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
    }
}

// A surrogate escape that is not half of a pair is no character: the C
// interface refuses such a text with error 5, and the loader refuses the
// document with the line of the escape. A pair is one character (𠀀).
TEST_F(HostProgram, LoneSurrogateEscapesAreRefusedWithTheirLine)
{
    struct Case {
        const char *list;
        const char *message;  // nullptr: the document is accepted
    };
    const Case cases[] = {
        {R"({"header": ["\udc80", "b", "c", "d", "e", "f"], "lines": [], "total_amount": "0", "total_tax": "0"})",
         "not valid JSON (line 1: the escape \\udc80 is half a character: a low surrogate that follows no high one)"},
        {"{\"header\": [\"a\", \"b\", \"c\", \"d\", \"e\", \"f\"],\n \"lines\": [],\n"
         " \"total_amount\": \"0\", \"total_tax\": \"x\\ud840\"}",
         "line 3: the escape \\ud840 is half a character"},
        // A high half followed by anything but its low half.
        {R"({"header": ["\uD840A", "b", "c", "d", "e", "f"], "lines": [], "total_amount": "0", "total_tax": "0"})",
         "line 1: the escape \\ud840 is half a character"},
        {R"({"header": ["\ud840\n", "b", "c", "d", "e", "f"], "lines": [], "total_amount": "0", "total_tax": "0"})",
         "the escape \\ud840 is half a character"},
        {R"({"header": ["\ud840\ud840\udc00", "b", "c", "d", "e", "f"], "lines": [], "total_amount": "0", "total_tax": "0"})",
         "the escape \\ud840 is half a character"},
        {R"({"header": ["a", "b", "c", "d", "e", "f"], "lines": [["\udfff", "", "", "", "", "", "", ""]], "total_amount": "0", "total_tax": "0"})",
         "the escape \\udfff is half a character"},
        // In a name the loader ignores too: nothing half-read passes.
        {R"({"header": ["a", "b", "c", "d", "e", "f"], "lines": [], "total_amount": "0", "total_tax": "0", "\udc80": 1})",
         "the escape \\udc80 is half a character"},
        {R"({"header": ["\ud840\udc00王", "\uD840\uDC00", "c", "d", "e", "f"], "lines": [], "total_amount": "0", "total_tax": "0"})",
         nullptr},
        {R"({"header": ["\\udc80", "\u00e9\ufffd", "c", "d", "e", "f"], "lines": [], "total_amount": "0", "total_tax": "0"})",
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        const QString list = write("list.json", c.list);
        const HostRun run = runHost({QStringLiteral("demo"), write("cheque.json", kCheque), list});
        ASSERT_FALSE(run.crashed);
        if (!c.message) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            continue;
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("zpchj-host: ") + list + QStringLiteral(": ")))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
}

// Escapes, and control characters between the texts, are fine.
TEST_F(HostProgram, EscapedControlCharactersAndOnesBetweenTheTextsAreAccepted)
{
    const QString cheque = write("cheque.json", "{\"payee\":\t\"a\\\\\",\r\n \"amount\": \"\\u0009\\n1\"}");
    const HostRun run = runHost({QStringLiteral("demo"), cheque, write("list.json", kList)});
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

// The dialog says when a confirmed print did not reach the printer and
// stays open; the driver, which closes it after the last action, must not
// then report success for a document that never reached paper.
TEST_F(HostProgram, AConfirmedPrintThatProducedNothingIsAFailure)
{
    const QString list = write("list.json", kList);
    struct Case {
        const char *what;
        QStringList print;
    };
    const Case cases[] = {
        {"cheque",
         {QStringLiteral("cheque"), QStringLiteral("--payee"), QStringLiteral("上海商贸"), QStringLiteral("--amount"),
          QStringLiteral("1234.5"), QStringLiteral("--click"), QStringLiteral("Cm5"), QStringLiteral("--printer"),
          QStringLiteral("另存为 PDF"), QStringLiteral("--answer"), QStringLiteral("ok"), QStringLiteral("--click"),
          QStringLiteral("Cm2")}},
        {"sales list",
         {QStringLiteral("saleslist"), list, QStringLiteral("--click"), QStringLiteral("Cm1"),
          QStringLiteral("--printer"), QStringLiteral("另存为 PDF"), QStringLiteral("--answer"), QStringLiteral("ok"),
          QStringLiteral("--click"), QStringLiteral("Cm2")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString config = m_dir.filePath(QStringLiteral("config-%1").arg(c.print[0]));
        ASSERT_TRUE(QDir().mkpath(config));
        const QString pdfDir = m_dir.filePath(QStringLiteral("gone-%1/pdf").arg(c.print[0]));
        QFile settings(config + QStringLiteral("/Xshst.jx"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[pdf]\nDir=" + pdfDir.toUtf8() + "\n");
        settings.close();

        HostRun run = runHost(c.print, HostOptions().config(config));
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("zpchj-host: the %1 was not printed: ").arg(QLatin1String(c.what))))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(pdfDir)) << run.err.toStdString();  // the printer's reason
        EXPECT_FALSE(QDir(pdfDir).exists());

        // With the folder there the same run prints and succeeds.
        ASSERT_TRUE(QDir().mkpath(pdfDir));
        run = runHost(c.print, HostOptions().config(config));
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("not printed"))) << run.err.toStdString();
        EXPECT_EQ(QDir(pdfDir).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
    }
}

// zpchj-host is a host like any other for the test hook ZPCHJ_DIALOG_SCRIPT:
// without a display and without actions of its own it prints as the script
// says, offscreen; beside actions of its command line it refuses to start,
// since one script would silently replace the other.
TEST_F(HostProgram, AHostsDialogScriptPlaysTheDialogWithoutADisplayButNeverBesideActions)
{
    const QString pdfDir = m_dir.filePath(QStringLiteral("scripted-pdf"));
    const QString script = write("cheque.script", "--click Cm5\n--printer 另存为 PDF\n--answer ok\n--click Cm2\n");
    const QStringList cheque = {QStringLiteral("cheque"),
                                QStringLiteral("--payee"),
                                QStringLiteral("上海商贸"),
                                QStringLiteral("--amount"),
                                QStringLiteral("1234.5"),
                                QStringLiteral("--pdf-dir"),
                                pdfDir};
    const HostOptions scripted = HostOptions()
                                     .config(m_dir.filePath(QStringLiteral("scripted-config")))
                                     .withoutDisplay()
                                     .set(QStringLiteral("ZPCHJ_DIALOG_SCRIPT"), script);
    HostRun run = runHost(cheque, scripted);
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0) << run.output().toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("printed: 另存为 PDF: ") + pdfDir)) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("runs the 4 action(s) of ZPCHJ_DIALOG_SCRIPT=") + script))
        << run.err.toStdString();
    EXPECT_EQ(QDir(pdfDir).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);

    run = runHost(cheque + QStringList{QStringLiteral("--click"), QStringLiteral("Cm2")}, scripted);
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 2) << run.output().toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("ZPCHJ_DIALOG_SCRIPT is set"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_EQ(QDir(pdfDir).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
}

// What a host records after a dialog: the result line on stdout and the
// --result-json file, for a printed document, a dialog closed with 退出, a
// declined confirmation and a print that failed, with the exit status of each.
TEST_F(HostProgram, TheOutcomeOfTheDialogReachesTheHost)
{
    const QString list = write("list.json", kList);
    const QString pdfDir = m_dir.filePath(QStringLiteral("outcome-pdf"));
    const QString json = m_dir.filePath(QStringLiteral("result.json"));
    const QStringList cheque = {QStringLiteral("cheque"),
                                QStringLiteral("--payee"),
                                QStringLiteral("上海商贸"),
                                QStringLiteral("--amount"),
                                QStringLiteral("1234.5"),
                                QStringLiteral("--pdf-dir"),
                                pdfDir,
                                QStringLiteral("--result-json"),
                                json};
    const QStringList saleslist = {QStringLiteral("saleslist"),     list, QStringLiteral("--pdf-dir"), pdfDir,
                                   QStringLiteral("--result-json"), json};
    const QStringList printCheque = {
        QStringLiteral("--click"),  QStringLiteral("Cm5"), QStringLiteral("--printer"), QStringLiteral("另存为 PDF"),
        QStringLiteral("--answer"), QStringLiteral("ok"),  QStringLiteral("--click"),   QStringLiteral("Cm2")};
    const QStringList printList = {
        QStringLiteral("--click"),  QStringLiteral("Cm1"), QStringLiteral("--printer"), QStringLiteral("另存为 PDF"),
        QStringLiteral("--answer"), QStringLiteral("ok"),  QStringLiteral("--click"),   QStringLiteral("Cm2")};
    const auto readJson = [&] {
        QFile f(json);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        f.remove();
        return o;
    };
    ASSERT_TRUE(QDir().mkpath(pdfDir));

    for (const auto &[document, print, pages] :
         {std::tuple{cheque, printCheque, 1}, std::tuple{saleslist, printList, 1}}) {
        SCOPED_TRACE(document[0].toStdString());
        // Printed on "另存为 PDF": the file exists and is a whole PDF.
        HostRun run = runHost(document + print);
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QJsonObject o = readJson();
        EXPECT_EQ(o.value(QStringLiteral("outcome")).toString(), QStringLiteral("printed"));
        EXPECT_EQ(o.value(QStringLiteral("printer")).toString(), QStringLiteral("另存为 PDF"));
        const QString file = o.value(QStringLiteral("file")).toString();
        EXPECT_TRUE(file.startsWith(pdfDir + QLatin1Char('/'))) << file.toStdString();
        QFile pdf(file);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray bytes = pdf.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
        EXPECT_TRUE(o.value(QStringLiteral("job")).isNull());
        EXPECT_EQ(o.value(QStringLiteral("pages")).toInt(), pages);
        EXPECT_TRUE(o.value(QStringLiteral("reason")).isNull());
        EXPECT_EQ(o.keys(), QStringList({"file", "job", "outcome", "pages", "printer", "reason"}));
        EXPECT_EQ(run.out, QStringLiteral("printed: 另存为 PDF: %1 (1 page)\n").arg(file)) << run.out.toStdString();

        // Closed with 退出: not printed, and that is what was asked.
        run = runHost(document + QStringList{QStringLiteral("--click"), QStringLiteral("Cm3")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QStringLiteral("not printed\n"));
        o = readJson();
        EXPECT_EQ(o.value(QStringLiteral("outcome")).toString(), QStringLiteral("not printed"));
        for (const char *key : {"printer", "file", "job", "pages", "reason"})
            EXPECT_TRUE(o.value(QLatin1String(key)).isNull()) << key;

        // A declined confirmation: not printed.
        QStringList declined = print;
        declined[declined.indexOf(QStringLiteral("ok"))] = QStringLiteral("cancel");
        run = runHost(document + declined);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(readJson().value(QStringLiteral("outcome")).toString(), QStringLiteral("not printed"));

        // A folder that does not exist: failed, with the reason, exit 1.
        QStringList gone = document;
        gone.remove(gone.indexOf(pdfDir) - 1, 2);  // --pdf-dir would make the folder
        const QString config = m_dir.filePath(QStringLiteral("config-gone-%1").arg(document[0]));
        ASSERT_TRUE(QDir().mkpath(config));
        QFile settings(config + QStringLiteral("/Xshst.jx"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[pdf]\nDir=" + m_dir.filePath(QStringLiteral("no-such-folder/pdf")).toUtf8() + "\n");
        settings.close();
        run = runHost(gone + print, HostOptions().config(config));
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        o = readJson();
        EXPECT_EQ(o.value(QStringLiteral("outcome")).toString(), QStringLiteral("failed"));
        EXPECT_EQ(o.value(QStringLiteral("printer")).toString(), QStringLiteral("另存为 PDF"));
        EXPECT_TRUE(o.value(QStringLiteral("file")).isNull());
        EXPECT_TRUE(o.value(QStringLiteral("reason")).toString().contains(QStringLiteral("no-such-folder")))
            << o.value(QStringLiteral("reason")).toString().toStdString();
        // The reason names the printer; the line says it once.
        EXPECT_EQ(run.out, QStringLiteral("failed: ") + o.value(QStringLiteral("reason")).toString() + u'\n');
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("failed: 另存为 PDF："))) << run.out.toStdString();
    }
}

// Usage errors and documents that cannot be read, for a dialog command run
// without any display: each a clear message and its exit status.
TEST_F(HostProgram, BadDocumentsAndUsageAreClearErrorsWithoutADisplay)
{
    const QString broken = write("broken.json", "{\"payee\": \"x\", ");
    const QString wrong = write("wrong.json", "[1, 2]");
    const QString missing = m_dir.filePath(QStringLiteral("missing.json"));
    struct Case {
        QStringList args;
        int exitCode;
        QString inMessage;
    };
    const Case cases[] = {
        {{"cheque", missing, "--close"}, 1, missing},
        {{"cheque", broken, "--close"}, 1, broken},
        {{"saleslist", wrong, "--close"}, 1, wrong},
        {{"saleslist", "--close"}, 2, "the sales list needs a document file"},
        {{"cheque", "--payee", "x", "--answer", "yes"}, 2, "--answer takes ok or cancel"},
        {{"cheque", "--payee"}, 2, "--payee needs a value"},
        {{"cheque", "--payee", "x", "--colour", "red"}, 2, "unknown option \"--colour\""},
        {{"cheque", "--payee", "x"}, 1, "cannot show the dialog"},
    };
    const HostOptions noDisplay = HostOptions().config(m_dir.filePath(QStringLiteral("config"))).withoutDisplay();
    for (const Case &c : cases) {
        const HostRun r = runHost(c.args, noDisplay);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString() << "\n" << r.output().toStdString();
        EXPECT_TRUE(r.output().contains(c.inMessage)) << r.output().toStdString();
    }
}

// With actions and no display the host runs the dialog offscreen: the dump
// is written, a failing action is reported, and the dialog is closed with
// its closing sequence run.
TEST_F(HostProgram, ScriptedChequeRunsOffscreenWithoutADisplay)
{
    const QString pdf = m_dir.filePath(QStringLiteral("pdf"));
    const QString state = m_dir.filePath(QStringLiteral("state.json"));
    const HostRun r = runHost({"cheque", "--payee", "<b>上海商贸</b>", "--amount", "1234.5", "--pdf-dir", pdf, "--dump",
                               state, "--click", "Cm9"},
                              HostOptions().config(m_dir.filePath(QStringLiteral("config"))).withoutDisplay());
    EXPECT_EQ(r.exitCode, 1) << r.output().toStdString();
    EXPECT_TRUE(r.output().contains(QStringLiteral("the dialog has no control \"Cm9\""))) << r.output().toStdString();

    QFile stateFile(state);
    ASSERT_TRUE(stateFile.open(QIODevice::ReadOnly)) << r.output().toStdString();
    const QJsonObject dump = QJsonDocument::fromJson(stateFile.readAll()).object();
    EXPECT_EQ(dump.value("Tskr").toObject().value("text").toString(), QStringLiteral("<b>上海商贸</b>"));
    EXPECT_EQ(dump.value("_window").toObject().value("caption").toString(), QStringLiteral("支票打印"));

    QFile settings(m_dir.filePath(QStringLiteral("config/Xshst.jx")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(settings.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[pdf]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Dir=") + pdf)) << text.toStdString();
    // The dialog closed and its closing sequence ran.
    EXPECT_TRUE(text.contains(QStringLiteral("Tskr=<b>上海商贸</b>"))) << text.toStdString();
}

// --pdf-dir refuses a folder that the settings file would give back as
// another one (a blank at the end is dropped on reading, a line break
// becomes a blank, a path beyond 1023 bytes is cut): the run fails, says
// why, and neither makes the folder nor stores it.
TEST_F(HostProgram, APdfFolderThatWouldNotReadBackIsRefused)
{
    const struct {
        QString folder;
        const char *problem;
    } kCases[] = {
        {m_dir.filePath(QStringLiteral("sp ")), "ends with a blank"},
        {m_dir.filePath(QStringLiteral("a\nb")), "holds a line break"},
        {m_dir.filePath(QString(1024, u'x')), "is longer than 1023 bytes"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.problem);
        const QString config = m_dir.filePath(QStringLiteral("config-refused"));
        const HostRun r = runHost(
            {"cheque", "--payee", "上海商贸", "--amount", "1", "--pdf-dir", c.folder, "--click", "Cm9"},
            HostOptions().config(config).withoutDisplay());
        EXPECT_EQ(r.exitCode, 1) << r.output().toStdString();
        EXPECT_TRUE(r.output().contains(QString::fromUtf8(c.problem))) << r.output().toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.folder));
        EXPECT_FALSE(QFile(config + QStringLiteral("/Xshst.jx")).exists());
    }
}

// A cheque printed on "另存为 PDF" with the confirmation answered, recording
// its outcome in result.
QStringList printChequeToPdf(const QString &pdfDir, const QString &result)
{
    return {QStringLiteral("cheque"),
            QStringLiteral("--payee"),
            QStringLiteral("上海商贸"),
            QStringLiteral("--amount"),
            QStringLiteral("1234.5"),
            QStringLiteral("--pdf-dir"),
            pdfDir,
            QStringLiteral("--result-json"),
            result,
            QStringLiteral("--click"),
            QStringLiteral("Cm5"),
            QStringLiteral("--printer"),
            QStringLiteral("另存为 PDF"),
            QStringLiteral("--answer"),
            QStringLiteral("ok"),
            QStringLiteral("--click"),
            QStringLiteral("Cm2")};
}

// A result file the run could not write afterwards let the cheque print and
// then exit 1, which a script takes as "print again". It is checked before
// the dialog opens: wrong usage, nothing printed, and whatever stands at
// that name is left as it is.
TEST_F(HostProgram, AResultFileThatCannotBeWrittenIsRefusedBeforeAnythingPrints)
{
    const QString pdfDir = m_dir.filePath(QStringLiteral("pdf"));
    const QString fifo = m_dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString folder = m_dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString toFifo = m_dir.filePath(QStringLiteral("to-fifo"));
    ASSERT_TRUE(QFile::link(fifo, toFifo));
    // A device node of the test's own (a run that replaced it harms nothing,
    // as it would /dev/null); only root may make one.
    const QString device = m_dir.filePath(QStringLiteral("null"));
    const bool haveDevice = ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const QString toNothing = m_dir.filePath(QStringLiteral("to-nothing"));
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("nothing")), toNothing));
    struct Case {
        QString file;
        QString problem;
        mode_t kind;  // what stays there, 0 for nothing
    };
    const Case cases[] = {
        {m_dir.filePath(QStringLiteral("no-such-folder/r.json")), QStringLiteral("No such file or directory"), 0},
        {folder, QStringLiteral("is a folder, not a regular file"), S_IFDIR},
        {fifo, QStringLiteral("is a FIFO, not a regular file"), S_IFIFO},
        {device, QStringLiteral("is a device, not a regular file"), S_IFCHR},
        {toFifo, QStringLiteral("is a link to a FIFO, not to a regular file"), S_IFLNK},
        {toNothing, QStringLiteral("is a link to nothing"), S_IFLNK},
        // Standard output is a pipe here, as in `zpchj-host ... | tee`.
        {QStringLiteral("/dev/stdout"), QStringLiteral("is a link to a FIFO"), S_IFLNK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        if (c.kind == S_IFCHR && !haveDevice)
            continue;
        const HostRun run = runHost(printChequeToPdf(pdfDir, c.file), HostOptions().config(m_dir.filePath("config")));
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 2) << run.output().toStdString();
        EXPECT_TRUE(
            run.err.startsWith(QStringLiteral("zpchj-host: --result-json: \"%1\" ").arg(c.file))
            || run.err.startsWith(QStringLiteral("zpchj-host: --result-json: the folder of \"%1\"").arg(c.file)))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.problem)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(QDir(pdfDir).entryList(QDir::Files | QDir::Hidden).isEmpty());
        struct stat st {};
        const mode_t there = ::lstat(QFile::encodeName(c.file).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
        EXPECT_EQ(there, c.kind);
    }
}

// The result replaces a regular file in one step, keeping its mode, and
// through a link the file it names; nothing else is left in the folder.
TEST_F(HostProgram, TheResultReplacesOnlyARegularFileInOneStep)
{
    const QString pdfDir = m_dir.filePath(QStringLiteral("pdf"));
    const QString results = m_dir.filePath(QStringLiteral("results"));
    ASSERT_TRUE(QDir().mkpath(results));
    const QString file = results + QStringLiteral("/r.json");
    const QString link = results + QStringLiteral("/latest.json");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old result, longer than the new one will be "
              "..................................................................");
    old.close();
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("r.json"), link));

    for (const QString &given : {file, link}) {
        SCOPED_TRACE(given.toStdString());
        const HostRun run = runHost(printChequeToPdf(pdfDir, given), HostOptions().config(m_dir.filePath("config")));
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 0) << run.output().toStdString();
        QFile result(file);
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        const QJsonObject o = QJsonDocument::fromJson(result.readAll()).object();
        EXPECT_EQ(o.value(QStringLiteral("outcome")).toString(), QStringLiteral("printed"));
        EXPECT_EQ(run.out, QStringLiteral("printed: 另存为 PDF: %1 (1 page)\n").arg(o.value("file").toString()));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), file);
        EXPECT_EQ(QDir(results).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList({QStringLiteral("latest.json"), QStringLiteral("r.json")}));
    }
}

// Under a file size limit (`ulimit -f 200`) a long list to PDF killed the
// host with SIGXFSZ: no result line, no JSON. Now the print fails with the
// reason and the host reports it as any failed print.
TEST_F(HostProgram, AFileSizeLimitFailsTheListWithItsReasonInsteadOfKillingTheHost)
{
    QByteArray lines;
    for (int i = 1; i <= 10000; ++i)
        lines += (i > 1 ? ",\n" : "")
            + QStringLiteral(R"(["办公椅 %1", "网布", "把", "2", "458.00", "916.00", "13%", "119.08"])")
                  .arg(i)
                  .toUtf8();
    const QString list = write("long.json",
                               R"({"header": ["买方", "卖方", "1100231130", "08123456", "2024年05月20日", "王丽"],
  "total_amount": "9160000.00", "total_tax": "1190800.00", "lines": [)"
                                   + lines + "]}");
    const QString pdfDir = m_dir.filePath(QStringLiteral("pdf"));
    const QString json = m_dir.filePath(QStringLiteral("result.json"));
    const HostRun run = runHost(
        {QStringLiteral("saleslist"), list, QStringLiteral("--pdf-dir"), pdfDir, QStringLiteral("--result-json"), json,
         QStringLiteral("--click"), QStringLiteral("Cm1"), QStringLiteral("--printer"), QStringLiteral("另存为 PDF"),
         QStringLiteral("--answer"), QStringLiteral("ok"), QStringLiteral("--click"), QStringLiteral("Cm2")},
        HostOptions().config(m_dir.filePath("config")).fileSizeAtMost(200 * 1024));
    ASSERT_FALSE(run.crashed) << run.output().toStdString();
    EXPECT_EQ(run.exitCode, 1) << run.output().toStdString();
    const QString reason = QStringLiteral("另存为 PDF：打印文件没有写完整（文件超过了允许的大小）：") + pdfDir;
    EXPECT_EQ(run.out, QStringLiteral("failed: ") + reason + u'\n');
    EXPECT_TRUE(run.err.contains(QStringLiteral("the sales list was not printed: ") + reason)) << run.err.toStdString();
    QFile result(json);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    const QJsonObject o = QJsonDocument::fromJson(result.readAll()).object();
    EXPECT_EQ(o.value(QStringLiteral("outcome")).toString(), QStringLiteral("failed"));
    EXPECT_EQ(o.value(QStringLiteral("reason")).toString(), reason);
    EXPECT_TRUE(QDir(pdfDir).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The words of a PDF as pdftotext reads them, one string.
QString pdfText(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Three cheques in a row on one desk (one settings file), each for its own
// payee and amount, the amounts typed as clerks type them: each PDF carries
// its own payee and amount and no other. Before, the payee of the first
// cheque, remembered on closing, came back on every later one, and
// "12,345.67" printed as 12.00.
TEST_F(HostProgram, ChequesInARowEachPrintTheirOwnPayeeAndAmount)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed";
    const struct {
        const char *payee, *amount, *stub, *words;
    } cheques[] = {
        {"甲方商贸公司", "100", "100.00", "壹佰元整"},
        {"乙方科技公司", "12,345.67", "12345.67", "壹万贰仟叁佰肆拾伍元陆角柒分"},
        {"丙方五金公司", "￥ ２,０００.５", "2000.50", "贰仟元伍角"},
    };
    const HostOptions desk = HostOptions().config(m_dir.filePath(QStringLiteral("desk")));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cheques[i].payee);
        const QString pdfDir = m_dir.filePath(QStringLiteral("cheque-%1").arg(i));
        const HostRun run = runHost({"cheque", "--payee", QString::fromUtf8(cheques[i].payee), "--amount",
                                     QString::fromUtf8(cheques[i].amount), "--pdf-dir", pdfDir, "--click", "Cm5",
                                     "--printer", "另存为 PDF", "--answer", "ok", "--click", "Cm2"},
                                    desk);
        ASSERT_FALSE(run.crashed);
        ASSERT_EQ(run.exitCode, 0) << run.output().toStdString();
        const QStringList pdfs = QDir(pdfDir).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        ASSERT_EQ(pdfs.size(), 1);
        const QString text = pdfText(QDir(pdfDir).filePath(pdfs[0]));
        // Face and stub.
        EXPECT_GE(text.count(QString::fromUtf8(cheques[i].payee)), 2) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(cheques[i].stub))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(cheques[i].words))) << text.toStdString();
        for (int other = 0; other < 3; ++other) {
            if (other != i) {
                EXPECT_FALSE(text.contains(QString::fromUtf8(cheques[other].payee).left(2))) << text.toStdString();
            }
        }
    }
}

// 另存为 PDF without --pdf-dir asks where to save: --save-as answers with a
// file, whose folder becomes [pdf] Dir, or cancels, which prints nothing; an
// offscreen run that does not answer keeps the stored folder. With --pdf-dir
// nothing is asked (the runs above).
TEST_F(HostProgram, APdfWithoutAFolderForTheRunAsksWhereToSave)
{
    const QString config = m_dir.filePath(QStringLiteral("desk"));
    const QString stored = m_dir.filePath(QStringLiteral("stored"));
    const QString chosen = m_dir.filePath(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(stored) && QDir().mkpath(chosen) && QDir().mkpath(config));
    {
        QFile file(config + QStringLiteral("/Xshst.jx"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("[pdf]\nDir=" + stored + "\n").toUtf8());
    }
    const HostOptions desk = HostOptions().config(config);
    const auto print = [&](const QStringList &answer) {
        return runHost(QStringList{"cheque", "--payee", "甲方商贸公司", "--amount", "100", "--click", "Cm5",
                                   "--printer", "另存为 PDF", "--answer", "ok"}
                           + answer + QStringList{"--click", "Cm2"},
                       desk);
    };
    const auto pdfsIn = [](const QString &dir) { return QDir(dir).entryList({QStringLiteral("*.pdf")}, QDir::Files); };

    HostRun run = print({"--save-as", "cancel"});
    EXPECT_EQ(run.exitCode, 0) << run.output().toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("not printed"))) << run.output().toStdString();
    EXPECT_TRUE(pdfsIn(stored).isEmpty());

    run = print({"--save-as", chosen + QStringLiteral("/三月 支票.pdf")});
    EXPECT_EQ(run.exitCode, 0) << run.output().toStdString();
    EXPECT_EQ(pdfsIn(chosen), QStringList{QStringLiteral("三月 支票.pdf")}) << run.output().toStdString();
    QFile file(config + QStringLiteral("/Xshst.jx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Dir=") + chosen));

    // Unanswered offscreen: the proposed file, in the folder stored last.
    run = print({});
    EXPECT_EQ(run.exitCode, 0) << run.output().toStdString();
    EXPECT_EQ(pdfsIn(chosen).size(), 2) << run.output().toStdString();
}

// What the host learns of a print that cannot be: an amount the cheque
// cannot carry fails before anything is printed, with the reason; a list
// without goods lines is not printed, with the reason. Neither leaves a
// file. Before, both were reported as printed.
TEST_F(HostProgram, AnAmountOrAListThatCannotPrintIsNeverReportedPrinted)
{
    const QString empty = write("empty.json",
                                R"({"header": ["买方", "卖方", "1100231130", "08123456", "2024年05月20日", "王丽"],
  "lines": [], "total_amount": "0.00", "total_tax": "0.00"})");
    const QString json = m_dir.filePath(QStringLiteral("result.json"));
    const QString pdfDir = m_dir.filePath(QStringLiteral("never"));
    const struct {
        QStringList run;
        int exitCode;
        const char *outcome, *reason;
    } cases[] = {
        {{"cheque", "--payee", "上海商贸", "--amount", "-5", "--click", "Cm5"}, 1, "failed", "金额“-5”是负数"},
        {{"cheque", "--payee", "上海商贸", "--amount", "123456789", "--click", "Cm5"},
         1,
         "failed",
         "金额“123456789”超过了支票的最大金额"},
        {{"cheque", "--payee", "上海商贸", "--amount", "abc", "--click", "Cm5"},
         1,
         "failed",
         "金额“abc”不是可以读懂的金额"},
        {{"saleslist", empty, "--click", "Cm1"}, 0, "not printed", "发票清单没有货物行，没有可打印的内容"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.run.join(u' ').toStdString());
        const HostRun run = runHost(c.run
                                        + QStringList{"--pdf-dir", pdfDir, "--result-json", json, "--printer",
                                                      "另存为 PDF", "--answer", "ok", "--answer", "ok", "--click",
                                                      "Cm2"},
                                    HostOptions().config(m_dir.filePath(QStringLiteral("config-refused"))));
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output().toStdString();
        QFile f(json);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        EXPECT_EQ(o.value(QStringLiteral("outcome")).toString(), QLatin1String(c.outcome));
        EXPECT_TRUE(o.value(QStringLiteral("reason")).toString().startsWith(QString::fromUtf8(c.reason)))
            << o.value(QStringLiteral("reason")).toString().toStdString();
        EXPECT_TRUE(o.value(QStringLiteral("file")).isNull());
        EXPECT_TRUE(QDir(pdfDir).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    }
}

// A fresh user on a desk whose administrator keeps a settings file in the
// system's configuration folders: both dialogs open with the desk's printer
// and shifts, keys of the user's own file win, and the closing stores the
// choices in the user's file alone.
TEST_F(HostProgram, TheDesksSettingsFileGivesAFreshUserItsPrinterAndShifts)
{
    const QString desk = m_dir.filePath(QStringLiteral("xdg"));
    ASSERT_TRUE(QDir().mkpath(desk));
    const QByteArray deskBytes = "[zhpdy]\nCb1t=另存为 PDF\nTl=50\nTt=-20\n"
                                 "[fpqddy]\nCb1t=另存为 PDF\nTl=4\nTt=-3\n";
    write("xdg/Xshst.jx", deskBytes);
    struct Case {
        QStringList arguments;
        const char *section;
        QByteArray userFile;  // before the run; empty: none
        const char *shifts;   // Tl and Tt after the closing
    };
    const Case kCases[] = {
        {{"cheque", "--payee", "某公司", "--amount", "1"}, "zhpdy", "", "Tl=50\nTt=-20\n"},
        {{"cheque", "--payee", "某公司", "--amount", "1"}, "zhpdy", "[zhpdy]\nTt=7\n", "Tl=50\nTt=7\n"},
        {{"saleslist", example("saleslist.json")}, "fpqddy", "", "Tl=4\nTt=-3\n"},
    };
    int run = 0;
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.section);
        const QString config = m_dir.filePath(QStringLiteral("config%1").arg(++run));
        ASSERT_TRUE(QDir().mkpath(config));
        if (!c.userFile.isEmpty())
            write(qPrintable(QStringLiteral("config%1/Xshst.jx").arg(run)), c.userFile);
        const HostRun r = runHost(QStringList(c.arguments) << "--close",
                                  HostOptions().config(config).withoutDisplay().set("XDG_CONFIG_DIRS", desk));
        EXPECT_EQ(r.exitCode, 0) << r.output().toStdString();
        QFile settings(config + QStringLiteral("/Xshst.jx"));
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(settings.readAll());
        for (const QString &line : QString::fromUtf8(c.shifts).split(u'\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(text.contains(u'\n' + line + u'\n')) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Cb1t=另存为 PDF"))) << text.toStdString();
        QFile deskFile(desk + QStringLiteral("/Xshst.jx"));
        ASSERT_TRUE(deskFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(deskFile.readAll(), deskBytes);
    }
}

// zpchj-host speaks the language of the user's locale (LC_ALL, then
// LC_MESSAGES, then LANG): Chinese under a Chinese one, English otherwise.
// The result line on stdout is for scripts and stays English in every locale.
TEST_F(HostProgram, MessagesFollowTheLocaleAndTheResultLineNever)
{
    struct Case {
        QList<std::pair<QString, QString>> locale;
        bool chinese;
    };
    const Case kCases[] = {
        {{{"LANG", "zh_CN.UTF-8"}}, true},
        {{{"LANG", "C"}}, false},
        {{{"LANG", "en_US.UTF-8"}}, false},
        {{{"LANG", "C.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, true},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", "C"}}, false},
        {{{"LANG", "zh_TW.UTF-8"}}, true},  // no translation of its own: the mainland's
    };
    for (const Case &c : kCases) {
        HostOptions options = HostOptions().config(m_dir.filePath(QStringLiteral("config"))).withoutDisplay();
        QString label;
        for (const auto &[name, value] : c.locale) {
            options.set(name, value);
            label += name + u'=' + value + u' ';
        }
        SCOPED_TRACE(label.toStdString());
        const HostRun help = runHost({"--help"}, options);
        EXPECT_EQ(help.exitCode, 0);
        const QString english[] = {QStringLiteral("usage: zpchj-host COMMAND [ARGUMENTS]\n\ncommands:\n"),
                                   QStringLiteral("\nexit status:\n  0  ended as asked")};
        const QString chinese[] = {QStringLiteral("用法：zpchj-host 命令 [参数]\n\n命令：\n"),
                                   QStringLiteral("\n退出状态：\n  0  按要求结束")};
        for (const QString &text : c.chinese ? chinese : english)
            EXPECT_TRUE(help.out.contains(text)) << help.out.toStdString();
        EXPECT_EQ(help.out.contains(QStringLiteral("usage:")), !c.chinese);

        const HostRun wrong = runHost({"cheque", "--bogus"}, options);
        EXPECT_EQ(wrong.exitCode, 2);
        EXPECT_TRUE(wrong.err.contains(c.chinese ? QStringLiteral("未知选项“--bogus”")
                                                 : QStringLiteral("unknown option \"--bogus\"")))
            << wrong.err.toStdString();

        const HostRun closed = runHost({"cheque", "--payee", "某公司", "--amount", "1", "--click", "Cm9"}, options);
        EXPECT_EQ(closed.exitCode, 1) << closed.output().toStdString();
        EXPECT_EQ(closed.out, QStringLiteral("not printed\n"));
        EXPECT_TRUE(closed.err.contains(c.chinese ? QStringLiteral("对话框中没有控件“Cm9”")
                                                  : QStringLiteral("the dialog has no control \"Cm9\"")))
            << closed.err.toStdString();
    }
}

}  // namespace
}  // namespace zpchj
