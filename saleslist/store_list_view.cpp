// SPDX-License-Identifier: Apache-2.0
#include "saleslist/store_list_view.h"

namespace zpchj::saleslist {

// Bounded by the store's own field count; a field outside it reads as empty.
QString StoreListView::header(int field) const
{
    return field >= 0 && field < document::kListHeaderFields ? m_store.ListHeader[size_t(field)] : QString();
}

}  // namespace zpchj::saleslist
