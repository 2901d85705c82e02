// SPDX-License-Identifier: Apache-2.0
// The profile-file layer under the settings: layout, encodings, foreign
// content, damaged files and the safety of each write.

#include "settings/profile_file.h"

#include "settings/settings.h"
#include "tests/settings/settings_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zpchj::settings {
namespace {

using testing::folderEntries;
using testing::readBytes;
using testing::runningAsRoot;
using testing::SettingsTest;

QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

TEST(ProfileLayout, ReadsTheLinesAsAProfileReaderDoes)
{
    const QByteArray text = "Tl=before any section\n"
                            "[ zhpdy ] ; text after the bracket\n"
                            "  Tl  =  7 8  \n"
                            ";Tt=commented out\n"
                            "Tt\n"
                            "Cb1t=HP=LaserJet\n"
                            "tl=second of the same key\n"
                            "[not a section\n"
                            "L = 3540\r\n"
                            "[fpqddy]\n"
                            "Tl=2\n"
                            "[ZHPDY]\n"
                            "T=from the second zhpdy section\n"
                            "Tl=shadowed\n";
    struct Case {
        const char *section;
        const char *key;
        std::optional<const char *> value;
    };
    const Case kCases[] = {
        {"zhpdy", "Tl", "7 8"},
        {"zhpdy", "Tt", std::nullopt},     // only a commented-out line and a bare word
        {"zhpdy", "Cb1t", "HP=LaserJet"},  // the key ends at the first "="
        {"zhpdy", "L", "3540"},            // after "[not a section", still in zhpdy
        {"zhpdy", "T", "from the second zhpdy section"},
        {"fpqddy", "Tl", "2"},
        {"fpqddy", "L", std::nullopt},
        {"other", "Tl", std::nullopt},
    };
    for (const Case &c : kCases) {
        const std::optional<QString> got = detail::findValue(text, q(c.section), q(c.key));
        if (c.value) {
            ASSERT_TRUE(got.has_value()) << c.section << "/" << c.key;
            EXPECT_EQ(*got, q(*c.value)) << c.section << "/" << c.key;
        } else {
            EXPECT_FALSE(got.has_value()) << c.section << "/" << c.key << " = " << qPrintable(*got);
        }
    }
}

TEST(ProfileLayout, NewKeysGoAfterTheLastKeyOfTheFirstMatchingSection)
{
    struct Case {
        const char *before;
        const char *section;
        const char *key;
        const char *after;
    };
    const Case kCases[] = {
        {"", "zhpdy", "Tl", "[zhpdy]\nTl=V\n"},
        {"[zhpdy]", "zhpdy", "Tl", "[zhpdy]\nTl=V\n"},
        {"[zhpdy]\n\n; note\n[b]\n", "zhpdy", "Tl", "[zhpdy]\nTl=V\n\n; note\n[b]\n"},
        {"[zhpdy]\nA=1\n\n[b]\n[zhpdy]\nB=2\n", "zhpdy", "Tl", "[zhpdy]\nA=1\nTl=V\n\n[b]\n[zhpdy]\nB=2\n"},
        {"[a]\nX=1\n\n", "zhpdy", "Tl", "[a]\nX=1\n\n[zhpdy]\nTl=V\n"},
        {"[a]\r\nX=1", "zhpdy", "Tl", "[a]\r\nX=1\r\n\r\n[zhpdy]\r\nTl=V\r\n"},
        {"[zhpdy]\nTl =old value \n", "zhpdy", "TL", "[zhpdy]\nTl =V\n"},
        {"[zhpdy]\nTl=\n", "zhpdy", "Tl", "[zhpdy]\nTl=V\n"},
    };
    for (const Case &c : kCases)
        EXPECT_EQ(detail::withValue(c.before, q(c.section), q(c.key), q("V")), QByteArray(c.after)) << c.before;
}

TEST_F(SettingsTest, ForeignContentSurvivesWritesByteForByte)
{
    const QByteArray original = fixture("foreign.jx");
    ASSERT_TRUE(original.startsWith("; Xshst.jx"))
        << "fixture missing: " << original.left(80).constData() << " from " << qgetenv("ZPCHJ_SOURCE_DIR").constData();
    putSettingsFile(original);
    const QString path = settingsFile();

    EXPECT_EQ(ReadSetting(q("Other"), q("indented")), q("with blanks"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tskr")), q("旧收款人"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("C1")), q("1"));
    EXPECT_EQ(ReadSetting(q("fpqddy"), q("Dm")), q("3100094140"));

    WriteSetting(q("zhpdy"), q("Tl"), q("34"));
    QByteArray expected = original;
    expected.replace("Tl=12\n", "Tl=34\n");
    EXPECT_EQ(readBytes(path), expected);

    WriteSetting(q("zhpdy"), q("Tskr"), q("新收款人"));
    WriteSetting(q("zhpdy"), q("Cb1"), q("2"));
    WriteSetting(q("fpqddy"), q("Hm"), q("00012345"));
    WriteSetting(q("other"), q("TL"), q("1"));
    WriteSetting(q("Extra"), q("K"), q("v"));
    EXPECT_EQ(readBytes(path),
              QByteArray("; Xshst.jx - print settings, kept by hand\n"
                         "# not a comment to the reader, a line without equals\n"
                         "\n"
                         "[Other]\n"
                         "Name=kept as is\n"
                         "  Indented = with blanks  \n"
                         "Tl=1\n"
                         "\n"
                         "[zhpdy]\n"
                         "Tskr = 新收款人\n"
                         "odd line without equals\n"
                         "Tl=34\n"
                         "[not closed\n"
                         "C1=1\n"
                         "Cb1=2\n"
                         "; a comment that belongs to the next section\n"
                         "\n"
                         "[fpqddy]\n"
                         "Tl=5\n"
                         "=empty key\n"
                         "Dm=3100094140\n"
                         "Hm=00012345\n"
                         "\n"
                         "[Extra]\n"
                         "K=v\n"));
}

TEST_F(SettingsTest, CrLfFilesStayCrLf)
{
    putSettingsFile("[zhpdy]\r\nTl=1\r\n\r\n[fpqddy]\r\nTl=2");
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), q("1"));
    EXPECT_EQ(ReadSetting(q("fpqddy"), q("Tl")), q("2"));
    WriteSetting(q("zhpdy"), q("Tl"), q("10"));
    WriteSetting(q("zhpdy"), q("Tt"), q("3"));
    WriteSetting(q("fpqddy"), q("Qd"), q("1"));
    WriteSetting(q("pdf"), q("Dir"), q("/tmp/pdf"));
    EXPECT_EQ(readBytes(settingsFile()),
              QByteArray("[zhpdy]\r\nTl=10\r\nTt=3\r\n\r\n[fpqddy]\r\nTl=2\r\nQd=1\r\n\r\n"
                         "[pdf]\r\nDir=/tmp/pdf\r\n"));
    EXPECT_EQ(ReadSetting(q("fpqddy"), q("Qd")), q("1"));
}

TEST_F(SettingsTest, ByteOrderMarkIsKeptAndNotPartOfTheFirstLine)
{
    putSettingsFile("\xEF\xBB\xBF[zhpdy]\nTl=1\n");
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), q("1"));
    WriteSetting(q("zhpdy"), q("Tl"), q("2"));
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("\xEF\xBB\xBF[zhpdy]\nTl=2\n"));

    putSettingsFile("\xEF\xBB\xBF");
    WriteSetting(q("zhpdy"), q("Tl"), q("3"));
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("\xEF\xBB\xBF[zhpdy]\nTl=3\n"));
}

// 上海云柏达 and 银行 in GB18030, as a Windows system with code page 936 wrote them.
const QByteArray kGbFile = QByteArray("[zhpdy]\r\nTskr=\xC9\xCF\xBA\xA3\xD4\xC6\xB0\xD8\xB4\xEF\r\n"
                                      "[\xD2\xF8\xD0\xD0]\r\nTl=7\r\n");

// A write sets the lines of its keys, in UTF-8, and leaves every other line of
// a carried-over file in GB18030 as it was: nothing is converted behind the
// user's back, and each line still reads in the encoding it was written in.
TEST_F(SettingsTest, Gb18030FileIsReadAndAWriteSetsOnlyItsOwnLines)
{
    putSettingsFile(kGbFile);
    EXPECT_EQ(loadProfileFile(settingsFile()).state, FileState::Gb18030);
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tskr")), q("上海云柏达"));
    EXPECT_EQ(ReadSetting(q("银行"), q("Tl")), q("7"));

    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tl"), q("5")), WriteStatus::Stored);
    EXPECT_EQ(readBytes(settingsFile()),
              QByteArray("[zhpdy]\r\nTskr=\xC9\xCF\xBA\xA3\xD4\xC6\xB0\xD8\xB4\xEF\r\nTl=5\r\n"
                         "[\xD2\xF8\xD0\xD0]\r\nTl=7\r\n"));
    EXPECT_EQ(loadProfileFile(settingsFile()).state, FileState::Gb18030);

    EXPECT_EQ(writeSettingChecked(q("银行"), q("Tl"), q("北京")), WriteStatus::Stored);
    EXPECT_EQ(readBytes(settingsFile()),
              QByteArray("[zhpdy]\r\nTskr=\xC9\xCF\xBA\xA3\xD4\xC6\xB0\xD8\xB4\xEF\r\nTl=5\r\n"
                         "[\xD2\xF8\xD0\xD0]\r\nTl=北京\r\n"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tskr")), q("上海云柏达"));
    EXPECT_EQ(ReadSetting(q("银行"), q("Tl")), q("北京"));

    // A line in GB18030 whose value changes is written again in UTF-8, key
    // and spacing kept.
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tskr"), q("云柏达")), WriteStatus::Stored);
    EXPECT_EQ(readBytes(settingsFile()),
              QByteArray("[zhpdy]\r\nTskr=云柏达\r\nTl=5\r\n[\xD2\xF8\xD0\xD0]\r\nTl=北京\r\n"));
    EXPECT_EQ(loadProfileFile(settingsFile()).state, FileState::Gb18030);  // the section name
    EXPECT_EQ(ReadSetting(q("银行"), q("Tl")), q("北京"));
}

// Accented Latin in UTF-8 is two bytes a letter, as GB18030 Chinese is: beside
// lines only GB18030 reads, "Café" written in UTF-8 would read back as
// "Caf" and a Chinese character. Such a value goes in as GB18030.
TEST_F(SettingsTest, AccentedLatinBesideGb18030LinesReadsBackAsWritten)
{
    putSettingsFile(kGbFile);
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tskr"), q("Café")), WriteStatus::Stored);
    EXPECT_EQ(writeSettingChecked(q("äpl"), q("Cb1t"), q("Škoda Ärzte")), WriteStatus::Stored);
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tskr")), q("Café"));
    EXPECT_EQ(ReadSetting(q("äpl"), q("Cb1t")), q("Škoda Ärzte"));
    EXPECT_EQ(ReadSetting(q("银行"), q("Tl")), q("7"));
    // Chinese stays UTF-8 there, and without GB18030 lines so does Latin.
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Kp"), q("谢伟")), WriteStatus::Stored);
    EXPECT_TRUE(readBytes(settingsFile()).contains("Kp=谢伟"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Kp")), q("谢伟"));
    EXPECT_EQ(detail::withValue("[s]\nA=1\n", q("s"), q("B"), q("Café")), QByteArray("[s]\nA=1\nB=Café\n"));
}

TEST_F(SettingsTest, Gb18030ValueWrittenBackAsReadLeavesTheFileAlone)
{
    putSettingsFile(kGbFile);
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tskr"), q("上海云柏达")), WriteStatus::Stored);
    EXPECT_EQ(readBytes(settingsFile()), kGbFile);
}

// Files this layer cannot take as a profile file: they read as absent keys and
// are never replaced, so a user's file is not destroyed by a dialog closing.
TEST_F(SettingsTest, DamagedFilesReadAsAbsentAndAreLeftIntact)
{
    QByteArray huge = "[zhpdy]\nTl=1\n";
    huge += QByteArray(kMaxFileBytes + 1 - huge.size() - 1, 'x') + '\n';
    ASSERT_EQ(huge.size(), kMaxFileBytes + 1);
    const QString text16 = q("[zhpdy]\r\nTl=1\r\n");
    const QByteArray utf16 = QByteArray("\xFF\xFE")
        + QByteArray(reinterpret_cast<const char *>(text16.utf16()), text16.size() * 2);
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    const Case kCases[] = {
        {"NUL bytes", QByteArray("[zhpdy]\nTl=1\n\0\0\x01\x02", 17)},
        {"UTF-16", utf16},
        {"larger than the cap", huge},
    };
    for (const Case &c : kCases) {
        putSettingsFile(c.bytes);
        EXPECT_EQ(loadProfileFile(settingsFile()).state, FileState::Unusable) << c.what;
        EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), QString()) << c.what;
        EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tl"), q("2")), WriteStatus::FileUnusable) << c.what;
        EXPECT_TRUE(readBytes(settingsFile()) == c.bytes) << c.what;
        EXPECT_EQ(folderEntries(configFolder()), (QStringList{q("Xshst.jx"), q("Xshst.jx.lock")}));
    }
}

TEST_F(SettingsTest, FileAtTheSizeCapIsStillRead)
{
    QByteArray full = "[zhpdy]\nTl=1\n";
    full += QByteArray(kMaxFileBytes - full.size() - 1, ';') + '\n';
    ASSERT_EQ(full.size(), kMaxFileBytes);
    putSettingsFile(full);
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), q("1"));
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tl"), q("2")), WriteStatus::Stored);  // same size
    // A write that would push the file over the cap is refused, not stored as
    // a file that could no longer be read.
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tt"), q("3")), WriteStatus::IoError);
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), q("2"));
    EXPECT_EQ(readBytes(settingsFile()).size(), kMaxFileBytes);
}

TEST_F(SettingsTest, EmptyFileReadsAsAbsentAndIsFilledByAWrite)
{
    putSettingsFile("");
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), QString());
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tl"), q("1")), WriteStatus::Stored);
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTl=1\n"));
}

TEST_F(SettingsTest, NonRegularFilesReadAsAbsentWithoutHanging)
{
    makeConfigFolder();
    const QByteArray path = native(settingsFile());
    // A folder where the file should be (also how an unreadable file looks to
    // root, for whom permission bits do not block reading).
    ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), QString());
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tl"), q("1")), WriteStatus::FileUnusable);
    EXPECT_TRUE(QFileInfo(settingsFile()).isDir());
    ASSERT_EQ(::rmdir(path.constData()), 0);

    // A named pipe: opening it for reading must not wait for a writer.
    ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), QString());
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tl"), q("1")), WriteStatus::FileUnusable);
    struct stat st;
    ASSERT_EQ(::lstat(path.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(SettingsTest, UnreadableFileReadsAsAbsentAndIsLeftIntact)
{
    putSettingsFile("[zhpdy]\nTl=1\n");
    const QByteArray file = native(settingsFile());
    const std::string failed = testing::asOrdinaryUser(tempPath(), [&] {
        std::string f;
        if (::chmod(file.constData(), 0) != 0)
            return std::string("chmod failed");
        if (!ReadSetting(q("zhpdy"), q("Tl")).isEmpty())
            f += "the unreadable file gave a value; ";
        if (writeSettingChecked(q("zhpdy"), q("Tl"), q("2")) != WriteStatus::FileUnusable)
            f += "the write was not refused; ";
        ::chmod(file.constData(), 0600);
        if (readBytes(settingsFile()) != "[zhpdy]\nTl=1\n")
            f += "the file changed; ";
        return f;
    });
    EXPECT_EQ(failed, "");
}

TEST_F(SettingsTest, ReadOnlyFolderLosesTheWriteAndKeepsTheFile)
{
    WriteSetting(q("zhpdy"), q("Tl"), q("1"));
    const QByteArray folder = native(configFolder());
    const std::string failed = testing::asOrdinaryUser(tempPath(), [&] {
        std::string f;
        if (::chmod(folder.constData(), 0500) != 0)
            return std::string("chmod failed");
        if (writeSettingChecked(q("zhpdy"), q("Tl"), q("2")) != WriteStatus::IoError)
            f += "the write did not report its failure; ";
        if (ReadSetting(q("zhpdy"), q("Tl")) != q("1"))
            f += "the old value is gone; ";
        ::chmod(folder.constData(), 0700);
        if (readBytes(settingsFile()) != "[zhpdy]\nTl=1\n")
            f += "the file changed; ";
        if (folderEntries(configFolder()) != QStringList{q("Xshst.jx"), q("Xshst.jx.lock")})
            f += "stray files in the folder; ";
        return f;
    });
    EXPECT_EQ(failed, "");
}

TEST_F(SettingsTest, ReadOnlyFileIsNotReplaced)
{
    putSettingsFile("[zhpdy]\nTl=1\n");
    const QByteArray file = native(settingsFile());
    const std::string failed = testing::asOrdinaryUser(tempPath(), [&] {
        std::string f;
        if (::chmod(file.constData(), 0400) != 0)
            return std::string("chmod failed");
        if (writeSettingChecked(q("zhpdy"), q("Tl"), q("2")) != WriteStatus::IoError)
            f += "the read-only file was replaced; ";
        if (ReadSetting(q("zhpdy"), q("Tl")) != q("1"))
            f += "the value changed; ";
        return f;
    });
    EXPECT_EQ(failed, "");
}

// The disk refuses the new file half-way (here: a file-size limit, which also
// stops root): the old file stays as it was and no temporary file is left.
TEST_F(SettingsTest, FailedWriteOfTheNewFileKeepsTheOldOne)
{
    const QByteArray original = "[zhpdy]\nTskr=" + QByteArray(200, 'a') + "\n";
    putSettingsFile(original);
    const QString path = settingsFile();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const WriteStatus status = writeProfileString(path, u"zhpdy", u"Tl", u"5");
        ::_exit(status == WriteStatus::IoError ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not report its failure";
    EXPECT_EQ(readBytes(path), original);
    EXPECT_EQ(folderEntries(configFolder()), (QStringList{q("Xshst.jx"), q("Xshst.jx.lock")}));
}

TEST_F(SettingsTest, LeftoverTemporaryFilesAreRemovedByTheNextWrite)
{
    makeConfigFolder();
    const QString folder = configFolder();
    testing::writeBytes(folder + q("/.Xshst.jx.tmp-4242-deadbeef"), "[zhpdy]\nTl=half");
    testing::writeBytes(folder + q("/.Xshst.jx.tmp-1-2"), "");
    testing::writeBytes(folder + q("/Xshst.jx.tmp-not-ours"), "keep");
    testing::writeBytes(folder + q("/.Xshst.jx.tmpfile"), "keep");
    testing::writeBytes(folder + q("/other.conf"), "keep");
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tl"), q("1")), WriteStatus::Stored);
    EXPECT_EQ(folderEntries(folder),
              (QStringList{q(".Xshst.jx.tmpfile"), q("Xshst.jx"), q("Xshst.jx.lock"), q("Xshst.jx.tmp-not-ours"),
                           q("other.conf")}));
}

TEST_F(SettingsTest, WriteKeepsTheFilesPermissions)
{
    putSettingsFile("[zhpdy]\nTl=1\n");
    ASSERT_EQ(::chmod(native(settingsFile()).constData(), 0640), 0);
    WriteSetting(q("zhpdy"), q("Tl"), q("2"));
    struct stat st;
    ASSERT_EQ(::stat(native(settingsFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTl=2\n"));
}

TEST_F(SettingsTest, LinkedSettingsFileStaysLinked)
{
    makeConfigFolder();
    const QString real = tempPath() + q("/dotfiles/Xshst.jx");
    ASSERT_TRUE(QDir().mkpath(tempPath() + q("/dotfiles")));
    testing::writeBytes(real, "[zhpdy]\nTl=1\n");
    ASSERT_EQ(::symlink(native(real).constData(), native(settingsFile()).constData()), 0);
    WriteSetting(q("zhpdy"), q("Tl"), q("2"));
    EXPECT_TRUE(QFileInfo(settingsFile()).isSymLink());
    EXPECT_EQ(readBytes(real), QByteArray("[zhpdy]\nTl=2\n"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), q("2"));
}

// Another writer's lock holds a write back until it is released.
TEST_F(SettingsTest, WriteWaitsForAnotherWritersLock)
{
    WriteSetting(q("zhpdy"), q("Tl"), q("1"));
    const int other = ::open(native(settingsFile() + q(".lock")).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    std::atomic<bool> done{false};
    WriteStatus status = WriteStatus::IoError;
    std::thread writer([&] {
        status = writeSettingChecked(q("zhpdy"), q("Tl"), q("2"));
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done.load()) << "the write did not wait for the lock";
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTl=1\n"));
    ::close(other);
    writer.join();
    EXPECT_EQ(status, WriteStatus::Stored);
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTl=2\n"));
}

TEST_F(SettingsTest, WriteGivesUpWhenTheLockIsNeverReleased)
{
    waitBrieflyForLocks();
    WriteSetting(q("zhpdy"), q("Tl"), q("1"));
    const int other = ::open(native(settingsFile() + q(".lock")).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tl"), q("2")), WriteStatus::LockTimeout);
    // Reads take no lock and are not held back.
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), q("1"));
    ::close(other);
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTl=1\n"));
}

// ------------------------------------------------------------ encodings

// A file in UTF-8 with one stray byte of another code page: every line still
// reads as it was written, and a dialog's closing changes only its own lines.
TEST_F(SettingsTest, MostlyUtf8FileWithAStrayByteKeepsEveryLine)
{
    const QByteArray original = "[zhpdy]\nTskr=乙方公司\n[pdf]\nDir=~/票据\nnote=caf\xe9s\n";
    putSettingsFile(original);
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tskr")), q("乙方公司"));
    EXPECT_EQ(ReadSetting(q("pdf"), q("Dir")), q("~/票据"));

    // The closing hands the payee back as it read it, and stores a shift.
    EXPECT_EQ(writeSettings(q("zhpdy"), {{q("Tskr"), q("乙方公司")}, {q("Tl"), q("-59")}}), WriteStatus::Stored);
    EXPECT_EQ(readBytes(settingsFile()),
              QByteArray("[zhpdy]\nTskr=乙方公司\nTl=-59\n[pdf]\nDir=~/票据\nnote=caf\xe9s\n"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tskr")), q("乙方公司"));
    EXPECT_EQ(ReadSetting(q("pdf"), q("Dir")), q("~/票据"));
}

// Which encoding each line is read in, file by file.
TEST(ProfileEncoding, EachLineReadsInTheEncodingItWasWrittenIn)
{
    // 上海云柏达 and the name 谢伟 in GB18030. The bytes of 谢伟 are also
    // well-formed UTF-8 (two Cyrillic and Greek letters, "лΰ").
    const QByteArray gbFirm = "\xC9\xCF\xBA\xA3\xD4\xC6\xB0\xD8\xB4\xEF";
    const QByteArray gbName = "\xD0\xBB\xCE\xB0";
    struct Case {
        const char *what;
        QByteArray file;
        const char *key;
        const char *value;
    };
    const Case kCases[] = {
        {"UTF-8 beside a stray byte", "[s]\nTskr=乙方公司\nnote=caf\xe9s\n", "Tskr", "乙方公司"},
        {"UTF-8 beside a stray byte", "[s]\nDir=~/票据\nnote=caf\xe9s\n", "Dir", "~/票据"},
        {"a stray byte GB18030 reads", "[s]\nnote=caf\xe9s\n", "note", "caf閟"},
        {"a stray byte nothing reads", "[s]\nTskr=乙方公司\nnote=caf\xe9\n", "note", "caf\xEF\xBF\xBD"},
        {"a stray byte nothing reads", "[s]\nTskr=乙方公司\nnote=caf\xe9\n", "Tskr", "乙方公司"},
        {"a Windows file", "[s]\r\nTskr=" + gbFirm + "\r\nKp=" + gbName + "\r\n", "Tskr", "上海云柏达"},
        {"a Windows file", "[s]\r\nTskr=" + gbFirm + "\r\nKp=" + gbName + "\r\n", "Kp", "谢伟"},
        {"the same bytes alone", "[s]\nKp=" + gbName + "\n", "Kp", "лΰ"},
        // Also well-formed GB18030, but Chinese in UTF-8: three bytes a character.
        {"UTF-8 beside GB18030", "[s]\nTskr=" + gbFirm + "\nKp=玛丽·居里\n", "Kp", "玛丽·居里"},
        {"a GB18030 section name", "[\xD2\xF8\xD0\xD0]\nTl=7\n", nullptr, "7"},
    };
    for (const Case &c : kCases) {
        const QString section = c.key ? q("s") : q("银行");
        const std::optional<QString> got = detail::findValue(c.file, section, c.key ? q(c.key) : q("Tl"));
        ASSERT_TRUE(got.has_value()) << c.what;
        EXPECT_EQ(*got, q(c.value)) << c.what;
    }
}

// A line that no encoding reads is kept as it is; its value reads with the
// bad byte as U+FFFD, and handing that back changes nothing.
TEST_F(SettingsTest, LineThatNoEncodingReadsIsKeptByteForByte)
{
    const QByteArray original = "[zhpdy]\nTl=1\nTt=\xFF\xFF\n";
    putSettingsFile(original);
    EXPECT_EQ(loadProfileFile(settingsFile()).state, FileState::Utf8);
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), q("1"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tt")), QString(2, QChar(0xFFFD)));
    EXPECT_EQ(writeSettings(q("zhpdy"), {{q("Tt"), QString(2, QChar(0xFFFD))}}), WriteStatus::Stored);
    EXPECT_EQ(readBytes(settingsFile()), original);
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tl"), q("2")), WriteStatus::Stored);
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTl=2\nTt=\xFF\xFF\n"));
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tt"), q("3")), WriteStatus::Stored);
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTl=2\nTt=3\n"));
}

// ------------------------------------------------------------ line ends

TEST_F(SettingsTest, CrOnlyFilesReadLineByLineAndStayCrOnly)
{
    putSettingsFile("[zhpdy]\rTl=1\rTt=2\r\r[fpqddy]\rTl=3");
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), q("1"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tt")), q("2"));
    EXPECT_EQ(ReadSetting(q("fpqddy"), q("Tl")), q("3"));
    EXPECT_EQ(writeSettings(q("zhpdy"), {{q("Tl"), q("10")}, {q("C1"), q("1")}}), WriteStatus::Stored);
    WriteSetting(q("fpqddy"), q("Qd"), q("1"));
    WriteSetting(q("pdf"), q("Dir"), q("/tmp/pdf"));
    EXPECT_EQ(readBytes(settingsFile()),
              QByteArray("[zhpdy]\rTl=10\rTt=2\rC1=1\r\r[fpqddy]\rTl=3\rQd=1\r\r[pdf]\rDir=/tmp/pdf\r"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("C1")), q("1"));
    EXPECT_EQ(ReadSetting(q("pdf"), q("Dir")), q("/tmp/pdf"));
}

TEST(ProfileLayout, NewLinesTakeTheLineEndOfTheFilesFirstLine)
{
    struct Case {
        QByteArray file;
        QByteArray lineEnd;
    };
    const Case kCases[] = {
        {"a\r\nb\n", "\r\n"},      {"a\nb\r\n", "\n"}, {"a\rb\r\n", "\r"},
        {"\xEF\xBB\xBF\rb", "\r"}, {"[zhpdy]", "\n"},  {"", "\n"},
    };
    for (const Case &c : kCases)
        EXPECT_EQ(detail::lineEndOf(c.file), c.lineEnd) << c.file.toHex().constData();
    // A line holding a lone CR is two lines: the second can be a key line.
    EXPECT_EQ(detail::findValue("[zhpdy]\nnote\rTl=4\n", u"zhpdy", u"Tl"), std::optional<QString>(q("4")));
}

// ------------------------------------------------------------ size

// Lines without "=" and "[" without "]", a megabyte of them: each is read on
// its own, and the file opens, closes and keeps every byte.
TEST_F(SettingsTest, LongFilesOfBareLinesAreReadAndKeptWhole)
{
    for (const char *bare : {"x\n", "[\n"}) {
        SCOPED_TRACE(bare);
        const QByteArray original = QByteArray(bare).repeated(500000);
        putSettingsFile(original);
        for (const char *key :
             {"Tskr", "Tl", "Tt", "L", "T", "C1", "C2", "C3", "C4", "C5", "Chxb", "Cb1t", "Cb1", "sh1"})
            EXPECT_EQ(ReadSetting(q("zhpdy"), q(key)), QString());
        EXPECT_EQ(writeSettings(q("zhpdy"), {{q("Tskr"), q("乙方公司")}, {q("Tl"), q("-59")}}), WriteStatus::Stored);
        EXPECT_TRUE(readBytes(settingsFile()) == original + "\n[zhpdy]\nTskr=乙方公司\nTl=-59\n");
        EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), q("-59"));
    }
}

// ------------------------------------------------------------ one write for a closing

TEST_F(SettingsTest, WriteSettingsTakesOneLockAndOneReplacement)
{
    putSettingsFile("[fpqddy]\nTl=2\n\n[zhpdy]\nTl=1\nsh1=0\n");
    testing::FolderWatch watch(configFolder());
    ASSERT_TRUE(watch.valid());
    const QList<SettingValue> closing = {
        {q("Tskr"), q("上海云柏达")},
        {q("Tl"), q("0")},
        {q("Tt"), q("-15")},
        {q("L"), q("3540")},
        {q("T"), q("2235")},
        {q("C1"), q("1")},
        {q("C2"), q("0")},
        {q("C3"), q("1")},
        {q("C4"), q("0")},
        {q("C5"), q("0")},
        {q("Chxb"), q("1")},
        {q("Cb1t"), q("无")},
        {q("Cb1"), q("0")},
        {q("sh1"), q("1")},
    };
    EXPECT_EQ(writeSettings(q("zhpdy"), closing), WriteStatus::Stored);
    EXPECT_EQ(watch.opens(q("Xshst.jx.lock")), 1);
    EXPECT_EQ(watch.renamesOnto(q("Xshst.jx")), 1);
    EXPECT_EQ(readBytes(settingsFile()),
              QByteArray("[fpqddy]\nTl=2\n\n[zhpdy]\nTl=0\nsh1=1\nTskr=上海云柏达\nTt=-15\nL=3540\nT=2235\n"
                         "C1=1\nC2=0\nC3=1\nC4=0\nC5=0\nChxb=1\nCb1t=无\nCb1=0\n"));

    // The same closing again finds every value in place: no replacement.
    EXPECT_EQ(writeSettings(q("zhpdy"), closing), WriteStatus::Stored);
    EXPECT_EQ(watch.renamesOnto(q("Xshst.jx")), 1);

    // A key given twice (in any case) keeps its first place and its last value.
    EXPECT_EQ(writeSettings(q("new"), {{q("A"), q("1")}, {q("B"), q("2")}, {q("a"), q("3")}}), WriteStatus::Stored);
    EXPECT_TRUE(readBytes(settingsFile()).endsWith("Cb1=0\n\n[new]\nA=3\nB=2\n"));
}

TEST_F(SettingsTest, WriteSettingsIsAllOrNothing)
{
    putSettingsFile("[zhpdy]\nTl=1\n");
    EXPECT_EQ(writeSettings(q("zhpdy"), {{q("Tl"), q("2")}, {q("T=l"), q("3")}}), WriteStatus::RefusedName);
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTl=1\n"));
    EXPECT_EQ(writeSettings(q("zh]pdy"), {{q("Tl"), q("2")}}), WriteStatus::RefusedName);
    EXPECT_EQ(writeSettings(q("zhpdy"), {}), WriteStatus::Stored);
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTl=1\n"));
}

// Another program keeps the lock: the whole closing waits for it once, then
// fails, says so, and leaves the file as it was.
TEST_F(SettingsTest, WriteSettingsGivesUpOnceWhenTheLockIsHeld)
{
    waitBrieflyForLocks();
    putSettingsFile("[zhpdy]\nTl=1\n");
    const QString lockPath = settingsFile() + q(".lock");
    const int other = ::open(native(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    testing::FolderWatch watch(configFolder());
    clearLastSaveFailure();
    QList<SettingValue> closing;
    for (const char *key : {"Tskr", "Tl", "Tt", "L", "T", "C1", "C2", "C3", "C4", "C5", "Chxb", "Cb1t", "Cb1", "sh1"})
        closing.append({q(key), q("9")});
    EXPECT_EQ(writeSettings(q("zhpdy"), closing), WriteStatus::LockTimeout);
    EXPECT_EQ(watch.opens(q("Xshst.jx.lock")), 1);
    ::close(other);
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTl=1\n"));
    const std::optional<SaveFailure> failure = lastSaveFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->status, WriteStatus::LockTimeout);
    EXPECT_TRUE(failure->message.contains(lockPath)) << qPrintable(failure->message);
    EXPECT_TRUE(failure->message.contains(q("另一个程序占用设置文件的锁"))) << qPrintable(failure->message);
}

// A failed save stays on the thread's record until it is cleared, whatever
// succeeds after it; other threads have records of their own.
TEST_F(SettingsTest, FailedSavesAreRecordedPerThreadUntilCleared)
{
    clearLastSaveFailure();
    WriteSetting(q("zhpdy"), q("Tl"), q("1"));
    EXPECT_FALSE(lastSaveFailure().has_value());
    WriteSetting(q("zhpdy"), q("T=l"), q("1"));
    WriteSetting(q("zhpdy"), q("Tl"), q("2"));
    ASSERT_TRUE(lastSaveFailure().has_value());
    EXPECT_EQ(lastSaveFailure()->status, WriteStatus::RefusedName);
    EXPECT_TRUE(lastSaveFailure()->message.contains(q("T=l")));
    bool otherThreadSawOne = true;
    std::thread([&] { otherThreadSawOne = lastSaveFailure().has_value(); }).join();
    EXPECT_FALSE(otherThreadSawOne);
    clearLastSaveFailure();
    EXPECT_FALSE(lastSaveFailure().has_value());
}

// ------------------------------------------------------------ locks and rights

// Writers that go through a link and through the real path share the lock
// next to the real file.
TEST_F(SettingsTest, LinkedSettingsFileIsLockedBesideItsTarget)
{
    waitBrieflyForLocks();
    makeConfigFolder();
    const QString realFolder = tempPath() + q("/dotfiles");
    ASSERT_TRUE(QDir().mkpath(realFolder));
    const QString real = realFolder + q("/Xshst.jx");
    testing::writeBytes(real, "[zhpdy]\nTl=1\n");
    ASSERT_EQ(::symlink(native(real).constData(), native(settingsFile()).constData()), 0);

    const int other = ::open(native(real + q(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tl"), q("2")), WriteStatus::LockTimeout);
    EXPECT_EQ(readBytes(real), QByteArray("[zhpdy]\nTl=1\n"));
    ::close(other);

    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tl"), q("3")), WriteStatus::Stored);
    EXPECT_EQ(readBytes(real), QByteArray("[zhpdy]\nTl=3\n"));
    EXPECT_TRUE(QFileInfo(settingsFile()).isSymLink());
    EXPECT_EQ(folderEntries(configFolder()), QStringList{q("Xshst.jx")});
    EXPECT_EQ(folderEntries(realFolder), (QStringList{q("Xshst.jx"), q("Xshst.jx.lock")}));
}

// Permission bits do not stop root, so a file the user made read-only is
// recognised by its mode: no write bit, no write - for root as well.
TEST_F(SettingsTest, ReadOnlyFileIsNotReplacedEvenForRoot)
{
    putSettingsFile("[zhpdy]\nTl=1\n");
    ASSERT_EQ(::chmod(native(settingsFile()).constData(), 0444), 0);
    clearLastSaveFailure();
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tl"), q("2")), WriteStatus::IoError);
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTl=1\n"));
    ASSERT_TRUE(lastSaveFailure().has_value());
    EXPECT_TRUE(lastSaveFailure()->message.contains(q("是只读的"))) << qPrintable(lastSaveFailure()->message);
    // Nothing to change: the value is stored already.
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tl"), q("1")), WriteStatus::Stored);
    struct stat st;
    ASSERT_EQ(::stat(native(settingsFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// A run as root (an administrator trying the printer) that saves into a
// user's settings folder leaves the lock file and the settings file the
// user's, and a configuration folder it had to make: the user's next save
// still works. With and without a folder and a settings file before the root
// run, and with a lock left as root's by an older version.
TEST_F(SettingsTest, RootRunLeavesTheSettingsTheOwnersToSave)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs root";
    struct Case {
        const char *what;
        bool folder;        // the configuration folder is there before the root run
        QByteArray before;  // the settings file before the root run, if any
        bool rootsLock;     // a lock file left as root's 0600
    };
    const Case kCases[] = {
        {"no configuration folder yet", false, {}, false},
        {"no settings file yet", true, {}, false},
        {"the user's settings file", true, "[zhpdy]\nTl=1\n", false},
        {"a lock left as root's", true, "[zhpdy]\nTl=1\n", true},
    };
    const QString lockPath = settingsFile() + q(".lock");
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        QDir(configFolder()).removeRecursively();
        if (c.folder)
            makeConfigFolder();
        if (!c.before.isEmpty()) {
            putSettingsFile(c.before);
            ASSERT_EQ(::chmod(native(settingsFile()).constData(), 0640), 0);
        }
        testing::handToNobody(tempPath());
        if (c.rootsLock) {
            testing::writeBytes(lockPath, "");
            ASSERT_EQ(::chmod(native(lockPath).constData(), 0600), 0);
        }
        ASSERT_EQ(writeSettingChecked(q("zhpdy"), q("Tt"), q("2")), WriteStatus::Stored);
        for (const QString &path : {configFolder(), settingsFile(), lockPath}) {
            if (path == configFolder() && c.folder)
                continue;
            struct stat st;
            ASSERT_EQ(::stat(native(path).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, testing::kNobody) << qPrintable(path);
            EXPECT_EQ(st.st_gid, testing::kNobody) << qPrintable(path);
            EXPECT_EQ(st.st_mode & 07777,
                      path == configFolder()   ? 0700u
                          : c.before.isEmpty() ? 0600u
                                               : 0640u)
                << qPrintable(path);
        }
        const std::string failed = testing::asNobody([&] {
            if (writeSettingChecked(q("zhpdy"), q("Tt"), q("3")) != WriteStatus::Stored)
                return "the owner's save failed: "
                    + (lastSaveFailure() ? lastSaveFailure()->message.toStdString() : std::string());
            return std::string();
        });
        EXPECT_EQ(failed, "");
        EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tt")), q("3"));
    }
}

// Something other than a lock file where the lock belongs is neither followed
// nor removed: every save reports it, naming the lock file.
TEST_F(SettingsTest, UnusableLockPathIsReported)
{
    struct Case {
        const char *what;
        std::function<void(const QByteArray &lock)> make;
        const char *message;
    };
    const QByteArray elsewhere = native(tempPath() + q("/elsewhere"));
    const Case kCases[] = {
        {"a folder", [](const QByteArray &lock) { ASSERT_EQ(::mkdir(lock.constData(), 0700), 0); }, "是一个文件夹"},
        {"a dangling link",
         [&](const QByteArray &lock) { ASSERT_EQ(::symlink(elsewhere.constData(), lock.constData()), 0); },
         "是一个符号链接"},
        {"a link to a file",
         [&](const QByteArray &lock) {
             testing::writeBytes(QFile::decodeName(elsewhere), "");
             ASSERT_EQ(::symlink(elsewhere.constData(), lock.constData()), 0);
         },
         "是一个符号链接"},
        {"a named pipe", [](const QByteArray &lock) { ASSERT_EQ(::mkfifo(lock.constData(), 0600), 0); },
         "不是普通文件"},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        putSettingsFile("[zhpdy]\nTl=1\n");
        const QString lockPath = settingsFile() + q(".lock");
        QDir(lockPath).removeRecursively();
        QFile::remove(lockPath);
        QFile::remove(QFile::decodeName(elsewhere));
        c.make(native(lockPath));
        clearLastSaveFailure();
        EXPECT_EQ(writeSettings(q("zhpdy"), {{q("Tl"), q("2")}, {q("Tt"), q("3")}}), WriteStatus::IoError);
        EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTl=1\n"));
        const std::optional<SaveFailure> failure = lastSaveFailure();
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->message.contains(lockPath)) << qPrintable(failure->message);
        EXPECT_TRUE(failure->message.contains(q(c.message))) << qPrintable(failure->message);
        EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(elsewhere))
                     && QFileInfo(QFile::decodeName(elsewhere)).size() > 0);
        QFileInfo lock(lockPath);
        EXPECT_TRUE(lock.exists() || lock.isSymLink()) << "the lock path was removed";
        QDir(lockPath).removeRecursively();
        QFile::remove(lockPath);
    }
}

}  // namespace
}  // namespace zpchj::settings
