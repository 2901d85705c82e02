// SPDX-License-Identifier: Apache-2.0
#pragma once
// What became of a print: the surface's report on the document it delivered,
// and the outcome of a whole print job as its dialog and the host learn it.

#include <QString>
#include <QStringList>

namespace zpchj::print {

// What a destination did with a finished document (the report of the last
// EndDoc that succeeded). A destination that failed throws instead.
struct Delivery {
    QString file{};      // the PDF printer: the file written, full path
    int job = 0;         // a CUPS printer: the job id CUPS gave, 0 for none
    int pages = 0;       // pages of the document
    bool held = false;   // CUPS has the job but it has not come out: held, stopped, still waiting
    bool unknown = false;  // the document was sent but CUPS never said what became of it
    QString reason{};    // held, unknown: why, as CUPS says it, in Chinese where we can
    QString note{};      // what the reader must know of a good delivery (another sheet than asked)
};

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
    QString reason{};   // Failed, Held or Unknown: why, in Chinese; Printed: what came out other
                        // than asked (the printer's own sheet), else empty
    QStringList skipped{};  // the printed items a step of which failed and was skipped
                            // (the paper went out without them, or not as laid out)
};

}  // namespace zpchj::print
