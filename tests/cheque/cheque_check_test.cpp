// SPDX-License-Identifier: Apache-2.0
// What 打印 and 预览 check before a cheque goes anywhere: the first refusal
// that applies, in the order the clerk must hear them, or the job itself.
#include "cheque/cheque_check.h"

#include "cheque/field_rules.h"
#include "tests/support/gui_application.h"

#include <gtest/gtest.h>

#include <functional>

namespace zpchj::cheque {
namespace {

using dialogs::Refusal;
using Kind = Refusal::Kind;

// Runs checkCheque over a table of entries and compares the result, a ChequeJob or a refusal, with
// what the row expects. Each row starts from the same good entry and spoils it through its change
// function. Rows that spoil several things at once pin the order: printer, amount, character,
// shift. The row without a kind expects the job, with payee and printer carried over.
class ChequeCheck : public tests::GuiApplicationTest {};

ChequeEntry goodEntry()
{
    ChequeEntry entry;
    entry.cheque.Tskr.text = QStringLiteral("上海五金公司");
    entry.cheque.Tsk.text = QStringLiteral("上海五金");
    entry.cheque.printer = 0;
    entry.cheque.printerName = QStringLiteral("乙");
    entry.Tl = QStringLiteral("-59");
    entry.Tt = QStringLiteral("-18");
    return entry;
}

TEST_F(ChequeCheck, GivesTheFirstRefusalInOrderOrTheJob)
{
    // U+13000 lies above U+FFFF, so QString holds it as two surrogates. The refusal must still
    // name the one code point, not its halves.
    const QString unprintablePayee = QString::fromUcs4(U"上海\U00013000公司");
    struct Case {
        const char *what;
        std::function<void(ChequeEntry &)> change;
        std::optional<Kind> kind;  // nothing: the job
        QString reason;            // a part of the refusal's reason
    };
    const Case cases[] = {
        {"everything may print", [](ChequeEntry &) {}, std::nullopt, {}},
        {"no printer before all else",
         [&](ChequeEntry &e) {
             // Amount and payee are spoiled too, so this row passes only if the printer is checked
             // ahead of both.
             e.cheque.printer = -1;
             e.amountRefusal = QStringLiteral("金额太大");
             e.cheque.Tskr.text = unprintablePayee;
         },
         Kind::NoPrinter,
         {}},
        {"the amount before a character",
         [&](ChequeEntry &e) {
             e.amountRefusal = QStringLiteral("金额太大");
             e.cheque.Tskr.text = unprintablePayee;
         },
         Kind::Amount, QStringLiteral("金额太大")},
        {"a character before the shift",
         [&](ChequeEntry &e) {
             e.cheque.Tskr.text = unprintablePayee;
             e.Tl = QStringLiteral("1e18");
         },
         Kind::Unprintable, QStringLiteral("收款人中的 U+13000")},
        {"the horizontal shift", [](ChequeEntry &e) { e.Tl = QStringLiteral("1e18"); }, Kind::Shift,
         refusedChequeShift(QStringLiteral("水平调整"), QStringLiteral("1e18"))},
        {"the vertical shift", [](ChequeEntry &e) { e.Tt = QStringLiteral("-3e38"); }, Kind::Shift,
         refusedChequeShift(QStringLiteral("垂直调整"), QStringLiteral("-3e38"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ChequeEntry entry = goodEntry();
        // The entry is built anew for each row, so one row's faults cannot leak into the next.
        c.change(entry);
        const dialogs::Checked<ChequeJob> checked = checkCheque(entry);
        const Refusal *refusal = dialogs::refusalOf(checked);
        if (!c.kind) {
            // Must be an ASSERT: std::get below throws if a refusal is held instead of the job.
            ASSERT_EQ(refusal, nullptr) << refusal->reason.toStdString();
            EXPECT_EQ(std::get<ChequeJob>(checked).Tskr.text, entry.cheque.Tskr.text);
            EXPECT_EQ(std::get<ChequeJob>(checked).printer, 0);
            continue;
        }
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->kind, *c.kind);
        EXPECT_TRUE(refusal->reason.contains(c.reason)) << refusal->reason.toStdString();
    }
}

}  // namespace
}  // namespace zpchj::cheque
