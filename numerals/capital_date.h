// SPDX-License-Identifier: Apache-2.0
#pragma once
// Capital wording of a cheque's issue date (出票日期) and the rules that
// normalise the year, month and day boxes when the user leaves them.

#include <QString>
#include <QStringView>

namespace zpchj::numerals {

// Capital numerals of the first two characters of xx1 (a character that is
// not an ASCII digit is dropped; later characters are never looked at).
//
// With nf set: the plain digit-by-digit wording of a year half, "20" gives
// 贰零, "2a" gives 贰, "123" gives 壹贰.
// With nf clear: the cheque wording of a month or day, which banks require
// so that nothing can be written in front of it: a month or day below 10
// gets a leading 零 (08 gives 零捌), and 10, 20 and 30 get a leading 零
// before their 拾 (10 gives 零壹拾), so no digit can be slipped in before
// them; 11 to 19, 21 to 29 and 31 are written with 拾 (12 gives 壹拾贰).
// A text whose first two characters hold no digit gives the empty text, as
// does any text whose wording would be exactly 零零 ("000"). Month and day
// rules pass only 01 to 31.
QString Getdx2(QStringView xx1, bool nf);

// The integer part of LeadingNumber(text), cut toward zero, as plain decimal
// digits with a leading "-" when negative: "2024.9" gives "2024", "-3.7"
// gives "-3", "abc" gives "0", "-0.5" gives "0". A value beyond 64 bits is
// written with all the digits of its double value ("1e20" gives
// "100000000000000000000"). A value too large for a double (LeadingNumber
// reads infinity, as for "9e999") gives "0", like a text that is not a
// number, so every rule built on it treats it as unreadable.
QString typedInteger(QStringView text);

// The two texts of a date box pair after its capital box lost the focus:
// the capital wording for the cheque face and the digits for the stub.
// Both are empty when the rule empties the boxes.
struct DatePair {
    QString capital;
    QString lowercase;

    bool isEmpty() const { return capital.isEmpty() && lowercase.isEmpty(); }
    friend bool operator==(const DatePair &, const DatePair &) = default;
};

// Year box: "4" gives {贰零零肆, 2004}, "24" gives {贰零贰肆, 2024}, "2024.9"
// gives {贰零贰肆, 2024}. The typed integer must be a one-, two- or four-digit
// year other than 0; anything else (0, unreadable, negative, 3, 5 or more
// digits, too large for a double) empties the pair, since a cheque must
// never carry a year that is not four digits.
DatePair yearRule(QStringView typed);

// Month box: "5.9" gives {零伍, 05}, "13" is clamped to {壹拾贰, 12}; a typed
// integer below 1 (or unreadable) empties the pair.
DatePair monthRule(QStringView typed);

// Day box: "7" gives {零柒, 07}, "20" gives {零贰拾, 20}, "45" is clamped to
// {叁拾壹, 31}; a typed integer below 1 (or unreadable) empties the pair.
// The day is not checked against the month: 31 is accepted in every month.
DatePair dayRule(QStringView typed);

}  // namespace zpchj::numerals
