// SPDX-License-Identifier: Apache-2.0
#include "dialogs/dialog_environment.h"

#include "print/system_printers.h"

namespace zpchj::dialogs {

// Holds one set of replaceable surroundings per thread. The accessors consult it on each call and
// fall back to the real clock, message box or printers where a member is empty.
DialogEnvironment &dialogEnvironment()
{
    thread_local DialogEnvironment environment;
    return environment;
}

QDate today()
{
    const auto &clock = dialogEnvironment().today;
    return clock ? clock() : QDate::currentDate();
}

forms::MessageBox::Answer showMessage(const QString &title, const QString &text, forms::MessageBox::Buttons buttons,
                                      forms::MessageBox::Icon icon)
{
    const auto &box = dialogEnvironment().messageBox;
    return box ? box(title, text, buttons, icon) : forms::MessageBox::show(title, text, buttons, icon);
}

DialogPrinters::DialogPrinters() = default;
// Defined here, where SystemPrinters is complete, as the unique_ptr needs to delete it.
DialogPrinters::~DialogPrinters() = default;

print::Printers &DialogPrinters::list()
{
    const auto &source = dialogEnvironment().printers;
    if (source)
        return source();
    // Later calls reuse this object.
    if (!m_system)
        m_system = std::make_unique<print::SystemPrinters>();
    return *m_system;
}

}  // namespace zpchj::dialogs
