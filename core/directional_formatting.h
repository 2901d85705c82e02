// SPDX-License-Identifier: Apache-2.0
#pragma once
// The invisible characters that change the direction in which the text
// around them is laid out. A payee typed as U+202E (right-to-left override)
// followed by 公司ABC is shown and printed as "CBA司公": a name that reads one
// way on screen and another on the cheque is a forgery waiting to happen, and
// no Chinese name, amount or goods line needs them. Every text the component
// prints or shows in its controls goes through WithoutDirectionalFormatting.
//
// The characters: the embeddings and overrides U+202A..U+202E (LRE, RLE,
// PDF, LRO, RLO), the isolates U+2066..U+2069 (LRI, RLI, FSI, PDI) and the
// marks U+200E, U+200F (LRM, RLM) and U+061C (ALM).

#include <QString>
#include <QStringView>

namespace zpchj {

// True for one of the directional formatting characters above.
constexpr bool isDirectionalFormatting(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

// The text with every directional formatting character removed; all other
// characters, and their order, stay as they are ("\u202E公司ABC" gives
// "公司ABC"). A text without any comes back as it is, without a copy.
QString withoutDirectionalFormatting(const QString &text);

}  // namespace zpchj
