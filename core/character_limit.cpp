// SPDX-License-Identifier: Apache-2.0
#include "core/character_limit.h"

#include <algorithm>

namespace zpchj {

namespace {

bool pairAt(QStringView text, qsizetype i)
{
    // The bound comes first, so a high half in the last unit reads nothing past the end and counts
    // alone.
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
}

// The start of the character that ends just before unit `end`.
qsizetype previousCharacter(QStringView text, qsizetype end)
{
    if (end >= 2 && pairAt(text, end - 2))
        return end - 2;
    return end - 1;
}

}  // namespace

qsizetype characterCount(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); i += pairAt(text, i) ? 2 : 1)
        ++n;
    return n;
}

QString leftCharacters(const QString &text, qsizetype limit)
{
    qsizetype i = 0;
    for (qsizetype n = 0; n < limit && i < text.size(); ++n)
        i += pairAt(text, i) ? 2 : 1;
    return i >= text.size() ? text : text.left(i);
}

QString withinCharacterLimit(const QString &text, int &cursor, qsizetype limit)
{
    if (limit <= 0)
        return text;
    qsizetype excess = characterCount(text) - limit;
    // A text that fits returns before the clamp, leaving the caller's cursor exactly as given.
    if (excess <= 0)
        return text;
    QString kept = text;
    qsizetype at = std::clamp<qsizetype>(cursor, 0, kept.size());
    // A caret between the two halves of a character stands after it.
    if (at > 0 && at < kept.size() && pairAt(kept, at - 1))
        ++at;
    qsizetype from = at;
    // Walks back whole characters: "abXYcd" with limit 4 and the caret at 4 has excess 2, so from
    // goes 4, 3, 2, "XY" is removed and cursor becomes 2.
    while (excess > 0 && from > 0) {
        from = previousCharacter(kept, from);
        --excess;
    }
    kept.remove(from, at - from);
    cursor = int(from);
    // Excess remains only when from reached 0: "abcdef" with limit 2 and the caret at 1 loses "a",
    // then "bcdef" is cut to "bc".
    if (excess > 0) {
        kept = leftCharacters(kept, limit);
        cursor = std::min(cursor, int(kept.size()));
    }
    return kept;
}

}  // namespace zpchj
