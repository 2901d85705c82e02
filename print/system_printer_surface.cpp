// SPDX-License-Identifier: Apache-2.0
#include "print/system_printer_surface.h"

#include "core/directional_formatting.h"
#include "core/runtime_error.h"
#include "fonts/font_mapping.h"
#include "print/face_runs.h"
#include "destinations/printer_list.h"
#include "fonts/face_names.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>

#include <cmath>

namespace zpchj::print {

using namespace destinations;

using pdf::PdfWriter;

using fonts::mappedFont;

namespace {

// Lines are as thick as one dot of a 600 dpi printer, the resolution the
// stationery layouts were drawn for.
constexpr double kLineWidthPixels = SystemPrinterSurface::kResolution / 600.0;

// Points in one device pixel.
constexpr double kPointsPerPixel = 72.0 / SystemPrinterSurface::kResolution;

double mmToPoints(double mm)
{
    return mm / 25.4 * 72;
}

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
QString printedText(const QString &text)
{
    return withoutDirectionalFormatting(text);
}

int mmToTwips(double mm)
{
    return int(std::nearbyint(mm / 25.4 * kTwipsPerInch));
}

// Nothing is drawn farther than 10 m from the page's corner: it could not be
// on any sheet, and numbers of that size go beyond what PDF readers and
// printer drivers take (a page drawn with a shift of 1e18 was one no reader
// could open). Such a drawing is left out, never written; the dialogs refuse
// the shifts that would lead there first.
constexpr double kFarthestDrawingPixels = 10'000 / 25.4 * SystemPrinterSurface::kResolution;

bool drawable(double x, double y)
{
    return std::fabs(x) <= kFarthestDrawingPixels && std::fabs(y) <= kFarthestDrawingPixels;
}

QPageSize customPage(double widthMm, double heightMm, const QString &name = {})
{
    return QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter, name, QPageSize::ExactMatch);
}

}  // namespace

SystemPrinterSurface::SystemPrinterSurface(QString deviceName, std::unique_ptr<PrintDestination> destination)
    : m_deviceName(std::move(deviceName)), m_destination(std::move(destination))
{
}

SystemPrinterSurface::~SystemPrinterSurface()
{
    abandonDocument();
}

void SystemPrinterSurface::setUnit(int mode)
{
    if (mode != kUnitTwips && mode != kUnitPoints && mode != kUnitPixels && mode != kUnitMillimetres
        && mode != kUnitCentimetres)
        throw RuntimeError(errors::kInvalidArgument, "unsupported unit");
    m_unit = mode;
}

void SystemPrinterSurface::setFontName(const QString &face)
{
    m_fontName = face;
    m_fontNow = nullptr;
}

void SystemPrinterSurface::setFontSize(float points)
{
    if (!(points > 0) || points > 2048)
        throw RuntimeError(errors::kInvalidArgument, "font size out of range");
    m_fontSize = points;
    m_fontNow = nullptr;
}

void SystemPrinterSurface::setFontBold(bool bold)
{
    m_bold = bold;
    m_fontNow = nullptr;
}

const SystemPrinterSurface::FontInUse &SystemPrinterSurface::fontInUse() const
{
    const uint64_t mapping = fonts::fontMappingGeneration();
    if (m_fontNow && m_fontNowMapping == mapping)
        return *m_fontNow;
    if (m_fontNowMapping != mapping)
        m_recentFonts.fill({});
    m_fontNowMapping = mapping;
    for (const RecentFont &r : m_recentFonts)
        if (r.font && r.size == m_fontSize && r.bold == m_bold && r.name == m_fontName)
            return *(m_fontNow = r.font);
    auto remember = [&](const FontInUse *font) {
        m_recentFonts[m_recentNext] = {m_fontName, m_fontSize, m_bold, font};
        m_recentNext = (m_recentNext + 1) % m_recentFonts.size();
        return font;
    };
    const FontKey key{fonts::mappedFamily(m_fontName), m_fontSize, m_bold};
    if (auto it = m_fontsInUse.constFind(key); it != m_fontsInUse.constEnd())
        return *(m_fontNow = remember(&*it));
    m_recentFonts.fill({});  // the entries move as one is added
    if (m_fontsInUse.size() >= 64)
        m_fontsInUse.clear();  // a layout uses a handful; never let them pile up
    // A font made for the printer's resolution shares its glyph data with
    // the metrics' copies instead of each making its own.
    const QFont font(mappedFont(m_fontName, m_fontSize, m_bold), &m_device);
    const QFontMetricsF metrics(font, &m_device);
    FontInUse made{font, metrics, faceCoverage(font), std::make_shared<PlainGlyphs>(font, m_plainFaces)};
    made.ascent = metrics.ascent();
    made.height = metrics.height();
    return *(m_fontNow = remember(&*m_fontsInUse.insert(key, std::move(made))));
}

double SystemPrinterSurface::unitToPixels(double value) const
{
    return value * twipsPerUnit(m_unit, pixelWidthTwips()) / pixelWidthTwips();
}

double SystemPrinterSurface::pixelsToUnit(double pixels) const
{
    return pixels * pixelWidthTwips() / twipsPerUnit(m_unit, pixelWidthTwips());
}

const PaperChoice &SystemPrinterSurface::paper() const
{
    if (m_paperNow)
        return *m_paperNow;
    const QString key = m_pageSize.key() + QString::number(pageWidthMm(m_pageSize)) + u'x'
        + QString::number(pageHeightMm(m_pageSize));
    if (auto it = m_paperCache.constFind(key); it != m_paperCache.constEnd())
        return m_paperNow.emplace(*it);
    try {
        // Only an answer is kept: a printer that did not answer is asked again.
        return m_paperNow.emplace(*m_paperCache.insert(key, m_destination->paperFor(m_pageSize)));
    } catch (const std::exception &e) {
        m_paperProblem = QString::fromUtf8(e.what());
    } catch (...) {
        m_paperProblem = QStringLiteral("%1：读不到打印机的可打印区域").arg(m_deviceName);
    }
    throw RuntimeError(errors::kPrinterError, m_paperProblem.toStdString());
}

bool SystemPrinterSurface::setCopies(int copies)
{
    if (copies != 1 && !m_destination->makesCopies())
        return false;
    if (copies < 1 || copies > 999)
        return false;
    m_copies = copies;
    return true;
}

double SystemPrinterSurface::lineWidth(const FontInUse &font, const QString &line) const
{
    // The usual line is plain, measured from its glyphs; another one all in
    // the mapped face is laid out in it alone; one with a character the face
    // lacks, run by run as it is drawn.
    if (double width = 0; font.plain->width(line, &width))
        return width;
    if (coveredWhole(font.coverage, line))
        return font.metrics.horizontalAdvance(line);
    return faceRunsWidth(faceRuns(font.font, line), const_cast<PrinterDots *>(&m_device));
}

double SystemPrinterSurface::textWidth(const QString &text)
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

double SystemPrinterSurface::textHeight(const QString &text)
{
    return pixelsToUnit(fontInUse().height * (text.count(u'\n') + 1));
}

void SystemPrinterSurface::beginDocument()
{
    if (m_startFailed)
        throw RuntimeError(errors::kPrinterError, m_lastError.toStdString());
    m_lastError.clear();
    m_lastDelivery = {};
    try {
        m_destination->check();
        // The sheet and its printable area before anything is drawn on it.
        m_docNote = paper().note;
        m_file = m_destination->beginJob(m_jobTitle);
    } catch (const std::exception &e) {
        m_startFailed = true;
        m_lastError = QString::fromStdString(e.what());
        throw;
    } catch (...) {
        m_startFailed = true;
        m_lastError = QStringLiteral("%1：无法开始打印").arg(m_deviceName);
        throw;
    }
    try {
        m_writer = std::make_unique<PdfWriter>(m_file, m_jobTitle, m_compressionLevel);
    } catch (const std::exception &e) {
        m_destination->abortJob(m_file);
        m_lastError = m_destination->jobFileFailure(m_file, QString::fromStdString(e.what()));
        m_file.clear();
        m_startFailed = true;
        throw RuntimeError(errors::kPrinterError, m_lastError.toStdString());
    }
    m_docPageSize = paper().page;
    m_docPages = 0;
    ++m_documents;
    beginPage();
}

void SystemPrinterSurface::beginPage()
{
    const QPageSize sheet = paper().page;
    m_writer->beginPage(mmToPoints(pageWidthMm(sheet)), mmToPoints(pageHeightMm(sheet)));
    ++m_docPages;
}

PdfWriter &SystemPrinterSurface::writer()
{
    if (!m_writer)
        beginDocument();
    return *m_writer;
}

void SystemPrinterSurface::abandonDocument()
{
    m_copies = 1;
    if (!m_writer)
        return;
    m_writer.reset();
    m_destination->abortJob(m_file);
    m_file.clear();
}

void SystemPrinterSurface::laidOutGlyphs(const QFont &font, const QString &text, double x,
                                         std::vector<GlyphRun> &runs) const
{
    // Laid out as Qt lays it out for measuring; each glyph is given the
    // characters the face's own character map takes to it.
    QTextLayout layout(text, font, const_cast<PrinterDots *>(&m_device));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    const double ascent = line.ascent();
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        // Each glyph stands for the characters from where the one before
        // ended up to the character of the next glyph: one character for
        // most glyphs, several for a ligature such as "ffi".
        QStringList characters;
        std::vector<quint32> characterGlyphs;
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                ? 2
                : 1;
            characters << text.mid(i, length);
            const QList<quint32> g = raw.glyphIndexesForString(characters.last());
            characterGlyphs.push_back(g.size() == 1 ? g[0] : 0);
            i += length;
        }
        std::vector<QString> glyphTexts(size_t(indexes.size()));
        qsizetype at = 0;
        for (qsizetype i = 0; i < indexes.size() && at < characters.size(); ++i) {
            if (characterGlyphs[size_t(at)] == indexes[i] && indexes[i] != 0) {
                glyphTexts[size_t(i)] = characters[at++];
                continue;
            }
            qsizetype end = at + 1;
            if (i + 1 < indexes.size()) {
                while (end < characters.size() && characterGlyphs[size_t(end)] != indexes[i + 1])
                    ++end;
                if (end == characters.size())
                    end = at + 1;  // not in order (right to left): one character each
            } else {
                end = characters.size();
            }
            for (; at < end; ++at)
                glyphTexts[size_t(i)] += characters[at];
        }
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
        GlyphRun out{raw, {}, std::move(glyphTexts)};
        out.glyphs.reserve(size_t(indexes.size()));
        for (qsizetype i = 0; i < indexes.size(); ++i)
            out.glyphs.push_back({indexes[i], x + positions.value(i).x(), positions.value(i).y() - ascent,
                                  out.texts[size_t(i)], advances.value(i).x()});
        runs.push_back(std::move(out));
    }
}

void SystemPrinterSurface::faceRunGlyphs(const QFont &font, const QString &text, std::vector<GlyphRun> &runs) const
{
    // Side by side, each run where the one before ends by its measured
    // width, as faceRunsWidth measures them.
    double x = 0;
    for (const FaceRun &run : faceRuns(font, text)) {
        laidOutGlyphs(run.font, run.text, x, runs);
        x += QFontMetricsF(run.font, const_cast<PrinterDots *>(&m_device)).horizontalAdvance(run.text);
    }
}

void SystemPrinterSurface::lineGlyphs(const FontInUse &font, const QString &line, std::vector<GlyphRun> &runs) const
{
    const std::vector<quint32> *glyphs = nullptr;
    const std::vector<double> *advances = nullptr;
    if (font.plain->glyphs(line, &glyphs, &advances)) {
        // One glyph for each character.
        GlyphRun run{font.plain->rawFont(), {}, {line}};
        run.glyphs.reserve(glyphs->size());
        double x = 0;
        for (size_t i = 0; i < glyphs->size(); ++i) {
            run.glyphs.push_back(
                {(*glyphs)[i], x, 0, QStringView(run.texts[0]).sliced(qsizetype(i), 1), (*advances)[i]});
            x += (*advances)[i];
        }
        if (!run.glyphs.empty())
            runs.push_back(std::move(run));
        return;
    }
    if (coveredWhole(font.coverage, line)) {
        laidOutGlyphs(font.font, line, 0, runs);
        return;
    }
    faceRunGlyphs(font.font, line, runs);
}

void SystemPrinterSurface::drawRuns(std::vector<GlyphRun> &runs, double x, double y, double angle, bool bold)
{
    PdfWriter &w = writer();
    const QMarginsF m = marginsMm();
    const double left = mmToPoints(m.left()), top = mmToPoints(m.top());
    for (GlyphRun &run : runs) {
        if (run.glyphs.empty())
            continue;
        const int face = w.face(run.raw);
        const double size = run.raw.pixelSize() * kPointsPerPixel;
        for (PdfWriter::Glyph &g : run.glyphs) {
            g.x *= kPointsPerPixel;
            g.y *= kPointsPerPixel;
            g.advance *= kPointsPerPixel;
        }
        w.text(face, size, left + x * kPointsPerPixel, top + y * kPointsPerPixel, angle, bold, run.glyphs);
    }
}

void SystemPrinterSurface::drawPlain(const FontInUse &font, QStringView line, const std::vector<quint32> &glyphs,
                                     const std::vector<double> &advances, double x, double y)
{
    // As drawRuns draws the one run lineGlyphs makes of a plain line, with
    // the very same arithmetic, without making the run.
    if (glyphs.empty())
        return;
    PdfWriter &w = writer();
    if (font.document != m_documents) {
        font.pdfFace = w.face(font.plain->rawFont());
        font.document = m_documents;
    }
    const QMarginsF m = marginsMm();
    const double left = mmToPoints(m.left()), top = mmToPoints(m.top());
    const double size = font.plain->rawFont().pixelSize() * kPointsPerPixel;
    m_plainGlyphs.clear();
    double at = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        m_plainGlyphs.push_back(
            {glyphs[i], at * kPointsPerPixel, 0, line.sliced(qsizetype(i), 1), advances[i] * kPointsPerPixel});
        at += advances[i];
    }
    w.text(font.pdfFace, size, left + x * kPointsPerPixel, top + y * kPointsPerPixel, 0, m_bold, m_plainGlyphs);
}

void SystemPrinterSurface::drawText(const QString &text)
{
    if (!drawable(unitToPixels(m_x), unitToPixels(m_y)))
        return;
    writer();
    const FontInUse &font = fontInUse();
    double y = unitToPixels(m_y);
    const double x = unitToPixels(m_x);
    const QString printed = printedText(text);
    std::vector<GlyphRun> runs;
    auto drawOne = [&](const QString &line) {
        const std::vector<quint32> *glyphs = nullptr;
        const std::vector<double> *advances = nullptr;
        if (font.plain->glyphs(line, &glyphs, &advances)) {
            drawPlain(font, line, *glyphs, *advances, x, y + font.ascent);
        } else {
            runs.clear();
            lineGlyphs(font, line, runs);
            drawRuns(runs, x, y + font.ascent, 0, m_bold);
        }
        y += font.height;
    };
    if (!printed.contains(u'\n')) {
        drawOne(printed);  // one line, the usual case
    } else {
        for (const QString &line : printed.split(u'\n'))
            drawOne(line);
    }
    // As after a printed line: back to the left edge, one line down.
    m_x = 0;
    m_y = pixelsToUnit(y);
}

void SystemPrinterSurface::textAtAngle(double x, double y, double angle, const QString &face, int pixelHeight,
                                       bool bold, const QString &text)
{
    if (!drawable(x, y))
        return;  // off any sheet
    writer();
    // The face as the layouts name it, mapped to an installed one; bold as
    // the weight 800, a size of characters in device pixels.
    QFont font = mappedFont(face, 12, bold, false);
    font.setWeight(QFont::Weight(bold ? 800 : 400));
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : int(std::lround(12.0 / 72.0 * kResolution)));
    const QFontMetricsF fm(font, &m_device);
    std::vector<GlyphRun> runs;
    faceRunGlyphs(font, printedText(text), runs);
    // The point is the top-left corner of the text; the text runs
    // counter-clockwise from the horizontal by the angle, its baseline one
    // ascent below the point, square to the text.
    const double a = angle * M_PI / 180;
    drawRuns(runs, x + fm.ascent() * std::sin(a), y + fm.ascent() * std::cos(a), angle, font.bold());
}

void SystemPrinterSurface::drawLine(double x1, double y1, double x2, double y2, bool box)
{
    if (!drawable(unitToPixels(x1), unitToPixels(y1)) || !drawable(unitToPixels(x2), unitToPixels(y2)))
        return;
    PdfWriter &w = writer();
    const QMarginsF m = marginsMm();
    const double left = mmToPoints(m.left()), top = mmToPoints(m.top());
    const double ax = left + unitToPixels(x1) * kPointsPerPixel, ay = top + unitToPixels(y1) * kPointsPerPixel;
    const double bx = left + unitToPixels(x2) * kPointsPerPixel, by = top + unitToPixels(y2) * kPointsPerPixel;
    const double width = kLineWidthPixels * kPointsPerPixel;
    if (box)
        w.rectangle(std::min(ax, bx), std::min(ay, by), std::abs(bx - ax), std::abs(by - ay), width);
    else
        w.line(ax, ay, bx, by, width);
}

void SystemPrinterSurface::newPage()
{
    if (!m_writer) {
        beginDocument();  // the first page of a fresh document is the new page
        return;
    }
    try {
        beginPage();
    } catch (const std::exception &e) {
        m_lastError = m_destination->jobFileFailure(m_file, QString::fromStdString(e.what()));
        throw RuntimeError(errors::kPrinterError, m_lastError.toStdString());
    }
    m_x = m_y = 0;
}

void SystemPrinterSurface::endDocument()
{
    // This document's copies and paper troubles end with it, however it ends.
    const int copies = std::exchange(m_copies, 1);
    const QString paperProblem = std::exchange(m_paperProblem, QString());
    if (!m_writer) {
        // A document that never started went nowhere; one without any
        // output is no job at all.
        if (std::exchange(m_startFailed, false))
            throw RuntimeError(errors::kPrinterError, m_lastError.toStdString());
        if (!paperProblem.isEmpty()) {
            m_lastError = paperProblem;
            throw RuntimeError(errors::kPrinterError, m_lastError.toStdString());
        }
        return;
    }
    if (!paperProblem.isEmpty()) {
        // Something of it was placed, or left out, without the printable
        // area: none of it goes to the printer.
        abandonDocument();
        m_lastError = paperProblem;
        throw RuntimeError(errors::kPrinterError, m_lastError.toStdString());
    }
    const QString file = std::exchange(m_file, QString());
    try {
        m_writer->finish();
    } catch (const std::exception &e) {
        // Never a part of a file handed on as the document.
        m_writer.reset();
        m_destination->abortJob(file);
        m_lastError = m_destination->jobFileFailure(file, QString::fromStdString(e.what()));
        throw RuntimeError(errors::kPrinterError, m_lastError.toStdString());
    }
    m_writer.reset();
    try {
        m_lastDelivery = m_destination->finishJob(file, m_jobTitle, m_docPageSize, copies);
        m_lastDelivery.pages = m_docPages;
        m_lastDelivery.note = m_docNote;
    } catch (const RuntimeError &e) {
        m_lastError = QString::fromStdString(e.what());
        throw;
    }
    m_x = m_y = 0;
}

void SystemPrinterSurface::setPageSize(const QPageSize &size)
{
    if (!size.isValid())
        throw RuntimeError(errors::kInvalidArgument, "invalid paper size");
    m_pageSize = size;  // from the next page on
    m_paperNow.reset();
}

int SystemPrinterSurface::pageWidthTwips() const
{
    return mmToTwips(pageWidthMm(m_pageSize));
}
int SystemPrinterSurface::pageHeightTwips() const
{
    return mmToTwips(pageHeightMm(m_pageSize));
}

void SystemPrinterSurface::setPageWidthTwips(int twips)
{
    if (twips <= 0)
        throw RuntimeError(errors::kInvalidArgument, "paper width must be positive");
    setPageSize(customPage(twips * 25.4 / kTwipsPerInch, pageHeightMm(m_pageSize)));
}

void SystemPrinterSurface::setPageHeightTwips(int twips)
{
    if (twips <= 0)
        throw RuntimeError(errors::kInvalidArgument, "paper height must be positive");
    setPageSize(customPage(pageWidthMm(m_pageSize), twips * 25.4 / kTwipsPerInch));
}

double SystemPrinterSurface::printableWidth() const
{
    const PaperChoice &sheet = paper();
    const QMarginsF m = sheet.margins;
    const double mm = pageWidthMm(sheet.page) - m.left() - m.right();
    return mm / 25.4 * kTwipsPerInch / twipsPerUnit(m_unit, pixelWidthTwips());
}

double SystemPrinterSurface::printableHeight() const
{
    const PaperChoice &sheet = paper();
    const QMarginsF m = sheet.margins;
    const double mm = pageHeightMm(sheet.page) - m.top() - m.bottom();
    return mm / 25.4 * kTwipsPerInch / twipsPerUnit(m_unit, pixelHeightTwips());
}

bool SystemPrinterSurface::setPaper(const QString &name, double widthMm, double heightMm)
{
    if (!(widthMm > 0) || !(heightMm > 0) || !std::isfinite(widthMm) || !std::isfinite(heightMm))
        throw RuntimeError(errors::kInvalidArgument, "paper size must be positive");
    if (!printerExists(m_deviceName))
        throw RuntimeError(errors::kPrinterError, QStringLiteral("%1：打印机不在了").arg(m_deviceName).toStdString());
    setPageSize(customPage(widthMm, heightMm, name));
    // Whether the printer has such paper. A printer that cannot say now is
    // asked again when the document starts, which then fails with the
    // reason; the question here is no part of the document.
    const QString problem = m_paperProblem;
    try {
        return paper().note.isEmpty();
    } catch (...) {
        m_paperProblem = problem;
        return false;
    }
}

}  // namespace zpchj::print
