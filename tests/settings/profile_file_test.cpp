// The profile-file layer under the settings: layout, encodings, foreign
// content, damaged files and the safety of each write.

#include "settings/profile_file.h"

#include "settings/settings.h"
#include "tests/settings/settings_fixture.h"

#include <QFileInfo>

#include <atomic>
#include <chrono>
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

using testing::SettingsTest;
using testing::folderEntries;
using testing::readBytes;
using testing::runningAsRoot;

QString q(const char *utf8) { return QString::fromUtf8(utf8); }

QByteArray native(const QString &path) { return QFile::encodeName(path); }

TEST(ProfileLayout, ReadsTheLinesAsAProfileReaderDoes)
{
    const QByteArray text =
        "Tl=before any section\n"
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
        {"zhpdy", "Tt", std::nullopt},  // only a commented-out line and a bare word
        {"zhpdy", "Cb1t", "HP=LaserJet"},  // the key ends at the first "="
        {"zhpdy", "L", "3540"},             // after "[not a section", still in zhpdy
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
        EXPECT_EQ(detail::withValue(c.before, q(c.section), q(c.key), q("V")), QByteArray(c.after))
            << c.before;
}

TEST_F(SettingsTest, ForeignContentSurvivesWritesByteForByte)
{
    const QByteArray original = fixture("foreign.jx");
    ASSERT_TRUE(original.startsWith("; Xshst.jx")) << "fixture missing: " << original.left(80).constData() << " from " << qgetenv("ZPCHJ_SOURCE_DIR").constData();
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

TEST_F(SettingsTest, Gb18030FileIsReadAndTheNextWriteStoresUtf8)
{
    putSettingsFile(kGbFile);
    EXPECT_EQ(loadProfileFile(settingsFile()).state, FileState::Gb18030);
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tskr")), q("上海云柏达"));
    EXPECT_EQ(ReadSetting(q("银行"), q("Tl")), q("7"));

    EXPECT_EQ(WriteSettingChecked(q("zhpdy"), q("Tl"), q("5")), WriteStatus::Stored);
    const QByteArray after = readBytes(settingsFile());
    EXPECT_EQ(after, QByteArray("[zhpdy]\r\nTskr=上海云柏达\r\nTl=5\r\n[银行]\r\nTl=7\r\n"));
    EXPECT_EQ(loadProfileFile(settingsFile()).state, FileState::Utf8);
}

TEST_F(SettingsTest, Gb18030FileIsConvertedEvenByAWriteOfTheSameValue)
{
    putSettingsFile(kGbFile);
    WriteSetting(q("zhpdy"), q("Tskr"), q("上海云柏达"));
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\r\nTskr=上海云柏达\r\n[银行]\r\nTl=7\r\n"));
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
        {"neither UTF-8 nor GB18030", "[zhpdy]\nTl=1\nTt=\xFF\xFF\n"},
        {"larger than the cap", huge},
    };
    for (const Case &c : kCases) {
        putSettingsFile(c.bytes);
        EXPECT_EQ(loadProfileFile(settingsFile()).state, FileState::Unusable) << c.what;
        EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), QString()) << c.what;
        EXPECT_EQ(WriteSettingChecked(q("zhpdy"), q("Tl"), q("2")), WriteStatus::FileUnusable) << c.what;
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
    EXPECT_EQ(WriteSettingChecked(q("zhpdy"), q("Tl"), q("2")), WriteStatus::Stored);  // same size
    // A write that would push the file over the cap is refused, not stored as
    // a file that could no longer be read.
    EXPECT_EQ(WriteSettingChecked(q("zhpdy"), q("Tt"), q("3")), WriteStatus::IoError);
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), q("2"));
    EXPECT_EQ(readBytes(settingsFile()).size(), kMaxFileBytes);
}

TEST_F(SettingsTest, EmptyFileReadsAsAbsentAndIsFilledByAWrite)
{
    putSettingsFile("");
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), QString());
    EXPECT_EQ(WriteSettingChecked(q("zhpdy"), q("Tl"), q("1")), WriteStatus::Stored);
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
    EXPECT_EQ(WriteSettingChecked(q("zhpdy"), q("Tl"), q("1")), WriteStatus::FileUnusable);
    EXPECT_TRUE(QFileInfo(settingsFile()).isDir());
    ASSERT_EQ(::rmdir(path.constData()), 0);

    // A named pipe: opening it for reading must not wait for a writer.
    ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), QString());
    EXPECT_EQ(WriteSettingChecked(q("zhpdy"), q("Tl"), q("1")), WriteStatus::FileUnusable);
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
        if (WriteSettingChecked(q("zhpdy"), q("Tl"), q("2")) != WriteStatus::FileUnusable)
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
        if (WriteSettingChecked(q("zhpdy"), q("Tl"), q("2")) != WriteStatus::IoError)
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
        if (WriteSettingChecked(q("zhpdy"), q("Tl"), q("2")) != WriteStatus::IoError)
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
    EXPECT_EQ(WriteSettingChecked(q("zhpdy"), q("Tl"), q("1")), WriteStatus::Stored);
    EXPECT_EQ(folderEntries(folder), (QStringList{q(".Xshst.jx.tmpfile"), q("Xshst.jx"),
                                                  q("Xshst.jx.lock"), q("Xshst.jx.tmp-not-ours"),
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
        status = WriteSettingChecked(q("zhpdy"), q("Tl"), q("2"));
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
    WriteSetting(q("zhpdy"), q("Tl"), q("1"));
    const int other = ::open(native(settingsFile() + q(".lock")).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    EXPECT_EQ(WriteSettingChecked(q("zhpdy"), q("Tl"), q("2")), WriteStatus::LockTimeout);
    // Reads take no lock and are not held back.
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), q("1"));
    ::close(other);
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTl=1\n"));
}

}  // namespace
}  // namespace zpchj::settings
