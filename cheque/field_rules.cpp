// SPDX-License-Identifier: Apache-2.0
#include "cheque/field_rules.h"

#include "core/character_limit.h"
#include "dialogs/setting_rules.h"

#include "numerals/capital_amount.h"
#include "numerals/leading_number.h"
#include "numerals/typed_amount.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace zpchj::cheque {

namespace {

// Fixed-notation text of a double. std::to_chars is locale-independent and
// works on the exact binary value, so a value exactly halfway (0.125) rounds to
// the even neighbour, as the bank's figures require.
QString fixedText(double value, std::optional<int> decimals)
{
    // Enough for any finite double in fixed notation (309 integer digits,
    // sign, point and the decimals asked for).
    char buffer[400];
    std::to_chars_result r = decimals
        ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, *decimals)
        : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, r.ptr - buffer);
}

bool isOnlyZeros(QStringView digits)
{
    for (QChar c : digits)
        if (c != u'0' && c != u'.' && c != u'-')
            return false;
    return true;
}

// True when the text, blanks aside, starts with a number: an optional sign
// and a digit, or a point and a digit, or a hexadecimal digit after "&H" or an
// octal digit after "&O" (either letter case). A text such as "abc" also
// reads as 0, but it is not a stored state and must not untick an option.
bool beginsWithNumber(QStringView text)
{
    QString compact;
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            compact += c;
    if (compact.size() >= 3 && compact[0] == u'&') {
        const char16_t prefix = compact[1].unicode();
        const char16_t digit = compact[2].unicode();
        if (prefix == u'H' || prefix == u'h')
            return (digit >= u'0' && digit <= u'9') || (digit >= u'A' && digit <= u'F')
                || (digit >= u'a' && digit <= u'f');
        if (prefix == u'O' || prefix == u'o')
            return digit >= u'0' && digit <= u'7';
    }
    qsizetype i = 0;
    if (i < compact.size() && (compact[i] == u'+' || compact[i] == u'-'))
        ++i;
    if (i < compact.size() && compact[i] == u'.')
        ++i;
    return i < compact.size() && compact[i] >= u'0' && compact[i] <= u'9';
}

}  // namespace

QString trimSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin).toString();
}

PayeeDerived payeeRule(QStringView payee)
{
    PayeeDerived d;
    d.stub = leftCharacters(trimSpaces(payee), kStubPayeeLength);
    if (characterCount(payee) > kPayeeTipThreshold)
        d.tip = payee.toString();
    return d;
}

QString normalisedAmount(QStringView typed)
{
    const double value = numerals::LeadingNumber(typed);
    if (!std::isfinite(value))
        return QString();
    QString text = fixedText(value, 2);
    // A negative value that rounds to nothing is written without its sign.
    if (text.startsWith(u'-') && isOnlyZeros(text))
        text.remove(0, 1);
    return text;
}

AmountFields amountRule(QStringView typed)
{
    AmountFields f;
    const numerals::TypedAmount read = numerals::readTypedAmount(typed);
    if (read.kind != numerals::TypedAmountKind::Amount)
        return f;
    const QString amount = normalisedAmount(read.plain);
    // Refused: not a number at all, not above zero after rounding, or more
    // integer digits than the cheque has cells for.
    if (amount.isEmpty() || amount.size() > kMaxAmountLength || amount.startsWith(u'-') || isOnlyZeros(amount))
        return f;

    f.capital = numerals::CapitalAmount(amount);
    f.stub = amount;
    f.L2 = amount.right(1);
    f.L1 = amount.mid(amount.size() - 2, 1);
    const QString integerPart = amount.left(amount.size() - 3);
    const qsizetype n = integerPart.size();
    for (qsizetype i = 1; i <= n; ++i)
        f.L[i - 1] = integerPart.mid(n - i, 1);
    if (n < 8)
        f.L[n] = QString(QChar(kYuanSign));
    return f;
}

bool amountIsBlank(QStringView typed)
{
    return numerals::readTypedAmount(typed).kind == numerals::TypedAmountKind::Blank;
}

QString amountRefusal(QStringView typed)
{
    const numerals::TypedAmount read = numerals::readTypedAmount(typed);
    if (read.kind == numerals::TypedAmountKind::Blank || !amountRule(typed).refused())
        return {};
    const QString quoted = QStringLiteral("金额“") + typed.toString().trimmed() + QStringLiteral("”");
    QString why;
    switch (read.kind) {
    case numerals::TypedAmountKind::NotAnAmount:
        why = QStringLiteral("不是可以读懂的金额（可以写成 12345.67、12,345.67 或 ￥12345.67）");
        break;
    case numerals::TypedAmountKind::Negative: why = QStringLiteral("是负数"); break;
    default:
        // Read, but zero once rounded to the fen, or too large for the cells.
        why = numerals::LeadingNumber(read.plain) < 1 ? QStringLiteral("不足一分")
                                                      : QStringLiteral("超过了支票的最大金额");
        break;
    }
    return quoted + why + QStringLiteral("，不能打印。支票金额最大为 ") + kLargestAmountText + QStringLiteral(" 元。");
}

int pickListIndex(double pointerY, double listHeight, int itemCount)
{
    if (!(listHeight > 0) || !(pointerY >= 0) || !std::isfinite(pointerY))
        return -1;
    const double step = pointerY / (listHeight / 4.0);
    if (step >= itemCount)
        return -1;
    return static_cast<int>(step);
}

std::optional<bool> checkStateFromSetting(QStringView stored)
{
    if (!beginsWithNumber(stored))
        return std::nullopt;
    const double v = numerals::LeadingNumber(stored);
    if (v == 0)
        return false;
    if (v == 1)
        return true;
    return std::nullopt;
}

bool Sh1HiddenBySetting(QStringView stored)
{
    return !stored.isEmpty() && numerals::LeadingNumber(stored) != 1;
}

double chequeShift(QStringView typed)
{
    return numerals::LeadingNumber(typed) / 100;
}

std::optional<double> shiftCentimetres(QStringView typed)
{
    // Ten hundredths of a centimetre make a millimetre.
    if (!dialogs::boundedShift(typed, 10))
        return std::nullopt;
    return chequeShift(typed);
}

QString refusedChequeShift(const QString &caption, const QString &typed)
{
    return dialogs::refusedShiftText(caption, typed, 10);
}

}  // namespace zpchj::cheque
