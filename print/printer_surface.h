// SPDX-License-Identifier: Apache-2.0
#pragma once
// The printer surface the print layouts draw on: a page on which texts are put
// by their top-left corner at coordinates in a chosen unit, plus the two things
// that horizontal text cannot do: a text at an angle, and the sheet of paper
// the pages are made on. Layouts only ever see these interfaces; the system's
// printers (print/system_printer_surface.h) write them with the component's PDF writer,
// the recording one (tests/support) serves the tests.
//
// Any operation may fail by throwing zpchj::RuntimeError; layouts run each step
// guarded on its own and go on with the next.

#include "core/units.h"
#include "destinations/delivery.h"

#include <QString>

namespace zpchj::print {

// The units of unit() and setUnit().
inline constexpr int kUnitTwips = 1;  // 1/1440 inch; the starting unit
inline constexpr int kUnitPoints = 2;
inline constexpr int kUnitPixels = 3;
inline constexpr int kUnitMillimetres = 6;
inline constexpr int kUnitCentimetres = 7;

// Twips in one step of the given unit (pixels need the device's density).
double twipsPerUnit(int unit, double twipsPerPixel);

class PrinterSurface {
public:
    virtual ~PrinterSurface() = default;

    virtual int unit() const = 0;
    virtual void setUnit(int mode) = 0;

    virtual QString fontName() const = 0;
    virtual void setFontName(const QString &face) = 0;
    virtual float fontSize() const = 0;  // points
    virtual void setFontSize(float points) = 0;
    virtual bool fontBold() const = 0;
    virtual void setFontBold(bool bold) = 0;

    // Position of the next text's top-left corner, in the current unit,
    // from the top-left corner of the printable area.
    virtual double x() const = 0;
    virtual void setX(double x) = 0;
    virtual double y() const = 0;
    virtual void setY(double y) = 0;

    // Extent of a text in the font in force, in the current unit.
    virtual double textWidth(const QString &text) = 0;
    virtual double textHeight(const QString &text) = 0;

    // Draws one text item at the current position.
    virtual void drawText(const QString &text) = 0;
    // A black segment from (x1, y1) to (x2, y2), or with box the outline of
    // the rectangle with those corners; current unit.
    virtual void drawLine(double x1, double y1, double x2, double y2, bool box = false) = 0;

    virtual void newPage() = 0;
    virtual void endDocument() = 0;

    // Page size in twips; setting it asks for that paper size.
    virtual int pageWidthTwips() const = 0;
    virtual void setPageWidthTwips(int twips) = 0;
    virtual int pageHeightTwips() const = 0;
    virtual void setPageHeightTwips(int twips) = 0;
    // Printable size in the current unit.
    virtual double printableWidth() const = 0;
    virtual double printableHeight() const = 0;
    // Where the printable area's top-left corner lies on the paper of the
    // pages to come: millimetres right of and below the paper corner (the
    // printer's left and top margins). Positions count from there, so this
    // is what a picture of the paper moves the print by.
    virtual double printableLeftMm() const { return 0; }
    virtual double printableTopMm() const { return 0; }
    virtual double pixelWidthTwips() const = 0;
    virtual double pixelHeightTwips() const = 0;

    // A text turned counter-clockwise by angle degrees from the horizontal,
    // the top-left corner of its first character at (x, y) in device pixels
    // from the printable corner (pixelWidthTwips and pixelHeightTwips), in face
    // with characters pixelHeight device pixels high (the em; 0 or less: 12
    // points), bold or not. Every character the face or an installed
    // stand-in has prints, one beyond the Basic Multilingual Plane too. Uses
    // neither the unit nor the font in force, and leaves x() and
    // y() as they are. A point beyond any sheet draws nothing.
    virtual void textAtAngle(double x, double y, double angle, const QString &face, int pixelHeight, bool bold,
                             const QString &text) = 0;

    // The sheet of the pages to come: widthMm x heightMm, known to the
    // printer as name (the page that is being drawn keeps its own). True
    // when the printer has paper of that size; false when it makes such
    // pages on a sheet of its own, unscaled, which the delivery's note then
    // names. Throws RuntimeError when the printer is not there or the size
    // is not positive, and then the sheet stays as it was.
    virtual bool setPaper(const QString &name, double widthMm, double heightMm) = 0;

    virtual QString deviceName() const = 0;

    virtual QString jobTitle() const = 0;
    virtual void setJobTitle(const QString &title) = 0;

    // Asks for copies of the next document, collated: each set whole, one
    // after the other. True when the printer makes them itself (a CUPS
    // queue, through its copies and collate options); false when it cannot,
    // and a job that wants copies then puts the sets into its document one
    // after another. Holds for the next document only: after it the printer
    // makes one copy again. One copy is always possible.
    virtual bool setCopies(int copies) { return copies == 1; }

    // What the last endDocument that succeeded delivered: the file, the CUPS job
    // and its state, the pages. Empty before any and after a failed one.
    virtual destinations::Delivery lastDelivery() const { return {}; }
};

// The system's printers in a fixed order, and the current one. Both dialogs
// list deviceName(0..count-1) behind their "无" entry and print on position - 1.
// What the print service says of a printer before anything is sent to it.
struct PrinterState {
    QString description{};   // CUPS's printer-info, empty when it has none
    bool paused = false;     // the queue is stopped (cupsdisable): jobs wait in it
    bool rejecting = false;  // the queue refuses new jobs (cupsreject)
};

class Printers {
public:
    virtual ~Printers() = default;
    virtual int count() const = 0;
    virtual QString deviceName(int position) const = 0;
    // Makes the printer at position current. On failure (position out of
    // range, printer gone) the previously current printer stays and the
    // result is false; when the print service cannot tell whether the
    // printer is there (not running, not answering) it throws RuntimeError
    // with that reason, and the previously current printer stays as well.
    virtual bool setCurrent(int position) = 0;
    virtual PrinterSurface &current() = 0;
    // Empty when the print service gave its list; otherwise why the list
    // holds fewer printers (CUPS not running, not answering), in Chinese.
    virtual QString message() const { return {}; }
    // What the print service said of the printer at position when the list
    // was read; nothing known by default.
    virtual PrinterState state(int position) const
    {
        (void)position;
        return {};
    }
    // Where the printer at position cannot take a sheet of this size: the
    // sheet it prints such pages on instead, unscaled, in Chinese (as the
    // outcome's reason will say it); empty where it takes the size, or
    // cannot say now (the job then fails with the reason).
    virtual QString paperNote(int position, double widthMm, double heightMm)
    {
        (void)position;
        (void)widthMm;
        (void)heightMm;
        return {};
    }
};

}  // namespace zpchj::print
