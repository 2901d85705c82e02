// SPDX-License-Identifier: Apache-2.0
// The recent payees: only cheques that printed, newest first, each once, 20
// at most, in a section of their own that leaves the rest of the settings
// file as it was; "…" and a double-click on the payee offer them, choosing
// one fills the payee through its change rule, and an entry can be removed.

#include "cheque/recent_payees.h"

#include "cheque/zhpdy1.h"
#include "document/document_store.h"
#include "forms/dialog_script.h"
#include "forms/dialog_toolkit.h"
#include "settings/settings.h"
#include "tests/support/config_home.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/settings_section_lines.h"

#include <gtest/gtest.h>

#include <QFile>

namespace zpchj::cheque {
namespace {

using forms::MessageBox;

QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class RecentPayeesTest : public ::testing::Test, public testsupport::DialogDriver<Zhpdy1> {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        usePrinters({QStringLiteral("Printer A")});
        dialogs::DialogEnvironment &env = dialogs::dialogEnvironment();
        env.today = [] { return QDate(2024, 3, 9); };
        env.printers = [this]() -> print::Printers & { return *m_printers; };
        document::documentStore().ChequePayee.clear();
        document::documentStore().ChequeAmount = QStringLiteral("100");
        MessageBox::clearQueue();
        MessageBox::clearLog();
        MessageBox::setFallbackAnswer(MessageBox::Answer::Ok);
    }
    void TearDown() override
    {
        dialogs::dialogEnvironment() = {};
        MessageBox::setFallbackAnswer(std::nullopt);
        MessageBox::clearQueue();
    }

    // Opens the dialog, types the payee and prints on Printer A, every box
    // answered 确定.
    void printChequeTo(const QString &payee)
    {
        run([&](Zhpdy1 &) {
            box("Tskr")->setText(payee);
            get<forms::ComboBox>("Cb1")->setListIndex(1);
            click("Cm2");
        });
    }

    // Presses the control that opens the list (click or double-click), with
    // inList run on the window once it is shown.
    void openList(const char *how, const std::function<void(forms::Form &)> &inList)
    {
        bool shown = false;
        forms::Form::setNextShownHook([&](forms::Form &w) {
            shown = true;
            EXPECT_EQ(w.name(), QString::fromUtf16(kRecentPayeesWindowName));
            inList(w);
            if (w.isOpen())
                w.close();
        });
        QWidget *w = control(how)->widget();
        if (QByteArray(how) == "Tskr")
            QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        else
            click(how);
        forms::Form::setNextShownHook(nullptr);
        EXPECT_TRUE(shown) << how;
    }

    static QStringList listed(forms::Form &w) { return w.find<forms::ListBox>("ZjList")->items(); }

    tests::ScopedConfigHome m_config;
};

TEST(RecentPayeeRules, NewestFirstEachOnceTwentyAtMost)
{
    QStringList list;
    for (const char *payee : {"甲公司", "乙公司", " 甲公司 ", "", "丙公司"})
        list = withPrintedPayee(list, q(payee));
    EXPECT_EQ(list, (QStringList{q("丙公司"), q("甲公司"), q("乙公司")}));
    EXPECT_EQ(withoutPayee(list, q("甲公司")), (QStringList{q("丙公司"), q("乙公司")}));

    QStringList full;
    for (int i = 1; i <= kMaxRecentPayees; ++i)
        full = withPrintedPayee(full, QStringLiteral("P%1").arg(i));
    const QStringList pushed = withPrintedPayee(full, QStringLiteral("P21"));
    ASSERT_EQ(pushed.size(), kMaxRecentPayees);
    EXPECT_EQ(pushed.first(), QStringLiteral("P21"));
    EXPECT_EQ(pushed.last(), QStringLiteral("P2"));  // P1, the oldest, went
}

// Three printed cheques come back newest first; a cheque whose print failed
// adds nothing; "…" shows them, and the one chosen becomes the payee, its
// stub twin following through the change rule.
TEST_F(RecentPayeesTest, PrintedChequesListedNewestFirstAndAFailedOneNot)
{
    for (const char *payee : {"上海甲五金公司", "上海乙机电公司", "上海丙贸易公司"})
        printChequeTo(q(payee));
    m_printers->surface(0).failOn(QStringLiteral("endDocument"));
    printChequeTo(q("打错的收款人"));
    EXPECT_EQ(m_outcome.result, print::PrintResult::Failed);

    const QStringList expected{q("上海丙贸易公司"), q("上海乙机电公司"), q("上海甲五金公司")};
    EXPECT_EQ(recentPayees(), expected);
    run([&](Zhpdy1 &) {
        box("Tskr")->setText(QString());
        openList("Cm1", [&](forms::Form &w) {
            EXPECT_EQ(listed(w), expected);
            // The keyboard, as a script does it: down to the second, 选用.
            QString error;
            EXPECT_TRUE(forms::runScriptActions(
                w, forms::parseScriptActions({"--key", "ZjList=40", "--click", "ZjChoose"}), &error))
                << error.toStdString();
            EXPECT_FALSE(w.isOpen());
        });
        EXPECT_EQ(box("Tskr")->text(), q("上海乙机电公司"));
        EXPECT_EQ(box("Tsk")->text(), q("上海乙机电公司"));
        // A double-click on the payee opens the same list; closing it
        // changes nothing.
        openList("Tskr", [&](forms::Form &w) { EXPECT_EQ(listed(w), expected); });
        EXPECT_EQ(box("Tskr")->text(), q("上海乙机电公司"));
    });
}

// 删除 takes the entry off the list at once and for the next time.
TEST_F(RecentPayeesTest, ARemovedPayeeIsGoneForGood)
{
    ASSERT_FALSE(storeRecentPayees({q("甲"), q("乙"), q("丙")}));
    run([&](Zhpdy1 &) {
        openList("Cm1", [&](forms::Form &w) {
            w.find<forms::ListBox>("ZjList")->setListIndex(1);
            QTest::mouseClick(w.control(QStringLiteral("ZjRemove"))->widget(), Qt::LeftButton);
            EXPECT_EQ(listed(w), (QStringList{q("甲"), q("丙")}));
            EXPECT_EQ(w.find<forms::ListBox>("ZjList")->text(), q("丙"));
        });
    });
    EXPECT_EQ(recentPayees(), (QStringList{q("甲"), q("丙")}));
}

// The 21st printed payee pushes out the oldest.
TEST_F(RecentPayeesTest, TheTwentyFirstPushesOutTheOldest)
{
    QStringList twenty;
    for (int i = 20; i >= 1; --i)
        twenty << QStringLiteral("收款人%1").arg(i);
    ASSERT_FALSE(storeRecentPayees(twenty));
    printChequeTo(QStringLiteral("收款人21"));
    const QStringList now = recentPayees();
    ASSERT_EQ(now.size(), kMaxRecentPayees);
    EXPECT_EQ(now.first(), QStringLiteral("收款人21"));
    EXPECT_EQ(now.last(), QStringLiteral("收款人2"));
    EXPECT_FALSE(now.contains(QStringLiteral("收款人1")));
}

// The list lives in a section of its own: the dialog's keys stay in their
// order, other sections and hand-written lines stay as they were.
TEST_F(RecentPayeesTest, TheSettingsFileKeepsEverythingElse)
{
    const QString path = settings::settingsFilePath();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; written by hand\n[pdf]\nDir=/srv/票据\n[other]\nKeep=me\n");
    }
    printChequeTo(q("上海甲五金公司"));
    const QStringList zhpdy = testsupport::sectionLines(path, QStringLiteral("zhpdy"));
    QStringList keys;
    for (const QString &line : zhpdy)
        keys << line.section(u'=', 0, 0);
    EXPECT_EQ(keys,
              (QStringList{"Tskr", "Tl", "Tt", "L", "T", "C1", "C2", "C3", "C4", "C5", "Chxb", "Cb1t", "Cb1", "sh1"}));
    EXPECT_EQ(testsupport::sectionLines(path, QStringLiteral("other")), QStringList{"Keep=me"});
    EXPECT_EQ(testsupport::sectionLines(path, QStringLiteral("pdf")), QStringList{q("Dir=/srv/票据")});
    const QStringList payees = testsupport::sectionLines(path, QString::fromUtf16(kRecentPayeesSection));
    ASSERT_EQ(payees.size(), kMaxRecentPayees);
    EXPECT_EQ(payees.first(), q("1=上海甲五金公司"));
    EXPECT_EQ(payees.at(1), QStringLiteral("2="));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("; written by hand\n[pdf]\n"));
}

}  // namespace
}  // namespace zpchj::cheque
