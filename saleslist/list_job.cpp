// SPDX-License-Identifier: Apache-2.0
#include "saleslist/list_job.h"

#include "core/guarded_step.h"

namespace zpchj::saleslist {

// Turns a list view into a print job, copying the header texts but leaving the goods lines in the
// view.
std::array<QString, kListHeaderFields> headerOf(const SalesListView &list)
{
    std::array<QString, kListHeaderFields> header;
    // Guarded one by one, so a field that fails stays empty and the rest still load.
    for (int f = 0; f < kListHeaderFields; ++f)
        guarded([&] { header[size_t(f)] = list.header(f); });
    return header;
}

SalesListJob salesListJob(const SalesListView &list, int printer, float OffsetTop, float OffsetLeft, bool FullPrint)
{
    SalesListJob job;
    job.header = headerOf(list);
    job.lines = &list;
    job.FullPrint = FullPrint;
    job.printer = printer;
    job.OffsetTop = OffsetTop;
    job.OffsetLeft = OffsetLeft;
    // Page range and copies keep their defaults: every page, once.
    return job;
}

}  // namespace zpchj::saleslist
