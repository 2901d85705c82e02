// SPDX-License-Identifier: Apache-2.0
// The sales-list dialog's rules without a window: the confirmation and the
// failure notice word for word, the mode colours, the arrow keys between the
// header boxes, and how a stored mode and a typed shift are read.

#include "saleslist/list_dialog_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace zpchj::saleslist {
namespace {

QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(SalesListConfirmation, TextAsTheBookKeeperReadsIt)
{
    EXPECT_EQ(listConfirmTitle(), q("发票清单"));
    EXPECT_EQ(listConfirmText(q("1100231130"), q("08123456")),
              q("确认打印发票清单--\r\r  发票代码：1100231130   \r  发票号码：08123456   \r 继续请按‘确定’！"));
    // Empty boxes leave their places empty; nothing else moves.
    EXPECT_EQ(listConfirmText({}, {}), q("确认打印发票清单--\r\r  发票代码：   \r  发票号码：   \r 继续请按‘确定’！"));
    // A printer without the list's sheet: the book-keeper reads on which
    // sheet it prints, before it does.
    EXPECT_EQ(listConfirmText(q("1100231130"), q("08123456"), q("打印机 Q 不能用 220 × 279 毫米的纸")),
              q("确认打印发票清单--\r\r  发票代码：1100231130   \r  发票号码：08123456   \r"
                "  注意：打印机 Q 不能用 220 × 279 毫米的纸。\r 继续请按‘确定’！"));
}

// The preview's 打印 of a page range or of several copies is confirmed with
// the pages and the copies named; the whole list once is confirmed as ever.
TEST(SalesListConfirmation, ThePreviewsPrintNamesItsPagesAndCopies)
{
    struct Case {
        int32_t from, to;
        int copies;
        const char *text;
    };
    const Case cases[] = {
        {1, 0, 1, ""},
        {2, 3, 1, "第 2 至 3 页，每页 1 份"},
        {4, 0, 2, "第 4 页至最后一页，每页 2 份"},
        {3, 3, 1, "第 3 页，每页 1 份"},
        {1, 0, 3, "全部页，每页 3 份"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pagesAndCopiesText(c.from, c.to, c.copies), q(c.text)) << c.text;
    EXPECT_EQ(listConfirmText(q("1100231130"), q("08123456"), {}, pagesAndCopiesText(2, 3, 2)),
              q("确认打印发票清单--\r\r  发票代码：1100231130   \r  发票号码：08123456   \r"
                "  打印：第 2 至 3 页，每页 2 份   \r 继续请按‘确定’！"));
}

TEST(SalesListConfirmation, FailureNoticeGivesThePrintersReason)
{
    struct Case {
        const char *reason;
        const char *text;
    };
    const Case cases[] = {
        {"", "发票清单没有打印出来：打印机没有接收这份文档。\r\r请检查打印机后再按‘打印’。"},
        {"  ", "发票清单没有打印出来：打印机没有接收这份文档。\r\r请检查打印机后再按‘打印’。"},
        {"the printer \"HP\" is not available.",
         "发票清单没有打印出来：the printer \"HP\" is not available。\r\r请检查打印机后再按‘打印’。"},
        {"纸张用完了。", "发票清单没有打印出来：纸张用完了。\r\r请检查打印机后再按‘打印’。"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(listPrintFailedText(q(c.reason)), q(c.text)) << c.reason;
}

TEST(SalesListModeRule, StationeryPartsFaintInOverlayPrint)
{
    const ModeColours overlay = modeColoursFor(false);
    EXPECT_EQ(overlay.furniture, 0xC0C0C0);
    EXPECT_EQ(overlay.title, 0xC0C0FF);
    const ModeColours full = modeColoursFor(true);
    EXPECT_EQ(full.furniture, 0x000000);
    EXPECT_EQ(full.title, 0x000080);
}

TEST(SalesListModeRule, StoredModeAboveZeroChoosesFullPrint)
{
    struct Case {
        const char *stored;
        bool full;
    };
    const Case cases[] = {
        {"", false}, {"0", false}, {"-1", false}, {"abc", false}, {"0.0", false},
        {"1", true}, {"2", true},  {" 1x", true}, {"0.5", true},  {"&H1", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fullPrintFromSetting(q(c.stored)), c.full) << c.stored;
}

TEST(SalesListHeaderBoxes, ArrowKeysWrapRoundTheSixBoxes)
{
    constexpr int Up = 38, Down = 40;
    struct Case {
        int index, key, next;
    };
    const Case cases[] = {
        {0, Down, 1},  {4, Down, 5}, {5, Down, 0},               // Down from the drawer goes to the buyer
        {5, Up, 4},    {1, Up, 0},   {0, Up, 5},                 // Up from the buyer goes to the drawer
        {3, 13, -1},   {3, 37, -1},  {3, 39, -1},  {3, 65, -1},  // other keys: no move
        {6, Down, -1}, {-1, Up, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(headerBoxAfterKey(c.index, c.key), c.next) << c.index << " key " << c.key;
}

TEST(SalesListShifts, TypedMillimetresAsSinglePrecision)
{
    struct Case {
        const char *typed;
        float mm;
    };
    const Case cases[] = {
        {"0", 0}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-5", -5}, {"2.5", 2.5f}, {" 3", 3}, {"1e3", 1000}, {"1,5", 1},
    };
    for (const Case &c : cases) {
        const std::optional<float> mm = shiftMillimetres(q(c.typed));
        ASSERT_TRUE(mm.has_value()) << c.typed;
        EXPECT_EQ(*mm, c.mm) << c.typed;
    }
    // A shift of more than 1000 mm either way puts the print off the paper
    // altogether; four characters can ask for far more.
    EXPECT_EQ(shiftMillimetres(q("9e99")), std::nullopt);
    EXPECT_EQ(shiftMillimetres(q("-9e9")), std::nullopt);
    EXPECT_EQ(shiftMillimetres(q("1e39")), std::nullopt);
    EXPECT_EQ(shiftMillimetres(q("1e18")), std::nullopt);
    EXPECT_EQ(shiftMillimetres(q("1001")), std::nullopt);
    EXPECT_EQ(shiftMillimetres(q("1000.5")), std::nullopt);
    EXPECT_EQ(shiftMillimetres(q("-1000")), std::optional<float>(-1000));
    EXPECT_EQ(refusedShiftMillimetres(q("垂直调整"), q("1e18")),
              q("垂直调整“1e18”不是可用的毫米数（最多移动 1000 毫米）"));
}

}  // namespace
}  // namespace zpchj::saleslist
