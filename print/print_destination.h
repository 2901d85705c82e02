#pragma once
// Where a surface's finished documents go: the built-in PDF printer keeps
// the file, a CUPS printer gets it as a print job.

#include "print/print_outcome.h"

#include <QMarginsF>
#include <QPageSize>
#include <QString>

namespace zpchj::print {

class Spooler;

class PrintDestination {
public:
    virtual ~PrintDestination() = default;
    // Checks the destination can take a job now; throws RuntimeError
    // (errors::kPrinterError) with a clear message otherwise.
    virtual void check() = 0;
    // Margins in millimetres between the paper corner and the printable
    // area for a page of this size.
    virtual QMarginsF printableMargins(const QPageSize &page) = 0;
    // A new file to render the job into; throws RuntimeError when none can
    // be made.
    virtual QString beginJob(const QString &title) = 0;
    // The complete rendered file: deliver it (the file is the
    // destination's to keep or remove) and say what became of it (the
    // surface fills in the pages). Throws RuntimeError on failure, after
    // removing what it could not deliver.
    virtual Delivery finishJob(const QString &file, const QString &title, const QPageSize &page) = 0;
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
    virtual Spooler *spooler() { return nullptr; }
    // Copies of the next job, collated (PrinterSurface::setCopies): true
    // when the destination makes them itself. The job after it makes one.
    virtual bool setCopies(int copies) { return copies == 1; }
};

}  // namespace zpchj::print
