#pragma once
// The layouts name Windows typefaces ("宋体", "楷体_GB2312", "隶书", "华文细黑",
// "Garamond"). Each maps to one installed family so that a text is drawn and
// measured in one real face, never in a mix of fallbacks. A system that has
// the original typeface uses it.

#include <QFont>
#include <QString>

namespace zpchj::print {

// The installed family that stands in for a face name of the layouts.
QString MappedFamily(const QString &face);

// A font of the mapped family at the given size in points.
QFont MappedFont(const QString &face, double pointSize, bool bold = false, bool italic = false);

}  // namespace zpchj::print
