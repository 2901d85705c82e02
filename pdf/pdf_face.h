// SPDX-License-Identifier: Apache-2.0
#pragma once
// A face the PDF writer draws in: what the pages drew of it, kept until
// the end of the document, when it is embedded (pdf/pdf_fonts.cpp).

#include "pdf/pdf_writer.h"

#include <QRawFont>
#include <QString>

#include <cstdint>
#include <map>
#include <string>

namespace zpchj::print {

struct PdfWriter::Face {
    QRawFont raw;
    int fontObject = 0;  // the Type0 font, numbered when first drawn in
    std::string resource;  // "F1"
    bool bold = false;
    bool used = false;
    QString family, style;  // as the face's naming table gives them
    struct GlyphUse {
        double width = 0;  // thousandths of the em
        QString text;
    };
    std::map<uint32_t, GlyphUse> glyphs;
};

}  // namespace zpchj::print
