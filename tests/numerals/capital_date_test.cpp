// SPDX-License-Identifier: Apache-2.0
#include "numerals/capital_date.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zpchj::numerals {

// Checks how typed years, months and days become a DatePair, the capital wording together with the
// lowercase digits. Getdx2 words up to two digits, typedInteger cuts a typed text to an integer,
// and yearRule, monthRule and dayRule turn typed text into the finished pair, or into an empty one
// when it is unusable. kMonthDayTable serves as the reference for Getdx2 and again for the two
// rules. GoogleTest finds PrintTo by argument lookup, so it has to stay in the namespace of
// DatePair, outside the unnamed one, for failures to print both texts.
void PrintTo(const DatePair &p, std::ostream *os)
{
    *os << '{' << p.capital.toStdString() << ", " << p.lowercase.toStdString() << '}';
}

namespace {

// Holds one input and its expected text. Plain char16_t pointers let the tables be constexpr, and
// each loop builds the QString it needs.
struct Wording {
    const char16_t *input;
    const char16_t *result;
};

// Every month and day the dialog can produce, in the cheque wording.
constexpr Wording kMonthDayTable[] = {
    {u"01", u"零壹"},   {u"02", u"零贰"},   {u"03", u"零叁"},   {u"04", u"零肆"},   {u"05", u"零伍"},
    {u"06", u"零陆"},   {u"07", u"零柒"},   {u"08", u"零捌"},   {u"09", u"零玖"},   {u"10", u"零壹拾"},
    {u"11", u"壹拾壹"}, {u"12", u"壹拾贰"}, {u"13", u"壹拾叁"}, {u"14", u"壹拾肆"}, {u"15", u"壹拾伍"},
    {u"16", u"壹拾陆"}, {u"17", u"壹拾柒"}, {u"18", u"壹拾捌"}, {u"19", u"壹拾玖"}, {u"20", u"零贰拾"},
    {u"21", u"贰拾壹"}, {u"22", u"贰拾贰"}, {u"23", u"贰拾叁"}, {u"24", u"贰拾肆"}, {u"25", u"贰拾伍"},
    {u"26", u"贰拾陆"}, {u"27", u"贰拾柒"}, {u"28", u"贰拾捌"}, {u"29", u"贰拾玖"}, {u"30", u"零叁拾"},
    {u"31", u"叁拾壹"},
};

// Round tens and single digits carry a leading 零 (10 is 零壹拾, 20 is 零贰拾), and 11 to 19 a leading 壹,
// so that nothing can be written in front of the wording.
TEST(Getdx2, ChequeWordingOfEveryMonthAndDay)
{
    // The second argument false selects the cheque wording; true gives the plain one, digit by
    // digit.
    for (const Wording &w : kMonthDayTable)
        EXPECT_EQ(Getdx2(QString::fromUtf16(w.input), false), QString::fromUtf16(w.result))
            << QString::fromUtf16(w.input).toStdString();
}

// Without place words 10 is 壹零, the form a year needs. At most two characters count, and one that
// is no ASCII digit adds nothing: 2a gives 贰, and ９9 gives a single 玖, from its second character.
TEST(Getdx2, PlainWordingDigitByDigit)
{
    constexpr Wording kCases[] = {
        {u"20", u"贰零"}, {u"24", u"贰肆"},  {u"00", u"零零"}, {u"10", u"壹零"}, {u"2a", u"贰"},  {u"a2", u"贰"},
        {u"ab", u""},     {u"123", u"壹贰"}, {u"7", u"柒"},    {u"", u""},       {u"９9", u"玖"},
    };
    for (const Wording &w : kCases)
        EXPECT_EQ(Getdx2(QString::fromUtf16(w.input), true), QString::fromUtf16(w.result))
            << QString::fromUtf16(w.input).toStdString();
}

// These texts lie outside 01 to 31. A character that is no digit adds nothing here either, so 0a
// leaves a lone 零.
TEST(Getdx2, ChequeWordingOfTextsWithoutAMonth)
{
    constexpr Wording kCases[] = {
        {u"00", u"零零拾"},                                       // as for 10 to 30; the rules never pass 00
        {u"000", u""},                                            // 零零 is no month or day
        {u"", u""},                                               // no digit, no wording (not a lone 拾)
        {u"ab", u""},       {u"0a", u"零"}, {u"123", u"壹拾贰"},  // only two characters are looked at
    };
    for (const Wording &w : kCases)
        EXPECT_EQ(Getdx2(QString::fromUtf16(w.input), false), QString::fromUtf16(w.result))
            << QString::fromUtf16(w.input).toStdString();
}

// The result is a text because the value may pass the range of a 64-bit integer, as 1e22 does.
// Reading goes through a double, which is why 9223372036854775807 comes back one higher, as 2^63.
// A negative fraction cut to zero has no minus sign: -0.5 gives 0.
TEST(TypedInteger, CutsTowardZero)
{
    constexpr Wording kCases[] = {
        {u"2024.9", u"2024"},
        {u"-3.7", u"-3"},
        {u"-0.5", u"0"},
        {u"0.9", u"0"},
        {u"abc", u"0"},
        {u"", u"0"},
        {u"12abc", u"12"},
        {u" 4 2 ", u"42"},
        {u"&HFF", u"255"},
        {u"1e3", u"1000"},
        {u"1e22", u"10000000000000000000000"},
        {u"1e23", u"99999999999999991611392"},  // the double nearest to 10^23
        {u"-1e20", u"-100000000000000000000"},
        {u"9223372036854775807", u"9223372036854775808"},
        {u"9e999", u"0"},  // too large for a double: unreadable
        {u"-9e999", u"0"},
        {u"&H10000000000000000", u"0"},
    };
    // An unreadable text and a typed zero both give 0, so the callers cannot tell them apart and
    // the date rules empty the pair for both.
    for (const Wording &w : kCases)
        EXPECT_EQ(typedInteger(QString::fromUtf16(w.input)), QString::fromUtf16(w.result))
            << QString::fromUtf16(w.input).toStdString();
}

// Empty capital and lowercase texts together stand for an input the rule refuses.
struct RuleCase {
    const char16_t *typed;
    const char16_t *capital;
    const char16_t *lowercase;
};

// The three rules have the same signature, so a function pointer lets them share this loop. The
// typed text is quoted on failure to show blanks.
void expectRule(DatePair (*rule)(QStringView), std::initializer_list<RuleCase> cases)
{
    for (const RuleCase &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        const DatePair expected{QString::fromUtf16(c.capital), QString::fromUtf16(c.lowercase)};
        EXPECT_EQ(rule(typed), expected) << '"' << typed.toStdString() << '"';
    }
}

// One or two digits are completed with 20 in front: 4 becomes 2004 and 99 becomes 2099, not 1999.
// Completion follows the cut to an integer, so 2024.9 is already four digits long and stays 2024.
TEST(YearRule, CompletesTheCenturyAndWritesDigitByDigit)
{
    expectRule(yearRule,
               {
                   {u"4", u"贰零零肆", u"2004"},
                   {u"24", u"贰零贰肆", u"2024"},
                   {u"2024.9", u"贰零贰肆", u"2024"},
                   {u"05", u"贰零零伍", u"2005"},
                   {u"99", u"贰零玖玖", u"2099"},
                   {u"2010", u"贰零壹零", u"2010"},  // never 贰千零壹拾
                   {u"1999", u"壹玖玖玖", u"1999"},
                   {u"9999", u"玖玖玖玖", u"9999"},
                   {u" 2 0 2 6 ", u"贰零贰陆", u"2026"},
                   {u"&H7E8", u"贰零贰肆", u"2024"},
                   {u"1e3", u"壹零零零", u"1000"},
               });
}

// Three digits are not completed and five are not shortened. Zero is refused too, although it has
// one digit: 0.7 is cut to 0 and gives no year, not 2000.
TEST(YearRule, EmptiesThePairForAnythingButAFourDigitYear)
{
    expectRule(yearRule,
               {
                   {u"abc", u"", u""},
                   {u"", u"", u""},
                   {u"0", u"", u""},
                   {u"0.7", u"", u""},
                   {u"-5", u"", u""},
                   {u"-2024", u"", u""},
                   {u"123", u"", u""},
                   {u"12345", u"", u""},
                   {u"123456", u"", u""},
                   {u"1234567", u"", u""},
                   {u"9e999", u"", u""},
                   {u"-9e999", u"", u""},
                   {u"1e20", u"", u""},
               });
    // Ties isEmpty to the pair of two empty texts that the rows above compare with.
    EXPECT_TRUE(yearRule(u"abc").isEmpty());
}

// The steps are cut, test, clamp and pad, in that order: 5.9 is cut to 5 and padded to 05, 0.9 is
// cut to 0 and refused, and 13 is clamped to 12. Clamping works only upward; zero and negative
// numbers are not raised to 1.
TEST(MonthRule, PadsAndClamps)
{
    expectRule(monthRule,
               {
                   {u"13", u"壹拾贰", u"12"},
                   {u"5.9", u"零伍", u"05"},
                   {u"1", u"零壹", u"01"},
                   {u"10", u"零壹拾", u"10"},
                   {u"11", u"壹拾壹", u"11"},
                   {u"12", u"壹拾贰", u"12"},
                   {u"012", u"壹拾贰", u"12"},
                   {u"99", u"壹拾贰", u"12"},
                   {u"1e300", u"壹拾贰", u"12"},  // a larger number is clamped
                   {u"&HC", u"壹拾贰", u"12"},
                   {u"0", u"", u""},
                   {u"-3", u"", u""},
                   {u"0.9", u"", u""},
                   {u"abc", u"", u""},
                   {u"", u"", u""},
                   {u"9e999", u"", u""},  // too large for a double: unreadable
               });
}

// The rule receives nothing but the day text, so it holds the day to 31 whatever the month is: 30
// and 31 pass, and 45 becomes 31.
TEST(DayRule, PadsAndClamps)
{
    expectRule(dayRule,
               {
                   {u"20", u"零贰拾", u"20"},
                   {u"45", u"叁拾壹", u"31"},
                   {u"7", u"零柒", u"07"},
                   {u"30", u"零叁拾", u"30"},
                   {u"31", u"叁拾壹", u"31"},
                   {u"32", u"叁拾壹", u"31"},
                   {u"13", u"壹拾叁", u"13"},  // a day is not held to 12
                   {u"0", u"", u""},
                   {u"-31", u"", u""},
                   {u"x7", u"", u""},
                   {u"9e999", u"", u""},
               });
}

// Typed with or without its leading zero ("7", "07"), every day and month
// gives the table's wording and the two digits.
TEST(DayRule, EveryTypedDayGivesTheTableWording)
{
    // Row day - 1 belongs to the day, so the table must stay in order and without gaps from 01 to
    // 31.
    for (int day = 1; day <= 31; ++day) {
        const Wording &w = kMonthDayTable[day - 1];
        // The table's input column is the padded form, so it is both the expected lowercase text
        // and, below, the second way of typing the day.
        const DatePair expected{QString::fromUtf16(w.result), QString::fromUtf16(w.input)};
        EXPECT_EQ(dayRule(QString::number(day)), expected) << day;
        EXPECT_EQ(dayRule(QString::fromUtf16(w.input)), expected) << day;
    }
}

// Only the first twelve rows of the table apply; from 13 on monthRule clamps and would no longer
// match the row.
TEST(MonthRule, EveryTypedMonthGivesTheTableWording)
{
    for (int month = 1; month <= 12; ++month) {
        const Wording &w = kMonthDayTable[month - 1];
        const DatePair expected{QString::fromUtf16(w.result), QString::fromUtf16(w.input)};
        EXPECT_EQ(monthRule(QString::number(month)), expected) << month;
        EXPECT_EQ(monthRule(QString::fromUtf16(w.input)), expected) << month;
    }
}

// Every rule has to accept its own lowercase output and return it unchanged. For the typed 13 the
// year is 2013, the month 12 and the day 13, and a second run alters none of them.
TEST(DateRules, LeavingABoxUnchangedGivesTheSameWording)
{
    // Focusing a capital box shows the stub digits; leaving it without typing
    // runs the rule on them and must give back the same pair.
    for (const char16_t *typed : {u"4", u"2024", u"13", u"5.9"}) {
        const DatePair year = yearRule(typed);
        // Compares the whole pair, so a change in the capital text fails as well as one in the
        // digits.
        EXPECT_EQ(yearRule(year.lowercase), year);
        const DatePair month = monthRule(typed);
        EXPECT_EQ(monthRule(month.lowercase), month);
        const DatePair day = dayRule(typed);
        EXPECT_EQ(dayRule(day.lowercase), day);
    }
}

}  // namespace
}  // namespace zpchj::numerals
