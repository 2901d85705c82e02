// zpchj-host as the end-to-end tests use it: documents, usage errors and a
// scripted cheque run without any display.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// exitCode is the host's own exit code after a normal exit. host() puts -1 there when the wait
// fails and -2 when the process crashed, so neither can be taken for the 1 or 2 that the tests
// expect.
struct HostRun {
    int exitCode;
    QString output;
};

// Each test has its own temporary folder for documents, dumps and settings, so nothing stored by
// one run reaches another test. The folder is deleted along with the fixture.
class ToolkitHost : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Returns void because the ASSERT macros can only be used in a function that returns nothing.
    void write(const char *name, const QByteArray &data) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    // Runs the host with no display at all and the settings in the test's folder.
    HostRun host(const QStringList &arguments) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too; otherwise a platform chosen for the test run itself would be
        // inherited and decide how the host draws.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(QString::fromUtf8(name));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        QProcess p;
        p.setProcessEnvironment(env);
        // With both streams merged, a message is found in the output whether the host wrote it to
        // stdout or stderr.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(qEnvironmentVariable("ZPCHJ_BINARY_DIR") + QStringLiteral("/bin/zpchj-host"), arguments);
        // waitForFinished() is false for a host that never started as well as for one still
        // running after two minutes; both end as -1.
        if (!p.waitForFinished(120000)) {
            p.kill();
            // The killed process has to be gone before p is destroyed.
            p.waitForFinished();
            return {-1, QStringLiteral("timed out")};
        }
        const int code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        return {code, QString::fromUtf8(p.readAll())};
    }

    QTemporaryDir dir;
};

TEST_F(ToolkitHost, BadDocumentsAndUsageAreClearErrors)
{
    write("broken.json", "{\"payee\": \"x\", ");
    // Valid JSON, but an array at the top level, whereas broken.json stops in the middle of an
    // object.
    write("wrong.json", "[1, 2]");
    struct Case {
        QStringList args;
        int exitCode;
        QString inMessage;
    };
    // A command line that is refused gives 2; a bad document or a dialog that cannot be shown
    // gives 1. The last case is a correct command line without any scripted action, so it needs
    // the display that host() took away.
    const Case cases[] = {
        {{"cheque", path("missing.json"), "--close"}, 1, path("missing.json")},
        {{"cheque", path("broken.json"), "--close"}, 1, path("broken.json")},
        {{"saleslist", path("wrong.json"), "--close"}, 1, path("wrong.json")},
        {{"saleslist", "--close"}, 2, "the sales list needs a document file"},
        {{"cheque", "--payee", "x", "--answer", "yes"}, 2, "--answer takes ok or cancel"},
        {{"cheque", "--payee"}, 2, "--payee needs a value"},
        {{"cheque", "--payee", "x", "--colour", "red"}, 2, "unknown option \"--colour\""},
        {{"cheque", "--payee", "x"}, 1, "cannot show the dialog"},
    };
    for (const Case &c : cases) {
        const HostRun r = host(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString() << "\n" << r.output.toStdString();
        EXPECT_TRUE(r.output.contains(c.inMessage)) << r.output.toStdString();
    }
}

TEST_F(ToolkitHost, ScriptedChequeRunsOffscreenWithoutADisplay)
{
    const HostRun r = host({"cheque", "--payee", "<b>上海商贸</b>", "--amount", "1234.5", "--pdf-dir", path("pdf"), "--dump",
                        path("state.json"), "--click", "Cm9"});
    // Cm9 does not exist, so the run ends with 1. The dump comes before that click in the
    // arguments and must have been written all the same.
    EXPECT_EQ(r.exitCode, 1) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("the dialog has no control \"Cm9\""))) << r.output.toStdString();

    QFile state(path("state.json"));
    ASSERT_TRUE(state.open(QIODevice::ReadOnly)) << r.output.toStdString();
    const QJsonObject dump = QJsonDocument::fromJson(state.readAll()).object();
    // The markup must come back character for character, as plain text.
    EXPECT_EQ(dump.value("Tskr").toObject().value("text").toString(), QStringLiteral("<b>上海商贸</b>"));
    EXPECT_EQ(dump.value("_window").toObject().value("caption").toString(), QStringLiteral("支票打印"));

    QFile settings(path("config/Xshst.jx"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(settings.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[pdf]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Dir=") + path("pdf"))) << text.toStdString();
    // The dialog closed and its closing sequence ran.
    EXPECT_TRUE(text.contains(QStringLiteral("Tskr=<b>上海商贸</b>"))) << text.toStdString();
}

}  // namespace
