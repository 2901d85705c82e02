// The sample host program as a user runs it: its documents may be missing,
// malformed or of the wrong shape, and it must say so and stop, never crash.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

namespace {

// The defaults describe a failed run. A run that never finishes comes back with them untouched, so
// crashed stays true and a test that asserts on it stops there.
struct HostRun {
    int exitCode = -1;
    bool crashed = true;
    QString out;
    QString err;
};

// Blocks until the host ends, then reads both streams, which QProcess has buffered meanwhile. The
// binary's path comes from ZPCHJ_BINARY_DIR, so that variable must be set in the test's
// environment.
HostRun runHost(const QStringList &arguments)
{
    QProcess process;
    process.start(qEnvironmentVariable("ZPCHJ_BINARY_DIR") + QStringLiteral("/bin/zpchj-host"), arguments);
    HostRun run;
    // False after 60 seconds, but also when the program could not be started, so a missing binary
    // is reported as a crash too.
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waits for the killed process to end before QProcess is destroyed.
        process.waitForFinished();
        return run;
    }
    // The exit code has a meaning only after a normal exit, so tests look at crashed first where
    // the difference matters.
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString example(const char *name)
{
    return qEnvironmentVariable("ZPCHJ_SOURCE_DIR") + QStringLiteral("/examples/") + QLatin1String(name);
}

class HostProgram : public testing::Test {
protected:
    // Returns the full path to hand to the host. The file is flushed and closed when the QFile
    // goes out of scope, before the host starts. EXPECT is used because ASSERT cannot leave a
    // function that returns a value.
    QString write(const char *name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Each test gets a fixture of its own and so an empty folder, removed with it.
    QTemporaryDir m_dir;
};

// A small valid sales list to put next to a broken cheque and back.
constexpr const char kList[] = R"({"header": ["买方", "卖方", "1100231130", "08123456", "2024年05月20日", "王丽"],
  "lines": [["办公椅", "网布", "把", "2", "458.00", "916.00", "13%", "119.08"]],
  "total_amount": "916.00", "total_tax": "119.08"})";
constexpr const char kCheque[] = R"({"payee": "北京某某商贸有限公司", "amount": "100.00"})";

TEST_F(HostProgram, DemoShowsWordingPricesAndThatNothingPrints)
{
    const HostRun run = runHost({QStringLiteral("demo"), example("cheque.json"), example("saleslist.json")});
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("壹万贰仟叁佰肆拾伍元陆角柒分")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("30 goods lines, 2 pages")));
    // Line 1: 40 packs at 23.00, tax 119.60, so 25.99 a pack with tax.
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("\\n +1 +23\\.00 +13% +25\\.99 +23\\.00  A4复印纸\\n"))))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("sales-list dialog is not built yet")));
}

TEST_F(HostProgram, RowCountAboveTheLinesIsAccepted)
{
    // The replace works on a temporary copy, so kList keeps its one goods line without a
    // row_count; here the count of 40 exceeds that single line.
    const QString list = write("list.json", QByteArray(kList).replace("\"total_tax\"", "\"row_count\": 40, \"total_tax\""));
    const HostRun run = runHost({QStringLiteral("demo"), write("cheque.json", kCheque), list});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("458.00")));
}

TEST_F(HostProgram, WrongUsageShowsTheCommands)
{
    // No command, an unknown command, and demo with one document short. Wrong usage exits with 2,
    // a bad document with 1.
    for (const QStringList &arguments : {QStringList{}, QStringList{QStringLiteral("print")},
                                         QStringList{QStringLiteral("demo"), example("cheque.json")}}) {
        const HostRun run = runHost(arguments);
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QStringLiteral("usage: zpchj-host"))) << run.err.toStdString();
    }
}

// One document of each row is broken and the other is valid. The message is compared as Latin-1,
// so it must stay plain ASCII.
struct BadDocument {
    const char *cheque;  // nullptr: the file does not exist
    const char *list;
    const char *message;  // part of what the program says
};

// A row with a broken list must name kCheque itself, not an equal text, because the test compares
// the pointer to tell which file is at fault. Goods lines and columns count from 1, header fields
// from 0: the number 6 in the sixth place is field 5. 1e12 is whole, yet is refused with the same
// message as 1.5.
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
        // The host repeats the path as it was given, and nothing may precede this on the error
        // stream.
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("zpchj-host: ") + atFault + QStringLiteral(": ")))
            << run.err.toStdString();
        // Even with a valid cheque and a broken list, nothing of the cheque may have been printed.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        // For the absent cheque this fails harmlessly; the result is ignored.
        QFile::remove(cheque);
        QFile::remove(list);
    }
}

}  // namespace
