// SPDX-License-Identifier: Apache-2.0
#pragma once
// The rules behind the cheque dialog's entry fields and remembered settings,
// as plain functions: the dialog wires them to its controls, tests call them
// directly.
//
// Units: dialog positions are twips (1/1440 inch); the print shifts "Tl" and
// "Tt" are hundredths of a centimetre.

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace zpchj::cheque {

// ---------------------------------------------------------------- payee

// The text with ordinary spaces (U+0020 only) removed from both ends; tabs
// and full-width spaces stay, as they do on the cheque.
QString trimSpaces(QStringView text);

// Longest payee the stub's payee line takes: the stub is narrow, so it
// carries only the first nine characters of the trimmed payee (characters,
// not 16-bit units: 𠀀 counts once and is never cut in half).
inline constexpr int kStubPayeeLength = 9;

// A payee longer than this does not fit the face's payee line at a
// comfortable size, so the dialog shows it in full as the box's tip.
inline constexpr int kPayeeTipThreshold = 20;

// What the payee change rule derives from the face payee's text.
struct PayeeDerived {
    QString stub;  ///< for Tsk: the first nine characters of the trimmed payee
    QString tip;   ///< for Tskr's tip: the untrimmed payee when longer than 20, else empty
    friend bool operator==(const PayeeDerived &, const PayeeDerived &) = default;
};

PayeeDerived payeeRule(QStringView payee);

// --------------------------------------------------------------- amount

// Longest normalised amount: 8 integer digits, the point and two decimals,
// the largest amount a cheque's digit cells hold (99999999.99).
inline constexpr int kMaxAmountLength = 11;

// The typed amount read as a number (LeadingNumber) and written with exactly
// two decimals: at least one integer digit, no group separators, a leading
// "-" when negative. The rounding is done on the double that was read, a tie
// going to the even neighbour: "0.125" gives "0.12", "0.375" gives "0.38",
// "1234.5" gives "1234.50", "1,000" gives "1.00", "abc" gives "0.00".
// A value too large for a double gives the empty text (never "inf").
QString normalisedAmount(QStringView typed);

// The fields the amount rule fills. Either every field is empty (the amount
// was refused) or stub holds the normalised amount, capital its wording and
// the cells its digits.
struct AmountFields {
    QString capital;           ///< for Trmb: the capital wording (大写)
    QString stub;              ///< for Tje: the normalised amount, such as 1234.50
    std::array<QString, 8> L;  ///< L[0] is L(1) (元) ... L[7] is L(8) (千万); a digit, "￥" or empty
    QString L1;                ///< 角
    QString L2;                ///< 分

    bool refused() const { return stub.isEmpty(); }
    friend bool operator==(const AmountFields &, const AmountFields &) = default;
};

// The currency sign written into the cell left of the highest digit, so that
// no digit can be added in front of the amount.
inline constexpr char16_t kYuanSign = u'￥';

// The amount rule. The typed text is read as a clerk writes an amount
// (numerals/typed_amount.h: "12,345.67", full-width digits, a leading ￥ or
// ¥), then rounded and written as normalisedAmount does. An amount that is
// not a positive number of at most eight integer digits after rounding
// (0.004, -5, 123456789, "abc", "1,2,3") is refused and every field is
// empty. Otherwise "1234.5" gives stub 1234.50, capital 壹仟贰佰叁拾肆元伍角,
// cells L(4)…L(1) = 1 2 3 4, L(5) = ￥, L1 = 5, L2 = 0.
AmountFields amountRule(QStringView typed);

// The largest amount a cheque's cells take, as the clerk is told it.
inline const QString kLargestAmountText = QStringLiteral("99,999,999.99");

// Why a typed amount cannot go on a cheque, for the message box that 打印
// and 预览 show instead of printing: empty when the amount rule accepts it
// or when it is blank (a cheque may be issued with its amount left blank).
// "金额“-5”是负数，不能打印。支票金额最大为 99,999,999.99 元。"
QString amountRefusal(QStringView typed);

// Whether the amount box holds nothing but blanks.
bool amountIsBlank(QStringView typed);

// ------------------------------------------------------------ pick list

// Item of the purpose pick list under the pointer: the whole part of the
// pointer's distance from the list's top divided by a quarter of the list's
// height (any unit, the same for both). -1 when it lies past the last item,
// above the list, or the height is not positive.
int pickListIndex(double pointerY, double listHeight, int itemCount);

// ---------------------------------------------------------- print shifts

// A shift typed in hundredths of a centimetre (Tl across, Tt down) in
// centimetres, as the print job places with it ("-59" gives -0.59): the
// number the text begins with (0 for none) / 100, however far it moves the
// print. The job reads its shifts this way; whether the print may go out
// with them is shiftCentimetres below, asked before it prints.
double chequeShift(QStringView typed);

// chequeShift, but std::nullopt when it moves the print more than 1000 mm
// either way (beyond "10000" or "-10000": dialogs::kMaxShiftMillimetres) or
// does not read as a finite number ("1e18"): such a shift prints nothing on
// the paper, and the job refuses it.
std::optional<double> shiftCentimetres(QStringView typed);

// What the dialog and the calibration sheet say of such a shift, caption
// being the box's label: "垂直调整“1e18”不是可用的调整值（单位 0.01 厘米，最多移动
// 10000，即 1000 毫米）".
QString refusedChequeShift(const QString &caption, const QString &typed);

// ------------------------------------------------------------- settings
// The rules both dialogs share (print shifts, window position, printer) are
// in dialogs/setting_rules.h.

// A check box state from a stored "C1"…"C5": only a value that is a number
// reading exactly 0 or 1 is taken ("1", " 0 ", "1.0", "&H0", "&O1"); "2",
// "0.5", "&H2", a text that is not a number ("abc" or "&H" alone, which
// would read as 0) and "" leave the box as it is.
std::optional<bool> checkStateFromSetting(QStringView stored);

// Whether a stored "sh1" hides the circle mark Sh1: when it is not empty and
// does not read as 1.
bool Sh1HiddenBySetting(QStringView stored);

}  // namespace zpchj::cheque
