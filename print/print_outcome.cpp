// SPDX-License-Identifier: Apache-2.0
#include "print/print_outcome.h"

namespace zpchj::print {

// Gives each PrintResult its fixed word; NotPrinted and a value outside the enum both end at "not
// printed", so the pointer is never null.
const char *printResultWord(PrintResult result)
{
    switch (result) {
    case PrintResult::Printed: return "printed";
    case PrintResult::Failed: return "failed";
    case PrintResult::Held: return "held";
    case PrintResult::Unknown: return "unknown";
    case PrintResult::NotPrinted: break;
    }
    return "not printed";
}

}  // namespace zpchj::print
