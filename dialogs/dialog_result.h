// SPDX-License-Identifier: Apache-2.0
#pragma once
// How one opening of a dialog ended, for whoever opened it: the print it
// attempted (a dialog prints at most once) and whether its closing could
// save the settings. A print that went out stands even when the settings
// were then lost: the host must not print the document again.

#include "print/print_outcome.h"
#include "settings/settings.h"

#include <optional>

namespace zpchj::dialogs {

struct DialogResult {
    print::PrintOutcome print{};
    // The closing's save that did not reach the settings file; nothing when
    // it did.
    std::optional<settings::SaveFailure> settingsNotSaved{};
};

}  // namespace zpchj::dialogs
