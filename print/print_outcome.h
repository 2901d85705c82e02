// SPDX-License-Identifier: Apache-2.0
#pragma once
// What became of a print job, as its dialog and the host learn it (the
// report of the document a printer delivered is destinations/delivery.h).

#include <QString>
#include <QStringList>

namespace zpchj::print {

// How a print job ended, in the words the host sees.
enum class PrintResult {
    NotPrinted,  // closed or cancelled, no printer chosen, or the 无 entry
    Printed,     // the whole document reached its printer or file
    Failed,      // nothing (or not all of it) reached the printer
    Held,        // CUPS has the job, but it had not come out when the wait ended
    Unknown,     // the document was sent, and CUPS never told what became of it
};

// "printed", "not printed", "failed", "held", "unknown".
const char *printResultWord(PrintResult result);

// The outcome of one print job.
struct PrintOutcome {
    PrintResult result = PrintResult::NotPrinted;
    QString printer{};  // as the printer list shows it
    QString file{};     // the PDF printer: the file written
    int job = 0;        // a CUPS printer: the job id
    int pages = 0;
    QString reason{};       // Failed, Held or Unknown: why, in Chinese; Printed: what came out other
                            // than asked (the printer's own sheet), else empty
    QStringList skipped{};  // the printed items a step of which failed and was skipped
                            // (the paper went out without them, or not as laid out)
};

}  // namespace zpchj::print
