// SPDX-License-Identifier: Apache-2.0
#pragma once
// A printer surface that records what a layout draws, for tests.
//
// Text metrics are fixed and simple so that expected positions can be worked
// out by hand: one em is the font size in points (20 twips a point); a
// character below U+0080 is half an em wide, any other character one em (a
// surrogate pair is one character); every text, the empty one included, is
// one em high.
//
// It records what would go onto the paper: like the real surface, it leaves
// out the directional formatting characters (core/directional_formatting.h)
// of every text it prints or measures. The page is A4 portrait
// (11906 x 16838 twips) at 600 dots per inch (2.4 twips a pixel), printable
// from its corner unless a test gives it margins (setPrintableMargins), as a
// desk printer has.

#include "print/printer_surface.h"

#include <QMarginsF>
#include <QSet>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace zpchj::print {

struct RecordedItem {
    enum class Kind { Text, Line, Box, NewPage, EndDocument, AngledText };
    Kind kind = Kind::Text;
    int page = 0;  // 0-based page the item is on
    int unit = kUnitTwips;
    QString fontName;
    float fontSize = 0;
    bool bold = false;
    double x = 0, y = 0;    // text: top-left corner; line: start; device pixels for AngledText
    double x2 = 0, y2 = 0;  // line or box: end point
    QString text;           // as printed
    double angle = 0;       // AngledText: degrees counter-clockwise
    int pixelHeight = 0;    // AngledText: character height in device pixels
};

// A sheet the job asked for with setPaper.
struct RecordedPaper {
    QString name;
    double widthMm = 0, heightMm = 0;
    bool operator==(const RecordedPaper &) const = default;
};

class RecordingSurface : public PrinterSurface {
public:
    explicit RecordingSurface(QString deviceName = QStringLiteral("Recorder"));

    // Makes the named operation throw zpchj::RuntimeError from now on, e.g.
    // "drawText", "setFontName", "setFontSize", "setX", "textWidth",
    // "endDocument", "textAtAngle", "setPaper", "pageWidthTwips".
    void failOn(const QString &operation) { m_failing.insert(operation); }

    const std::vector<RecordedItem> &items() const { return m_items; }
    std::vector<RecordedItem> texts() const;        // Kind::Text items only
    std::vector<RecordedItem> angledTexts() const;  // Kind::AngledText items only
    int pageCount() const { return m_page + 1; }
    bool ended() const { return m_ended; }
    // The sheets asked for, in order.
    const std::vector<RecordedPaper> &papers() const { return m_papers; }
    // Whether the printer has the paper setPaper asks for (true unless set).
    void setHasPaper(bool has) { m_hasPaper = has; }

    // PrinterSurface
    int unit() const override { return m_unit; }
    void setUnit(int mode) override;
    QString fontName() const override { return m_fontName; }
    void setFontName(const QString &face) override;
    float fontSize() const override { return m_fontSize; }
    void setFontSize(float points) override;
    bool fontBold() const override { return m_bold; }
    void setFontBold(bool bold) override;
    double x() const override { return m_x; }
    void setX(double x) override;
    double y() const override { return m_y; }
    void setY(double y) override;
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
    double printableLeftMm() const override { return m_margins.left(); }
    double printableTopMm() const override { return m_margins.top(); }
    double pixelWidthTwips() const override { return m_twipsPerPixel; }
    double pixelHeightTwips() const override { return m_twipsPerPixel; }
    void textAtAngle(double x, double y, double angle, const QString &face, int pixelHeight, bool bold,
                     const QString &text) override;
    // Records the sheet; its size, to the nearest twip, becomes the page's.
    bool setPaper(const QString &name, double widthMm, double heightMm) override;
    QString deviceName() const override { return m_deviceName; }
    QString jobTitle() const override { return m_jobTitle; }
    void setJobTitle(const QString &title) override { m_jobTitle = title; }

    void setTwipsPerPixel(double twips) { m_twipsPerPixel = twips; }
    // Millimetres between the paper's edges and the printable area: the
    // printable size (printableWidth, printableHeight) is that much smaller, and
    // positions count from the printable corner.
    void setPrintableMargins(const QMarginsF &mm) { m_margins = mm; }

    // What the last endDocument delivered: by default the pages recorded; a
    // test sets what a destination would report (a CUPS job, a held queue).
    destinations::Delivery lastDelivery() const override;
    void setDelivery(const destinations::Delivery &delivery) { m_delivery = delivery; }
    // Copies: by default the surface cannot make them, as the PDF printer
    // cannot; with setMakesCopies(true) it takes them as a CUPS queue does.
    // copiesAsked: the last number asked for, taken or not.
    bool setCopies(int copies) override;
    void setMakesCopies(bool makes) { m_makesCopies = makes; }
    int copiesAsked() const { return m_copiesAsked; }

private:
    void check(const char *operation) const;
    // A new item of the given kind on the current page, in the current unit.
    RecordedItem &record(RecordedItem::Kind kind);
    double toUnit(double twips) const;

    QString m_deviceName;
    QString m_jobTitle;
    QSet<QString> m_failing;
    std::vector<RecordedItem> m_items;
    int m_unit = kUnitTwips;
    QString m_fontName = QStringLiteral("宋体");
    float m_fontSize = 12;
    bool m_bold = false;
    double m_x = 0, m_y = 0;
    int m_width = 11906, m_height = 16838;
    double m_twipsPerPixel = 2.4;
    QMarginsF m_margins;
    bool m_makesCopies = false;
    int m_copiesAsked = 1;
    int m_page = 0;
    bool m_ended = false;
    std::vector<RecordedPaper> m_papers;
    bool m_hasPaper = true;
    std::optional<destinations::Delivery> m_delivery;
};

// A printer list of one printer, the surface given (which the test keeps):
// for a job on a surface of the test's own kind, such as one that fails.
class OnePrinter : public Printers {
public:
    explicit OnePrinter(PrinterSurface &surface) : m_surface(surface) {}
    int count() const override { return 1; }
    QString deviceName(int) const override { return m_surface.deviceName(); }
    bool setCurrent(int position) override { return position == 0; }
    PrinterSurface &current() override { return m_surface; }

private:
    PrinterSurface &m_surface;
};

// A fixed printer list of recording surfaces.
class RecordingPrinters : public Printers {
public:
    explicit RecordingPrinters(const QStringList &names);
    int count() const override { return int(m_surfaces.size()); }
    QString deviceName(int position) const override;
    bool setCurrent(int position) override;
    // With an empty list the current printer is a stand-alone surface.
    PrinterSurface &current() override { return m_current < 0 ? m_none : *m_surfaces.at(m_current); }
    RecordingSurface &surface(int position) { return *m_surfaces.at(position); }
    int currentPosition() const { return m_current; }
    // The printer at position is gone (deleted since the list was read):
    // it stays listed, but cannot be made current.
    void remove(int position) { m_gone.insert(position); }
    // Why the list is short, as the system's list says when CUPS failed.
    void setMessage(const QString &message) { m_message = message; }
    QString message() const override { return m_message; }
    // The printer at position cannot take a sheet of width x height mm and
    // prints such pages on its own sheet, as note says.
    void setPaperNote(int position, double widthMm, double heightMm, const QString &note)
    {
        m_paperNotes[{position, widthMm, heightMm}] = note;
    }
    QString paperNote(int position, double widthMm, double heightMm) override
    {
        const auto it = m_paperNotes.find({position, widthMm, heightMm});
        return it == m_paperNotes.end() ? QString() : it->second;
    }
    // What the print service says of the printer at position.
    void setState(int position, const PrinterState &state) { m_states[position] = state; }
    PrinterState state(int position) const override
    {
        const auto it = m_states.find(position);
        return it == m_states.end() ? PrinterState{} : it->second;
    }

private:
    std::set<int> m_gone;
    std::map<int, PrinterState> m_states;
    std::map<std::tuple<int, double, double>, QString> m_paperNotes;
    QString m_message;
    std::vector<std::unique_ptr<RecordingSurface>> m_surfaces;
    RecordingSurface m_none{QStringLiteral("Recorder")};
    int m_current = -1;
};

}  // namespace zpchj::print
