/*
 * Keeps named paper forms for each printer in memory and answers spooler calls about them.
 * OpenPrinter turns a name into a handle; DocumentProperties, AddForm and DeleteForm turn it back
 * into the name, which leads to the form list. The forms hang on the name, so they outlast
 * ClosePrinter. A failed call on a handle leaves its code in m_lastError; success does not clear
 * it, so read it only right after a failure.
 */
#include "print/qt_spooler.h"

#include "print/printer_list.h"

#include <cstring>

namespace zpchj::print {

namespace {

constexpr uint32_t BuiltInForm = 1;  // Flags of a form that comes with the printer
// The driver's private part of the device settings: opaque to callers.
const QByteArray DriverPrivate("ZPCHJ-QT", 8);

QList<FormInfo1> standardForms()
{
    // Sizes are in thousandths of a millimetre: ResetDC divides them by 1000, so 210000 becomes
    // 210 mm.
    auto form = [](const char *name, int w, int h) {
        FormInfo1 f;
        f.Flags = BuiltInForm;
        f.pName = QString::fromLatin1(name);
        f.width = w;
        f.height = h;
        f.right = w;
        f.bottom = h;
        return f;
    };
    return {form("A4", 210000, 297000), form("A5", 148000, 210000), form("Letter", 215900, 279400)};
}

template <std::size_t N>
void putField(std::array<char, N> &field, const QByteArray &bytes)
{
    // The zeros left behind a shorter text are what ends it for fieldText.
    field.fill(0);
    std::memcpy(field.data(), bytes.constData(), std::min<std::size_t>(bytes.size(), N));
}

template <std::size_t N>
QString fieldText(const std::array<char, N> &field)
{
    // A completely filled field has no closing zero, so the search must stop at N.
    return fromCodePage936(QByteArray(field.data(), int(qstrnlen(field.data(), N))));
}

}  // namespace

QtSpooler &QtSpooler::instance()
{
    // A handle means nothing on another thread, whose own numbering also starts at 1.
    thread_local QtSpooler spooler;
    return spooler;
}

// First use of a printer gives it the standard forms. The reference points into m_printers, so do
// not hold it while another printer may be inserted.
QtSpooler::PrinterState &QtSpooler::state(const QString &printer)
{
    auto it = m_printers.find(printer);
    if (it == m_printers.end()) {
        it = m_printers.insert(printer, PrinterState{});
        it->forms = standardForms();
    }
    return *it;
}

// The pointer leads into m_open and holds only until a printer is opened or closed.
const QString *QtSpooler::openName(PrinterHandle printer)
{
    auto it = m_open.constFind(printer);
    if (it == m_open.constEnd()) {
        m_lastError = spooler_errors::InvalidHandle;
        return nullptr;
    }
    return &*it;
}

bool QtSpooler::OpenPrinter(const QString &name, PrinterHandle *printer)
{
    if (!printer) {
        m_lastError = spooler_errors::InvalidParameter;
        return false;
    }
    *printer = 0;
    // The caller's handle is already 0 here, a number m_open does not hold because numbering
    // starts at 1.
    if (name.isEmpty() || !printerExists(name)) {
        m_lastError = spooler_errors::InvalidPrinterName;
        return false;
    }
    *printer = m_next++;
    m_open.insert(*printer, name);
    return true;
}

bool QtSpooler::ClosePrinter(PrinterHandle printer)
{
    if (!m_open.remove(printer)) {
        m_lastError = spooler_errors::InvalidHandle;
        return false;
    }
    return true;
}

int QtSpooler::DocumentProperties(uint32_t, PrinterHandle printer, const QString &, DevMode *out, const DevMode *in,
                                  int mode)
{
    const QString *name = openName(printer);
    if (!name)
        return -1;
    // Mode 0 only asks for the buffer size, 124 + 8 = 132 bytes, yet still needs an open printer.
    if (mode == 0)
        return 124 + DriverPrivate.size();
    if (!(mode & DM_OUT_BUFFER) || !out || ((mode & DM_IN_BUFFER) && !in)) {
        m_lastError = spooler_errors::InvalidParameter;
        return -1;
    }
    PrinterState &st = state(*name);
    DevMode current;
    // Cut to 31 bytes, a name leaves room for the closing zero in a 32-byte field.
    putField(current.dmDeviceName, cutCodePage936(toCodePage936(*name), 31));
    current.dmSize = 124;
    current.dmDriverExtra = uint16_t(DriverPrivate.size());
    current.dmFields = DM_FORMNAME;
    putField(current.dmFormName, cutCodePage936(toCodePage936(st.formInUse), 31));
    current.driverExtra = DriverPrivate;
    if ((mode & DM_IN_BUFFER) && (in->dmFields & DM_FORMNAME)) {
        // The driver takes a form only when the printer's list holds it.
        const QString wanted = fieldText(in->dmFormName);
        FormInfo1 form;
        // An unknown form is no error: the settings keep the form in use and the call still
        // returns IDOK. A known one goes into the returned settings only, not into the printer's
        // state.
        if (findForm(*name, wanted, &form))
            current.dmFormName = in->dmFormName;
    }
    *out = current;
    return IDOK;
}

bool QtSpooler::DeleteForm(PrinterHandle printer, const QString &formName)
{
    const QString *name = openName(printer);
    if (!name)
        return false;
    PrinterState &st = state(*name);
    for (qsizetype i = 0; i < st.forms.size(); ++i) {
        if (st.forms[i].pName.compare(formName, Qt::CaseInsensitive) != 0)
            continue;
        // Only forms from standardForms carry this flag, since AddForm clears it.
        if (st.forms[i].Flags == BuiltInForm) {
            m_lastError = spooler_errors::InvalidParameter;
            return false;
        }
        st.forms.removeAt(i);
        return true;
    }
    m_lastError = spooler_errors::InvalidFormName;
    return false;
}

bool QtSpooler::AddForm(PrinterHandle printer, int level, const FormInfo1 &form)
{
    const QString *name = openName(printer);
    if (!name)
        return false;
    if (level != 1) {
        m_lastError = spooler_errors::InvalidLevel;
        return false;
    }
    if (form.pName.isEmpty() || form.width <= 0 || form.height <= 0) {
        m_lastError = spooler_errors::InvalidParameter;
        return false;
    }
    PrinterState &st = state(*name);
    // Names differing only in case count as the same, so adding "a4" fails with FileExists.
    // DeleteForm compares the same way and can stop at its first match.
    for (const FormInfo1 &f : st.forms)
        if (f.pName.compare(form.pName, Qt::CaseInsensitive) == 0) {
            m_lastError = spooler_errors::FileExists;
            return false;
        }
    FormInfo1 added = form;
    // The caller's flags are dropped; otherwise a form added as built in could not be deleted.
    added.Flags = 0;
    st.forms.append(added);
    return true;
}

bool QtSpooler::findForm(const QString &printerName, const QString &formName, FormInfo1 *form) const
{
    auto it = m_printers.constFind(printerName);
    // A printer not used yet gets the same list state() would give it, without being inserted by
    // this const lookup.
    const QList<FormInfo1> forms = it == m_printers.constEnd() ? standardForms() : it->forms;
    // The device settings hold at most 32 bytes of the name: a form whose
    // name was cut there is still found by its first 32 bytes.
    const QByteArray wanted = toCodePage936(formName);
    // The first match in list order wins. For a 40-letter ASCII name cut to 31 bytes, the stored
    // name is cut to 31 as well and then compared, here with case counting.
    for (const FormInfo1 &f : forms) {
        const bool same = f.pName.compare(formName, Qt::CaseInsensitive) == 0
            || (wanted.size() >= 31 && cutCodePage936(toCodePage936(f.pName), wanted.size()) == wanted);
        if (same) {
            if (form)
                *form = f;
            return true;
        }
    }
    return false;
}

}  // namespace zpchj::print
