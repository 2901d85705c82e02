// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a page puts on the paper, the same whether the recording printer drew
// it or a preview laid it out: each text with its place and font, each line
// and box with its ends. So a test of a preview compares it with the print
// of the same job mark by mark. Texts at an angle are left out of both.

#include "print/layout_recorder.h"
#include "tests/support/recording_surface.h"

#include <QString>

#include <tuple>
#include <vector>

namespace zpchj::print::recorded {

using Mark = std::tuple<RecordedItem::Kind, QString, double, double, double, double, QString, float, bool>;

// The marks of one page (0-based) of what the recording printer drew.
inline std::vector<Mark> marksOf(const std::vector<RecordedItem> &items, int page)
{
    std::vector<Mark> marks;
    for (const RecordedItem &i : items)
        if (i.page == page
            && (i.kind == RecordedItem::Kind::Text || i.kind == RecordedItem::Kind::Line
                || i.kind == RecordedItem::Kind::Box))
            marks.emplace_back(i.kind, i.text, i.x, i.y, i.x2, i.y2, i.fontName, i.fontSize, i.bold);
    return marks;
}

// The marks of one page (0-based) of what a preview laid out.
inline std::vector<Mark> marksOf(const std::vector<LaidOutItem> &items, int page)
{
    std::vector<Mark> marks;
    for (const LaidOutItem &i : items) {
        if (i.page != page || i.kind == LaidOutItem::Kind::AngledText)
            continue;
        if (i.kind == LaidOutItem::Kind::Text)
            marks.emplace_back(RecordedItem::Kind::Text, i.text, i.x, i.y, i.x2, i.y2, i.fontName, i.fontSize, i.bold);
        else  // a line has no font
            marks.emplace_back(i.kind == LaidOutItem::Kind::Box ? RecordedItem::Kind::Box : RecordedItem::Kind::Line,
                               i.text, i.x, i.y, i.x2, i.y2, QString(), 0.0f, false);
    }
    return marks;
}

}  // namespace zpchj::print::recorded
