#pragma once
// The printer surface over QPrinter and QPainter.
//
// Every job is rendered as a vector PDF at 1200 dots per inch (the printer's
// high resolution; TwipsPerPixel 1.2) and handed to a destination: the
// built-in PDF printer keeps the file, a CUPS printer gets it as a print job.
// Texts are placed by their top-left corner (baseline = top + ascent) and
// measured with the font metrics of that same printer device, never scaled,
// in the mapped face, a character that face lacks in an installed face that
// has it (face_runs.h).
// Positions count from the top-left corner of the printable area: the paper
// corner for the PDF printer, the corner of the imageable area the CUPS
// driver reports for a CUPS printer. The page itself is always the whole
// paper size asked for.
//
// A document starts with the first output (Print, Line, NewPage, hDC) and
// goes to its destination with EndDoc. Unit, font, position, page size and
// job title persist from one document to the next. A document that could not
// be started (destination gone, folder missing) stays failed until EndDoc:
// its later output throws at once rather than starting a document that lacks
// the items before it, and EndDoc throws too, so that a job that put nothing
// on paper is never taken for a delivered one.

#include "print/plain_glyphs.h"
#include "print/print_destination.h"
#include "print/printer_surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QMarginsF>
#include <QPageSize>

#include <memory>
#include <vector>

class QPainter;
class QPointF;
class QPrinter;

namespace zpchj::print {

class QtSurface;

// The device context of a QtSurface: draws in device pixels on the
// surface's own painter (same page, same origin as the surface).
class QtDeviceContext : public DeviceContext {
public:
    explicit QtDeviceContext(QtSurface &surface) : m_surface(surface) {}
    Handle CreateFontIndirect(const LogFont &font) override;
    Handle SelectObject(Handle object) override;
    bool TextOut(int x, int y, const QByteArray &text, int count) override;
    bool DeleteObject(Handle object) override;
    bool ResetDC(const DevMode &settings) override;

    int liveFonts() const { return int(m_fonts.size()); }

private:
    QtSurface &m_surface;
    Handle m_nextHandle = 2;
    Handle m_selected = 1;  // 1: the stock font
    QHash<Handle, LogFont> m_fonts;
};

class QtSurface : public PrinterSurface {
public:
    static constexpr int kResolution = 1200;

    QtSurface(QString deviceName, std::unique_ptr<PrintDestination> destination);
    ~QtSurface() override;

    int ScaleMode() const override { return m_scaleMode; }
    void setScaleMode(int mode) override;
    QString FontName() const override { return m_fontName; }
    void setFontName(const QString &face) override;
    float FontSize() const override { return m_fontSize; }
    void setFontSize(float points) override;
    bool FontBold() const override { return m_bold; }
    void setFontBold(bool bold) override;
    double CurrentX() const override { return m_x; }
    void setCurrentX(double x) override { m_x = x; }
    double CurrentY() const override { return m_y; }
    void setCurrentY(double y) override { m_y = y; }
    double TextWidth(const QString &text) override;
    double TextHeight(const QString &text) override;
    void Print(const QString &text) override;
    void Line(double x1, double y1, double x2, double y2, bool box = false) override;
    void NewPage() override;
    void EndDoc() override;
    int Width() const override;
    void setWidth(int twips) override;
    int Height() const override;
    void setHeight(int twips) override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    double TwipsPerPixelX() const override { return kTwipsPerInch / kResolution; }
    double TwipsPerPixelY() const override { return kTwipsPerInch / kResolution; }
    DeviceContext *hDC() override;
    QString DeviceName() const override { return m_deviceName; }
    Spooler *spooler() override { return m_destination->spooler(); }
    QString JobTitle() const override { return m_jobTitle; }
    void setJobTitle(const QString &title) override { m_jobTitle = title; }
    bool setCopies(int copies) override { return m_destination->setCopies(copies); }

    // The paper of the pages to come (the current page keeps its own).
    QPageSize pageSize() const { return m_pageSize; }
    void setPageSize(const QPageSize &size);
    // True between the first output of a document and EndDoc.
    bool inDocument() const { return m_painter != nullptr; }
    // The painter of the open document, started if need be; device pixels
    // from the corner of the printable area.
    QPainter &painter();
    // Why the last document failed, empty after a good one.
    QString lastError() const { return m_lastError; }
    Delivery lastDelivery() const override { return m_lastDelivery; }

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
    };
    const FontInUse &fontInUse() const;
    // Width in pixels of one line as Print draws it.
    double lineWidth(const FontInUse &font, const QString &line) const;
    // Draws one line with its baseline at origin.
    void drawLine(QPainter &painter, const FontInUse &font, const QPointF &origin, const QString &line);
    double unitToPixels(double value) const;
    double pixelsToUnit(double pixels) const;
    QMarginsF marginsMm() const;
    void beginDocument();
    void abandonDocument();
    void applyPendingPage();

    QString m_deviceName;
    std::unique_ptr<PrintDestination> m_destination;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    QtDeviceContext m_dc{*this};
    QString m_file;
    QString m_jobTitle;
    QString m_lastError;
    Delivery m_lastDelivery;
    int m_scaleMode = kScaleTwips;
    QString m_fontName = QStringLiteral("宋体");
    float m_fontSize = 12;
    bool m_bold = false;
    double m_x = 0, m_y = 0;
    QPageSize m_pageSize{QPageSize::A4};
    QPageSize m_docPageSize{QPageSize::A4};  // paper of the job's first page
    std::vector<QPageSize> m_docPages;       // paper of each page of the job
    bool m_pagePending = false;              // a new paper for the next page
    bool m_startFailed = false;              // this document could not be started
    mutable QHash<QString, QMarginsF> m_marginCache;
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
    mutable PlainFaces m_plainFaces;
    QFont m_painterFont;  // the font last given to the painter of this document
};

}  // namespace zpchj::print
