// SPDX-License-Identifier: Apache-2.0
#pragma once
// A face the PDF writer draws in: what the pages drew of it, kept until
// the end of the document, when it is embedded (pdf/pdf_fonts.cpp).

#include "pdf/pdf_writer.h"

#include <QRawFont>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace zpchj::pdf {

struct PdfWriter::Face {
    QRawFont raw;
    int fontObject = 0;    // the Type0 font, numbered when first drawn in
    std::string resource;  // "F1"
    bool bold = false;
    bool used = false;
    QString family, style;  // as the face's naming table gives them
    // The glyphs drawn, in the order first drawn; by glyph number, the
    // place of each in it (-1: not drawn), so that a glyph drawn is found
    // without searching on every text.
    struct GlyphUse {
        uint32_t gid = 0;
        double width = 0;  // thousandths of the em
        QString text;
    };
    std::vector<GlyphUse> glyphs;
    std::vector<int32_t> slot;  // 65 536 entries once the face is drawn in

    // The use of glyph gid (0 to 65 535), made with width when it is the
    // first.
    GlyphUse &use(uint32_t gid, double width)
    {
        if (slot.empty())
            slot.assign(65536, -1);
        int32_t &at = slot[gid];
        if (at < 0) {
            at = int32_t(glyphs.size());
            glyphs.push_back({gid, width, {}});
        }
        return glyphs[size_t(at)];
    }
    const GlyphUse &glyphUse(uint32_t gid) const { return glyphs[size_t(slot[gid])]; }
    // The glyphs drawn by glyph number.
    std::vector<const GlyphUse *> byNumber() const;
};

}  // namespace zpchj::pdf
