#pragma once
// The print spooler layer on Linux. CUPS and the PDF printer have no list of
// named paper forms, so this layer keeps one per printer inside the process:
// the standard forms A4, A5 and Letter (built in, they cannot be deleted)
// plus the user forms added with AddForm. A printer opens when it is the PDF
// printer or a destination CUPS knows now. Its device settings carry the
// name of the form in use (A4 to begin with); ResetDC on a printer's device
// context turns a form name into that printer's paper size for the pages
// that follow.
//
// The state belongs to the calling thread, like the rest of the component's
// module-level state.

#include "print/printer_surface.h"

#include <QHash>
#include <QList>

namespace zpchj::print {

// Error codes of the classic spooler, as GetLastError gives them.
namespace spooler_errors {
inline constexpr uint32_t InvalidHandle = 6;
inline constexpr uint32_t FileExists = 80;
inline constexpr uint32_t InvalidParameter = 87;
inline constexpr uint32_t InvalidLevel = 124;
inline constexpr uint32_t InvalidPrinterName = 1801;
inline constexpr uint32_t InvalidFormName = 1902;
}  // namespace spooler_errors

class QtSpooler : public Spooler {
public:
    // The spooler of the calling thread.
    static QtSpooler &instance();

    uint32_t PlatformId() const override { return 2; }
    bool OpenPrinter(const QString &name, PrinterHandle *printer) override;
    bool ClosePrinter(PrinterHandle printer) override;
    int DocumentProperties(uint32_t window, PrinterHandle printer, const QString &deviceName, DevMode *out,
                           const DevMode *in, int mode) override;
    bool DeleteForm(PrinterHandle printer, const QString &formName) override;
    bool AddForm(PrinterHandle printer, int level, const FormInfo1 &form) override;
    uint32_t GetLastError() const override { return m_lastError; }
    bool findForm(const QString &printerName, const QString &formName, FormInfo1 *form) const override;

    int openHandles() const { return int(m_open.size()); }

private:
    struct PrinterState {
        QList<FormInfo1> forms;
        QString formInUse = QStringLiteral("A4");
    };
    PrinterState &state(const QString &printer);
    const QString *openName(PrinterHandle printer);

    QHash<QString, PrinterState> m_printers;
    QHash<PrinterHandle, QString> m_open;
    PrinterHandle m_next = 1;
    uint32_t m_lastError = 0;
};

}  // namespace zpchj::print
