// SPDX-License-Identifier: Apache-2.0
// The settings file as the dialogs use it: ReadSetting / WriteSetting on
// "Xshst.jx" in the configuration folder.

#include "settings/settings.h"

#include "tests/settings/settings_fixture.h"

#include <QFileInfo>

#include <utility>

#include <sys/stat.h>

namespace zpchj::settings {
namespace {

using testing::folderEntries;
using testing::readBytes;
using testing::SettingsTest;

struct KeyValue {
    const char *key;
    const char *value;
};

// One closing of the cheque dialog, keys in the order it writes them.
constexpr KeyValue kChequeClosing[] = {
    {"Tskr", "上海云柏达"},
    {"Tl", "0"},
    {"Tt", "-15"},
    {"L", "3540"},
    {"T", "2235"},
    {"C1", "1"},
    {"C2", "0"},
    {"C3", "1"},
    {"C4", "0"},
    {"C5", "0"},
    {"Chxb", "0"},
    {"Cb1t", "HP LaserJet M404"},
    {"Cb1", "1"},
    {"sh1", "1"},
};

// One closing of the sales-list dialog.
constexpr KeyValue kListClosing[] = {
    {"Tl", "2"},          {"Tt", "-1"},       {"L", "1200"},    {"T", "600"},   {"Qd", "1"},
    {"Dm", "3100094140"}, {"Hm", "00012345"}, {"Kp", "王会计"}, {"Cb1t", "无"}, {"Cb1", "0"},
};

QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

TEST_F(SettingsTest, NoFileReadsEmptyAndCreatesNoFolder)
{
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tskr")), QString());
    EXPECT_EQ(ReadSetting(q("fpqddy"), q("Cb1")), QString());
    EXPECT_FALSE(QFileInfo::exists(configFolder()));
}

TEST_F(SettingsTest, FirstClosingsCreateFileWithBothSectionsInTableOrder)
{
    for (const KeyValue &kv : kChequeClosing)
        EXPECT_EQ(writeSettingChecked(q("zhpdy"), q(kv.key), q(kv.value)), WriteStatus::Stored);
    for (const KeyValue &kv : kListClosing)
        WriteSetting(q("fpqddy"), q(kv.key), q(kv.value));

    EXPECT_EQ(readBytes(settingsFile()),
              QByteArray("[zhpdy]\nTskr=上海云柏达\nTl=0\nTt=-15\nL=3540\nT=2235\nC1=1\nC2=0\nC3=1\n"
                         "C4=0\nC5=0\nChxb=0\nCb1t=HP LaserJet M404\nCb1=1\nsh1=1\n"
                         "\n[fpqddy]\nTl=2\nTt=-1\nL=1200\nT=600\nQd=1\nDm=3100094140\nHm=00012345\n"
                         "Kp=王会计\nCb1t=无\nCb1=0\n"));
    for (const KeyValue &kv : kChequeClosing)
        EXPECT_EQ(ReadSetting(q("zhpdy"), q(kv.key)), q(kv.value)) << kv.key;
    for (const KeyValue &kv : kListClosing)
        EXPECT_EQ(ReadSetting(q("fpqddy"), q(kv.key)), q(kv.value)) << kv.key;
    // Settings of one user: only the user may read them.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(settingsFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(configFolder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(folderEntries(configFolder()), (QStringList{q("Xshst.jx"), q("Xshst.jx.lock")}));
}

TEST_F(SettingsTest, SectionsOfTheTwoDialogsNeverInterfere)
{
    WriteSetting(q("zhpdy"), q("Tl"), q("15"));
    WriteSetting(q("fpqddy"), q("Tl"), q("-3"));
    WriteSetting(q("zhpdy"), q("Cb1t"), q("打印机甲"));
    WriteSetting(q("fpqddy"), q("Cb1t"), q("打印机乙"));
    WriteSetting(q("zhpdy"), q("Tl"), q("16"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), q("16"));
    EXPECT_EQ(ReadSetting(q("fpqddy"), q("Tl")), q("-3"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Cb1t")), q("打印机甲"));
    EXPECT_EQ(ReadSetting(q("fpqddy"), q("Cb1t")), q("打印机乙"));
}

TEST_F(SettingsTest, ValuesReadWithoutBlanksAtEitherEnd)
{
    struct Case {
        const char *stored;
        const char *read;
    };
    constexpr Case kCases[] = {
        {"  12 ", "12"},
        {"\t7\t", "7"},
        {" 上海 云柏达 ", "上海 云柏达"},  // inner blanks stay
        {"　全角　", "　全角　"},          // an ideographic space is text, not a blank
        {"   ", ""},
    };
    for (const Case &c : kCases) {
        WriteSetting(q("zhpdy"), q("Tskr"), q(c.stored));
        EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tskr")), q(c.read)) << c.stored;
    }
}

TEST_F(SettingsTest, LongValuesCutTo1023BytesOnACharacterBoundary)
{
    struct Case {
        QString stored;
        QString read;
    };
    const QString shang = q("上");                          // 3 bytes in UTF-8
    const QString grin = QString::fromUcs4(U"\U0001F600");  // 4 bytes, two UTF-16 units
    const Case kCases[] = {
        {QString(1500, u'a'), QString(1023, u'a')},
        {QString(1023, u'b'), QString(1023, u'b')},
        {shang.repeated(341) + q("海"), shang.repeated(341)},              // exactly 1023 bytes kept
        {shang.repeated(340) + q("ab海"), shang.repeated(340) + q("ab")},  // 海 would cross
        {QString(1021, u'c') + grin, QString(1021, u'c')},                 // no half surrogate pair
        {QString(1019, u'd') + grin + q("e"), QString(1019, u'd') + grin},
        {QString(1022, u'f') + q(" g"), QString(1022, u'f')},  // the cut leaves a blank: trimmed
    };
    for (const Case &c : kCases) {
        WriteSetting(q("zhpdy"), q("Tskr"), c.stored);
        const QString got = ReadSetting(q("zhpdy"), q("Tskr"));
        EXPECT_EQ(got, c.read) << "stored " << c.stored.size() << " chars, read " << got.size();
    }
}

TEST_F(SettingsTest, KeyAndSectionNamesIgnoreCaseAlsoBeyondAscii)
{
    WriteSetting(q("ZHPDY"), q("tskr"), q("甲"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("TSKR")), q("甲"));
    WriteSetting(q("Zhpdy"), q("TsKr"), q("乙"));
    EXPECT_EQ(ReadSetting(q("zhPDY"), q("Tskr")), q("乙"));

    WriteSetting(q("Ключи"), q("Ｔｓｋｒ"), q("丙"));  // Cyrillic section, full-width key
    EXPECT_EQ(ReadSetting(q("КЛЮЧИ"), q("ＴＳＫＲ")), q("丙"));
    WriteSetting(q("ΣΧΈΔΙΟ"), q("Ǆ"), q("丁"));
    EXPECT_EQ(ReadSetting(q("σχέδιο"), q("ǆ")), q("丁"));
    // Each name once: the second writes replaced the first.
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[ZHPDY]\ntskr=乙\n\n[Ключи]\nＴｓｋｒ=丙\n\n[ΣΧΈΔΙΟ]\nǄ=丁\n"));
}

TEST_F(SettingsTest, WritingTheSameValueLeavesTheFileAlone)
{
    WriteSetting(q("zhpdy"), q("Tl"), q("5"));
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(settingsFile()).constData(), &before), 0);
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("tl"), q("5")), WriteStatus::Stored);
    struct stat after;
    ASSERT_EQ(::stat(QFile::encodeName(settingsFile()).constData(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(SettingsTest, StructureBreakingNamesAreRefusedForThatWriteAlone)
{
    WriteSetting(q("zhpdy"), q("Tl"), q("1"));
    const QByteArray before = readBytes(settingsFile());
    struct Case {
        const char *section;
        const char *key;
    };
    const Case kCases[] = {
        {"zh]pdy", "Tl"},  {"zhpdy\n", "Tl"}, {"zh\rpdy", "Tl"}, {"", "Tl"},    {" zhpdy", "Tl"},
        {"zhpdy\t", "Tl"}, {"zhpdy", "T=l"},  {"zhpdy", "T\nl"}, {"zhpdy", ""}, {"zhpdy", " Tl"},
        {"zhpdy", "Tl "},  {"zhpdy", "[Tl"},  {"zhpdy", ";Tl"},
    };
    for (const Case &c : kCases) {
        EXPECT_EQ(writeSettingChecked(q(c.section), q(c.key), q("2")), WriteStatus::RefusedName)
            << c.section << " / " << c.key;
        EXPECT_EQ(ReadSetting(q(c.section), q(c.key)), QString());
    }
    const QString withNul = q("T") + QChar(u'\0') + q("l");
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), withNul, q("2")), WriteStatus::RefusedName);
    const QString loneSurrogate = QString(QChar(0xD800));
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), loneSurrogate, q("2")), WriteStatus::RefusedName);
    EXPECT_EQ(readBytes(settingsFile()), before);

    // The next write goes through as usual.
    WriteSetting(q("zhpdy"), q("Tt"), q("3"));
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTl=1\nTt=3\n"));
}

TEST_F(SettingsTest, NamesWithHarmlessMarksAreAccepted)
{
    WriteSetting(q("a=b"), q("k]ey"), q("1"));
    WriteSetting(q("[x"), q("#k;[e"), q("2"));
    EXPECT_EQ(ReadSetting(q("a=b"), q("k]ey")), q("1"));
    EXPECT_EQ(ReadSetting(q("[x"), q("#k;[e")), q("2"));
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[a=b]\nk]ey=1\n\n[[x]\n#k;[e=2\n"));
}

// U+FEFF inside the file is a character of the name or value, not a mark of
// the file's encoding: a payee pasted with one reads back as written.
TEST_F(SettingsTest, AByteOrderMarkAtTheStartOfANameOrValueIsKept)
{
    const QString bom(QChar(0xFEFF));
    WriteSetting(q("zhpdy"), q("Tskr"), bom + q("上海"));
    WriteSetting(q("zhpdy"), bom + q("Tl"), q("12"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tskr")), bom + q("上海"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), bom + q("Tl")), q("12"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), QString());
}

TEST_F(SettingsTest, LineBreaksInAValueBecomeSpaces)
{
    WriteSetting(q("zhpdy"), q("Tskr"), q("上海\r\n云柏达\n有限\r公司"));
    WriteSetting(q("zhpdy"), q("Tl"), q("[fpqddy]\nTl=99"));              // cannot smuggle in a section
    WriteSetting(q("zhpdy"), q("Tt"), q("ab") + QChar(u'\0') + q("cd"));  // ends at a NUL
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tskr")), q("上海 云柏达 有限 公司"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), q("[fpqddy] Tl=99"));
    EXPECT_EQ(ReadSetting(q("fpqddy"), q("Tl")), QString());
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTskr=上海 云柏达 有限 公司\nTl=[fpqddy] Tl=99\nTt=ab\n"));
}

// A value in one pair of matching quotes, as a Windows profile file may hold
// it, reads without them; an unpaired or mismatched quote stays.
TEST_F(SettingsTest, AValueInMatchingQuotesReadsWithoutThem)
{
    struct Case {
        const char *stored;
        const char *read;
    };
    const Case kCases[] = {
        {"\"某公司\"", "某公司"},
        {"'某公司'", "某公司"},
        {"  \"上海 商贸\"  ", "上海 商贸"},
        {"\"\"", ""},
        {"\"\"x\"\"", "\"x\""},  // one pair only
        {"\"某公司", "\"某公司"},
        {"某公司\"", "某公司\""},
        {"\"某公司'", "\"某公司'"},
        {"\"", "\""},
        {"'", "'"},
        {"a\"b\"", "a\"b\""},
    };
    for (const Case &c : kCases) {
        putSettingsFile(QByteArray("[zhpdy]\nTskr=") + c.stored + "\n");
        EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tskr")), q(c.read)) << c.stored;
    }
}

// What the user typed in quotes reads back in quotes: the write puts one more
// pair around it, which the read takes off.
TEST_F(SettingsTest, AQuotedValueReadsBackAsWritten)
{
    for (const char *value : {"\"某公司\"", "'某公司'", "\"\"", "''", "\"a\" \"b\"", "\"", "'x\""}) {
        ASSERT_EQ(writeSettingChecked(q("zhpdy"), q("Tskr"), q(value)), WriteStatus::Stored);
        EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tskr")), q(value)) << value;
    }
    ASSERT_EQ(writeSettingChecked(q("zhpdy"), q("Tskr"), q("\"某公司\"")), WriteStatus::Stored);
    EXPECT_EQ(readBytes(settingsFile()), QByteArray("[zhpdy]\nTskr=\"\"某公司\"\"\n"));
}

// The PDF folder must read back as given, or the PDF lands in another folder:
// a value the file would change is refused, saying why, and the folder stored
// before stays. The dialogs' own keys keep their rule (blanks trimmed).
TEST_F(SettingsTest, APdfFolderThatWouldNotReadBackIsRefused)
{
    ASSERT_EQ(writeSettingChecked(q("pdf"), q("Dir"), q("/srv/票据")), WriteStatus::Stored);
    const QByteArray before = readBytes(settingsFile());
    struct Case {
        QString value;
        const char *problem;
    };
    const Case kCases[] = {
        {q("/srv/sp "), "ends with a blank"},
        {q("/srv/tab\t"), "ends with a blank"},
        {q(" /srv/x"), "starts with a blank"},
        {q("/srv/a\nb"), "holds a line break"},
        {q("/srv/a\rb"), "holds a line break"},
        {q("/srv/") + QString(1019, u'x'), "is longer than 1023 bytes"},
        {q("/srv/") + QString(340, QChar(0x7968)), "is longer than 1023 bytes"},
        {q("/srv/a") + QChar(u'\0') + q("b"), "holds a NUL character"},
        {q("/srv/") + QChar(0xD840), "holds a lone surrogate"},
        {q("relative"), "is a relative folder"},
        {q("./pdf"), "is a relative folder"},
        {q("~user/pdf"), "is a relative folder"},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.problem);
        clearLastSaveFailure();
        EXPECT_EQ(writeSettingChecked(q("pdf"), q("Dir"), c.value), WriteStatus::RefusedValue);
        ASSERT_TRUE(lastSaveFailure().has_value());
        EXPECT_EQ(lastSaveFailure()->status, WriteStatus::RefusedValue);
        EXPECT_TRUE(lastSaveFailure()->message.contains(q(c.problem))) << qPrintable(lastSaveFailure()->message);
        EXPECT_TRUE(lastSaveFailure()->message.contains(q("[pdf] Dir"))) << qPrintable(lastSaveFailure()->message);
        EXPECT_EQ(readBytes(settingsFile()), before);
    }
    // In any letter case, and inside a write of several keys: all or nothing.
    EXPECT_EQ(writeSettingChecked(q("PDF"), q("dir"), q("/srv/sp ")), WriteStatus::RefusedValue);
    EXPECT_EQ(writeSettings(q("pdf"), {{q("Other"), q("1")}, {q("Dir"), q("/x ")}}), WriteStatus::RefusedValue);
    EXPECT_EQ(readBytes(settingsFile()), before);

    // What does read back is stored: blanks inside, 1023 bytes exactly, quotes.
    for (const QString &value :
         {q("/srv/my folder/票据"), q("/srv/") + QString(1018, u'x'), q("/srv/\"q\""), q("~/票据"), q("~"), q("")}) {
        EXPECT_EQ(writeSettingChecked(q("pdf"), q("Dir"), value), WriteStatus::Stored);
        EXPECT_EQ(ReadSetting(q("pdf"), q("Dir")), value);
    }
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tskr"), q("上海 ")), WriteStatus::Stored);
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tskr")), q("上海"));
}

TEST_F(SettingsTest, LocationFollowsXdgConfigHomeOrHome)
{
    const QString home = tempPath() + q("/home");
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));

    struct Case {
        std::optional<QString> xdg;
        QString expected;
    };
    const Case kCases[] = {
        {tempPath() + q("/xdg/nested/"), tempPath() + q("/xdg/nested/Xshst.jx")},
        {q(""), home + q("/.config/Xshst.jx")},                 // empty: ignored
        {q("relative/config"), home + q("/.config/Xshst.jx")},  // relative: ignored
        {std::nullopt, home + q("/.config/Xshst.jx")},
    };
    for (const Case &c : kCases) {
        if (c.xdg)
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(*c.xdg));
        else
            qunsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(settingsFilePath(), c.expected);
        EXPECT_TRUE(QFileInfo(QFileInfo(c.expected).path()).isDir()) << qPrintable(c.expected);
    }
    EXPECT_FALSE(QFileInfo::exists(q("relative")));
    WriteSetting(q("pdf"), q("Dir"), q("/srv/票据"));
    EXPECT_EQ(readBytes(home + q("/.config/Xshst.jx")), QByteArray("[pdf]\nDir=/srv/票据\n"));
    qputenv("HOME", savedHome);
}

// A desk's settings file in the system's configuration folders fills the keys
// the user's own file does not have; a key the user's file has wins even when
// empty; the first folder of XDG_CONFIG_DIRS that has a key wins; a relative
// entry is ignored; a desk's PDF folder that a write would refuse counts as
// absent. Writes go to the user's file alone.
TEST_F(SettingsTest, ADeskFileFillsOnlyTheKeysTheUserFileLacks)
{
    const QString first = systemFolder() + q("/first");
    const QString second = systemFolder() + q("/second");
    const QString relative = tempPath() + q("/relative");
    const QByteArray firstBytes = "[zhpdy]\nTl=30\n[pdf]\nDir=票据/相对\n";
    const QByteArray secondBytes = "[ZHPDY]\ncb1t = 财务室打印机 \nTl=12\nTt=-5\nTskr=桌面\n"
                                   "[fpqddy]\nTt=3\n[pdf]\nDir=/srv/票据\n";
    const std::pair<QString, QByteArray> kDeskFiles[] = {
        {first, firstBytes}, {second, secondBytes}, {relative, QByteArray("[zhpdy]\nsh1=0\n")}};
    for (const auto &[folder, bytes] : kDeskFiles) {
        ASSERT_TRUE(QDir().mkpath(folder));
        testing::writeBytes(folder + q("/Xshst.jx"), bytes);
    }
    putSettingsFile("[zhpdy]\nTt=\nTskr=用户\n");
    const QString savedCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tempPath()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(q("relative::") + first + q(":") + second + q("/")));

    struct Case {
        const char *section;
        const char *key;
        const char *expected;
    };
    const Case kCases[] = {
        {"zhpdy", "Cb1t", "财务室打印机"},  // second folder, names without regard to case
        {"zhpdy", "Tl", "30"},              // the first folder wins
        {"zhpdy", "Tt", ""},                // the user's file has it, empty
        {"zhpdy", "Tskr", "用户"},          // the user's file has it
        {"fpqddy", "Tt", "3"},
        {"pdf", "Dir", "/srv/票据"},  // the first folder's is relative: passed over
        {"zhpdy", "sh1", ""},         // only in a relative entry: ignored
        {"zhpdy", "C1", ""},
    };
    for (const Case &c : kCases)
        EXPECT_EQ(ReadSetting(q(c.section), q(c.key)), q(c.expected)) << c.section << ' ' << c.key;

    EXPECT_EQ(writeSettings(q("zhpdy"), {{q("Tl"), q("7")}, {q("Cb1t"), q("无")}}), WriteStatus::Stored);
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), q("7"));
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Cb1t")), q("无"));
    EXPECT_EQ(readBytes(first + q("/Xshst.jx")), firstBytes);
    EXPECT_EQ(readBytes(second + q("/Xshst.jx")), secondBytes);
    EXPECT_EQ(folderEntries(first), QStringList{q("Xshst.jx")});
    ASSERT_TRUE(QDir::setCurrent(savedCwd));
}

TEST_F(SettingsTest, AFolderThatCannotBeMadeLosesTheWriteAlone)
{
    // The configuration folder's parent is a plain file: no folder, no file,
    // and the write reports the failure instead of pretending.
    testing::writeBytes(tempPath() + q("/plainfile"), "x");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tempPath() + q("/plainfile/config")));
    EXPECT_EQ(writeSettingChecked(q("zhpdy"), q("Tl"), q("1")), WriteStatus::IoError);
    EXPECT_EQ(ReadSetting(q("zhpdy"), q("Tl")), QString());
    EXPECT_EQ(readBytes(tempPath() + q("/plainfile")), QByteArray("x"));
}

}  // namespace
}  // namespace zpchj::settings
