// Feeds arbitrary texts to the numeric reading, the amount pattern, the
// capital amount wording and the date rules, and checks what must hold for
// every input: no crash, no NaN, and only well-formed cheque wordings.
//
// Input bytes are read as UTF-8 (invalid sequences become U+FFFD); when the
// input has an even length it is also read once as raw UTF-16, so lone
// surrogates and any other 16-bit unit are reached too.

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

bool isAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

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

void checkCapitalAmount(const QString &amount)
{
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
    if (size > 1 << 16)
        return 0;  // long inputs add nothing but time
    checkText(QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (size % 2 == 0) {
        QString wide(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
        std::memcpy(wide.data(), data, size);
        checkText(wide);
    }
    return 0;
}
