#pragma once
// The printer surface the print layouts draw on: a page on which texts are put
// by their top-left corner at coordinates in a chosen unit, plus the printer's
// device context for the few direct drawing calls (text at an angle, paper
// forms). Layouts only ever see these interfaces; the Qt implementation drives
// QPrinter/QPainter, the recording implementation serves the tests.
//
// Any operation may fail by throwing zpchj::RuntimeError; layouts run each step
// guarded on its own and go on with the next.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace zpchj::print {

// Units of ScaleMode.
inline constexpr int ScaleTwips = 1;        // 1/1440 inch; the starting unit
inline constexpr int ScalePoints = 2;
inline constexpr int ScalePixels = 3;
inline constexpr int ScaleMillimetres = 6;
inline constexpr int ScaleCentimetres = 7;

inline constexpr double TwipsPerInch = 1440.0;

// Twips in one unit of the given ScaleMode (pixels need the device's density).
double twipsPerUnit(int scaleMode, double twipsPerPixel);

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
    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;

    virtual DeviceContext *hDC() = 0;
    virtual QString DeviceName() const = 0;

    virtual QString JobTitle() const = 0;
    virtual void setJobTitle(const QString &title) = 0;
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
    // result is false.
    virtual bool setCurrent(int position) = 0;
    virtual PrinterSurface &current() = 0;
};

}  // namespace zpchj::print
