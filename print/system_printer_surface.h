// SPDX-License-Identifier: Apache-2.0
#pragma once
// The printer surface of the system's printers: every job is written as a
// PDF by the component's own writer (pdf/pdf_writer.h) and handed to a
// destination: the built-in PDF printer keeps the file, a CUPS printer gets
// the same file as its print job.
//
// Qt finds the faces (through the font mapping of fonts/) and measures
// them, on a device of 1200 dots per inch (TwipsPerPixel 1.2); the writer
// draws the very glyphs, at the very advances and sizes, that were
// measured, so a text's measured width is the width it prints. Texts are
// placed by their top-left corner (baseline = top + ascent), in the mapped
// face, a character that face lacks in an installed face that has it
// (face_runs.h). Bold in a face without a bold cut prints as fill and
// stroke.
// Positions count from the top-left corner of the printable area: a quarter
// inch in from the paper corner for the PDF printer (as on a desk printer,
// printer_list.h), the corner of the imageable area the CUPS driver reports
// for a CUPS printer. Each page is exactly the paper size asked for, unless
// the destination cannot take that size: then the pages are its own sheet,
// drawn at full size from its printable corner, and the delivery's note says
// so. A printable area the destination cannot report fails the document: its
// output throws, and endDocument throws with the reason and delivers nothing,
// rather than placing the text on a guessed area.
//
// Copies (setCopies) belong to one document: whatever way its endDocument ends,
// or when it is abandoned, the next document makes one.
//
// A document starts with the first output (drawText, drawLine, newPage,
// textAtAngle) and goes to its destination with endDocument. Unit, font,
// position, page size and job title persist from one document to the next.
// A document that could not be started (destination gone, folder missing)
// stays failed until endDocument:
// its later output throws at once rather than starting a document that lacks
// the items before it, and endDocument throws too, so that a job that put nothing
// on paper is never taken for a delivered one. A document whose file could
// not be written whole (disk full, folder gone) fails at endDocument with the
// system's reason, and its file is removed.

#include "pdf/pdf_writer.h"
#include "print/plain_glyphs.h"
#include "destinations/print_destination.h"
#include "print/printer_dots.h"
#include "print/printer_surface.h"
#include "fonts/face_names.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QMarginsF>
#include <QPageSize>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace zpchj::print {

class SystemPrinterSurface : public PrinterSurface {
public:
    static constexpr int kResolution = PrinterDots::kResolution;

    SystemPrinterSurface(QString deviceName, std::unique_ptr<destinations::PrintDestination> destination);
    ~SystemPrinterSurface() override;

    int unit() const override { return m_unit; }
    void setUnit(int mode) override;
    QString fontName() const override { return m_fontName; }
    void setFontName(const QString &face) override;
    float fontSize() const override { return m_fontSize; }
    void setFontSize(float points) override;
    bool fontBold() const override { return m_bold; }
    void setFontBold(bool bold) override;
    double x() const override { return m_x; }
    void setX(double x) override { m_x = x; }
    double y() const override { return m_y; }
    void setY(double y) override { m_y = y; }
    double textWidth(const QString &text) override;
    double textHeight(const QString &text) override;
    void drawText(const QString &text) override;
    void drawLine(double x1, double y1, double x2, double y2, bool box = false) override;
    void newPage() override;
    void endDocument() override;
    int pageWidthTwips() const override;
    void setPageWidthTwips(int twips) override;
    int pageHeightTwips() const override;
    void setPageHeightTwips(int twips) override;
    double printableWidth() const override;
    double printableHeight() const override;
    double printableLeftMm() const override { return marginsMm().left(); }
    double printableTopMm() const override { return marginsMm().top(); }
    double pixelWidthTwips() const override { return kTwipsPerInch / kResolution; }
    double pixelHeightTwips() const override { return kTwipsPerInch / kResolution; }
    void textAtAngle(double x, double y, double angle, const QString &face, int pixelHeight, bool bold,
                     const QString &text) override;
    bool setPaper(const QString &name, double widthMm, double heightMm) override;
    QString deviceName() const override { return m_deviceName; }
    QString jobTitle() const override { return m_jobTitle; }
    void setJobTitle(const QString &title) override { m_jobTitle = title; }
    bool setCopies(int copies) override;

    // The paper of the pages to come (the current page keeps its own).
    QPageSize pageSize() const { return m_pageSize; }
    void setPageSize(const QPageSize &size);
    // True between the first output of a document and endDocument.
    bool inDocument() const { return m_writer != nullptr; }
    // The deflate level of the files (pdf::PdfWriter::kDefaultLevel unless set).
    void setCompressionLevel(int level) { m_compressionLevel = level; }
    // Why the last document failed, empty after a good one.
    QString lastError() const { return m_lastError; }
    destinations::Delivery lastDelivery() const override { return m_lastDelivery; }

private:
    // The font in force, made for the printer, and its metrics on the
    // printer. Kept per face, size and boldness for the surface's life, so
    // that a layout switching between a few sizes does not make a font and
    // look up its glyphs afresh for every text it measures or prints.
    // A character the face lacks is measured and drawn in a fallback face
    // (face_runs.h); coverage tells whether a line needs that at all. A
    // plain line is measured and drawn from its glyphs alone
    // (plain_glyphs.h).
    struct FontInUse {
        QFont font;
        QFontMetricsF metrics;
        QFontMetricsF coverage;
        std::shared_ptr<PlainGlyphs> plain;
        double ascent = 0, height = 0;  // pixels, of metrics
        // The writer's face of the plain glyphs in the document `document`.
        mutable int pdfFace = -1;
        mutable uint64_t document = 0;
    };
    const FontInUse &fontInUse() const;
    // Width in pixels of one line as Print draws it.
    double lineWidth(const FontInUse &font, const QString &line) const;
    // The glyphs of one line as measured, in runs of one face each; pixels
    // from the line's baseline origin.
    struct GlyphRun {
        QRawFont raw;
        std::vector<pdf::PdfWriter::Glyph> glyphs;  // x, y and advance in pixels until drawn
        std::vector<QString> texts;                 // what the glyphs' texts view
    };
    void lineGlyphs(const FontInUse &font, const QString &line, std::vector<GlyphRun> &runs) const;
    void laidOutGlyphs(const QFont &font, const QString &text, double x, std::vector<GlyphRun> &runs) const;
    void faceRunGlyphs(const QFont &font, const QString &text, std::vector<GlyphRun> &runs) const;
    // Draws runs with the baseline origin at (x, y), device pixels.
    void drawRuns(std::vector<GlyphRun> &runs, double x, double y, double angle, bool bold);
    // Draws a plain line (one glyph for each character, plain_glyphs.h)
    // with the baseline origin at (x, y), device pixels.
    void drawPlain(const FontInUse &font, QStringView line, const std::vector<quint32> &glyphs,
                   const std::vector<double> &advances, double x, double y);
    pdf::PdfWriter &writer();
    void beginPage();
    double unitToPixels(double value) const;
    double pixelsToUnit(double pixels) const;
    // The sheet of the pages to come, asked of the destination once per
    // size; throws when it cannot say, and the document then fails.
    const destinations::PaperChoice &paper() const;
    QMarginsF marginsMm() const { return paper().margins; }
    void beginDocument();
    void abandonDocument();

    QString m_deviceName;
    std::unique_ptr<destinations::PrintDestination> m_destination;
    PrinterDots m_device;
    std::unique_ptr<pdf::PdfWriter> m_writer;
    int m_compressionLevel = pdf::PdfWriter::kDefaultLevel;
    QString m_file;
    QString m_jobTitle;
    QString m_lastError;
    destinations::Delivery m_lastDelivery;
    int m_unit = kUnitTwips;
    QString m_fontName = fonts::kSongTi;
    float m_fontSize = 12;
    bool m_bold = false;
    double m_x = 0, m_y = 0;
    QPageSize m_pageSize{QPageSize::A4};
    QPageSize m_docPageSize{QPageSize::A4};  // paper of the job's first page
    int m_docPages = 0;                      // pages of the job so far
    bool m_startFailed = false;              // this document could not be started
    int m_copies = 1;                        // of this document
    QString m_docNote;                       // the sheet of this document, when not the one asked
    mutable QString m_paperProblem;          // why a printable area could not be read this document
    mutable QHash<QString, destinations::PaperChoice> m_paperCache;
    // The sheet of m_pageSize once known: every Print and Line places from
    // its printable corner.
    mutable std::optional<destinations::PaperChoice> m_paperNow;
    struct FontKey {
        QString family;  // the mapped family, so a refreshed mapping takes effect
        float size;
        bool bold;
        bool operator==(const FontKey &) const = default;
        friend size_t qHash(const FontKey &k, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, k.family, k.size, k.bold);
        }
    };
    mutable QHash<FontKey, FontInUse> m_fontsInUse;
    // The font in force once found, until the face, size, boldness or the
    // font mapping change.
    mutable const FontInUse *m_fontNow = nullptr;
    mutable uint64_t m_fontNowMapping = 0;
    // The last few fonts in force, so that a layout going back and forth
    // between a few sizes (a cell shrunk to fit, then the base size) finds
    // each without mapping its face and hashing its key again. Forgotten
    // when a font is added (m_fontsInUse moves its entries then) and when
    // the mapping changes.
    struct RecentFont {
        QString name;
        float size = 0;
        bool bold = false;
        const FontInUse *font = nullptr;
    };
    mutable std::array<RecentFont, 8> m_recentFonts;
    mutable size_t m_recentNext = 0;
    uint64_t m_documents = 0;                          // documents begun, naming each
    std::vector<pdf::PdfWriter::Glyph> m_plainGlyphs;  // of the line being drawn
    mutable PlainFaces m_plainFaces;
};

}  // namespace zpchj::print
