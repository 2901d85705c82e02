// SPDX-License-Identifier: Apache-2.0
#include "fonts/font_files.h"

#include <fontconfig/fontconfig.h>

namespace zpchj::fonts {

FontFile fontFile(const QString &family, const QString &style)
{
    FontFile found;
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return found;
    const QByteArray f = family.toUtf8(), s = style.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(f.constData()));
    if (!style.isEmpty())
        FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8 *>(s.constData()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    // Only faces that really are of that family and style: a listing, not
    // a best match that would hand over some other face.
    if (FcFontSet *set = objects ? FcFontList(nullptr, pattern, objects) : nullptr) {
        if (set->nfont > 0) {
            FcChar8 *file = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[0], FC_FILE, 0, &file) == FcResultMatch) {
                found.path = QString::fromUtf8(reinterpret_cast<const char *>(file));
                if (FcPatternGetInteger(set->fonts[0], FC_INDEX, 0, &index) == FcResultMatch)
                    found.index = index;
            }
        }
        FcFontSetDestroy(set);
    }
    if (objects)
        FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace zpchj::fonts
