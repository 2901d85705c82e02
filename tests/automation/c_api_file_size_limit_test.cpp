// SPDX-License-Identifier: Apache-2.0
// A host that runs under a file size limit (RLIMIT_FSIZE, `ulimit -f`): a
// print to "另存为 PDF" that would exceed it fails with its reason through the
// C interface, as any print that did not reach its file, instead of ending
// the host by SIGXFSZ; the host's own handling of that signal is the same
// afterwards and never sees ours.
#include <zpchj.h>

#include "forms/dialog_script.h"
#include "forms/dialog_toolkit.h"
#include "tests/support/config_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <string>

#include <pthread.h>
#include <sys/resource.h>

namespace {

using zpchj::forms::Form;
using zpchj::forms::MessageBox;

volatile sig_atomic_t g_hostHandlerRuns = 0;
void hostHandler(int)
{
    g_hostHandlerRuns = g_hostHandlerRuns + 1;
}

struct Dialog {
    const char *name;
    int (*open)(zpchj_object *);
    const char *settingsButton;
};

const Dialog kDialogs[] = {
    {"cheque", &zpchj_zpdy, "Cm5"},
    {"sales list", &zpchj_fpqddy, "Cm1"},
};

// The file size limit of the process while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit lower = m_saved;
        lower.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_saved); }
    bool set() const { return m_set; }

private:
    rlimit m_saved{};
    bool m_set = false;
};

class FileSizeLimitedHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        ASSERT_TRUE(m_pdf.isValid());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        ASSERT_EQ(zpchj_setting_write("pdf", "Dir", QFile::encodeName(m_pdf.path()).constData()), 0);
        MessageBox::clearLog();
        MessageBox::setFallbackAnswer(MessageBox::Answer::Ok);
        m_object = zpchj_create();
        ASSERT_NE(m_object, nullptr);
        ASSERT_EQ(zpchj_Zptt(m_object, "上海商贸"), 0);
        ASSERT_EQ(zpchj_Je_put(m_object, "1234.5"), 0);
        ASSERT_EQ(zpchj_Fpqds(m_object, 3), 0);
        const char *line[8] = {"A4复印纸", "70g", "包", "40", "23.00", "920.00", "13%", "119.60"};
        for (int r = 1; r <= 3; ++r)
            for (int c = 0; c < 8; ++c)
                ASSERT_EQ(zpchj_Fpqd1(m_object, r, c, line[c]), 0);
    }
    void TearDown() override
    {
        zpchj_release(m_object);
        MessageBox::setFallbackAnswer(std::nullopt);
        MessageBox::clearLog();
        Form::setNextShownHook(nullptr);
        std::signal(SIGXFSZ, SIG_DFL);
    }

    // Prints on "另存为 PDF", closes a dialog that stayed open with 退出,
    // and reads the outcome.
    zpchj_print_outcome print(const Dialog &d)
    {
        Form::setNextShownHook([&d](Form &form) {
            QString error;
            EXPECT_TRUE(zpchj::forms::runScriptActions(
                form,
                zpchj::forms::parseScriptActions({QStringLiteral("--click"), QString::fromLatin1(d.settingsButton),
                                                  QStringLiteral("--printer"), QStringLiteral("另存为 PDF"),
                                                  QStringLiteral("--click"), QStringLiteral("Cm2")}),
                &error))
                << error.toStdString();
            if (form.isOpen())
                zpchj::forms::runScriptActions(
                    form, zpchj::forms::parseScriptActions({QStringLiteral("--click"), QStringLiteral("Cm3")}), &error);
        });
        EXPECT_EQ(d.open(m_object), 0) << zpchj_last_error_message();
        zpchj_print_outcome outcome;
        EXPECT_EQ(zpchj_last_print(m_object, &outcome), 0);
        return outcome;
    }

    int pdfs() const { return int(QDir(m_pdf.path()).entryList(QDir::Files | QDir::Hidden).size()); }

    zpchj::tests::ScopedConfigHome m_config;
    QTemporaryDir m_pdf;
    zpchj_object *m_object = nullptr;
};

TEST_F(FileSizeLimitedHost, APrintBeyondTheLimitFailsWithItsReasonAndTheSignalStaysTheHosts)
{
    for (const Dialog &d : kDialogs) {
        SCOPED_TRACE(d.name);
        // Without a limit it prints (and the fonts and their caches are
        // ready before the limit comes).
        const int before = pdfs();
        ASSERT_EQ(print(d).outcome, ZPCHJ_PRINTED);
        ASSERT_EQ(pdfs(), before + 1);

        // The host either leaves SIGXFSZ as it is, which would end it, or
        // handles it itself.
        for (void (*disposition)(int) : {SIG_DFL, &hostHandler}) {
            SCOPED_TRACE(disposition == SIG_DFL ? "default action" : "the host's handler");
            std::signal(SIGXFSZ, disposition);
            g_hostHandlerRuns = 0;
            MessageBox::clearLog();
            zpchj_print_outcome o{};
            {
                const FileSizeLimit limit(4096);
                ASSERT_TRUE(limit.set());
                o = print(d);
            }
            EXPECT_EQ(o.outcome, ZPCHJ_PRINT_FAILED);
            const std::string reason = o.reason ? o.reason : "";
            EXPECT_NE(reason.find("另存为 PDF"), std::string::npos) << reason;
            EXPECT_NE(reason.find("文件超过了允许的大小"), std::string::npos) << reason;
            EXPECT_EQ(o.file, nullptr);
            // The clerk was told; nothing but the first file is in the folder.
            ASSERT_EQ(MessageBox::log().size(), 2u);
            EXPECT_TRUE(MessageBox::log()[1].text.contains(QStringLiteral("文件超过了允许的大小")))
                << MessageBox::log()[1].text.toStdString();
            EXPECT_EQ(pdfs(), before + 1);

            // The signal our writes raised never reached the host, and its
            // handling of SIGXFSZ is as it was.
            EXPECT_EQ(g_hostHandlerRuns, 0);
            struct sigaction now {};
            ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &now), 0);
            EXPECT_EQ(now.sa_handler, disposition);
            sigset_t mask, pending;
            ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, nullptr, &mask), 0);
            EXPECT_EQ(sigismember(&mask, SIGXFSZ), 0);
            ASSERT_EQ(::sigpending(&pending), 0);
            EXPECT_EQ(sigismember(&pending, SIGXFSZ), 0);
        }
    }
}

// The settings file is written under the same limit: a save that would
// exceed it fails with error 75 and the old file stays, the host lives on.
TEST_F(FileSizeLimitedHost, ASettingsSaveBeyondTheLimitFailsWithError75)
{
    const QString file = m_config.path() + QStringLiteral("/Xshst.jx");
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray stored = before.readAll();
    before.close();
    int rc = 0;
    {
        const FileSizeLimit limit(rlim_t(stored.size() + 16));
        ASSERT_TRUE(limit.set());
        rc = zpchj_setting_write("zhpdy", "Tskr", std::string(200, 'x').c_str());
    }
    EXPECT_EQ(rc, 75);
    EXPECT_NE(std::string(zpchj_last_error_message()).find("Xshst.jx"), std::string::npos)
        << zpchj_last_error_message();
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), stored);
}

}  // namespace
