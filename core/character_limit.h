// SPDX-License-Identifier: Apache-2.0
#pragma once
// The length limits of the dialogs' text boxes ("at most 30 characters" for
// the payee), counted in characters. A character beyond the Basic
// Multilingual Plane, such as 𠀀 (U+20000, CJK Extension B, found in real
// names), is two 16-bit units in a QString; counted in units it would take
// two places of the limit, and a cut at the limit could fall between its two
// halves and leave a lone surrogate, which no encoding can store (the
// settings file wrote a "?" in its place). Counting characters keeps every
// limit as it is for the common Chinese text, whose characters are one unit
// each, and never cuts a character in half.
//
// A lone surrogate already in a text counts as one character. (A cut that
// brings a lone high half and a lone low half together leaves them as the
// one character they then make, so such a text may keep one fewer.)

#include <QString>
#include <QStringView>

namespace zpchj {

// The number of characters (code points) of text.
qsizetype characterCount(QStringView text);

// The text with at most limit characters: its first ones. limit <= 0 gives
// the empty text.
QString leftCharacters(const QString &text, qsizetype limit);

// What a box of at most limit characters keeps of text after an insertion
// that left the caret at cursor (units from the start): the characters
// beyond the limit are taken off just before the caret, where what was
// typed or pasted lies, and from the end when there are not enough before
// it (a text set by the program, with the caret at its end, is cut at the
// end). cursor is moved with the text. limit <= 0 is no limit.
QString withinCharacterLimit(const QString &text, int &cursor, qsizetype limit);

}  // namespace zpchj
