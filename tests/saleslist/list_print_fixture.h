// SPDX-License-Identifier: Apache-2.0
#pragma once
// Sales lists to print, printers to print them on, and helpers to find the
// printed items.
//
// Expected positions are worked out by hand with the recording surface's
// metrics, in millimetres: one em is the size in points at 20 twips a point,
// 56.692913 twips a millimetre, so 3.175 mm at 9 pt, 3.880556 at 11, 2.822222
// at 8, 2.469444 at 7 and 6.35 at 18; a Chinese character (and U+3000) is
// one em wide, a Latin one half; every text is one em high, so the height of
// "翔" the job centres on is 3.175 mm.

#include "saleslist/list_print.h"
#include "saleslist/list_view.h"
#include "tests/support/recorded_items.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zpchj::saleslist::printtest {

using print::RecordedItem;
using print::RecordingSurface;
using print::recorded::findText;
using print::recorded::textsOf;

inline constexpr double Em9 = 3.175, Em11 = 3.8805556, Em8 = 2.8222222, Em7 = 2.4694444, Em18 = 6.35;

// A goods line: name, specification, unit, quantity, unit price, amount,
// tax rate, tax.
inline SalesListData::Row goodsLine(const QString &name, const QString &amount = {}, const QString &tax = {})
{
    return {name, QString(), QString(), QString(), QString(), amount, QString(), tax};
}

// A list of `lines` goods lines "货品<n>" with amount n.00 and tax 0.n0
// (n = 1 ... lines), header texts and totals.
inline SalesListData numberedList(int lines)
{
    SalesListData list;
    list.headers = {"上海某某贸易有限公司", "北京某某科技有限公司", "3100084140", "01234567", "2024年03月15日", "张三"};
    for (int n = 1; n <= lines; ++n)
        list.addRow(
            goodsLine(QStringLiteral("货品%1").arg(n), QStringLiteral("%1.00").arg(n), QStringLiteral("0.%1").arg(n)));
    list.amountTotal = "9999.5";
    list.taxTotal = "1299.94";
    return list;
}

// Runs the job on two recording printers, on the first one.
struct Job {
    print::RecordingPrinters printers{{QStringLiteral("甲"), QStringLiteral("乙")}};
    print::PrintResult run(const SalesListView &list, bool fullPrint, float offsetTop = 0, float offsetLeft = 0,
                           int printerIndex = 0)
    {
        last = dyfpqd(salesListJob(list, printerIndex, offsetTop, offsetLeft, fullPrint), printers);
        return last.result;
    }
    RecordingSurface &first() { return printers.surface(0); }
    print::PrintOutcome last;
};

inline std::vector<RecordedItem> onPage(const std::vector<RecordedItem> &items, int page)
{
    std::vector<RecordedItem> out;
    for (const auto &i : items)
        if (i.page == page)
            out.push_back(i);
    return out;
}

inline int countText(const std::vector<RecordedItem> &items, const QString &text)
{
    int n = 0;
    for (const auto &i : items)
        n += i.text == text;
    return n;
}

// Compares one printed item with its expected place (millimetres), face and
// size.
inline void expectItem(const std::vector<RecordedItem> &items, const QString &text, const char *face, float size,
                       double x, double y, bool bold = false)
{
    SCOPED_TRACE(text.toStdString());
    auto item = findText(items, text);
    ASSERT_TRUE(item) << "not printed";
    EXPECT_EQ(item->fontName, QString::fromUtf8(face));
    EXPECT_FLOAT_EQ(item->fontSize, size);
    EXPECT_EQ(item->bold, bold);
    EXPECT_NEAR(item->x, x, 1e-4);
    EXPECT_NEAR(item->y, y, 1e-4);
    EXPECT_EQ(item->unit, print::kUnitMillimetres);
}

}  // namespace zpchj::saleslist::printtest
