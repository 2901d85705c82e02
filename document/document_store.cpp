// SPDX-License-Identifier: Apache-2.0
#include "document/document_store.h"

namespace zpchj::document {

namespace {
const QString kEmpty;
}

GoodsGrid::GoodsGrid(int32_t lastRow) : m_rows(static_cast<std::size_t>(lastRow) + 1) {}

const QString &GoodsGrid::cell(int32_t row, int32_t column) const
{
    return contains(row, column) ? m_rows[row][column] : kEmpty;
}

const QString &DocumentStore::listCell(int32_t row, int32_t column) const
{
    return ListGrid ? ListGrid->cell(row, column) : kEmpty;
}

DocumentStore &documentStore()
{
    thread_local DocumentStore store;
    return store;
}

}  // namespace zpchj::document
