// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where a print job puts its items, measured on a real printer, without
// printing anything.
//
// LayoutRecorder is a printer surface that stands in front of a real one
// (the measuring surface): unit, font, page size and every measurement go
// to the real surface, so texts are measured with that printer's fonts
// exactly as they would print; what would go onto paper (Print, Line,
// newPage, endDocument, text at an angle) is only written down. The
// measuring surface never starts a document: nothing reaches its printer.
// Its unit, font and page size are left as the job leaves them, as after a
// real run of the job, so a sheet printed on it next uses the same paper.
//
// This lets a calibration sheet outline the places a document prints at by
// running the document's own print job: the places exist only in that job.

#include "print/printer_surface.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace zpchj::print {

struct LaidOutItem {
    enum class Kind {
        Text,        // Print: a text placed by its top-left corner
        AngledText,  // textAtAngle: a text at an angle
        Line,        // Line: a segment
        Box,         // Line as a rectangle outline
    };
    Kind kind = Kind::Text;
    int page = 0;           // 0-based
    int unit = kUnitTwips;  // the job's unit; every measure below is in it
    QString text;           // as handed to the printer
    QString fontName;
    float fontSize = 0;  // points
    bool bold = false;
    double x = 0, y = 0;           // text: top-left corner; line or box: first point
    double width = 0, height = 0;  // text: as the printer measures it in its font
    double x2 = 0, y2 = 0;         // line or box: second point
    double angle = 0;              // AngledText: degrees counter-clockwise from the horizontal
    QString source;                // what the job printed it from, as the source probe told
};

// Millimetres of a measure in a unit of the surface (twipsPerPixel for pixels).
double toMillimetres(double value, int unit, double twipsPerPixel = 1);

class LayoutRecorder : public PrinterSurface {
public:
    // measuring: the real printer's surface; it must outlive the recorder.
    explicit LayoutRecorder(PrinterSurface &measuring);
    ~LayoutRecorder() override;

    const std::vector<LaidOutItem> &items() const { return m_items; }
    // True once the job ended its document.
    bool ended() const { return m_ended; }
    PrinterSurface &measuring() { return m_measuring; }

    // Asked at each item printed; its answer is the item's source. Lets a
    // caller tell which of its fields an item came from.
    void setSourceProbe(std::function<QString()> probe) { m_probe = std::move(probe); }

    // PrinterSurface: state and measures from the measuring surface.
    int unit() const override { return m_measuring.unit(); }
    void setUnit(int mode) override { m_measuring.setUnit(mode); }
    QString fontName() const override { return m_measuring.fontName(); }
    void setFontName(const QString &face) override { m_measuring.setFontName(face); }
    float fontSize() const override { return m_measuring.fontSize(); }
    void setFontSize(float points) override { m_measuring.setFontSize(points); }
    bool fontBold() const override { return m_measuring.fontBold(); }
    void setFontBold(bool bold) override { m_measuring.setFontBold(bold); }
    double x() const override { return m_x; }
    void setX(double x) override { m_x = x; }
    double y() const override { return m_y; }
    void setY(double y) override { m_y = y; }
    double textWidth(const QString &text) override { return m_measuring.textWidth(text); }
    double textHeight(const QString &text) override { return m_measuring.textHeight(text); }
    int pageWidthTwips() const override { return m_measuring.pageWidthTwips(); }
    void setPageWidthTwips(int twips) override { m_measuring.setPageWidthTwips(twips); }
    int pageHeightTwips() const override { return m_measuring.pageHeightTwips(); }
    void setPageHeightTwips(int twips) override { m_measuring.setPageHeightTwips(twips); }
    double printableWidth() const override { return m_measuring.printableWidth(); }
    double printableHeight() const override { return m_measuring.printableHeight(); }
    double printableLeftMm() const override { return m_measuring.printableLeftMm(); }
    double printableTopMm() const override { return m_measuring.printableTopMm(); }
    double pixelWidthTwips() const override { return m_measuring.pixelWidthTwips(); }
    double pixelHeightTwips() const override { return m_measuring.pixelHeightTwips(); }
    QString deviceName() const override { return m_measuring.deviceName(); }
    // The sheet is the measuring printer's: later pages measure on it.
    bool setPaper(const QString &name, double widthMm, double heightMm) override
    {
        return m_measuring.setPaper(name, widthMm, heightMm);
    }
    // The job's title stays with the recorder: no job is started.
    QString jobTitle() const override { return m_jobTitle; }
    void setJobTitle(const QString &title) override { m_jobTitle = title; }

    // PrinterSurface: output, written down only.
    void drawText(const QString &text) override;
    void drawLine(double x1, double y1, double x2, double y2, bool box = false) override;
    void newPage() override;
    void endDocument() override;
    // Measured in its face and size on the measuring surface.
    void textAtAngle(double x, double y, double angle, const QString &face, int pixelHeight, bool bold,
                     const QString &text) override;

private:
    LaidOutItem &add(LaidOutItem::Kind kind);

    PrinterSurface &m_measuring;
    std::vector<LaidOutItem> m_items;
    std::function<QString()> m_probe;
    QString m_jobTitle;
    double m_x = 0, m_y = 0;
    int m_page = 0;
    bool m_ended = false;
};

// A printer list whose current printer is a LayoutRecorder in front of the
// real list's current printer: a job run on it chooses its printer as usual
// and prints nothing.
class LayoutRecorderPrinters : public Printers {
public:
    explicit LayoutRecorderPrinters(Printers &real) : m_real(real) {}
    int count() const override { return m_real.count(); }
    QString deviceName(int position) const override { return m_real.deviceName(position); }
    bool setCurrent(int position) override { return m_real.setCurrent(position); }
    // The recorder in front of the real current printer; a new one when the
    // real current printer changed since the last call.
    PrinterSurface &current() override;

    // The recorder of the last current(); nullptr before any.
    LayoutRecorder *recorder() { return m_recorder.get(); }
    void setSourceProbe(std::function<QString()> probe);

private:
    Printers &m_real;
    std::unique_ptr<LayoutRecorder> m_recorder;
    std::function<QString()> m_probe;
};

}  // namespace zpchj::print
