// SPDX-License-Identifier: Apache-2.0
#pragma once
// The sales list as the document store holds it, for the print job.

#include "document/document_store.h"
#include "saleslist/list_view.h"

namespace zpchj::saleslist {

// Reads the store's ListHeader, ListGrid, ListRowCount, ListTotalAmount and
// ListTotalTax at each call, so the job prints what the store holds while it
// runs. The store must outlive the view.
class StoreListView : public SalesListView {
public:
    explicit StoreListView(const document::DocumentStore &store) : m_store(store) {}

    QString header(int field) const override;
    int32_t rowCount() const override { return m_store.ListRowCount; }
    QString cell(int32_t row, int column) const override { return m_store.listCell(row, column); }
    QString totalAmount() const override { return m_store.ListTotalAmount; }
    QString totalTax() const override { return m_store.ListTotalTax; }

private:
    const document::DocumentStore &m_store;
};

}  // namespace zpchj::saleslist
