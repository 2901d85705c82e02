// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where a surface's finished documents go: the built-in PDF printer keeps
// the file, a CUPS printer gets it as a print job.

#include "destinations/delivery.h"

#include <QMarginsF>
#include <QPageSize>
#include <QString>

namespace zpchj::destinations {

// The sheet a document gets on a destination for the page size it was laid
// out on.
struct PaperChoice {
    QPageSize page;     // the sheet its pages are made on
    QMarginsF margins;  // millimetres from the paper corner to the printable area
    QString note{};     // when page is not the size asked for: which sheet and why, in Chinese
};

class PrintDestination {
public:
    virtual ~PrintDestination() = default;
    // Checks the destination can take a job now; throws RuntimeError
    // (errors::kPrinterError) with a clear message otherwise.
    virtual void check() = 0;
    // Margins in millimetres between the paper corner and the printable
    // area for a page of this size.
    virtual QMarginsF printableMargins(const QPageSize &page) = 0;
    // The sheet for pages of this size: the size itself with its margins
    // where the destination takes it, else the sheet it prints on instead.
    // Throws RuntimeError (errors::kPrinterError) when the destination
    // cannot say, so that nothing is placed on a printable area guessed.
    virtual PaperChoice paperFor(const QPageSize &page) { return {page, printableMargins(page)}; }
    // A new file to render the job into; throws RuntimeError when none can
    // be made.
    virtual QString beginJob(const QString &title) = 0;
    // The complete rendered file: deliver it (the file is the
    // destination's to keep or remove) and say what became of it (the
    // surface fills in the pages). copies: collated copies of this document
    // alone, 1 unless makesCopies(). Throws RuntimeError on failure, after
    // removing what it could not deliver.
    virtual Delivery finishJob(const QString &file, const QString &title, const QPageSize &page, int copies) = 0;
    // The rendering failed: remove the file.
    virtual void abortJob(const QString &file) = 0;
    // The message for a job whose file could not be written (cause: what
    // went wrong, e.g. "打印文件没有写完整（磁盘空间已满）"), naming this
    // destination and where the file was.
    virtual QString jobFileFailure(const QString &file, const QString &cause) const
    {
        (void)file;
        return cause;
    }
    // True when the destination makes collated copies of a document itself
    // (finishJob's copies); otherwise a job puts its sets into the document.
    virtual bool makesCopies() const { return false; }
};

}  // namespace zpchj::destinations
