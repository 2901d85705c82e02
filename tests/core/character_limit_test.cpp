// SPDX-License-Identifier: Apache-2.0
#include "core/character_limit.h"

#include <gtest/gtest.h>

namespace {

using zpchj::characterCount;
using zpchj::leftCharacters;
using zpchj::withinCharacterLimit;

const QString kExt = QStringLiteral("𠀀");  // U+20000, two 16-bit units
const QChar kLoneHigh(char16_t(0xD840));

TEST(CharacterLimit, CountsCharactersNotUnits)
{
    EXPECT_EQ(characterCount(u""), 0);
    EXPECT_EQ(characterCount(QString(29, QChar(u'中')) + kExt), 30);
    EXPECT_EQ(characterCount(kExt + kExt), 2);
    EXPECT_EQ(characterCount(QString(kLoneHigh) + QStringLiteral("a")), 2);  // half a character is still one
    EXPECT_EQ(characterCount(QString(QChar(char16_t(0xDC00))) + kExt), 2);
}

TEST(CharacterLimit, LeftCharactersNeverEndsInsideOne)
{
    struct Case {
        QString text;
        qsizetype limit;
        QString kept;
    };
    const Case cases[] = {
        {QStringLiteral("王王王王") + kExt, 5, QStringLiteral("王王王王") + kExt},
        {QStringLiteral("王王王王") + kExt, 4, QStringLiteral("王王王王")},
        {kExt + kExt, 1, kExt},
        {kExt, 0, QString()},
        {kExt, -3, QString()},
        {QStringLiteral("abc"), 9, QStringLiteral("abc")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(leftCharacters(c.text, c.limit), c.kept) << c.text.toStdString() << " " << c.limit;
}

TEST(CharacterLimit, TheExcessGoesWhereItWasInserted)
{
    struct Case {
        QString text;
        int cursor;
        qsizetype limit;
        QString kept;
        int cursorAfter;
    };
    const Case cases[] = {
        // "王" + pasted 𠀀𠀀𠀀 + "王王", limit 5: the last pasted one goes.
        {QStringLiteral("王") + kExt + kExt + kExt + QStringLiteral("王王"), 7, 5,
         QStringLiteral("王") + kExt + kExt + QStringLiteral("王王"), 5},
        // Set by the program, caret at the end: cut at the end.
        {QString(30, QChar(u'中')) + kExt, 32, 30, QString(30, QChar(u'中')), 30},
        // The widget's own limit left half a character before the caret.
        {QStringLiteral("中") + kExt + kLoneHigh, 4, 2, QStringLiteral("中") + kExt, 3},
        // A caret between two halves stands after the character.
        {kExt + kExt + QStringLiteral("ab"), 1, 2, kExt + QStringLiteral("a"), 0},
        // Not enough before the caret: the rest from the end.
        {QStringLiteral("a") + kExt + QStringLiteral("bcd"), 1, 2, kExt + QStringLiteral("b"), 0},
        // Within the limit, or no limit: unchanged.
        {kExt + kExt, 4, 2, kExt + kExt, 4},
        {QStringLiteral("abcdef"), 6, 0, QStringLiteral("abcdef"), 6},
    };
    for (const Case &c : cases) {
        int cursor = c.cursor;
        const QString kept = withinCharacterLimit(c.text, cursor, c.limit);
        EXPECT_EQ(kept, c.kept) << c.text.toStdString() << " at " << c.cursor;
        EXPECT_EQ(cursor, c.cursorAfter) << c.text.toStdString() << " at " << c.cursor;
        EXPECT_LE(characterCount(kept), c.limit > 0 ? c.limit : characterCount(c.text));
    }
}

}  // namespace
