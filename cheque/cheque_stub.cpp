// SPDX-License-Identifier: Apache-2.0
#include "cheque/cheque_stub.h"

#include "cheque/print_steps.h"
#include "cheque/rotated_text.h"
#include "core/directional_formatting.h"
#include "core/runtime_error.h"
#include "fonts/face_names.h"
#include "print/layout_steps.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace zpchj::cheque {

using namespace detail;
using fonts::kLiShu;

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

// The firm's full name on three lines above the payee line, its seventh
// character "金" enlarged in 隶书 and centred over the fifth character
// position of the first line. Measures are taken in the font in force; row
// places the last line.
void printFirmBlock(ChequeRun &run, const ChequeItem &row)
{
    print::PrinterSurface &device = run.device;
    const double left = run.h + row.x, base = run.v + row.y;
    const auto font = [&](const QString &face, float size) {
        guarded(run.log, row.name, kFontStep, [&] {
            device.setFontName(face);
            device.setFontSize(size);
        });
    };
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;

    // "机电有限公司", indented by "上海云".
    font(row.face, row.size);
    guarded(run.log, row.name, kPlaceStep, [&] { a = device.textWidth(QStringLiteral("上海云")); });
    printAt(run, row.name, left + a, base, QStringLiteral("机电有限公司"));

    // The large "金" over the fifth character of the first line.
    guarded(run.log, row.name, kPlaceStep, [&] {
        b = device.textWidth(QStringLiteral("金"));
        c = device.textWidth(QStringLiteral("上海云柏"));
    });
    font(kLiShu, 16);
    guarded(run.log, row.name, kPlaceStep, [&] {
        d = device.textWidth(QStringLiteral("金"));
        e = device.textHeight(QStringLiteral("金"));
    });
    printAt(run, row.name, left + c - (d - b) / 2, base - e, QStringLiteral("金"));

    // "上海云柏达五" on top.
    font(row.face, row.size);
    guarded(run.log, row.name, kPlaceStep, [&] { f = device.textHeight(QStringLiteral("金")); });
    printAt(run, row.name, left, base - (e + f), QStringLiteral("上海云柏达五"));
}

// The full payee written across the stub at the row's angle from the row's
// place, at most the row's width wide unless even 5 points is wider.
void printInscription(ChequeRun &run, const ChequeItem &row)
{
    print::PrinterSurface &device = run.device;
    const QString &payee = row.value(run.cheque).text;
    guarded(run.log, row.name, kSizeStep, [&] {
        device.setFontName(row.face);
        shrinkToFit(device, row.size, payee, row.width);
    });

    // The place in the printer's own dots (centimetres over TwipsPerPixelX
    // and TwipsPerPixelY of old). Text at an angle counts its dots
    // from the printable corner, as the stub's other items count their
    // centimetres, so the inscription keeps its place among them on a
    // printer with margins too. (The page's size over its printable size is
    // no measure of the dots: on such a printer it came out larger, and the
    // inscription landed millimetres too low.)
    std::optional<std::pair<int16_t, int16_t>> at;
    guarded(run.log, row.name, kPlaceStep, [&] {
        const double px = print::twipsPerUnit(print::kUnitCentimetres, 1) / device.pixelWidthTwips();
        const double py = print::twipsPerUnit(print::kUnitCentimetres, 1) / device.pixelHeightTwips();
        at = {devicePixel((run.h + row.x) * px), devicePixel((run.v + row.y) * py)};
    });
    if (!at)
        return;
    guarded(run.log, row.name, kPrintStep, [&] {
        RotatedTextOut(int16_t(row.angle), device, row.face, device.fontSize(), at->first, at->second, payee);
    });
}

// The payee is the firm's own: both payee texts match its names exactly. Its
// name must never stand on a cheque for someone else.
bool firmPayee(const ChequeJob &cheque)
{
    return cheque.Tskr.text == kFirmName && cheque.Tsk.text == kFirmStubName;
}

// The payee is still the one the host handed over, and the circle mark is
// shown. The dialog's boxes never hold the directional formatting
// characters a host's payee may carry, so the two are compared without them.
bool hostPayeeMarked(const ChequeJob &cheque)
{
    return cheque.circleMark
        && withoutDirectionalFormatting(cheque.Tskr.text) == withoutDirectionalFormatting(cheque.chequePayee);
}

}  // namespace

namespace detail {

void printStub(ChequeRun &run)
{
    const bool firm = firmPayee(run.cheque);
    for (const ChequeItem &row : chequeItems()) {
        if (row.part != ChequePart::Stub)
            continue;
        if (row.rule == ItemRule::FirmBlock) {
            if (firm && run.cheque.Tsk.shown) {
                if (run.trace)
                    run.trace(row);
                printFirmBlock(run, row);
            }
        } else if (row.rule == ItemRule::Inscription) {
            if (!firm && hostPayeeMarked(run.cheque)) {
                if (run.trace)
                    run.trace(row);
                printInscription(run, row);
            }
        } else {
            printRow(run, row);
        }
    }
}

}  // namespace detail

void printChequeStub(const ChequeJob &cheque, print::PrinterSurface &device, double h, double v, StepLog &log,
                     const FieldTrace &trace)
{
    ChequeRun run{cheque, device, log, trace, h, v};
    printStub(run);
}

void printChequeStub(const ChequeJob &cheque, print::PrinterSurface &device, double h, double v,
                     const FieldTrace &trace)
{
    StepLog log;
    printChequeStub(cheque, device, h, v, log, trace);
}

}  // namespace zpchj::cheque
