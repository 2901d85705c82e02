// SPDX-License-Identifier: Apache-2.0
#pragma once
// What became of a finished document: the report of the destination that
// took it (the PDF printer's file, or CUPS's job and its state).

#include <QString>

namespace zpchj::destinations {

// What a destination did with a finished document (the report of the last
// endDocument that succeeded). A destination that failed throws instead.
struct Delivery {
    QString file{};        // the PDF printer: the file written, full path
    int job = 0;           // a CUPS printer: the job id CUPS gave, 0 for none
    int pages = 0;         // pages of the document
    bool held = false;     // CUPS has the job but it has not come out: held, stopped, still waiting
    bool unknown = false;  // the document was sent but CUPS never said what became of it
    QString reason{};      // held, unknown: why, as CUPS says it, in Chinese where we can
    QString note{};        // what the reader must know of a good delivery (another sheet than asked)
};

}  // namespace zpchj::destinations
