// SPDX-License-Identifier: Apache-2.0
#pragma once
// A print outcome as one JSON object, as zpchj-host --result-json writes it
// and the print service answers it.

#include "print/print_outcome.h"

#include <QJsonObject>

namespace zpchj::tools {

// The outcome with the keys outcome ("printed", "not printed", "failed",
// "held", "unknown"), printer, file, job, pages and reason, null where there
// is nothing.
QJsonObject printResultJson(const print::PrintOutcome &outcome);

}  // namespace zpchj::tools
