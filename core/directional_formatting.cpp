// SPDX-License-Identifier: Apache-2.0
#include "core/directional_formatting.h"

#include <algorithm>

namespace zpchj {

QString withoutDirectionalFormatting(const QString &text)
{
    // All of them lie in the Basic Multilingual Plane, and no half of a
    // surrogate pair is one of them, so looking at 16-bit units is exact.
    const auto isMark = [](QChar c) { return isDirectionalFormatting(c.unicode()); };
    if (std::none_of(text.begin(), text.end(), isMark))
        return text;
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text)
        if (!isMark(c))
            clean += c;
    return clean;
}

}  // namespace zpchj
