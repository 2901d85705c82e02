// SPDX-License-Identifier: Apache-2.0
#pragma once
// Capital wording (大写) of a cheque amount: 壹仟零壹元整 for 1001.00.

#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace zpchj::numerals {

// The capital word of one digit followed by the place word of place k,
// counted from the right of the integer part (k = 1 is the units digit):
// 拾 at places 2 and 6, 佰 at 3 and 7, 仟 at 4 and 8, written only after a
// digit other than 0; 万 at place 5, written always, also after 零.
// '3' at 2 gives 叁拾, '0' at 2 gives 零, '0' at 5 gives 零万, '7' at 1 gives
// 柒; a place outside 1 to 8 gives the digit word alone. A character other
// than an ASCII digit has the empty word (its place word is still written
// where the table says "always" or the word is not 零: 'x' at 6 gives 拾).
QString CapitalDigit(QChar c, int16_t k);

// Capital wording of an amount in figures, as written on a cheque:
// "1001.00" gives 壹仟零壹元整, "0.05" gives 伍分, "-5.00" gives (负数)伍元整.
//
// Accepts a decimal number text with blanks (spaces, tabs, line breaks)
// around it: an optional "-", digits, at most one "." and digits. Leading
// zeros of the integer part are not spoken ("0012" gives 壹拾贰元整). The
// amount has at most 8 significant integer digits (99999999.99 is the
// largest); a longer integer part gives the empty text. Only two decimals
// are written: a third and further decimals are ignored, not rounded
// ("1.239" gives 壹元贰角叁分). A zero amount gives 零元整 (also "-0.00"),
// "12." gives 壹拾贰元整, and a negative amount below one yuan keeps its sign
// in front of the wording ("-0.50" gives (负数)伍角).
//
// Any other text (empty, no digit at all, letters, a second "." or "-",
// "+", inner blanks, full-width digits) gives the empty text: a cheque never
// carries a wording that does not stand for a number.
QString CapitalAmount(QStringView T);

}  // namespace zpchj::numerals
