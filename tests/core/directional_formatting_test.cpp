// SPDX-License-Identifier: Apache-2.0
// The directional formatting characters that no printed or shown text keeps.
#include "core/directional_formatting.h"

#include <gtest/gtest.h>

namespace zpchj {
namespace {

TEST(DirectionalFormatting, EveryEmbeddingOverrideIsolateAndMarkGoesAndNothingElse)
{
    struct Case {
        const char16_t *text;
        const char16_t *printed;
    };
    const Case cases[] = {
        {u"\u202E公司ABC", u"公司ABC"},                  // would show as "CBA司公"
        {u"\u202A\u202B\u202C\u202D\u202E", u""},        // LRE RLE PDF LRO RLO
        {u"\u2066甲\u2067乙\u2068丙\u2069", u"甲乙丙"},  // LRI RLI FSI PDI
        {u"12\u200E3\u200F4\u061C5", u"12345"},          // LRM RLM ALM
        // Neighbours in the code charts stay: zero-width space and joiners,
        // line and paragraph separators, narrow no-break space, the invisible
        // operators, the Arabic semicolon, the word joiner.
        {u"a\u200Bb\u200Cc\u200Dd\u2028e\u2029f\u202Fg\u2065h\u2060i\u061Bj",
         u"a\u200Bb\u200Cc\u200Dd\u2028e\u2029f\u202Fg\u2065h\u2060i\u061Bj"},
        {u"\U00020000\u202E\U00020001", u"\U00020000\U00020001"},  // surrogate pairs stay whole
        {u"", u""},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(withoutDirectionalFormatting(text), QString::fromUtf16(c.printed)) << text.toStdString();
    }
}

TEST(DirectionalFormatting, ATextWithoutThemComesBackUncopied)
{
    const QString text = QString::fromUtf8("上海某某公司");
    EXPECT_EQ(withoutDirectionalFormatting(text).constData(), text.constData());
}

}  // namespace
}  // namespace zpchj
