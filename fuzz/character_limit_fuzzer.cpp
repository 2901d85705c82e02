// SPDX-License-Identifier: Apache-2.0
// The character limits of the text boxes (core/character_limit.h) on any
// UTF-16 text, lone surrogates included, any caret and any limit. What must
// hold:
//   - the characters are counted as code points, a pair once, a lone
//     surrogate once;
//   - leftCharacters keeps a prefix of at most the limit, and all of the
//     text when it fits; it never ends between the two halves of a pair;
//   - withinCharacterLimit leaves a text within the limit unchanged, and
//     otherwise takes off exactly the excess as one run of whole characters,
//     ending at the caret when the caret has that many before it (else the
//     rest from the end); it never splits a pair, so a well-formed text
//     stays well-formed; the caret ends inside the text. (Two lone halves
//     that the cut brings together make one character, one fewer.)
//
// Input: two bytes of limit, two of caret, then the text as raw UTF-16.

#include "core/character_limit.h"
#include "fuzz/fuzz_support.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using namespace zpchj;

[[noreturn]] void fail(const char *what)
{
    zpchj::fuzz::fail("character_limit", what);
}

void require(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

// Code points, counted the plain way: a high surrogate directly followed by
// a low one is one, any other unit is one.
qsizetype referenceCount(const QString &t)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

// Whether a cut at unit i would fall between the two halves of a pair.
bool insidePair(const QString &t, qsizetype i)
{
    return i > 0 && i < t.size() && t[i - 1].isHighSurrogate() && t[i].isLowSurrogate();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4 || size > 1 << 12)
        return 0;
    const int limit = int(data[0] | (data[1] << 8)) % 80 - 8;  // mostly small, some "no limit"
    int cursor = int(data[2] | (data[3] << 8)) % 1200;
    QString text(static_cast<qsizetype>((size - 4) / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data + 4, static_cast<size_t>(text.size()) * 2);

    require(characterCount(text) == referenceCount(text), "characters are not counted as code points");

    const QString left = leftCharacters(text, limit);
    require(text.startsWith(left), "leftCharacters is not a prefix of the text");
    require(referenceCount(left) == std::min<qsizetype>(std::max(limit, 0), referenceCount(text)),
            "leftCharacters keeps another number of characters than the limit");
    require(!insidePair(text, left.size()), "leftCharacters ends inside a character");

    const int caretBefore = cursor;
    const QString kept = withinCharacterLimit(text, cursor, limit);
    if (limit <= 0 || referenceCount(text) <= limit) {
        require(kept == text, "a text within its limit was changed");
        return 0;
    }
    // Exactly the limit is left, but for a text holding lone surrogates, where
    // the cut may bring a lone high and a lone low half together, which then
    // count as the one character they make.
    require(referenceCount(kept) == limit || (!text.isValidUtf16() && referenceCount(kept) == limit - 1),
            "the excess was not taken off exactly");
    require(cursor >= 0 && cursor <= kept.size(), "the caret lies outside the text");
    require(!text.isValidUtf16() || kept.isValidUtf16(), "a well-formed text lost half a character");
    // The excess goes just before the caret (one standing between the two
    // halves of a pair counts as after it); what the caret has not enough
    // characters before it for goes from the end.
    qsizetype at = std::clamp<qsizetype>(caretBefore, 0, text.size());
    if (insidePair(text, at))
        ++at;
    const qsizetype excess = referenceCount(text) - limit;
    if (referenceCount(text.first(at)) >= excess) {
        qsizetype f = at;
        for (qsizetype n = 0; n < excess; ++n)
            f -= (f >= 2 && text[f - 1].isLowSurrogate() && text[f - 2].isHighSurrogate()) ? 2 : 1;
        require(kept == text.first(f) + text.sliced(at), "the excess was not taken off just before the caret");
        require(cursor == f, "the caret does not stand where the excess was taken off");
    } else {
        const QString rest = text.sliced(at);
        qsizetype end = 0;
        for (qsizetype n = 0; n < limit && end < rest.size(); ++n)
            end += (end + 1 < rest.size() && rest[end].isHighSurrogate() && rest[end + 1].isLowSurrogate()) ? 2 : 1;
        require(kept == rest.first(end), "what the caret had no room for was not taken from the end");
        require(cursor == 0, "the caret does not stand at the start");
    }
    return 0;
}
