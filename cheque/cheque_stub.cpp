// SPDX-License-Identifier: Apache-2.0
#include "cheque/cheque_stub.h"

#include "cheque/print_steps.h"
#include "cheque/rotated_text.h"
#include "core/directional_formatting.h"
#include "core/runtime_error.h"

#include <cmath>
#include <cstdint>

namespace zpchj::cheque {

using namespace detail;

namespace {

// A device-pixel coordinate as the graphics calls take it: rounded to the
// nearest whole number (halves to even), 16 bits.
int16_t devicePixel(double value)
{
    const double r = std::nearbyint(value);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw RuntimeError(errors::kOverflow, "device position out of range");
    return int16_t(r);
}

// One of the stub's six items, printed when its control is shown.
void printShown(const ChequeReader &view, print::PrinterSurface &device, const QString &control, float size,
                double x, double y)
{
    if (!view.shown(control))
        return;
    printItem(device, kSongTi, size, [&] { return x; }, [&] { return y; }, [&] { return view.text(control); });
}

// The firm's full name on three lines above the payee line, its seventh
// character "金" enlarged in 隶书 and centred over the fifth character
// position of the first line. Measures are taken in the font in force.
void printFirmBlock(print::PrinterSurface &device, double h, double v)
{
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;

    guarded([&] { device.setFontName(kKaiTi); });
    guarded([&] { device.setFontSize(10); });
    guarded([&] { a = device.TextWidth(QStringLiteral("上海云")); });
    guarded([&] { device.setCurrentX(single(h + 0.95 + a)); });
    guarded([&] { device.setCurrentY(single(v + 3.78)); });
    guarded([&] { device.Print(QStringLiteral("机电有限公司")); });

    guarded([&] { b = device.TextWidth(QStringLiteral("金")); });
    guarded([&] { c = device.TextWidth(QStringLiteral("上海云柏")); });
    guarded([&] { device.setFontSize(16); });
    guarded([&] { device.setFontName(kLiShu); });
    guarded([&] { d = device.TextWidth(QStringLiteral("金")); });
    guarded([&] { e = device.TextHeight(QStringLiteral("金")); });
    guarded([&] { device.setCurrentX(single(h + 0.95 + c - (d - b) / 2)); });
    guarded([&] { device.setCurrentY(single(v + 3.78 - e)); });
    guarded([&] { device.Print(QStringLiteral("金")); });

    guarded([&] { device.setFontName(kKaiTi); });
    guarded([&] { device.setFontSize(10); });
    guarded([&] { f = device.TextHeight(QStringLiteral("金")); });
    guarded([&] { device.setCurrentX(single(h + 0.95)); });
    guarded([&] { device.setCurrentY(single(v + 3.78 - (e + f))); });
    guarded([&] { device.Print(QStringLiteral("上海云柏达五")); });
}

// The full payee written across the stub at 26 degrees, starting 0.1 cm from
// the left and 4 cm from the top (plus the shifts), at most 4.6 cm wide unless
// even 5 points is wider.
void printInscription(const ChequeReader &view, print::PrinterSurface &device, double h, double v)
{
    guarded([&] { device.setFontName(kKaiTi); });
    guarded([&] { shrinkToFit(device, 10, view.text(fields::Tskr), 4.6); });

    // The printer's own dots per centimetre. Text at an angle counts its
    // dots from the printable corner, as the stub's other items count their
    // centimetres, so the inscription keeps its place among them on a
    // printer with margins too. (The page's size over its printable size is
    // no measure of the dots: on such a printer it came out larger, and the
    // inscription landed millimetres too low.)
    double px = 0, py = 0;
    guarded([&] { px = print::twipsPerUnit(print::kScaleCentimetres, 1) / device.TwipsPerPixelX(); });
    guarded([&] { py = print::twipsPerUnit(print::kScaleCentimetres, 1) / device.TwipsPerPixelY(); });

    guarded([&] {
        RotatedTextOut(26, device, kKaiTi, device.FontSize(), devicePixel((h + 0.1) * px),
                       devicePixel((v + 4.0) * py), view.text(fields::Tskr));
    });
}

}  // namespace

void printChequeStub(const ChequeJob &cheque, print::PrinterSurface &device, double h, double v,
                     const FieldTrace &trace)
{
    const ChequeReader view(cheque, trace);
    // Date in digits.
    printShown(view, device, fields::Txn, 10, h + 1.45, v + 4.50);
    printShown(view, device, fields::Txy, 10, h + 2.70, v + 4.50);
    printShown(view, device, fields::Txr, 10, h + 3.50, v + 4.50);

    // The payee row. The firm's fixed name is printed only when both payee
    // texts could be read and match it exactly; it must never stand on a
    // cheque for someone else.
    bool firm = false;
    guarded([&] {
        firm = view.text(fields::Tskr) == kFirmName && view.text(fields::Tsk) == kFirmStubName;
    });
    if (firm) {
        if (view.shown(fields::Tsk)) {
            printItem(device, kSongTi, 9, [&] { return h + 1.15; }, [&] { return v + 5.08; },
                      [&] { return view.text(fields::Tsk); });
            printFirmBlock(device, h, v);
        }
    } else {
        printShown(view, device, fields::Tsk, 9, h + 1.15, v + 5.08);
        // The payee as it prints: the dialog's boxes never hold the
        // directional formatting characters a host's payee may carry, so
        // the two are compared without them.
        const bool inscribe = holdsOrFailed([&] {
            return withoutDirectionalFormatting(view.text(fields::Tskr)) == withoutDirectionalFormatting(cheque.chequePayee)
                && cheque.circleMark;
        });
        if (inscribe)
            printInscription(view, device, h, v);
    }

    // Amount and purpose, in a font set afresh.
    printShown(view, device, fields::Tje, 9, h + 1.15, v + 5.61);
    printShown(view, device, fields::Tyt, 9, h + 1.15, v + 6.08);
}

}  // namespace zpchj::cheque
