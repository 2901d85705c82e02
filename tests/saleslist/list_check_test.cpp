// SPDX-License-Identifier: Apache-2.0
// What 打印 and 预览 check before a sales list goes anywhere: the first
// refusal that applies, in the order the clerk must hear them, or the job
// with its printer and shifts.
#include "saleslist/list_check.h"

#include "saleslist/list_dialog_rules.h"
#include "tests/support/gui_application.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

namespace zpchj::saleslist {
namespace {

using dialogs::Refusal;
using Kind = Refusal::Kind;

class ListCheck : public tests::GuiApplicationTest {};

// Each case starts from an entry that passes and spoils one or two fields. Where two are spoiled,
// the refusal that comes back shows which check runs first.
TEST_F(ListCheck, GivesTheFirstRefusalInOrderOrTheJob)
{
    SalesListData list;
    list.addRow({QStringLiteral("螺丝"), QStringLiteral("M6"), QStringLiteral("个"), QStringLiteral("10"),
                 QStringLiteral("1.00"), QStringLiteral("10.00"), QStringLiteral("13%"), QStringLiteral("1.30")});
    // U+13000 takes two UTF-16 units in a QString, so the refusal has to join them to name the
    // character as "U+13000".
    const QString unprintable = QString::fromUcs4(U"上海\U00013000公司");
    struct Case {
        const char *what;
        std::function<void(ListEntry &)> change;
        std::optional<Kind> kind;  // nothing: the job
        QString reason;            // a part of the refusal's reason
    };
    // The place beyond the index is 32768: the int16_t maximum, 32767, is promoted to int before 1
    // is added, so nothing overflows here.
    const Case cases[] = {
        {"everything may print", [](ListEntry &) {}, std::nullopt, {}},
        {"a choice that cannot be read", [](ListEntry &e) { e.choiceRead = false; }, Kind::Silent, {}},
        {"no printer before a character",
         [&](ListEntry &e) {
             e.position.reset();
             e.job.header[0] = unprintable;
         },
         Kind::NoPrinter,
         {}},
        {"a place beyond the job's printer index",
         [](ListEntry &e) { e.position = std::numeric_limits<int16_t>::max() + 1; },
         Kind::Silent,
         {}},
        {"a character before the shift",
         [&](ListEntry &e) {
             e.job.header[0] = unprintable;
             // 1e18 is far over the 1000 mm limit and would be refused by itself, so only the
             // order of the checks lets the character win.
             e.Tt = QStringLiteral("1e18");
         },
         Kind::Unprintable, QStringLiteral("U+13000")},
        {"the vertical shift before the horizontal",
         [](ListEntry &e) {
             e.Tt = QStringLiteral("1e18");
             // Both shifts are out of range and give the same kind, so only the reason, which
             // quotes 1e18, tells which was checked first.
             e.Tl = QStringLiteral("9e99");
         },
         Kind::Shift, refusedShiftMillimetres(QStringLiteral("垂直调整"), QStringLiteral("1e18"))},
        {"the horizontal shift", [](ListEntry &e) { e.Tl = QStringLiteral("-1e20"); }, Kind::Shift,
         refusedShiftMillimetres(QStringLiteral("水平调整"), QStringLiteral("-1e20"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ListEntry entry;
        // Printer -1 differs from the position 2 set below, so the job can only end with 2 if the
        // check fills it in.
        entry.job = salesListJob(list, -1);
        // The job only points at the lines; the list is declared outside the loop and outlives
        // every entry.
        entry.job.lines = &list;
        entry.position = 2;
        // Two different shifts, so that swapping left and top would show.
        entry.Tl = QStringLiteral("1.5");
        entry.Tt = QStringLiteral("-2");
        // Runs after the defaults, which would otherwise overwrite the fault.
        c.change(entry);
        const dialogs::Checked<SalesListJob> checked = checkSalesList(entry);
        const Refusal *refusal = dialogs::refusalOf(checked);
        if (!c.kind) {
            ASSERT_EQ(refusal, nullptr) << refusal->reason.toStdString();
            const SalesListJob &job = std::get<SalesListJob>(checked);
            EXPECT_EQ(job.printer, 2);
            EXPECT_FLOAT_EQ(job.OffsetLeft, 1.5f);
            EXPECT_FLOAT_EQ(job.OffsetTop, -2.0f);
            // Below, c.kind is dereferenced, which needs a value.
            continue;
        }
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->kind, *c.kind);
        EXPECT_TRUE(refusal->reason.contains(c.reason)) << refusal->reason.toStdString();
    }
}

}  // namespace
}  // namespace zpchj::saleslist
