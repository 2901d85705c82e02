// SPDX-License-Identifier: Apache-2.0
#include "saleslist/list_view.h"

namespace zpchj::saleslist {

// A field, line or column outside what is held reads as an empty text.
QString SalesListData::header(int field) const
{
    return field >= 0 && field < kListHeaderFields ? headers[size_t(field)] : QString();
}

QString SalesListData::cell(int32_t row, int column) const
{
    // Testing row < 1 first keeps a negative row from wrapping in the cast.
    if (row < 1 || size_t(row) > rows.size() || column < 0 || column >= kListColumns)
        return QString();
    return rows[size_t(row) - 1][size_t(column)];
}

}  // namespace zpchj::saleslist
