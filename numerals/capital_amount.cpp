// SPDX-License-Identifier: Apache-2.0
#include "numerals/capital_amount.h"

namespace zpchj::numerals {

namespace {

constexpr char16_t kLing = u'零';
constexpr char16_t kDigitWords[10] = {u'零', u'壹', u'贰', u'叁', u'肆', u'伍', u'陆', u'柒', u'捌', u'玖'};

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The wording is built in a small fixed buffer and copied into a QString
// once: eight integer digits with their place words, 元, and at most four
// characters for 角 and 分, behind the six-character sign prefix.
class Wording {
public:
    void append(char16_t c) { m_text[m_size++] = c; }
    bool empty() const { return m_size == 0; }
    bool endsWith(char16_t c) const { return m_size > 0 && m_text[m_size - 1] == c; }
    bool startsWith(char16_t c) const { return m_size > 0 && m_text[0] == c; }
    char16_t &last() { return m_text[m_size - 1]; }
    void chop() { --m_size; }
    void removeAt(int i)
    {
        for (int j = i + 1; j < m_size; ++j)
            m_text[j - 1] = m_text[j];
        --m_size;
    }
    int indexOf(char16_t c) const
    {
        for (int i = 0; i < m_size; ++i)
            if (m_text[i] == c)
                return i;
        return -1;
    }
    char16_t at(int i) const { return m_text[i]; }

    // One scan from the left replacing each non-overlapping 零零 by 零, so
    // three 零 in a row become two. False when there was no pair to replace.
    bool collapseZeroPairs()
    {
        int i = 0;
        while (i + 1 < m_size && !(m_text[i] == kLing && m_text[i + 1] == kLing))
            ++i;
        if (i + 1 >= m_size)
            return false;
        int out = i;
        for (; i < m_size; ++i) {
            m_text[out++] = m_text[i];
            if (m_text[i] == kLing && i + 1 < m_size && m_text[i + 1] == kLing)
                ++i;
        }
        m_size = out;
        return true;
    }

    QString toString(bool negative) const
    {
        static constexpr char16_t kPrefix[] = u"(负数)";
        constexpr int kPrefixSize = 4;
        QString out(m_size + (negative ? kPrefixSize : 0), Qt::Uninitialized);
        char16_t *p = reinterpret_cast<char16_t *>(out.data());
        if (negative) {
            for (int i = 0; i < kPrefixSize; ++i)
                *p++ = kPrefix[i];
        }
        for (int i = 0; i < m_size; ++i)
            *p++ = m_text[i];
        return out;
    }

private:
    char16_t m_text[32];
    int m_size = 0;
};

// Place word of place k, or 0 for none. A non-零 digit word gets 拾/佰/仟;
// 万 is written after any digit word, also after 零 and after none.
char16_t placeWord(bool wordIsLing, int k)
{
    switch (k) {
    case 2:
    case 6: return wordIsLing ? 0 : u'拾';
    case 3:
    case 7: return wordIsLing ? 0 : u'佰';
    case 4:
    case 8: return wordIsLing ? 0 : u'仟';
    case 5: return u'万';
    default: return 0;
    }
}

// Appends the words of the integer digits I (at most 8) and tidies the
// zeros: a trailing 零 goes, runs of 零 are halved, a trailing 零 goes again.
void appendIntegerWords(Wording &w, const char16_t *digits, int count)
{
    for (int pos = 0; pos < count; ++pos) {
        const int k = count - pos;
        const char16_t word = kDigitWords[digits[pos] - u'0'];
        w.append(word);
        if (const char16_t place = placeWord(word == kLing, k))
            w.append(place);
    }
    if (w.endsWith(kLing))
        w.chop();
    w.collapseZeroPairs();
    if (w.endsWith(kLing))
        w.chop();
}

}  // namespace

QString CapitalDigit(QChar c, int16_t k)
{
    QString out;
    const char16_t u = c.unicode();
    const bool digit = isDigit(u);
    if (digit)
        out.append(QChar(kDigitWords[u - u'0']));
    const bool wordIsLing = digit && u == u'0';
    // Places 2-4 and 6-8 want a word other than 零, so also the empty word of
    // a non-digit; place 5 is written always.
    if (const char16_t place = placeWord(wordIsLing, k))
        out.append(QChar(place));
    return out;
}

QString CapitalAmount(QStringView T)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(T.utf16());
    const char16_t *end = p + T.size();
    while (p < end && isBlank(*p))
        ++p;
    while (end > p && isBlank(end[-1]))
        --end;

    const bool negative = p < end && *p == u'-';
    if (negative)
        ++p;

    // Integer digits I, then the decimals F after the one ".".
    const char16_t *intBegin = p;
    while (p < end && isDigit(*p))
        ++p;
    const char16_t *intEnd = p;
    const char16_t *fracBegin = p;
    const char16_t *fracEnd = p;
    const bool point = p < end && *p == u'.';
    if (point) {
        fracBegin = ++p;
        while (p < end && isDigit(*p))
            ++p;
        fracEnd = p;
    }
    if (p != end || (intBegin == intEnd && fracBegin == fracEnd))
        return QString();  // not a decimal number text

    // Leading zeros are not spoken; the places count from the first
    // significant digit, of which a cheque has room for eight.
    while (intBegin < intEnd && *intBegin == u'0')
        ++intBegin;
    const auto intCount = intEnd - intBegin;
    if (intCount > 8)
        return QString();
    const auto fracCount = fracEnd - fracBegin;
    const char16_t jiao = fracCount >= 1 ? fracBegin[0] : u'0';
    const char16_t fen = fracCount >= 2 ? fracBegin[1] : u'0';

    if (intCount == 0 && jiao == u'0' && fen == u'0')
        return QStringLiteral(u"零元整");  // zero has no sign on a cheque

    Wording w;
    appendIntegerWords(w, intBegin, static_cast<int>(intCount));
    if (!point) {
        w.append(u'元');
        w.append(u'整');
    } else {
        // 角 follows a digit other than 0; a 0 (or no decimal at all, as in
        // "12.") leaves a 零 that becomes 整 or stands before the 分.
        w.append(u'元');
        const char16_t jiaoWord = kDigitWords[jiao - u'0'];
        w.append(jiaoWord);
        if (jiaoWord != kLing)
            w.append(u'角');
        if (fen != u'0') {
            w.append(kDigitWords[fen - u'0']);
            w.append(u'分');
        }
    }

    // Three passes; once a pass finds no pair, the later ones find none either.
    for (int pass = 0; pass < 3 && w.collapseZeroPairs(); ++pass) {
    }

    // 零万 at the ten-thousands place is not spoken: 壹拾零万 is 壹拾万.
    const int wan = w.indexOf(u'万');
    if (wan > 0 && w.at(wan - 1) == kLing)
        w.removeAt(wan - 1);

    // Below one yuan the 元 stands first and goes; otherwise a 零 before it
    // goes (壹万零元 is 壹万元).
    const int yuan = w.indexOf(u'元');
    if (yuan == 0)
        w.removeAt(0);
    else if (yuan > 0 && w.at(yuan - 1) == kLing)
        w.removeAt(yuan - 1);

    // No 角 and no 分: the 零 left for them is written 整.
    if (w.endsWith(kLing))
        w.last() = u'整';
    if (w.startsWith(kLing))
        w.removeAt(0);

    return w.toString(negative);
}

}  // namespace zpchj::numerals
