#include "print/qt_surface.h"

#include "core/directional_formatting.h"
#include "core/runtime_error.h"
#include "fonts/font_mapping.h"
#include "print/face_runs.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QFile>
#include <QStringDecoder>

#include <cmath>

namespace zpchj::print {

using fonts::mappedFont;

namespace {

// Lines are as thick as one dot of a 600 dpi printer, the resolution the
// stationery layouts were drawn for.
constexpr double kLineWidthPixels = QtSurface::kResolution / 600.0;

double pageWidthMm(const QPageSize &size)
{
    return size.definitionUnits() == QPageSize::Millimeter ? size.definitionSize().width()
                                                             : size.size(QPageSize::Millimeter).width();
}

double pageHeightMm(const QPageSize &size)
{
    return size.definitionUnits() == QPageSize::Millimeter ? size.definitionSize().height()
                                                             : size.size(QPageSize::Millimeter).height();
}

// What of a text goes onto the paper: everything but the directional
// formatting characters, which would let a name print in another order than
// it reads in the dialog.
QString printedText(const QString &text) { return withoutDirectionalFormatting(text); }

int mmToTwips(double mm) { return int(std::nearbyint(mm / 25.4 * kTwipsPerInch)); }

// Nothing is drawn farther than 10 m from the page's corner: it could not be
// on any sheet, and Qt's PDF writer writes coordinates of some 2^31 device
// pixels and more as broken numbers that spoil the whole page ("Illegal
// character ')'" for a shift of 1e18). Such a drawing is refused, never
// written; the print jobs refuse the shifts that would lead there first.
constexpr double kFarthestDrawingPixels = 10'000 / 25.4 * QtSurface::kResolution;

void checkDrawable(double x, double y)
{
    if (!(std::fabs(x) <= kFarthestDrawingPixels) || !(std::fabs(y) <= kFarthestDrawingPixels))
        throw RuntimeError(errors::kInvalidArgument, "a position more than 10 m off the page is not drawn");
}

QPageSize customPage(double widthMm, double heightMm, const QString &name = {})
{
    return QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter, name, QPageSize::ExactMatch);
}

// Qt writes each page's box in whole points ("/MediaBox [0 0 624.000000
// 791.000000]" for 220 x 279 mm) and draws from the top of that box. The box
// is rewritten in place, same length, to the exact sheet: its top edge stays
// where the drawing counts from, its bottom and right edges move to the
// exact size. Nothing else in the file changes, so its cross-reference table
// stays valid. The file is read a block at a time, so that a document of
// thousands of pages is never held in memory whole.

// "<digits>.<digits>" at data[at]: its value, and `at` moved past it.
bool readDecimal(const QByteArray &data, qsizetype &at, double &value)
{
    const qsizetype start = at;
    auto digits = [&] {
        const qsizetype from = at;
        while (at < data.size() && data[at] >= '0' && data[at] <= '9')
            ++at;
        return at > from;
    };
    if (!digits() || at >= data.size() || data[at] != '.')
        return false;
    ++at;
    if (!digits())
        return false;
    value = QByteArray::fromRawData(data.constData() + start, at - start).toDouble();
    return true;
}

void exactMediaBoxes(const QString &file, const std::vector<QPageSize> &pages)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return;
    static const QByteArray key = "/MediaBox [0 0 ";
    constexpr qint64 Block = 1 << 20;
    constexpr qsizetype Overlap = 128;  // longer than any box, so none is missed at a block's end
    size_t page = 0;
    qint64 blockStart = 0;
    while (page < pages.size() && f.seek(blockStart)) {
        const QByteArray data = f.read(Block);
        if (data.isEmpty())
            return;
        const bool last = data.size() < Block;
        // Boxes starting in the overlap are left to the next block.
        const qsizetype limit = last ? data.size() : data.size() - Overlap;
        for (qsizetype at = data.indexOf(key); at >= 0 && at < limit && page < pages.size();
             at = data.indexOf(key, at + 1)) {
            qsizetype end = at + key.size();
            double w = 0, h = 0;
            if (!readDecimal(data, end, w) || end >= data.size() || data[end++] != ' ' || !readDecimal(data, end, h)
                || end >= data.size() || data[end++] != ']')
                continue;
            const QSizeF exact(pageWidthMm(pages[page]) / 25.4 * 72, pageHeightMm(pages[page]) / 25.4 * 72);
            ++page;
            if (std::abs(exact.width() - w) >= 1 || std::abs(exact.height() - h) >= 1)
                continue;  // not the box of this page size
            const qsizetype length = end - at;
            QByteArray exactBox = "/MediaBox [0 " + QByteArray::number(h - exact.height(), 'f', 4) + ' '
                + QByteArray::number(exact.width(), 'f', 4) + ' ' + QByteArray::number(h, 'g', 10) + ']';
            if (exactBox.size() > length)
                continue;
            exactBox.insert(exactBox.size() - 1, QByteArray(length - exactBox.size(), ' '));
            if (!f.seek(blockStart + at) || f.write(exactBox) != exactBox.size())
                return;
        }
        if (last)
            return;
        blockStart += limit;
    }
}

}  // namespace

QtSurface::QtSurface(QString deviceName, std::unique_ptr<PrintDestination> destination)
    : m_deviceName(std::move(deviceName)), m_destination(std::move(destination)),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setResolution(kResolution);
    m_printer->setFullPage(true);
    m_printer->setPageLayout(QPageLayout(m_pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

QtSurface::~QtSurface() { abandonDocument(); }

void QtSurface::setScaleMode(int mode)
{
    if (mode != kScaleTwips && mode != kScalePoints && mode != kScalePixels && mode != kScaleMillimetres
        && mode != kScaleCentimetres)
        throw RuntimeError(errors::kInvalidArgument, "unsupported scale mode");
    m_scaleMode = mode;
}

void QtSurface::setFontName(const QString &face)
{
    m_fontName = face;
}

void QtSurface::setFontSize(float points)
{
    if (!(points > 0) || points > 2048)
        throw RuntimeError(errors::kInvalidArgument, "font size out of range");
    m_fontSize = points;
}

void QtSurface::setFontBold(bool bold) { m_bold = bold; }

const QtSurface::FontInUse &QtSurface::fontInUse() const
{
    const FontKey key{fonts::mappedFamily(m_fontName), m_fontSize, m_bold};
    if (auto it = m_fontsInUse.constFind(key); it != m_fontsInUse.constEnd())
        return *it;
    if (m_fontsInUse.size() >= 64)
        m_fontsInUse.clear();  // a layout uses a handful; never let them pile up
    // A font made for the printer's resolution shares its glyph data with
    // the painter's and the metrics' copies instead of each making its own.
    const QFont font(mappedFont(m_fontName, m_fontSize, m_bold), m_printer.get());
    return *m_fontsInUse.insert(key, FontInUse{font, QFontMetricsF(font, m_printer.get()), faceCoverage(font),
                                                std::make_shared<PlainGlyphs>(font, m_plainFaces)});
}

double QtSurface::unitToPixels(double value) const
{
    return value * twipsPerUnit(m_scaleMode, TwipsPerPixelX()) / TwipsPerPixelX();
}

double QtSurface::pixelsToUnit(double pixels) const
{
    return pixels * TwipsPerPixelX() / twipsPerUnit(m_scaleMode, TwipsPerPixelX());
}

QMarginsF QtSurface::marginsMm() const
{
    const QString key = m_pageSize.key() + QString::number(pageWidthMm(m_pageSize)) + u'x'
        + QString::number(pageHeightMm(m_pageSize));
    if (auto it = m_marginCache.constFind(key); it != m_marginCache.constEnd())
        return *it;
    QMarginsF m = m_destination->printableMargins(m_pageSize);
    m_marginCache.insert(key, m);
    return m;
}

double QtSurface::lineWidth(const FontInUse &font, const QString &line) const
{
    // The usual line is plain, measured from its glyphs; another one all in
    // the mapped face is laid out in it alone; one with a character the face
    // lacks, run by run as it is drawn.
    if (double width = 0; font.plain->width(line, &width))
        return width;
    if (coveredWhole(font.coverage, line))
        return font.metrics.horizontalAdvance(line);
    return faceRunsWidth(faceRuns(font.font, line), m_printer.get());
}

double QtSurface::TextWidth(const QString &text)
{
    // Measured exactly as Print draws it.
    const FontInUse &font = fontInUse();
    const QString printed = printedText(text);
    if (!printed.contains(u'\n'))
        return pixelsToUnit(lineWidth(font, printed));  // one line, the usual case
    double widest = 0;
    for (const QString &line : printed.split(u'\n'))
        widest = std::max(widest, lineWidth(font, line));
    return pixelsToUnit(widest);
}

double QtSurface::TextHeight(const QString &text)
{
    const QFontMetricsF &fm = fontInUse().metrics;
    return pixelsToUnit(fm.height() * (text.count(u'\n') + 1));
}

void QtSurface::beginDocument()
{
    if (m_startFailed)
        throw RuntimeError(errors::kPrinterError, m_lastError.toStdString());
    m_lastError.clear();
    m_lastDelivery = {};
    try {
        m_destination->check();
        m_file = m_destination->beginJob(m_jobTitle);
    } catch (const std::exception &e) {
        m_startFailed = true;
        m_lastError = QString::fromStdString(e.what());
        throw;
    } catch (...) {
        m_startFailed = true;
        m_lastError = QStringLiteral("%1: 无法开始打印").arg(m_deviceName);
        throw;
    }
    m_docPageSize = m_pageSize;
    m_docPages = {m_pageSize};
    m_printer->setOutputFileName(m_file);
    m_printer->setDocName(m_jobTitle);
    m_printer->setCreator(QStringLiteral("zpchj"));
    m_printer->setFullPage(true);
    m_printer->setPageLayout(QPageLayout(m_pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    m_pagePending = false;
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(m_printer.get())) {
        m_destination->abortJob(m_file);
        m_file.clear();
        m_lastError = QStringLiteral("%1: 无法开始打印").arg(m_deviceName);
        m_startFailed = true;
        throw RuntimeError(errors::kPrinterError, m_lastError.toStdString());
    }
    m_painter = std::move(painter);
    m_painterFont = QFont();
    const QMarginsF m = marginsMm();
    m_painter->translate(m.left() / 25.4 * kResolution, m.top() / 25.4 * kResolution);
}

QPainter &QtSurface::painter()
{
    if (!m_painter)
        beginDocument();
    return *m_painter;
}

void QtSurface::abandonDocument()
{
    if (!m_painter)
        return;
    m_painter->end();
    m_painter.reset();
    m_destination->abortJob(m_file);
    m_file.clear();
}

void QtSurface::drawLine(QPainter &painter, const FontInUse &font, const QPointF &origin, const QString &line)
{
    if (font.plain->draw(painter, origin, line))
        return;  // the painter's font stays as it was
    if (coveredWhole(font.coverage, line)) {
        // Giving the painter a font, even the one it has, costs it a fresh
        // lookup of the font's glyphs at the next text.
        if (!m_painterFont.isCopyOf(font.font)) {
            painter.setFont(font.font);
            m_painterFont = font.font;
        }
        painter.drawText(origin, line);
        return;
    }
    drawFaceRuns(painter, origin, faceRuns(font.font, line));
    m_painterFont = QFont();  // the painter now has the last run's face
}

void QtSurface::Print(const QString &text)
{
    checkDrawable(unitToPixels(m_x), unitToPixels(m_y));
    QPainter &p = painter();
    const FontInUse &font = fontInUse();
    const QFontMetricsF &fm = font.metrics;
    p.setPen(Qt::black);
    double y = unitToPixels(m_y);
    const double x = unitToPixels(m_x);
    const QString printed = printedText(text);
    if (!printed.contains(u'\n')) {
        drawLine(p, font, QPointF(x, y + fm.ascent()), printed);  // one line, the usual case
        y += fm.height();
    } else {
        for (const QString &line : printed.split(u'\n')) {
            drawLine(p, font, QPointF(x, y + fm.ascent()), line);
            y += fm.height();
        }
    }
    // As after a printed line: back to the left edge, one line down.
    m_x = 0;
    m_y = pixelsToUnit(y);
}

void QtSurface::Line(double x1, double y1, double x2, double y2, bool box)
{
    checkDrawable(unitToPixels(x1), unitToPixels(y1));
    checkDrawable(unitToPixels(x2), unitToPixels(y2));
    QPainter &p = painter();
    QPen pen(Qt::black, kLineWidthPixels, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF a(unitToPixels(x1), unitToPixels(y1));
    const QPointF b(unitToPixels(x2), unitToPixels(y2));
    if (box)
        p.drawRect(QRectF(a, b).normalized());
    else
        p.drawLine(a, b);
}

void QtSurface::applyPendingPage()
{
    if (!m_pagePending)
        return;
    m_printer->setPageLayout(QPageLayout(m_pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    m_pagePending = false;
}

void QtSurface::NewPage()
{
    if (!m_painter) {
        beginDocument();  // the first page of a fresh document is the new page
        return;
    }
    applyPendingPage();
    m_docPages.push_back(m_pageSize);
    if (!m_printer->newPage()) {
        m_lastError = QStringLiteral("%1: 无法开始新的一页").arg(m_deviceName);
        throw RuntimeError(errors::kPrinterError, m_lastError.toStdString());
    }
    m_painter->resetTransform();
    const QMarginsF m = marginsMm();
    m_painter->translate(m.left() / 25.4 * kResolution, m.top() / 25.4 * kResolution);
    m_x = m_y = 0;
}

void QtSurface::EndDoc()
{
    if (!m_painter) {
        // A document that never started went nowhere; one without any
        // output is no job at all.
        if (std::exchange(m_startFailed, false))
            throw RuntimeError(errors::kPrinterError, m_lastError.toStdString());
        return;
    }
    const bool written = m_painter->end();
    m_painter.reset();
    const QString file = std::exchange(m_file, QString());
    if (!written || m_printer->printerState() == QPrinter::Error) {
        m_destination->abortJob(file);
        m_lastError = QStringLiteral("%1: 打印文件写入失败").arg(m_deviceName);
        throw RuntimeError(errors::kPrinterError, m_lastError.toStdString());
    }
    exactMediaBoxes(file, m_docPages);
    try {
        m_lastDelivery = m_destination->finishJob(file, m_jobTitle, m_docPageSize);
        m_lastDelivery.pages = int(m_docPages.size());
    } catch (const RuntimeError &e) {
        m_lastError = QString::fromStdString(e.what());
        throw;
    }
    m_x = m_y = 0;
}

void QtSurface::setPageSize(const QPageSize &size)
{
    if (!size.isValid())
        throw RuntimeError(errors::kInvalidArgument, "invalid paper size");
    m_pageSize = size;
    if (m_painter)
        m_pagePending = true;
    else
        m_printer->setPageLayout(QPageLayout(m_pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

int QtSurface::Width() const { return mmToTwips(pageWidthMm(m_pageSize)); }
int QtSurface::Height() const { return mmToTwips(pageHeightMm(m_pageSize)); }

void QtSurface::setWidth(int twips)
{
    if (twips <= 0)
        throw RuntimeError(errors::kInvalidArgument, "paper width must be positive");
    setPageSize(customPage(twips * 25.4 / kTwipsPerInch, pageHeightMm(m_pageSize)));
}

void QtSurface::setHeight(int twips)
{
    if (twips <= 0)
        throw RuntimeError(errors::kInvalidArgument, "paper height must be positive");
    setPageSize(customPage(pageWidthMm(m_pageSize), twips * 25.4 / kTwipsPerInch));
}

double QtSurface::ScaleWidth() const
{
    const QMarginsF m = marginsMm();
    const double mm = pageWidthMm(m_pageSize) - m.left() - m.right();
    return mm / 25.4 * kTwipsPerInch / twipsPerUnit(m_scaleMode, TwipsPerPixelX());
}

double QtSurface::ScaleHeight() const
{
    const QMarginsF m = marginsMm();
    const double mm = pageHeightMm(m_pageSize) - m.top() - m.bottom();
    return mm / 25.4 * kTwipsPerInch / twipsPerUnit(m_scaleMode, TwipsPerPixelY());
}

DeviceContext *QtSurface::hDC()
{
    // The document starts with the first drawing on the context, so that
    // new device settings (a paper form) still apply to the first page.
    return &m_dc;
}

// ---- device context -------------------------------------------------------

DeviceContext::Handle QtDeviceContext::CreateFontIndirect(const LogFont &font)
{
    Handle h = m_nextHandle++;
    m_fonts.insert(h, font);
    return h;
}

DeviceContext::Handle QtDeviceContext::SelectObject(Handle object)
{
    if (object != 1 && !m_fonts.contains(object))
        return 0;
    return std::exchange(m_selected, object);
}

bool QtDeviceContext::DeleteObject(Handle object)
{
    if (object == m_selected)
        return false;  // still selected
    return m_fonts.remove(object) > 0;
}

bool QtDeviceContext::TextOut(int x, int y, const QByteArray &text, int count)
{
    if (count < 0 || count > text.size())
        return false;
    if (!(std::fabs(double(x)) <= kFarthestDrawingPixels) || !(std::fabs(double(y)) <= kFarthestDrawingPixels))
        return false;  // off any sheet (see checkDrawable)
    QPainter &p = m_surface.painter();
    const LogFont lf = m_fonts.value(m_selected);
    QFont font;
    double angle = 0;
    if (m_selected != 1) {
        auto decodeName = QStringDecoder("GBK");
        const QByteArray nameBytes(lf.lfFaceName.data(), int(qstrnlen(lf.lfFaceName.data(), lf.lfFaceName.size())));
        font = mappedFont(decodeName(nameBytes), 12, lf.lfWeight >= 600, lf.lfItalic != 0);
        font.setWeight(QFont::Weight(std::clamp(lf.lfWeight == 0 ? 400 : lf.lfWeight, 1, 1000)));
        font.setUnderline(lf.lfUnderline != 0);
        font.setStrikeOut(lf.lfStrikeOut != 0);
        if (lf.lfHeight < 0) {
            font.setPixelSize(-lf.lfHeight);  // character height = em size
        } else if (lf.lfHeight > 0) {
            // Cell height: ascent plus descent.
            QFont probe = font;
            probe.setPixelSize(1000);
            QFontMetricsF fm(probe, p.device());
            font.setPixelSize(std::max(1, int(std::lround(lf.lfHeight * 1000.0 / fm.height()))));
        } else {
            font.setPixelSize(int(std::lround(12.0 / 72.0 * QtSurface::kResolution)));
        }
        angle = lf.lfEscapement / 10.0;
    } else {
        font = mappedFont(QStringLiteral("宋体"), 12);
    }
    auto decode = QStringDecoder("GBK");
    const QString s = printedText(decode(text.left(count)));
    QFontMetricsF fm(font, p.device());
    p.save();
    p.setFont(font);
    p.setPen(Qt::black);
    // The point is the top-left corner of the text; the text runs
    // counter-clockwise from the horizontal by the escapement.
    p.translate(x, y);
    p.rotate(-angle);
    drawFaceRuns(p, QPointF(0, fm.ascent()), faceRuns(font, s));
    p.restore();
    return true;
}

bool QtDeviceContext::ResetDC(const DevMode &settings)
{
    if (!(settings.dmFields & DM_FORMNAME))
        return true;  // nothing this surface changes
    Spooler *spooler = m_surface.spooler();
    if (!spooler)
        return false;
    auto decode = QStringDecoder("GBK");
    const QString name = decode(QByteArray(settings.dmFormName.data(),
                                           int(qstrnlen(settings.dmFormName.data(), settings.dmFormName.size()))));
    FormInfo1 form;
    if (!spooler->findForm(m_surface.DeviceName(), name, &form) || form.width <= 0 || form.height <= 0)
        return false;
    m_surface.setPageSize(customPage(form.width / 1000.0, form.height / 1000.0, form.pName));
    return true;
}

}  // namespace zpchj::print
