// SPDX-License-Identifier: Apache-2.0
#pragma once
// The typefaces the layouts and the dialogs name, as the stationery and the
// Chinese systems they were made for name them. fonts/font_mapping.h maps
// each to a family installed here.

#include <QString>

namespace zpchj::fonts {

inline const QString kSongTi = QStringLiteral("宋体");        // Song: most texts, the digits
inline const QString kKaiTi = QStringLiteral("楷体_GB2312");  // Kai: the capital wording, labels
inline const QString kLiShu = QStringLiteral("隶书");         // Li: the stub's angled payee
inline const QString kXiHei = QStringLiteral("华文细黑");     // STXihei: the full print's title

}  // namespace zpchj::fonts
