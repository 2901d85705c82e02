// SPDX-License-Identifier: Apache-2.0
#include "automation/zpchj.h"

#include "cheque/zhpdy1.h"
#include "core/runtime_error.h"
#include "document/document_store.h"
#include "settings/settings.h"
#include "forms/dialog_toolkit.h"
#include "tests/support/config_home.h"
#include "tests/support/recording_surface.h"
#include "tests/support/runtime_error_of.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <limits>
#include <thread>
#include <utility>

namespace {

using zpchj::RuntimeError;
using zpchj::automation::Zpchj;
using zpchj::document::DocumentStore;
using zpchj::document::documentStore;
using zpchj::forms::ControlName;
using zpchj::forms::Form;
using zpchj::forms::TextBox;
namespace errors = zpchj::errors;

// Each test works on a thread of its own, so it starts from an empty store
// whatever ran before it in this process (a store is never cleared).
void onFreshThread(const std::function<void()> &body)
{
    std::thread thread(body);
    thread.join();
}

using zpchj::testsupport::errorOf;

// Fills a recognisable store: a 3-line table with one cell, header, totals.
void fillSample(Zpchj &o)
{
    o.Zptt(QStringLiteral("北京某某商贸有限公司"));
    o.Je(QStringLiteral("12345.67"));
    o.Fpqds(3);
    o.Fpqd1(2, 5, QStringLiteral("350.00"));
    o.Ts11(0, QStringLiteral("上海某某科技有限公司"));
    o.Zje1(QStringLiteral("1050.00"));
    o.Zshe1(QStringLiteral("136.50"));
}

void expectSample(const DocumentStore &s)
{
    EXPECT_EQ(s.ChequePayee, QStringLiteral("北京某某商贸有限公司"));
    EXPECT_EQ(s.ChequeAmount, QStringLiteral("12345.67"));
    ASSERT_TRUE(s.ListGrid.has_value());
    EXPECT_EQ(s.ListGrid->lastRow(), 3);
    EXPECT_EQ(s.ListGrid->cell(2, 5), QStringLiteral("350.00"));
    EXPECT_EQ(s.ListRowCount, 3);
    EXPECT_EQ(s.ListHeader[0], QStringLiteral("上海某某科技有限公司"));
    EXPECT_EQ(s.ListTotalAmount, QStringLiteral("1050.00"));
    EXPECT_EQ(s.ListTotalTax, QStringLiteral("136.50"));
}

TEST(DocumentStore, StartsEmptyOnEveryThread)
{
    onFreshThread([] {
        const DocumentStore &s = documentStore();
        EXPECT_TRUE(s.ChequePayee.isEmpty());
        EXPECT_TRUE(s.ChequeAmount.isEmpty());
        for (const QString &field : s.ListHeader)
            EXPECT_TRUE(field.isEmpty());
        EXPECT_FALSE(s.ListGrid.has_value());
        EXPECT_EQ(s.ListRowCount, 0);
        EXPECT_TRUE(s.ListTotalAmount.isEmpty());
        EXPECT_TRUE(s.ListTotalTax.isEmpty());
        EXPECT_TRUE(s.listCell(1, 0).isEmpty());
        EXPECT_TRUE(Zpchj().Je().isEmpty());
    });
}

TEST(DocumentStore, SharedByObjectsOfOneThreadAndKeptAfterThem)
{
    onFreshThread([] {
        {
            Zpchj first;
            fillSample(first);
            Zpchj second;
            EXPECT_EQ(second.Je(), QStringLiteral("12345.67"));
            second.Je(QStringLiteral("8.00"));
            EXPECT_EQ(first.Je(), QStringLiteral("8.00"));
            first.Je(QStringLiteral("12345.67"));
        }
        // Both objects are gone; the store is not.
        expectSample(documentStore());
    });
}

TEST(DocumentStore, ThreadsDoNotSeeEachOthersStore)
{
    onFreshThread([] {
        Zpchj o;
        fillSample(o);
        onFreshThread([] {
            Zpchj other;
            EXPECT_TRUE(other.Je().isEmpty());
            EXPECT_FALSE(documentStore().ListGrid.has_value());
            other.Je(QStringLiteral("1.00"));
            other.Fpqds(0);
        });
        expectSample(documentStore());
    });
}

TEST(DocumentStore, CellsOutsideTheTableReadEmpty)
{
    onFreshThread([] {
        Zpchj o;
        o.Fpqds(2);
        o.Fpqd1(2, 7, QStringLiteral("13.00"));
        o.xTs(5);  // the print asks for lines 3 to 5, which the table lacks
        const DocumentStore &s = documentStore();
        EXPECT_EQ(s.listCell(2, 7), QStringLiteral("13.00"));
        EXPECT_TRUE(s.listCell(3, 0).isEmpty());
        EXPECT_TRUE(s.listCell(2, 8).isEmpty());
        EXPECT_TRUE(s.listCell(-1, 0).isEmpty());
    });
}

// The store keeps a line as one block of bytes, Latin-1 where a cell allows
// it: every cell reads back exactly as the host wrote it, in any order, and
// after being written over.
TEST(DocumentStore, EveryCellReadsBackAsWritten)
{
    onFreshThread([] {
        const QString cases[] = {
            QString(),
            QStringLiteral("350.00"),
            QStringLiteral("A4复印纸"),
            QStringLiteral("é×ÿ µ"),                 // Latin-1 beyond ASCII
            QString::fromUcs4(U"中性笔\U00020000"),  // a character beyond the Basic Multilingual Plane
            QString(200, u'翔'),                     // longer than one length byte holds
            QString(70000, u'x'),
            QString(1, QChar(0)),
        };
        Zpchj o;
        o.Fpqds(3);
        const DocumentStore &s = documentStore();
        for (int round = 0; round < 2; ++round)
            for (int c = 0; c < 8; ++c)
                for (const QString &text : cases) {
                    o.Fpqd1(2, c, text);
                    const QString neighbour = cases[size_t(c) % std::size(cases)];
                    o.Fpqd1(2, (c + 1) % 8, neighbour);
                    // Another line written in between: line 2 is packed,
                    // then opened again.
                    o.Fpqd1(3, c, text);
                    EXPECT_EQ(s.listCell(2, c), text) << c;
                    EXPECT_EQ(s.listCell(2, (c + 1) % 8), neighbour) << c;
                    EXPECT_EQ(s.listCell(3, c), text) << c;
                    o.Fpqd1(3, c, QString());
                }
        EXPECT_TRUE(s.listCell(1, 0).isEmpty());
        EXPECT_TRUE(s.listCell(3, 7).isEmpty());
    });
}

TEST(Zpchj, FpqdsReplacesTheWholeTable)
{
    onFreshThread([] {
        Zpchj o;
        o.Fpqds(5);
        o.Fpqd1(2, 5, QStringLiteral("350.00"));
        o.Fpqd1(5, 0, QStringLiteral("办公椅"));
        o.Fpqds(3);
        const DocumentStore &s = documentStore();
        EXPECT_EQ(s.ListRowCount, 3);
        EXPECT_EQ(s.ListGrid->lastRow(), 3);
        for (int r = 0; r <= 3; ++r)
            for (int c = 0; c < 8; ++c)
                EXPECT_TRUE(s.ListGrid->cell(r, c).isEmpty()) << r << "," << c;
    });
}

TEST(Zpchj, FpqdsZeroMakesRowZeroOnly)
{
    onFreshThread([] {
        Zpchj o;
        o.xTs(7);
        o.Fpqds(0);
        const DocumentStore &s = documentStore();
        EXPECT_EQ(s.ListRowCount, 0);
        ASSERT_TRUE(s.ListGrid.has_value());
        EXPECT_EQ(s.ListGrid->lastRow(), 0);
        EXPECT_EQ(errorOf([&] { o.Fpqd1(0, 7, QStringLiteral("x")); }), 0);
        EXPECT_EQ(errorOf([&] { o.Fpqd1(1, 0, QStringLiteral("x")); }), errors::kSubscriptOutOfRange);
    });
}

TEST(Zpchj, xTsSetsTheCountAloneInEitherDirection)
{
    onFreshThread([] {
        Zpchj o;
        o.Fpqds(20);
        o.Fpqd1(20, 0, QStringLiteral("螺丝刀"));
        o.xTs(30);
        EXPECT_EQ(documentStore().ListRowCount, 30);
        EXPECT_EQ(documentStore().ListGrid->lastRow(), 20);
        o.xTs(4);
        EXPECT_EQ(documentStore().ListRowCount, 4);
        EXPECT_EQ(documentStore().ListGrid->cell(20, 0), QStringLiteral("螺丝刀"));
        // The count is only stored; what a negative one means is the print's
        // business (no page).
        o.xTs(-1);
        EXPECT_EQ(documentStore().ListRowCount, -1);
    });
}

TEST(Zpchj, xTsBeyondTheLargestListOverflowsAndKeepsTheCount)
{
    // 2,147,483,647 lines would be some 82 million pages: the dialog's print
    // would never end. The ceiling is the largest table Fpqds makes.
    onFreshThread([] {
        Zpchj o;
        o.Fpqds(3);
        o.xTs(zpchj::automation::kMaxListLines);
        EXPECT_EQ(documentStore().ListRowCount, zpchj::automation::kMaxListLines);
        o.xTs(12);
        for (int32_t value : {zpchj::automation::kMaxListLines + 1, std::numeric_limits<int32_t>::max()}) {
            try {
                o.xTs(value);
                ADD_FAILURE() << value << " was taken";
            } catch (const RuntimeError &e) {
                EXPECT_EQ(e.number(), errors::kOverflow) << value;
                EXPECT_NE(std::string(e.what()).find("1000000"), std::string::npos) << e.what();
            }
            EXPECT_EQ(documentStore().ListRowCount, 12) << value;
        }
    });
}

TEST(Zpchj, Fpqd1OutsideTheTableChangesNothing)
{
    onFreshThread([] {
        Zpchj o;
        const zpchj::testsupport::Thrown noTable = zpchj::testsupport::thrownBy(
            [&] { o.Fpqd1(0, 0, QStringLiteral("x")); });
        EXPECT_EQ(noTable.number, errors::kSubscriptOutOfRange);
        EXPECT_EQ(noTable.message, "subscript out of range: there is no goods table before Fpqds");
        EXPECT_FALSE(documentStore().ListGrid.has_value());

        o.Fpqds(3);
        o.Fpqd1(0, 0, QStringLiteral("first"));
        o.Fpqd1(3, 7, QStringLiteral("last"));
        constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
        constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
        const std::pair<int32_t, int32_t> outside[] = {{4, 0},    {-1, 0},   {0, 8},    {0, -1},  {3, 8},
                                                       {kMax, 0}, {kMin, 0}, {0, kMax}, {0, kMin}};
        for (auto [i, i2] : outside)
            EXPECT_EQ(errorOf([&] { o.Fpqd1(i, i2, QStringLiteral("x")); }), errors::kSubscriptOutOfRange)
                << i << "," << i2;
        // The message names the cell and the table's bounds.
        EXPECT_EQ(zpchj::testsupport::thrownBy([&] { o.Fpqd1(4, 0, QStringLiteral("x")); }).message,
                  "subscript out of range: cell (4, 0) is outside rows 0 to 3 and columns 0 to 7");
        const DocumentStore &s = documentStore();
        int filled = 0;
        for (int r = 0; r <= 3; ++r)
            for (int c = 0; c < 8; ++c)
                filled += s.ListGrid->cell(r, c).isEmpty() ? 0 : 1;
        EXPECT_EQ(filled, 2);
        EXPECT_EQ(s.ListGrid->cell(0, 0), QStringLiteral("first"));
        EXPECT_EQ(s.ListGrid->cell(3, 7), QStringLiteral("last"));
    });
}

TEST(Zpchj, Ts11OutsideTheHeaderChangesNothing)
{
    onFreshThread([] {
        Zpchj o;
        const QStringList texts{"购买方", "销售方", "1100231130", "08123456", "2024年05月20日", "王丽"};
        for (int i = 0; i < 6; ++i)
            o.Ts11(i, texts[i]);
        for (int32_t i : {6, -1, 100, std::numeric_limits<int32_t>::min()})
            EXPECT_EQ(errorOf([&] { o.Ts11(i, QStringLiteral("x")); }), errors::kSubscriptOutOfRange) << i;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(documentStore().ListHeader[i], texts[i]);
    });
}

TEST(Zpchj, FpqdsRefusedCountsLeaveTheStoreAsItWas)
{
    onFreshThread([] {
        Zpchj o;
        fillSample(o);
        EXPECT_EQ(errorOf([&] { o.Fpqds(-1); }), errors::kInvalidArgument);
        EXPECT_EQ(errorOf([&] { o.Fpqds(std::numeric_limits<int32_t>::min()); }), errors::kInvalidArgument);
        EXPECT_EQ(errorOf([&] { o.Fpqds(std::numeric_limits<int32_t>::max()); }), errors::kOutOfMemory);
        EXPECT_EQ(errorOf([&] { o.Fpqds(zpchj::automation::kMaxListLines + 1); }), errors::kOutOfMemory);
        expectSample(documentStore());
    });
}

TEST(Zpchj, FpqdsTakesTheLargestAllowedList)
{
    onFreshThread([] {
        Zpchj o;
        o.Fpqds(zpchj::automation::kMaxListLines);
        o.Fpqd1(zpchj::automation::kMaxListLines, 7, QStringLiteral("0.13"));
        EXPECT_EQ(documentStore().ListRowCount, zpchj::automation::kMaxListLines);
        o.Fpqds(1);  // give the memory back
    });
}

// A dialog zpdy or fpqddy opens, on the application's thread with printers
// and a settings file of the test's own: the text its box (the cheque's
// payee Tskr unless told) shows once it is on the screen, for each opening.
class DialogProbe {
public:
    explicit DialogProbe(QString box = QStringLiteral("Tskr")) : m_box(std::move(box))
    {
        EXPECT_TRUE(m_config.isValid());
        zpchj::dialogs::dialogEnvironment().printers = [this]() -> zpchj::print::Printers & { return m_printers; };
    }
    ~DialogProbe() { zpchj::dialogs::dialogEnvironment() = {}; }

    // Runs open (which opens the dialog), closing the dialog once it is shown.
    void open(const std::function<void()> &open)
    {
        Form::setNextShownHook([this](Form &form) {
            seen << form.find<TextBox>(ControlName::parse(m_box))->text();
            form.close();
        });
        open();
        Form::setNextShownHook(nullptr);
    }

    QStringList seen;

private:
    QString m_box;
    zpchj::tests::ScopedConfigHome m_config;
    zpchj::print::RecordingPrinters m_printers{QStringList{QStringLiteral("Printer A")}};
};

TEST(Zpchj, SalesListDialogSeesTheInvoiceCode)
{
    // The code the host put into header position 2 is what the invoice-code
    // box T1(2) shows, whatever the settings file remembers ("Dm" is only
    // written); a position left empty shows an empty box.
    DialogProbe dialog(QStringLiteral("T1(2)"));
    Zpchj o;
    dialog.open([&] { o.fpqddy(); });
    o.Ts11(2, QStringLiteral("1100231130"));
    dialog.open([&] { o.fpqddy(); });
    EXPECT_EQ(zpchj::settings::ReadSetting(QStringLiteral("fpqddy"), QStringLiteral("Dm")),
              QStringLiteral("1100231130"));
    o.Ts11(2, QString());
    dialog.open([&] { o.fpqddy(); });
    EXPECT_EQ(dialog.seen, QStringList({"", "1100231130", ""}));
}

TEST(Zpchj, ChequeDialogSeesThePayeeOfAnyObjectOfTheThread)
{
    // The dialog runs on this thread, the application object's; its store
    // is this thread's.
    DialogProbe dialog;
    Zpchj first;
    Zpchj second;
    first.Zptt(QStringLiteral("北京某某商贸有限公司"));
    dialog.open([&] { second.zpdy(); });
    // Set once, shown again by the next opening.
    dialog.open([&] { second.zpdy(); });
    EXPECT_EQ(dialog.seen, QStringList({"北京某某商贸有限公司", "北京某某商贸有限公司"}));
}

// Cheque after cheque, each dialog shows the payee its host gave through
// Zptt, not the one the last dialog remembered on closing (which came back
// on every later cheque before).
TEST(Zpchj, EachChequeShowsThePayeeItsHostGave)
{
    DialogProbe dialog;
    Zpchj o;
    const QStringList payees = {QStringLiteral("甲方商贸公司"), QStringLiteral("乙方科技公司"),
                                QStringLiteral("丙方五金公司")};
    for (const QString &payee : payees) {
        o.Zptt(payee);
        dialog.open([&] { o.zpdy(); });
    }
    EXPECT_EQ(dialog.seen, payees);
}

TEST(Zpchj, ADialogThatCannotOpenPassesItsErrorOn)
{
    // The application object lives on this thread: another thread cannot
    // show a dialog.
    zpchj::forms::ensureDialogApplication();
    onFreshThread([] { EXPECT_EQ(errorOf([] { Zpchj().zpdy(); }), errors::kAutomationError); });
}

}  // namespace
