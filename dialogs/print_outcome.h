#pragma once
// What both print jobs report to their dialog, and how they ask the user to
// confirm before anything is printed.

#include <QString>

#include <functional>

namespace zpchj::dialogs {

enum class PrintOutcome {
    Guarded,    // no printer chosen: nothing happened, no message
    Cancelled,  // the user declined the confirmation: nothing printed
    Printed,    // the document was ended; the dialog closes itself now
    Failed,     // the document did not go out: no printer could be reached, or
                // the printer refused the finished document. The dialog stays
                // open so the user can try again.
};

// Asks the user; true for OK. Shown with the information icon and the buttons
// OK and Cancel.
using Confirm = std::function<bool(const QString &title, const QString &text)>;

}  // namespace zpchj::dialogs
