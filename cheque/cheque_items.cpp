// SPDX-License-Identifier: Apache-2.0
#include "cheque/cheque_items.h"

#include "fonts/face_names.h"

#include <vector>

namespace zpchj::cheque {

namespace {

using fonts::kKaiTi;
using fonts::kSongTi;

// The digit row: ten cells 0.39 cm apart from 16.4 cm, the places
// 千百十万千百十元 (L(8) ... L(1)) then 角 (L1) and 分 (L2).
constexpr double kDigitRowX = 16.4;
constexpr double kDigitPitch = 0.39;
constexpr double kDigitRowY = 2.93;

std::vector<ChequeItem> makeItems()
{
    using enum ChequePart;
    using enum ItemRule;
    using enum PrintedWhen;
#define ZPCHJ_SLOT(member) [](ChequeJob &c) -> ChequeField & { return c.member; }
    std::vector<ChequeItem> items = {
        // The stub, newer form: the date in digits, payee, amount, purpose,
        // 0.2 cm in from its left edge except the firm's block.
        {u"Txn"_qs, u"存根 年"_qs, u"存根 年"_qs, u"存根联出票日期"_qs, Stub, kSongTi, 10, 1.45, 4.50, Plain, 0, 0,
         Shown, ZPCHJ_SLOT(Txn)},
        {u"Txy"_qs, u"存根 月"_qs, u"存根 月"_qs, u"存根联出票日期"_qs, Stub, kSongTi, 10, 2.70, 4.50, Plain, 0, 0,
         Shown, ZPCHJ_SLOT(Txy)},
        {u"Txr"_qs, u"存根 日"_qs, u"存根 日"_qs, u"存根联出票日期"_qs, Stub, kSongTi, 10, 3.50, 4.50, Plain, 0, 0,
         Shown, ZPCHJ_SLOT(Txr)},
        {u"Tsk"_qs, u"存根 收款人"_qs, u"存根 收款人"_qs, u"存根联收款人"_qs, Stub, kSongTi, 9, 1.15, 5.08, Plain, 0, 0,
         Shown, ZPCHJ_SLOT(Tsk)},
        // The firm's full name above the payee line (cheque_stub.h).
        {QString(), u"存根 单位名称"_qs, u"存根 单位名称"_qs, u"存根联收款人"_qs, Stub, kKaiTi, 10, 0.95, 3.78,
         FirmBlock, 0, 0, FirmPayee, nullptr},
        // The host's payee across the stub, rising to the right.
        {u"Tskr"_qs, u"存根 收款人（斜写）"_qs, u"存根 收款人（斜写）"_qs, u"存根联斜写的收款人"_qs, Stub, kKaiTi, 10,
         0.10, 4.00, Inscription, 4.6, 26, HostPayeeMarked, ZPCHJ_SLOT(Tskr)},
        {u"Tje"_qs, u"存根 金额"_qs, u"存根 金额"_qs, u"存根联金额"_qs, Stub, kSongTi, 9, 1.15, 5.61, Plain, 0, 0,
         Shown, ZPCHJ_SLOT(Tje)},
        {u"Tyt"_qs, u"存根 用途"_qs, u"存根 用途"_qs, u"存根联用途"_qs, Stub, kSongTi, 9, 1.15, 6.08, Plain, 0, 0,
         Shown, ZPCHJ_SLOT(Tyt)},

        // The face: the date row in capital numerals, the year from its
        // box's left edge, month and day centred in their boxes.
        {u"Tdn"_qs, u"出票日期 年"_qs, u"出票日期 年"_qs, u"出票日期"_qs, Face, kSongTi, 10, 8.45, 1.45, Plain, 0, 0,
         Shown, ZPCHJ_SLOT(Tdn)},
        {u"Tdy"_qs, u"出票日期 月"_qs, u"月"_qs, u"出票日期"_qs, Face, kSongTi, 10, 10.35, 1.45, CentredIn, 1.3, 0,
         Shown, ZPCHJ_SLOT(Tdy)},
        {u"Tdr"_qs, u"出票日期 日"_qs, u"日"_qs, u"出票日期"_qs, Face, kSongTi, 10, 11.9, 1.45, CentredIn, 1.4, 0,
         Shown, ZPCHJ_SLOT(Tdr)},
        {u"Tskr"_qs, u"收款人"_qs, u"收款人"_qs, u"收款人"_qs, Face, kSongTi, 11, 6.9, 1.99, ShrinkKeepBottom, 7.1, 0,
         Always, ZPCHJ_SLOT(Tskr)},
        {u"Trmb"_qs, u"人民币（大写）"_qs, u"人民币（大写）"_qs, u"人民币(大写)"_qs, Face, kSongTi, 12, 7.32, 2.67,
         ShrinkToFit, 8.8, 0, Always, ZPCHJ_SLOT(Trmb)},
    };
    // The digit cells, left to right.
    struct Cell {
        const char16_t *control, *place, *name;
        ChequeField &(*slot)(ChequeJob &);
    };
    const Cell cells[] = {
        {u"L(8)", u"千", u"小写金额 千万", ZPCHJ_SLOT(L[7])}, {u"L(7)", u"百", u"小写金额 百万", ZPCHJ_SLOT(L[6])},
        {u"L(6)", u"十", u"小写金额 十万", ZPCHJ_SLOT(L[5])}, {u"L(5)", u"万", u"小写金额 万", ZPCHJ_SLOT(L[4])},
        {u"L(4)", u"千", u"小写金额 千", ZPCHJ_SLOT(L[3])},   {u"L(3)", u"百", u"小写金额 百", ZPCHJ_SLOT(L[2])},
        {u"L(2)", u"十", u"小写金额 十", ZPCHJ_SLOT(L[1])},   {u"L(1)", u"元", u"小写金额 元", ZPCHJ_SLOT(L[0])},
        {u"L1", u"角", u"小写金额 角", ZPCHJ_SLOT(L1)},       {u"L2", u"分", u"小写金额 分", ZPCHJ_SLOT(L2)},
    };
    int k = 0;
    for (const Cell &cell : cells) {
        items.push_back({QString::fromUtf16(cell.control), QString::fromUtf16(cell.name),
                         QString::fromUtf16(cell.place), u"小写金额"_qs, Face, kSongTi, 11,
                         kDigitRowX + kDigitPitch * k, kDigitRowY, k < 8 ? DigitCell : Plain, 0, 0, ShownNotEmpty,
                         cell.slot});
        ++k;
    }
    items.push_back({u"Tytu"_qs, u"用途"_qs, u"用途"_qs, u"用途"_qs, Face, kSongTi, 11, 6.5, 3.79, Plain, 0, 0,
                     NotEmpty, ZPCHJ_SLOT(Tytu)});
#undef ZPCHJ_SLOT
    return items;
}

}  // namespace

std::span<const ChequeItem> chequeItems()
{
    static const std::vector<ChequeItem> items = makeItems();
    return items;
}

const ChequeItem *chequeItem(const QString &control, bool angled)
{
    for (const ChequeItem &item : chequeItems())
        if (!control.isEmpty() && item.control == control && (item.rule == ItemRule::Inscription) == angled)
            return &item;
    return nullptr;
}

}  // namespace zpchj::cheque
