#include "cheque/cheque_print.h"

#include "cheque/cheque_stub.h"
#include "cheque/cheque_view.h"
#include "cheque/field_rules.h"
#include "cheque/print_steps.h"
#include "dialogs/printer_choice.h"
#include "numerals/leading_number.h"

#include <exception>
#include <optional>

namespace zpchj::cheque {

using namespace detail;

namespace {

const QChar CR(13);

// The digit cells from left to right: 千百十万千百十元 are L(8) ... L(1),
// then 角 L1 and 分 L2.
QString digitCell(int k)
{
    if (k < 8)
        return fields::L(8 - k);
    return k == 8 ? fields::L1 : fields::L2;
}

// The cheque face. All places in centimetres from the page's corner plus the
// shifts h (across) and v (down).
void printFace(const ChequeView &view, print::PrinterSurface &device, double h, double v)
{
    using namespace fields;

    // Date row in capital numerals: the year from its box's left edge, month
    // and day centred in boxes 1.3 and 1.4 cm wide.
    if (shownOrFailed(view, Tdn))
        printItem(device, kSongTi, 10, [&] { return h + 8.45; }, [&] { return v + 1.45; },
                  [&] { return view.text(Tdn); });
    if (shownOrFailed(view, Tdy))
        printItem(
            device, kSongTi, 10, [&] { return h + 10.35 + (1.3 - device.TextWidth(view.text(Tdy))) / 2; },
            [&] { return v + 1.45; }, [&] { return view.text(Tdy); });
    if (shownOrFailed(view, Tdr))
        printItem(
            device, kSongTi, 10, [&] { return h + 11.9 + (1.4 - device.TextWidth(view.text(Tdr))) / 2; },
            [&] { return v + 1.45; }, [&] { return view.text(Tdr); });

    // Payee, always printed: 11 points, smaller when wider than 7.1 cm, and
    // then lowered so that its bottom stays where the 11-point text's would.
    {
        std::optional<double> h11;
        double drop = 0;
        guarded([&] { device.setFontName(kSongTi); });
        guarded([&] { device.setFontSize(11); });
        guarded([&] { h11 = device.TextHeight(view.text(Tskr)); });
        guarded([&] { shrinkToFit(device, 11, view.text(Tskr), 7.1); });
        guarded([&] {
            if (h11)
                drop = *h11 - device.TextHeight(view.text(Tskr));
        });
        guarded([&] { device.setCurrentX(single(h + 6.9)); });
        guarded([&] { device.setCurrentY(single(v + 1.99 + drop)); });
        guarded([&] { device.Print(view.text(Tskr)); });
    }

    // Amount in capital words, always printed: 12 points, smaller when wider
    // than 8.8 cm.
    guarded([&] { device.setFontName(kSongTi); });
    guarded([&] { shrinkToFit(device, 12, view.text(Trmb), 8.8); });
    guarded([&] { device.setCurrentX(single(h + 7.32)); });
    guarded([&] { device.setCurrentY(single(v + 2.67)); });
    guarded([&] { device.Print(view.text(Trmb)); });

    // Digit cells, 0.39 cm apart. The "￥" sign stands 0.08 cm left of its
    // column so that it clears the leading digit.
    for (int k = 0; k < 10; ++k) {
        const QString cell = digitCell(k);
        const bool print = shownOrFailed(view, cell) && holdsOrFailed([&] { return !view.text(cell).isEmpty(); });
        if (!print)
            continue;
        const bool yuanSign = k < 8 && holdsOrFailed([&] { return view.text(cell) == QStringLiteral("￥"); });
        const double x = h + (yuanSign ? 16.32 : 16.4) + 0.39 * k;
        printItem(device, kSongTi, 11, [&] { return x; }, [&] { return v + 2.93; },
                  [&] { return view.text(cell); });
    }

    // Purpose, whenever it is not empty.
    if (holdsOrFailed([&] { return !view.text(Tytu).isEmpty(); }))
        printItem(device, kSongTi, 11, [&] { return h + 6.5; }, [&] { return v + 3.79; },
                  [&] { return view.text(Tytu); });
}

}  // namespace

QString chequeConfirmTitle()
{
    return QStringLiteral("支票打印");
}

QString chequeConfirmText(const QString &payee, const QString &amount)
{
    return QStringLiteral("将打印支票--") + CR + CR + QStringLiteral("  收款人：") + payee + QStringLiteral("   ")
        + CR + QStringLiteral("  金  额：") + amount + CR + CR + QStringLiteral(" 继续请按‘确定’！");
}

dialogs::PrintOutcome printCheque(const ChequeView &view, print::Printers &printers, const QString &chequePayee,
                                  const dialogs::Confirm &confirm)
{
    // Guard: nothing happens until a printer other than "无" is chosen. A list
    // that cannot be read counts as none chosen.
    int position = -1;
    try {
        const std::optional<int> chosen = dialogs::chosenPrinterPosition(view.cb1Count(), view.cb1Index());
        if (!chosen)
            return dialogs::PrintOutcome::Guarded;
        position = *chosen;
    } catch (...) {
        return dialogs::PrintOutcome::Guarded;
    }

    // Confirmation of payee and amount. An answer that cannot be had is no
    // answer: nothing is printed.
    try {
        const QString text = chequeConfirmText(view.text(fields::Tskr), view.text(fields::Tje));
        if (!confirm || !confirm(chequeConfirmTitle(), text))
            return dialogs::PrintOutcome::Cancelled;
    } catch (...) {
        return dialogs::PrintOutcome::Cancelled;
    }

    // The chosen printer becomes current; if it cannot (the list changed
    // since the dialog filled Cb1), the current printer prints.
    guarded([&] { printers.setCurrent(position); });
    print::PrinterSurface *device = nullptr;
    QString failure;
    guarded([&] {
        try {
            device = &printers.current();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
            throw;
        }
    });
    if (!device) {
        guarded([&] { dialogs::recordPrintOutcome(dialogs::PrintOutcome::Failed, failure); });
        return dialogs::PrintOutcome::Failed;
    }
    // The job's name in the printer queue; the PDF printer names its file
    // after it ("支票 2026-12-30 153000.pdf").
    guarded([&] { device->setJobTitle(QStringLiteral("支票")); });

    // Shifts, typed in hundredths of a centimetre. One that would move the
    // print off the paper altogether is refused before anything is drawn:
    // the cheque is not printed, and the dialog says why.
    double h = 0, v = 0;
    QString refused;
    guarded([&] {
        if (const std::optional<double> across = shiftCentimetres(view.text(fields::Tl)))
            h = *across;
        else
            refused = refusedChequeShift(QStringLiteral("水平调整"), view.text(fields::Tl));
    });
    guarded([&] {
        if (const std::optional<double> down = shiftCentimetres(view.text(fields::Tt)))
            v = *down;
        else if (refused.isEmpty())
            refused = refusedChequeShift(QStringLiteral("垂直调整"), view.text(fields::Tt));
    });
    if (!refused.isEmpty()) {
        guarded([&] { dialogs::recordPrintOutcome(dialogs::PrintOutcome::Failed, refused); });
        return dialogs::PrintOutcome::Failed;
    }

    std::optional<int> savedScaleMode;
    guarded([&] { savedScaleMode = device->ScaleMode(); });
    guarded([&] { device->setScaleMode(print::kScaleCentimetres); });

    // The stub, or for a cheque without stub (its cover Pcg shown) the face
    // moved 5.5 cm left. A cover whose visibility cannot be read does not
    // silently cost the stub: the stub is printed and the face stays put.
    if (holdsOrFailed([&] { return !view.visible(fields::Pcg); }))
        guarded([&] { printChequeStub(view, *device, chequePayee, h, v); });
    else
        h -= 5.5;

    printFace(view, *device, h, v);

    // The page goes to the printer. A document the printer refuses as a
    // whole is not a printed cheque: the dialog must not close as if it were.
    // The outcome is kept for the host, which zpdy tells nothing.
    const bool delivered = guarded([&] {
        try {
            device->EndDoc();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
            throw;
        }
    });
    const dialogs::PrintOutcome outcome = delivered ? dialogs::PrintOutcome::Printed : dialogs::PrintOutcome::Failed;
    guarded([&] { dialogs::recordPrintOutcome(outcome, failure); });
    if (savedScaleMode)
        guarded([&] { device->setScaleMode(*savedScaleMode); });
    return outcome;
}

}  // namespace zpchj::cheque
