// SPDX-License-Identifier: Apache-2.0
#include "core/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zpchj::fromUtf8Strict;
using zpchj::isWellFormedUtf8;

bool wellFormed(const std::string &bytes)
{
    return isWellFormedUtf8(bytes.data(), bytes.size());
}

TEST(Utf8Text, AcceptsEveryWellFormedLength)
{
    const char *valid[] = {
        "",
        "12345.67",
        "\xC2\x80",
        "\xDF\xBF",
        "\xE0\xA0\x80",      // U+0800, the smallest three-byte form
        "\xED\x9F\xBF",      // U+D7FF, just below the surrogates
        "\xEE\x80\x80",      // U+E000, just above them
        "\xEF\xBF\xBF",      // U+FFFF
        "\xF0\x90\x80\x80",  // U+10000
        "\xF4\x8F\xBF\xBF",  // U+10FFFF, the last code point
        "北京某某商贸有限公司",
        "壹万贰仟叁佰肆拾伍元陆角柒分",
    };
    for (const char *text : valid)
        EXPECT_TRUE(wellFormed(text)) << text;
}

TEST(Utf8Text, RefusesMalformedSequences)
{
    const char *invalid[] = {
        "\x80",  // stray continuation byte
        "a\xBF",
        "\xC0\xAF",          // overlong "/"
        "\xC1\xBF",          // overlong
        "\xE0\x80\xAF",      // overlong three-byte "/"
        "\xE0\x9F\xBF",      // overlong U+07FF
        "\xF0\x8F\xBF\xBF",  // overlong U+FFFF
        "\xED\xA0\x80",      // U+D800, a surrogate
        "\xED\xBF\xBF",      // U+DFFF
        "\xF4\x90\x80\x80",  // U+110000
        "\xF5\x80\x80\x80",
        "\xFF",
        "\xE4\xB8",      // 中 cut short
        "\xE4\xB8\x41",  // continuation replaced by "A"
        "\xF0\x9F\x98",  // four-byte form cut short
        "\xC2",
        "\xE5\x8C\x97\xE4",  // 北 then a lone lead byte
    };
    for (const char *text : invalid)
        EXPECT_FALSE(wellFormed(text)) << testing::PrintToString(std::string(text));
}

TEST(Utf8Text, ConvertsOnlyWellFormedTexts)
{
    EXPECT_EQ(fromUtf8Strict("北京 12.50"), QStringLiteral("北京 12.50"));
    EXPECT_EQ(fromUtf8Strict("\xF0\x9F\x98\x80")->size(), 2);  // a surrogate pair in UTF-16
    EXPECT_FALSE(fromUtf8Strict("12\xC0\xAF").has_value());
}

TEST(Utf8Text, KeepsAByteOrderMarkAtTheStart)
{
    // U+FEFF is a character of the host's text like any other; it is not
    // dropped on the way in (QString::fromUtf8 would drop it).
    const std::optional<QString> text = fromUtf8Strict("\xEF\xBB\xBF"
                                                       "12.50");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QString(QChar(0xFEFF)) + QStringLiteral("12.50"));
    EXPECT_EQ(text->toUtf8(),
              QByteArray("\xEF\xBB\xBF"
                         "12.50"));
}

}  // namespace
