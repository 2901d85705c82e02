// SPDX-License-Identifier: Apache-2.0
#pragma once
// The layouts name Windows typefaces ("宋体", "楷体_GB2312", "隶书", "华文细黑",
// "Garamond"). Each maps to one installed family so that a text is drawn and
// measured in one real face, never in a mix of fallbacks. A system that has
// the original typeface (under its Chinese or its English name) uses it.
//
// The table is resolved once, when the library starts inside a Qt GUI
// application (or on first use, if the application object came later), by
// asking the font database which candidate families really exist:
//
//   face          originals tried first               stand-in (first installed)
//   宋体           宋体, SimSun, NSimSun                AR PL UMing CN, AR PL UMing TW
//   楷体_GB2312    楷体_GB2312, KaiTi_GB2312, 楷体, KaiTi AR PL UKai CN, AR PL UKai TW
//   隶书           隶书, LiSu                           AR PL UKai CN (no free 隶书 exists)
//   华文细黑        华文细黑, STXihei                     WenQuanYi Micro Hei
//   Garamond      Garamond, EB Garamond               DejaVu Serif
//
// Any other face is used as it is when installed, else it takes the stand-in
// of 宋体, so that Chinese text always finds its glyphs in one face.
//
// Printed fonts never merge glyphs on their own. Where a mapped face lacks a
// character (CJK Extension B and later, found in real personal and company
// names, are in none of the GB faces), the printer surface draws that
// character explicitly in the face fallbackFamily names (see print/face_runs.h).

#include <QFont>
#include <QString>

#include <cstdint>

namespace zpchj::fonts {

// The installed family that stands in for a face name of the layouts.
QString mappedFamily(const QString &face);

// A font of the mapped family at the given size in points, with font merging
// switched off: a character the family lacks is not borrowed from another.
QFont mappedFont(const QString &face, double pointSize, bool bold = false, bool italic = false);

// A font for the dialogs' widgets: the mapped family at that size, which
// shows a character it lacks in another installed face that has it, as the
// printer surface draws it (the widgets cannot draw run by run themselves).
// The families tried after the mapped one are those fallbackFamily tries,
// in its order, so that a widget shows a character in the face the print
// draws it in.
QFont widgetFont(const QString &face, double pointSize, bool bold = false, bool italic = false);

// The installed family that has a glyph for the character ucs4, for a
// character the mapped face lacks: the families of the table above first (in
// its order), then every other installed scalable family in the font
// database's order. Empty when no installed face has it. The answer is
// remembered per character until refreshFontMapping().
QString fallbackFamily(char32_t ucs4);

// Whether the face of font has a glyph for the character ucs4 (the font is
// taken as it is, without merging).
bool faceHasCharacter(const QFont &font, char32_t ucs4);

// Resolves the table again (after fonts were installed, and for tests).
void refreshFontMapping();

// Counts the refreshFontMapping() calls: a caller that keeps what it found
// through the mapping knows by it when to look again.
uint64_t fontMappingGeneration();

}  // namespace zpchj::fonts
