// SPDX-License-Identifier: Apache-2.0
// Feeds arbitrary texts to the numeric reading, the amount pattern, the
// capital amount wording and the date rules, and checks what must hold for
// every input: no crash, no NaN, and only well-formed cheque wordings.
//
// Input bytes are read as UTF-8 (invalid sequences become U+FFFD); when the
// input has an even length it is also read once as raw UTF-16, so lone
// surrogates and any other 16-bit unit are reached too.

#include "fuzz/fuzz_text.h"
#include "numerals/amount_format.h"
#include "numerals/capital_amount.h"
#include "numerals/capital_date.h"
#include "numerals/leading_number.h"

#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace zpchj::numerals;

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "numerals fuzzer: %s\n", what);
        std::abort();
    }
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// "-?[0-9]+\.[0-9][0-9]", never "-0.00".
bool isTwoDecimalAmount(const QString &s)
{
    qsizetype i = s.startsWith(u'-') ? 1 : 0;
    const qsizetype point = s.size() - 3;
    if (point <= i || s[point] != u'.' || !isAsciiDigit(s[point + 1]) || !isAsciiDigit(s[point + 2]))
        return false;
    for (; i < point; ++i) {
        if (!isAsciiDigit(s[i]))
            return false;
    }
    return s != QStringLiteral("-0.00");
}

// The amount a capital wording stands for, read back by the rules a cashier
// reads a cheque with: digit words each followed by their place word (拾, 佰,
// 仟; none for the units), 万 closing the group of ten-thousands, 零 marking a
// gap and standing for nothing, then 元 and the 角 and 分 digits. Returns the
// count of 分, or -1 when the wording does not read as an amount.
long long readWording(QStringView w)
{
    static const QString kDigits = QStringLiteral(u"零壹贰叁肆伍陆柒捌玖");
    auto digitOf = [](QChar c) { return static_cast<int>(kDigits.indexOf(c)); };
    qsizetype i = 0;
    long long yuan = 0;
    if (w.contains(u'元')) {
        long long group = 0;    // the group being read (below 万 or above it)
        int lastPlace = 10000;  // place words fall from left to right
        bool tenThousands = false;
        int pending = -1;  // a digit not yet given its place
        for (; w[i] != u'元'; ++i) {
            const QChar c = w[i];
            const int d = digitOf(c);
            if (d > 0) {
                if (pending >= 0)
                    return -1;
                pending = d;
            } else if (d == 0) {
                if (pending >= 0)
                    return -1;
            } else if (c == u'拾' || c == u'佰' || c == u'仟') {
                const int place = c == u'拾' ? 10 : c == u'佰' ? 100 : 1000;
                if (pending < 0 || place >= lastPlace)
                    return -1;
                group += pending * place;
                lastPlace = place;
                pending = -1;
            } else if (c == u'万') {
                if (tenThousands)
                    return -1;
                if (pending >= 0)
                    group += pending;
                if (group == 0)
                    return -1;
                yuan = group * 10000;
                group = 0;
                lastPlace = 10000;
                tenThousands = true;
                pending = -1;
            } else {
                return -1;
            }
        }
        if (pending >= 0)
            group += pending;
        yuan += group;
        ++i;  // 元
    }
    // 角 and 分: "伍角", "零伍分", "伍角伍分", "整".
    int jiao = 0, fen = 0;
    if (i < w.size() && digitOf(w[i]) > 0 && i + 1 < w.size() && w[i + 1] == u'角') {
        jiao = digitOf(w[i]);
        i += 2;
    }
    if (i < w.size() && w[i] == u'零')
        ++i;
    if (i < w.size() && digitOf(w[i]) > 0 && i + 1 < w.size() && w[i + 1] == u'分') {
        fen = digitOf(w[i]);
        i += 2;
    }
    if (i < w.size() && w[i] == u'整')
        ++i;
    if (i != w.size())
        return -1;
    return yuan * 100 + jiao * 10 + fen;
}

// The amount in 分 that CapitalAmount must write for the text, and whether it
// is negative; -1 when the text is no decimal number of at most 8 integer
// digits (leading zeros not counted).
long long amountInFen(QStringView amount, bool *negative)
{
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    qsizetype b = 0, e = amount.size();
    while (b < e && blank(amount[b]))
        ++b;
    while (e > b && blank(amount[e - 1]))
        --e;
    QStringView t = amount.sliced(b, e - b);
    *negative = t.startsWith(u'-');
    if (*negative)
        t = t.sliced(1);
    const qsizetype point = t.indexOf(u'.');
    const QStringView integer = point < 0 ? t : t.first(point);
    const QStringView fraction = point < 0 ? QStringView() : t.sliced(point + 1);
    if (integer.isEmpty() && fraction.isEmpty())
        return -1;
    long long yuan = 0;
    int significant = 0;
    for (QChar c : integer) {
        if (!isAsciiDigit(c))
            return -1;
        yuan = yuan * 10 + (c.unicode() - u'0');
        if (yuan > 0 && ++significant > 8)
            return -1;
    }
    for (QChar c : fraction)
        if (!isAsciiDigit(c))
            return -1;
    const int jiao = fraction.size() >= 1 ? fraction[0].unicode() - u'0' : 0;
    const int fen = fraction.size() >= 2 ? fraction[1].unicode() - u'0' : 0;
    return yuan * 100 + jiao * 10 + fen;
}

void checkCapitalAmount(const QString &amount)
{
    bool negative = false;
    const long long fen = amountInFen(amount, &negative);
    {
        const QString w = CapitalAmount(amount);
        require(w.isEmpty() == (fen < 0), "capital wording given or refused against the amount's form");
        if (fen >= 0) {
            const bool signedWording = w.startsWith(u"(负数)");
            require(signedWording == (negative && fen > 0), "sign prefix does not match the amount");
            require(readWording(QStringView(w).sliced(signedWording ? 4 : 0)) == fen,
                    "capital wording reads back as another amount");
        }
    }

    const QString w = CapitalAmount(amount);
    if (w.isEmpty())
        return;
    static const QString kAllowed = QStringLiteral(u"零壹贰叁肆伍陆柒捌玖拾佰仟万元角分整(负数)");
    QStringView body = w;
    if (body.startsWith(u"(负数)"))
        body = body.sliced(4);
    require(!body.isEmpty(), "sign prefix without wording");
    for (QChar c : body)
        require(kAllowed.contains(c) && c != u'(' && c != u')' && c != u'负' && c != u'数',
                "unexpected character in capital amount");
    require(!body.contains(u"零零"), "double 零 in capital amount");
    if (w == QStringLiteral(u"零元整"))
        return;  // zero, never signed
    require(!body.startsWith(u'零') && !body.startsWith(u'元') && !body.startsWith(u'万'),
            "capital amount starts with 零, 元 or 万");
    require(body.endsWith(u'整') || body.endsWith(u'角') || body.endsWith(u'分'),
            "capital amount does not end with 整, 角 or 分");
    require(body.count(u'元') <= 1 && body.count(u'万') <= 1, "repeated 元 or 万");

    // Every accepted text is a decimal number, so the amount pattern takes it
    // as well.
    require(isTwoDecimalAmount(formatAmount(amount)), "capital wording for a text that is no amount");
}

void checkDatePair(const DatePair &p, qsizetype digits, int low, int high, const char *what)
{
    if (p.isEmpty())
        return;
    require(p.lowercase.size() == digits && !p.capital.isEmpty(), what);
    for (QChar c : p.lowercase)
        require(isAsciiDigit(c), what);
    const int v = p.lowercase.toInt();
    require(v >= low && v <= high, what);
}

void checkText(const QString &text)
{
    const double v = LeadingNumber(text);
    require(!std::isnan(v), "LeadingNumber gave NaN");
    require(leadingNumberFinite(text) == std::isfinite(v), "leadingNumberFinite disagrees");

    const QString formatted = formatAmount(text);
    require(formatted == text || isTwoDecimalAmount(formatted), "formatAmount gave a malformed amount");

    checkCapitalAmount(text);

    const QString typed = typedInteger(text);
    require(!typed.isEmpty() && typed != QStringLiteral("-0"), "malformed typed integer");
    checkDatePair(yearRule(text), 4, 1, 9999, "year rule gave no four-digit year");
    checkDatePair(monthRule(text), 2, 1, 12, "month rule gave no month");
    checkDatePair(dayRule(text), 2, 1, 31, "day rule gave no day");
    (void)Getdx2(text, true);
    (void)Getdx2(text, false);
    if (!text.isEmpty())
        (void)CapitalDigit(text[0], static_cast<int16_t>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zpchj::fuzz::checkTextReadings(data, size, [](const QString &text) { checkText(text); });
    return 0;
}
