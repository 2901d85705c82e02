// SPDX-License-Identifier: Apache-2.0
#pragma once
// An amount as a clerk types it into a money field, or as an invoicing
// program hands it over: "12,345.67", "１２３４５.６７", "￥12345.67",
// "¥ 12345.67". The general numeric reading (leading_number.h) would take
// the first of these as 12 and the others as 0; on a cheque that is another
// amount, so money fields read it here instead.

#include <QString>
#include <QStringView>

namespace zpchj::numerals {

enum class TypedAmountKind {
    Blank,       // nothing but blanks: no amount given
    Amount,      // a non-negative amount: plain holds it
    Negative,    // a well-formed amount with a minus sign, not zero
    NotAnAmount  // anything else
};

struct TypedAmount {
    TypedAmountKind kind = TypedAmountKind::Blank;
    // Amount and Negative: the digits as plain ASCII decimal text, without
    // sign, currency sign or group separators ("12345.67", "0.5", ".5",
    // "5."); empty otherwise.
    QString plain{};
};

// Reads a typed amount.
//
// Blanks (space, tab, line breaks, the ideographic space U+3000) around the
// amount are ignored. Full-width digits, point, comma, plus and minus
// (０-９ ． ， ＋ －) count as their ASCII twins. Before the digits may stand
// an optional sign and an optional currency sign ￥ (U+FFE5) or ¥ (U+00A5),
// in either order, the currency sign optionally followed by blanks. The
// integer part may be written in groups of three digits with "," between
// them ("12,345", "1,234,567"); a separator anywhere else ("1,2,3",
// "12,34.5", "1,000.000,1", "1,", ",5") makes the text NotAnAmount, since
// the clerk's meaning is no longer certain. No other character may follow:
// "12abc", "100元", "1e3" and "&H10" are NotAnAmount.
TypedAmount readTypedAmount(QStringView typed);

}  // namespace zpchj::numerals
