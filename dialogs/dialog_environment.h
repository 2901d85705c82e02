// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a dialog takes from its surroundings: today's date, the printer list
// and the message box, replaceable for tests and the host driver. One per
// thread, shared by the cheque dialog and the sales-list dialog; an empty
// member means the real thing.

#include "forms/dialog_message_box.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

namespace zpchj::print {
class Printers;
class SystemPrinters;
}  // namespace zpchj::print

namespace zpchj::dialogs {

struct DialogEnvironment {
    // Today's date; empty: the system clock's local date.
    std::function<QDate()> today;
    // The printer list behind Cb1 and the print job; empty: the system's
    // printers (CUPS and "另存为 PDF").
    std::function<print::Printers &()> printers;
    // The message box; empty: forms::MessageBox::show (whose own queue of
    // answers the tests and the host driver may fill).
    std::function<forms::MessageBox::Answer(const QString &title, const QString &text,
                                            forms::MessageBox::Buttons buttons, forms::MessageBox::Icon icon)>
        messageBox;
};

// The calling thread's dialog environment.
DialogEnvironment &dialogEnvironment();

// Today's date from the environment.
QDate today();

// Shows a message box through the environment; returns the button pressed.
forms::MessageBox::Answer showMessage(const QString &title, const QString &text,
                                      forms::MessageBox::Buttons buttons = forms::MessageBox::Buttons::OkCancel,
                                      forms::MessageBox::Icon icon = forms::MessageBox::Icon::Information);

// The printer list one dialog works with from its opening to its closing:
// the environment's, else the system's, read once when first asked for so
// that Cb1's entries and the printer positions of the print job agree.
class DialogPrinters {
public:
    DialogPrinters();
    ~DialogPrinters();
    DialogPrinters(const DialogPrinters &) = delete;
    DialogPrinters &operator=(const DialogPrinters &) = delete;

    // Throws zpchj::RuntimeError when the system's list cannot be read.
    print::Printers &list();

private:
    std::unique_ptr<print::SystemPrinters> m_system;
};

}  // namespace zpchj::dialogs
