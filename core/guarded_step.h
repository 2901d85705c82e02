// SPDX-License-Identifier: Apache-2.0
#pragma once
// Sequences that run with errors suppressed: the dialogs' opening and closing,
// the print jobs and the paper form are written as visible sequences of small
// steps, each on its own. A step that fails is skipped and the sequence goes
// on with the next one; when the failing step is the test of a condition, the
// steps the condition guards are carried out (so a control whose visibility
// cannot be read is printed rather than silently left off the cheque).
//
// A step is something that can fail: a call of the printer surface that
// reaches the printer (a font, a measure, a text, the paper, the end of the
// document), a file, CUPS, a conversion, a rule of the dialog, a setting
// read or written. Plain settings and reads of controls, with values they
// take, cannot (a control's own handlers run with their failures
// swallowed), so a run of them shares one step. A print job's steps are
// never skipped unseen: they run through the guarded() of core/step_log.h,
// which records each skipped one for the job's outcome.

namespace zpchj {

// Runs one step; false when it failed and was skipped.
template <class Step> bool guarded(Step &&step) noexcept
{
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

// A condition test: its value, or true when it could not be evaluated.
template <class Test> bool holdsOrFailed(Test &&test) noexcept
{
    try {
        return bool(test());
    } catch (...) {
        return true;
    }
}

}  // namespace zpchj
