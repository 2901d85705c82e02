#include "tests/support/recording_surface.h"

#include "core/directional_formatting.h"
#include "core/runtime_error.h"

#include <QStringDecoder>

#include <cmath>
#include <cstring>
#include <memory>

namespace zpchj::print {

RecordingSurface::RecordingSurface(QString deviceName) : m_deviceName(std::move(deviceName)) {}

void RecordingSurface::check(const char *operation) const
{
    if (m_failing.contains(QLatin1String(operation)))
        throw RuntimeError(errors::kInvalidArgument, std::string("recording surface: ") + operation + " fails");
}

double RecordingSurface::toUnit(double twips) const
{
    return twips / twipsPerUnit(m_scaleMode, m_twipsPerPixel);
}

RecordedItem &RecordingSurface::record(RecordedItem::Kind kind)
{
    RecordedItem &item = m_items.emplace_back();
    item.kind = kind;
    item.page = m_page;
    item.scaleMode = m_scaleMode;
    return item;
}

void RecordingSurface::setScaleMode(int mode)
{
    check("setScaleMode");
    if (mode != kScaleTwips && mode != kScalePoints && mode != kScalePixels && mode != kScaleMillimetres
        && mode != kScaleCentimetres)
        throw RuntimeError(errors::kInvalidArgument, "unsupported scale mode");
    m_scaleMode = mode;
}

void RecordingSurface::setFontName(const QString &face) { check("setFontName"); m_fontName = face; }
void RecordingSurface::setFontSize(float points) { check("setFontSize"); m_fontSize = points; }
void RecordingSurface::setFontBold(bool bold) { check("setFontBold"); m_bold = bold; }
void RecordingSurface::setCurrentX(double x) { check("setCurrentX"); m_x = x; }
void RecordingSurface::setCurrentY(double y) { check("setCurrentY"); m_y = y; }

double RecordingSurface::TextWidth(const QString &text)
{
    check("TextWidth");
    double ems = 0;
    const QString printed = withoutDirectionalFormatting(text);
    for (qsizetype i = 0; i < printed.size(); ++i) {
        ems += printed[i].unicode() < 0x80 ? 0.5 : 1.0;
        if (printed[i].isHighSurrogate() && i + 1 < printed.size() && printed[i + 1].isLowSurrogate())
            ++i;  // a character outside the Basic Multilingual Plane is one character
    }
    return toUnit(ems * m_fontSize * 20.0);
}

double RecordingSurface::TextHeight(const QString &)
{
    check("TextHeight");
    return toUnit(m_fontSize * 20.0);
}

void RecordingSurface::Print(const QString &text)
{
    check("Print");
    RecordedItem &item = record(RecordedItem::Kind::Text);
    item.fontName = m_fontName;
    item.fontSize = m_fontSize;
    item.bold = m_bold;
    item.x = m_x;
    item.y = m_y;
    item.text = withoutDirectionalFormatting(text);
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2, bool box)
{
    check("Line");
    RecordedItem &item = record(box ? RecordedItem::Kind::Box : RecordedItem::Kind::Line);
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
}

void RecordingSurface::NewPage()
{
    check("NewPage");
    record(RecordedItem::Kind::NewPage);
    ++m_page;
}

void RecordingSurface::EndDoc()
{
    check("EndDoc");
    record(RecordedItem::Kind::EndDoc);
    m_ended = true;
}

Delivery RecordingSurface::lastDelivery() const
{
    if (!m_ended)
        return {};
    if (m_delivery)
        return *m_delivery;
    Delivery d;
    d.pages = pageCount();
    return d;
}

bool RecordingSurface::setCopies(int copies)
{
    check("setCopies");
    m_copiesAsked = copies;
    return copies == 1 || m_makesCopies;
}

int RecordingSurface::Width() const { check("Width"); return m_width; }
void RecordingSurface::setWidth(int twips) { check("setWidth"); m_width = twips; }
int RecordingSurface::Height() const { check("Height"); return m_height; }
void RecordingSurface::setHeight(int twips) { check("setHeight"); m_height = twips; }
double RecordingSurface::ScaleWidth() const
{
    check("ScaleWidth");
    return toUnit(m_width - (m_margins.left() + m_margins.right()) / 25.4 * kTwipsPerInch);
}

double RecordingSurface::ScaleHeight() const
{
    check("ScaleHeight");
    return toUnit(m_height - (m_margins.top() + m_margins.bottom()) / 25.4 * kTwipsPerInch);
}

DeviceContext *RecordingSurface::hDC()
{
    check("hDC");
    return this;
}

DeviceContext::Handle RecordingSurface::CreateFontIndirect(const LogFont &font)
{
    check("CreateFontIndirect");
    Handle h = m_nextHandle++;
    m_fonts[h] = font;
    m_created.push_back(font);
    return h;
}

DeviceContext::Handle RecordingSurface::SelectObject(Handle object)
{
    check("SelectObject");
    if (object != 1 && !m_fonts.count(object))
        return 0;
    Handle previous = m_selected;
    m_selected = object;
    return previous;
}

bool RecordingSurface::TextOut(int x, int y, const QByteArray &text, int count)
{
    check("TextOut");
    RecordedItem &item = record(RecordedItem::Kind::DcText);
    item.x = x;
    item.y = y;
    item.bytes = text;
    item.count = count;
    item.text = withoutDirectionalFormatting(fromDeviceText(text.left(count)));
    if (auto it = m_fonts.find(m_selected); it != m_fonts.end())
        item.logFont = it->second;
    return true;
}

bool RecordingSurface::DeleteObject(Handle object)
{
    check("DeleteObject");
    if (object == m_selected)
        return false;  // a selected object cannot be deleted
    return m_fonts.erase(object) > 0;
}

namespace {

std::vector<RecordedItem> itemsOf(const std::vector<RecordedItem> &items, RecordedItem::Kind kind)
{
    std::vector<RecordedItem> out;
    for (const auto &i : items)
        if (i.kind == kind)
            out.push_back(i);
    return out;
}

}  // namespace

std::vector<RecordedItem> RecordingSurface::texts() const { return itemsOf(m_items, RecordedItem::Kind::Text); }

std::vector<RecordedItem> RecordingSurface::deviceTexts() const
{
    return itemsOf(m_items, RecordedItem::Kind::DcText);
}

RecordingPrinters::RecordingPrinters(const QStringList &names)
{
    for (const QString &n : names)
        m_surfaces.push_back(std::make_unique<RecordingSurface>(n));
    m_current = m_surfaces.empty() ? -1 : 0;
}

QString RecordingPrinters::deviceName(int position) const
{
    if (position < 0 || position >= count())
        throw RuntimeError(errors::kSubscriptOutOfRange, "no printer at that position");
    return m_surfaces[position]->DeviceName();
}

bool RecordingPrinters::setCurrent(int position)
{
    if (position < 0 || position >= count() || m_gone.count(position))
        return false;
    m_current = position;
    return true;
}

bool RecordingSurface::ResetDC(const DevMode &settings)
{
    check("ResetDC");
    m_reset.push_back(settings);
    if (!m_spooler || !(settings.dmFields & DM_FORMNAME))
        return false;
    const QString name = fromCodePage936(
        QByteArray(settings.dmFormName.data(), int(qstrnlen(settings.dmFormName.data(), settings.dmFormName.size()))));
    FormInfo1 form;
    if (!m_spooler->findForm(m_deviceName, name, &form))
        return false;
    // thousandths of a millimetre -> twips
    m_width = int(std::lround(form.width / 25400.0 * kTwipsPerInch));
    m_height = int(std::lround(form.height / 25400.0 * kTwipsPerInch));
    return true;
}

// ---- RecordingSpooler ---------------------------------------------------------

RecordingSpooler::Printer *RecordingSpooler::open(PrinterHandle printer)
{
    auto it = m_open.find(printer);
    if (it == m_open.end()) {
        m_lastError = 6;
        return nullptr;
    }
    return &printers[it->second];
}

bool RecordingSpooler::OpenPrinter(const QString &name, PrinterHandle *printer)
{
    calls << QStringLiteral("OpenPrinter ") + name;
    *printer = 0;
    auto it = printers.find(name);
    if (it == printers.end() || !it->second.opens) {
        m_lastError = 1801;
        return false;
    }
    *printer = m_next++;
    m_open[*printer] = name;
    ++openHandles;
    return true;
}

bool RecordingSpooler::ClosePrinter(PrinterHandle printer)
{
    calls << QStringLiteral("ClosePrinter");
    if (!m_open.erase(printer))
        return false;
    --openHandles;
    return true;
}

int RecordingSpooler::DocumentProperties(uint32_t, PrinterHandle printer, const QString &, DevMode *out,
                                         const DevMode *in, int mode)
{
    calls << QStringLiteral("DocumentProperties %1").arg(mode);
    Printer *p = open(printer);
    if (!p)
        return -1;
    if (mode == 0)
        return 124 + 4;
    if (!out)
        return -1;
    DevMode current;
    const QByteArray dev = cutCodePage936(toCodePage936(m_open[printer]), 31);
    std::memcpy(current.dmDeviceName.data(), dev.constData(), dev.size());
    current.dmDriverExtra = 4;
    current.dmFields = DM_FORMNAME | 0x1 | 0x2;  // orientation, paper size, form name
    current.reserved.fill('r');                  // driver values the caller must carry along
    const QByteArray form = toCodePage936(p->formInUse);
    std::memcpy(current.dmFormName.data(), form.constData(), std::min<qsizetype>(form.size(), 31));
    current.driverExtra = QByteArray("PRIV", 4);
    if (mode & DM_IN_BUFFER) {
        if (!in)
            return -1;
        merged.push_back(*in);
        current = *in;  // this driver takes whatever it is given
    }
    *out = current;
    return IDOK;
}

bool RecordingSpooler::DeleteForm(PrinterHandle printer, const QString &formName)
{
    calls << QStringLiteral("DeleteForm ") + formName;
    Printer *p = open(printer);
    if (!p)
        return false;
    for (qsizetype i = 0; i < p->forms.size(); ++i)
        if (p->forms[i].pName == formName) {
            p->forms.removeAt(i);
            return true;
        }
    m_lastError = 1902;
    return false;
}

bool RecordingSpooler::AddForm(PrinterHandle printer, int level, const FormInfo1 &form)
{
    calls << QStringLiteral("AddForm ") + form.pName;
    Printer *p = open(printer);
    if (!p)
        return false;
    if (level != 1 || p->refusesForms) {
        m_lastError = 87;
        return false;
    }
    for (const FormInfo1 &f : p->forms)
        if (f.pName == form.pName) {
            m_lastError = 80;
            return false;
        }
    p->forms.append(form);
    return true;
}

uint32_t RecordingSpooler::GetLastError() const
{
    const_cast<RecordingSpooler *>(this)->calls << QStringLiteral("GetLastError");
    return m_lastError;
}

bool RecordingSpooler::findForm(const QString &printerName, const QString &formName, FormInfo1 *form) const
{
    auto it = printers.find(printerName);
    if (it == printers.end())
        return false;
    const QByteArray wanted = toCodePage936(formName);
    for (const FormInfo1 &f : it->second.forms)
        if (f.pName == formName || (wanted.size() >= 32 && toCodePage936(f.pName).startsWith(wanted))) {
            if (form)
                *form = f;
            return true;
        }
    return false;
}

}  // namespace zpchj::print
