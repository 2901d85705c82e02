#pragma once
// The printer surface the print layouts draw on: a page on which texts are put
// by their top-left corner at coordinates in a chosen unit, plus the printer's
// device context for the few direct drawing calls (text at an angle, paper
// forms). Layouts only ever see these interfaces; the system's printers
// (print/qt_surface.h) write them with the component's PDF writer, the
// recording one (tests/support) serves the tests.
//
// Any operation may fail by throwing zpchj::RuntimeError; layouts run each step
// guarded on its own and go on with the next.

#include "core/units.h"
#include "print/print_outcome.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace zpchj::print {

// Units of ScaleMode.
inline constexpr int kScaleTwips = 1;        // 1/1440 inch; the starting unit
inline constexpr int kScalePoints = 2;
inline constexpr int kScalePixels = 3;
inline constexpr int kScaleMillimetres = 6;
inline constexpr int kScaleCentimetres = 7;

// Twips in one unit of the given ScaleMode (pixels need the device's density).
double twipsPerUnit(int scaleMode, double twipsPerPixel);

// Text in the 8-bit code page of the Chinese systems the stationery is made
// for, 936 (GBK): one byte for ASCII, two for a Chinese character. A
// character outside the code page becomes one "?", as the platform's
// best-fit conversion writes it; the conversion never fails.
QByteArray toCodePage936(QStringView text);
QString fromCodePage936(const QByteArray &bytes);
// Text for the device context's text call (TextOut): code page 936 as
// above, except that a character the code page lacks is written in the
// four-byte form of GB 18030 (code page 54936, which extends 936 without
// changing any of its characters), so that a name with a character of the
// CJK extensions, such as 𠀀 (U+20000), reaches the paper whole instead of
// as "?". A four-byte character has a digit 0x30 to 0x39 as its second
// byte, which no two-byte character of 936 has. A lone surrogate is one "?".
QByteArray toDeviceText(QStringView text);
QString fromDeviceText(const QByteArray &bytes);

// The first bytes of a code page 936 text, at most maxBytes of them, never
// ending in the first half of a double-byte character.
QByteArray cutCodePage936(const QByteArray &bytes, int maxBytes);

// A font description for the device context, laid out like the classic
// 8-bit logical font record: face name in a 32-byte field of the code page 936
// bytes, NUL-terminated; every field not set is 0.
struct LogFont {
    int32_t lfHeight = 0;       // negative: character height in device pixels
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;   // tenths of a degree, counter-clockwise
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;       // 400 normal, 800 bold
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    std::array<char, 32> lfFaceName{};
};

// Device settings of a printer as its driver hands them over, laid out like
// the classic 8-bit device mode record: a fixed public part (124 bytes up to
// and including dmDisplayFrequency) followed by the driver's private bytes.
// Only the members the paper form needs have names; the rest of the public
// part travels untouched in `reserved`.
inline constexpr uint32_t DM_FORMNAME = 0x10000;
inline constexpr int DM_OUT_BUFFER = 2;
inline constexpr int DM_IN_BUFFER = 8;
inline constexpr int IDOK = 1;

struct DevMode {
    std::array<char, 32> dmDeviceName{};  // code page 936, NUL-terminated
    uint16_t dmSpecVersion = 0;
    uint16_t dmDriverVersion = 0;
    uint16_t dmSize = 124;                // size of the public part
    uint16_t dmDriverExtra = 0;           // size of driverExtra
    uint32_t dmFields = 0;                // which members below are valid
    std::array<char, 26> reserved{};      // orientation ... collate, untouched here
    std::array<char, 32> dmFormName{};    // code page 936, NUL-terminated when shorter
    std::array<char, 22> reserved2{};     // log pixels ... display frequency
    QByteArray driverExtra;               // the driver's private part
};

// A paper form of a printer's form list (the classic level-1 form record).
// Sizes in thousandths of a millimetre.
struct FormInfo1 {
    uint32_t Flags = 0;   // 0: a user form
    QString pName;
    int32_t width = 0, height = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // imageable area
};

// The print spooler as far as paper forms need it: printers opened by name,
// their form lists and their device settings.
class Spooler {
public:
    using PrinterHandle = std::uintptr_t;  // 0 is "not open"

    virtual ~Spooler() = default;
    // The operating system's platform identifier (2: the NT family).
    virtual uint32_t PlatformId() const = 0;
    virtual bool OpenPrinter(const QString &name, PrinterHandle *printer) = 0;
    virtual bool ClosePrinter(PrinterHandle printer) = 0;
    // mode 0: the size in bytes of the printer's device settings;
    // DM_OUT_BUFFER: the current settings into out; DM_IN_BUFFER |
    // DM_OUT_BUFFER: in merged with the current settings into out.
    // Returns the size, IDOK, or a negative number on failure.
    virtual int DocumentProperties(uint32_t window, PrinterHandle printer, const QString &deviceName,
                                   DevMode *out, const DevMode *in, int mode) = 0;
    virtual bool DeleteForm(PrinterHandle printer, const QString &formName) = 0;
    virtual bool AddForm(PrinterHandle printer, int level, const FormInfo1 &form) = 0;
    // The error code of the last failed call on this thread.
    virtual uint32_t GetLastError() const = 0;
    // The printer's form of that name, if its list holds one.
    virtual bool findForm(const QString &printerName, const QString &formName, FormInfo1 *form) const = 0;
};

// The printer's device context: drawing in device pixels of the page,
// independent of ScaleMode and of CurrentX/CurrentY.
class DeviceContext {
public:
    using Handle = std::uintptr_t;  // 0 is "no object"

    virtual ~DeviceContext() = default;
    virtual Handle CreateFontIndirect(const LogFont &font) = 0;
    // Selects a font made by CreateFontIndirect (or a handle SelectObject
    // returned earlier); returns the one it replaces.
    virtual Handle SelectObject(Handle object) = 0;
    // text: code page 936 bytes; count: how many of them to draw.
    virtual bool TextOut(int x, int y, const QByteArray &text, int count) = 0;
    virtual bool DeleteObject(Handle object) = 0;
    // Applies new device settings (e.g. another paper form) to the pages
    // that follow. False when the settings cannot be applied.
    virtual bool ResetDC(const DevMode &) { return false; }
};

class PrinterSurface {
public:
    virtual ~PrinterSurface() = default;

    virtual int ScaleMode() const = 0;
    virtual void setScaleMode(int mode) = 0;

    virtual QString FontName() const = 0;
    virtual void setFontName(const QString &face) = 0;
    virtual float FontSize() const = 0;              // points
    virtual void setFontSize(float points) = 0;
    virtual bool FontBold() const = 0;
    virtual void setFontBold(bool bold) = 0;

    // Position of the next text's top-left corner, in the current unit,
    // from the top-left corner of the printable area.
    virtual double CurrentX() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual double CurrentY() const = 0;
    virtual void setCurrentY(double y) = 0;

    // Extent of a text in the font in force, in the current unit.
    virtual double TextWidth(const QString &text) = 0;
    virtual double TextHeight(const QString &text) = 0;

    // Draws one text item at the current position.
    virtual void Print(const QString &text) = 0;
    // A black segment from (x1, y1) to (x2, y2), or with box the outline of
    // the rectangle with those corners; current unit.
    virtual void Line(double x1, double y1, double x2, double y2, bool box = false) = 0;

    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;

    // Page size in twips; setting it asks for that paper size.
    virtual int Width() const = 0;
    virtual void setWidth(int twips) = 0;
    virtual int Height() const = 0;
    virtual void setHeight(int twips) = 0;
    // Printable size in the current unit.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    // Where the printable area's top-left corner lies on the paper of the
    // pages to come: millimetres right of and below the paper corner (the
    // printer's left and top margins). Positions count from there, so this
    // is what a picture of the paper moves the print by.
    virtual double printableLeftMm() const { return 0; }
    virtual double printableTopMm() const { return 0; }
    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;

    virtual DeviceContext *hDC() = 0;
    virtual QString DeviceName() const = 0;
    // The print spooler that holds this printer, or nullptr where there is
    // none (then a paper form is put by setting Width and Height).
    virtual Spooler *spooler() { return nullptr; }

    virtual QString JobTitle() const = 0;
    virtual void setJobTitle(const QString &title) = 0;

    // Asks for copies of the next document, collated: each set whole, one
    // after the other. True when the printer makes them itself (a CUPS
    // queue, through its copies and collate options); false when it cannot,
    // and a job that wants copies then puts the sets into its document one
    // after another. Holds for the next document only: after it the printer
    // makes one copy again. One copy is always possible.
    virtual bool setCopies(int copies) { return copies == 1; }

    // What the last EndDoc that succeeded delivered: the file, the CUPS job
    // and its state, the pages. Empty before any and after a failed one.
    virtual Delivery lastDelivery() const { return {}; }
};

// The system's printers in a fixed order, and the current one. Both dialogs
// list DeviceName(0..count-1) behind their "无" entry and print on position - 1.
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
