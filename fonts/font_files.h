// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where an installed face lives: its file and, in a font collection (.ttc),
// its index, as fontconfig knows them. The PDF writer reads a face from its
// file (mapped, not copied) to embed the glyphs it drew.

#include <QString>

namespace zpchj::fonts {

struct FontFile {
    QString path;  // empty when fontconfig knows no such face
    int index = 0;
};

// The file of the installed face of that family and style name (as Qt
// reports them, e.g. "AR PL UMing CN", "Light").
FontFile fontFile(const QString &family, const QString &style);

}  // namespace zpchj::fonts
