// SPDX-License-Identifier: Apache-2.0
// The cheque dialog's closing as a save: its fourteen keys go to the settings
// file in one locked replacement, and a closing that could not save fails the
// host's call instead of passing for a success.

#include "cheque/zhpdy1.h"

#include "document/document_store.h"
#include "automation/zpchj.h"
#include "core/runtime_error.h"
#include "forms/dialog_toolkit.h"
#include "tests/support/host_runner.h"
#include "tests/support/recording_surface.h"
#include "settings/settings.h"
#include "tests/settings/settings_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace zpchj::cheque {
namespace {

using forms::MessageBox;
using settings::testing::FolderWatch;
using settings::testing::readBytes;

QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class ChequeClosingSave : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        ASSERT_TRUE(QDir().mkpath(configFolder()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder()));
        m_printers = std::make_unique<print::RecordingPrinters>(QStringList{QStringLiteral("Printer A")});
        dialogs::DialogEnvironment &env = dialogs::dialogEnvironment();
        env.today = [] { return QDate(2024, 3, 9); };
        env.printers = [this]() -> print::Printers & { return *m_printers; };
        document::documentStore().ChequePayee = q("上海五金公司");
        document::documentStore().ChequeAmount.clear();
        MessageBox::setFallbackAnswer(MessageBox::Answer::Cancel);
    }

    void TearDown() override
    {
        forms::Form::setNextShownHook(nullptr);
        dialogs::dialogEnvironment() = {};
        MessageBox::setFallbackAnswer(std::nullopt);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
        settings::settingsEnvironment() = settings::SettingsEnvironment{};
    }

    QString configFolder() const { return m_dir.path() + QStringLiteral("/config"); }
    QString settingsFile() const { return configFolder() + QStringLiteral("/Xshst.jx"); }
    QString lockFile() const { return settingsFile() + QStringLiteral(".lock"); }

    // The host's call: the dialog opens and is closed at once with 退出's
    // effect; the closing sequence saves.
    static void zpdyClosedAtOnce()
    {
        forms::Form::setNextShownHook([](forms::Form &form) { form.close(); });
        automation::Zpchj().zpdy();
    }

    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    std::unique_ptr<print::RecordingPrinters> m_printers;
};

TEST_F(ChequeClosingSave, ClosingTakesOneLockAndOneReplacement)
{
    FolderWatch watch(configFolder());
    ASSERT_TRUE(watch.valid());
    zpdyClosedAtOnce();
    EXPECT_EQ(watch.opens(QStringLiteral("Xshst.jx.lock")), 1);
    EXPECT_EQ(watch.renamesOnto(QStringLiteral("Xshst.jx")), 1);

    // Every key, in the closing's order.
    QStringList keys;
    for (const QByteArray &line : readBytes(settingsFile()).split('\n')) {
        if (line.contains('='))
            keys << QString::fromUtf8(line.left(line.indexOf('=')));
    }
    EXPECT_EQ(keys,
              (QStringList{"Tskr", "Tl", "Tt", "L", "T", "C1", "C2", "C3", "C4", "C5", "Chxb", "Cb1t", "Cb1", "sh1"}));
    EXPECT_EQ(settings::ReadSetting(QStringLiteral("zhpdy"), QStringLiteral("Tskr")), q("上海五金公司"));
}

// The user's choices are lost when the file cannot take them; the host hears
// of it (error 75, with the cause), and the file keeps what it had.
TEST_F(ChequeClosingSave, ClosingThatCannotSaveFailsTheHostsCall)
{
    struct Case {
        const char *what;
        std::function<int(const QByteArray &lock)> block;  // returns a descriptor to close, or -1
        const char *cause;
    };
    const Case kCases[] = {
        {"another program holds the lock",
         [](const QByteArray &lock) {
             const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
             EXPECT_EQ(::flock(fd, LOCK_EX), 0);
             return fd;
         },
         "另一个程序占用设置文件的锁"},
        {"a folder is in the lock's place",
         [](const QByteArray &lock) {
             EXPECT_EQ(::mkdir(lock.constData(), 0700), 0);
             return -1;
         },
         "是一个文件夹"},
        {"a dangling link is in the lock's place",
         [](const QByteArray &lock) {
             EXPECT_EQ(::symlink("/nonexistent/zpchj.lock", lock.constData()), 0);
             return -1;
         },
         "是一个符号链接"},
    };
    // The held lock is given up on after a short wait, not the usual two seconds.
    settings::settingsEnvironment().lockWait = std::chrono::milliseconds(100);
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        settings::testing::writeBytes(settingsFile(), "[zhpdy]\nTskr=before\n");
        QFile::remove(lockFile());
        const int held = c.block(QFile::encodeName(lockFile()));
        MessageBox::clearLog();
        try {
            zpdyClosedAtOnce();
            ADD_FAILURE() << "the closing's failed save passed for a success";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), 75);
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.startsWith(q("支票打印对话框 zhpdy1 已关闭，但设置没有保存："))) << e.what();
            EXPECT_TRUE(message.contains(q(c.cause))) << e.what();
            EXPECT_TRUE(message.contains(lockFile())) << e.what();
        }
        // The book-keeper is told too, in a warning box, with the same reason.
        ASSERT_EQ(MessageBox::log().size(), 1u);
        const MessageBox::Shown &box = MessageBox::log()[0];
        EXPECT_EQ(box.title, q("支票打印"));
        EXPECT_EQ(box.icon, MessageBox::Icon::Warning);
        EXPECT_EQ(box.buttons, QStringList{q("确定")});
        EXPECT_TRUE(box.text.startsWith(q("这次的设置没有保存："))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(q("“%1”").arg(lockFile()))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(q(c.cause))) << box.text.toStdString();
        EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTskr=before\n"));
        if (held >= 0)
            ::close(held);
        QDir(lockFile()).removeRecursively();
        QFile::remove(lockFile());

        // With the way clear, the next closing saves and the call succeeds,
        // without a box.
        MessageBox::clearLog();
        EXPECT_NO_THROW(zpdyClosedAtOnce());
        EXPECT_TRUE(MessageBox::log().empty());
        EXPECT_EQ(settings::ReadSetting(QStringLiteral("zhpdy"), QStringLiteral("Tl")), q("-59"));
    }
}

// The call reports the closing's own save: a write that something else on
// the thread had refused while the dialog was open is not taken for lost
// settings, and a closing that failed comes back in the dialog's result.
TEST_F(ChequeClosingSave, TheResultCarriesTheClosingsOwnSave)
{
    forms::Form::setNextShownHook([](forms::Form &form) {
        EXPECT_EQ(settings::writeSettingChecked(QStringLiteral("zhpdy"), QStringLiteral("T=l"), QStringLiteral("x")),
                  settings::WriteStatus::RefusedName);
        form.close();
    });
    EXPECT_NO_THROW(automation::Zpchj().zpdy());
    EXPECT_EQ(settings::ReadSetting(QStringLiteral("zhpdy"), QStringLiteral("Tl")), q("-59"));

    QFile::remove(lockFile());
    ASSERT_EQ(::mkdir(QFile::encodeName(lockFile()).constData(), 0700), 0);
    forms::Form::setNextShownHook([](forms::Form &form) { form.close(); });
    const dialogs::DialogResult result = showChequeDialog();
    QDir(lockFile()).removeRecursively();
    ASSERT_TRUE(result.settingsNotSaved.has_value());
    EXPECT_TRUE(result.settingsNotSaved->message.contains(q("是一个文件夹")))
        << result.settingsNotSaved->message.toStdString();
    EXPECT_EQ(result.print.result, print::PrintResult::NotPrinted);
}

// The sample host says so and exits 1.
TEST_F(ChequeClosingSave, HostDriverReportsAFailedSave)
{
    ASSERT_EQ(::mkdir(QFile::encodeName(lockFile()).constData(), 0700), 0);
    const tools::HostRun host = tools::runHost({QStringLiteral("cheque"), QStringLiteral("--payee"), q("某公司"),
                                                QStringLiteral("--amount"), QStringLiteral("12.50"),
                                                QStringLiteral("--close")},
                                               tools::HostOptions().config(configFolder()).withoutDisplay());
    const QString err = host.err;
    EXPECT_FALSE(host.crashed) << err.toStdString();
    EXPECT_EQ(host.exitCode, 1) << err.toStdString();
    EXPECT_TRUE(err.contains(q("zpchj-host: 支票打印对话框 zhpdy1 已关闭，但设置没有保存："))) << err.toStdString();
    EXPECT_TRUE(err.contains(q("是一个文件夹"))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

// A cheque that printed and whose dialog then could not save its settings:
// exit 1 would tell a script "not printed" and a retry would print a second
// cheque, so the run says printed and exits 5.
TEST_F(ChequeClosingSave, HostDriverKeepsAPrintedChequeWhenTheSaveFails)
{
    const QString pdfDir = configFolder() + QStringLiteral("/../pdf");
    ASSERT_TRUE(QDir().mkpath(pdfDir));
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[pdf]\nDir=" + QFile::encodeName(QDir(pdfDir).absolutePath()) + "\n");
    file.close();
    ASSERT_EQ(::mkdir(QFile::encodeName(lockFile()).constData(), 0700), 0);
    const tools::HostRun host = tools::runHost(
        {QStringLiteral("cheque"), QStringLiteral("--payee"), q("某公司"), QStringLiteral("--amount"),
         QStringLiteral("12.50"), QStringLiteral("--click"), QStringLiteral("Cm5"), QStringLiteral("--printer"),
         q("另存为 PDF"), QStringLiteral("--answer"), QStringLiteral("ok"), QStringLiteral("--click"),
         QStringLiteral("Cm2")},
        tools::HostOptions().config(configFolder()).withoutDisplay());
    EXPECT_FALSE(host.crashed) << host.err.toStdString();
    EXPECT_EQ(host.exitCode, 5) << host.output().toStdString();
    EXPECT_TRUE(host.out.startsWith(q("printed: 另存为 PDF: "))) << host.out.toStdString();
    EXPECT_TRUE(host.err.contains(q("设置没有保存"))) << host.err.toStdString();
    EXPECT_TRUE(host.err.contains(QStringLiteral("do not print the cheque again"))) << host.err.toStdString();
    EXPECT_EQ(QDir(pdfDir).entryList(QDir::Files).size(), 1);
}

}  // namespace
}  // namespace zpchj::cheque
