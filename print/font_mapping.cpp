/*
 * Gives the layouts their fonts: a face name becomes an installed family, and the family becomes a
 * QFont with size and style set. The installed original wins over the table. A name in neither
 * passes through unchanged.
 */
#include "print/font_mapping.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace zpchj::print {

namespace {

struct Mapping {
    const char16_t *face;
    const char16_t *stand_in;
};

// Free families installed by scripts/bootstrap. Debian has no free 隶书, so it
// takes the Kai face.
constexpr Mapping kMappings[] = {
    {u"宋体", u"AR PL UMing CN"},
    {u"楷体_GB2312", u"AR PL UKai CN"},
    {u"隶书", u"AR PL UKai CN"},
    {u"华文细黑", u"WenQuanYi Micro Hei"},
    {u"Garamond", u"DejaVu Serif"},
};

}  // namespace

QString MappedFamily(const QString &face)
{
    if (QGuiApplication::instance() && QFontDatabase::hasFamily(face))
        return face;
    for (const Mapping &m : kMappings)
        if (face == QStringView(m.face))
            return QString::fromUtf16(m.stand_in);
    return face;
}

QFont MappedFont(const QString &face, double pointSize, bool bold, bool italic)
{
    QFont f(MappedFamily(face));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

}  // namespace zpchj::print
