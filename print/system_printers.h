// SPDX-License-Identifier: Apache-2.0
#pragma once
// The system's printers as the dialogs list them: the CUPS destinations in
// CUPS's order, then the built-in PDF printer (destinations/printer_list.h), each
// with the printer surface its jobs are drawn on.
//
// The list is read once when the object is made (and again on refresh()), so
// a dialog fills its list and later prints on the same positions. Before a
// CUPS printer becomes current its name is checked with CUPS: a printer
// removed since makes setCurrent return false, and a CUPS that is not running
// or does not answer makes it throw errors::kPrinterError with CUPS's reason
// (a printer CUPS could not be asked about is not taken for a gone one); in
// both cases the previously current printer stays. The first current printer
// is the PDF printer, so a failed choice never lands on a real printer's
// stationery.

#include "destinations/printer_list.h"
#include "print/printer_surface.h"
#include "print/system_printer_surface.h"

#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace zpchj::print {

class SystemPrinters : public Printers {
public:
    SystemPrinters();
    ~SystemPrinters() override;
    // Reads the list of printers again.
    void refresh();
    int count() const override { return int(m_names.size()); }
    QString deviceName(int position) const override;
    bool setCurrent(int position) override;
    PrinterSurface &current() override;
    SystemPrinterSurface &currentSurface();
    QString message() const override { return m_message; }
    PrinterState state(int position) const override;
    QString paperNote(int position, double widthMm, double heightMm) override;

private:
    SystemPrinterSurface &surfaceFor(const QString &name);
    QStringList m_names;
    std::vector<PrinterState> m_states;  // of m_names, as read with them
    QString m_message;
    std::map<QString, std::unique_ptr<SystemPrinterSurface>> m_surfaces;
    QString m_current;
};

// The system's printers behind the abstract list, for hosts and tools.
std::unique_ptr<Printers> makeSystemPrinters();

}  // namespace zpchj::print
