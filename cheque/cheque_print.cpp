// SPDX-License-Identifier: Apache-2.0
#include "cheque/cheque_print.h"

#include "cheque/cheque_stub.h"
#include "cheque/print_steps.h"
#include "print/layout_recorder.h"
#include "print/print_job.h"
#include "print/printable_text.h"

#include <algorithm>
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
void printFace(const ChequeReader &view, print::PrinterSurface &device, double h, double v)
{
    using namespace fields;

    // Date row in capital numerals: the year from its box's left edge, month
    // and day centred in boxes 1.3 and 1.4 cm wide.
    if (view.shown(Tdn))
        printItem(device, kSongTi, 10, [&] { return h + 8.45; }, [&] { return v + 1.45; },
                  [&] { return view.text(Tdn); });
    if (view.shown(Tdy))
        printItem(
            device, kSongTi, 10, [&] { return h + 10.35 + (1.3 - device.TextWidth(view.text(Tdy))) / 2; },
            [&] { return v + 1.45; }, [&] { return view.text(Tdy); });
    if (view.shown(Tdr))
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
        const bool print = view.shown(cell) && holdsOrFailed([&] { return !view.text(cell).isEmpty(); });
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

// The cheque's items, in centimetres from the page's corner: the stub (or,
// without one, the face moved 5.5 cm left) and the face.
void drawCheque(const ChequeJob &cheque, print::PrinterSurface &device, const FieldTrace &trace)
{
    const ChequeReader view(cheque, trace);
    double h = cheque.H;
    const double v = cheque.V;
    if (!cheque.noStub)
        guarded([&] { printChequeStub(cheque, device, h, v, trace); });
    else
        h -= 5.5;
    printFace(view, device, h, v);
}

// The printed fields as the book-keeper knows them from the dialog.
QString fieldLabel(const QString &control)
{
    using namespace fields;
    if (control == Tdn || control == Tdy || control == Tdr)
        return QStringLiteral("出票日期");
    if (control == Tskr)
        return QStringLiteral("收款人");
    if (control == Trmb)
        return QStringLiteral("人民币(大写)");
    if (control == Tytu)
        return QStringLiteral("用途");
    if (control == Txn || control == Txy || control == Txr)
        return QStringLiteral("存根联出票日期");
    if (control == Tsk)
        return QStringLiteral("存根联收款人");
    if (control == Tje)
        return QStringLiteral("存根联金额");
    if (control == Tyt)
        return QStringLiteral("存根联用途");
    return QStringLiteral("小写金额");  // the digit cells
}

void addUnprintable(QList<print::UnprintableField> &found, const QString &field, const QList<char32_t> &characters)
{
    if (characters.isEmpty())
        return;
    for (print::UnprintableField &f : found)
        if (f.field == field) {
            for (const char32_t c : characters)
                if (!f.characters.contains(c))
                    f.characters.append(c);
            return;
        }
    found.append({field, characters});
}

}  // namespace

QString chequeUnprintableText(const ChequeJob &cheque)
{
    // The job run on a surface that prints nowhere: every item it would
    // print, with its face and the field it came from.
    print::DrySurface dry;
    print::LayoutRecorder recorder(dry);
    QString control;
    recorder.setSourceProbe([&] { return control; });
    const FieldTrace trace = [&](const QString &name) { control = name; };
    guarded([&] { recorder.setScaleMode(print::kScaleCentimetres); });
    drawCheque(cheque, recorder, trace);

    QList<print::UnprintableField> found;
    for (const print::LaidOutItem &item : recorder.items()) {
        if (item.kind == print::LaidOutItem::Kind::Text) {
            addUnprintable(found, fieldLabel(item.source),
                           print::unprintableCharacters(item.fontName, item.bold, item.text));
        } else if (item.kind == print::LaidOutItem::Kind::AngledText) {
            addUnprintable(found, QStringLiteral("存根联斜写的收款人"),
                           print::unprintableCharacters(item.fontName, item.bold, item.text));
        }
    }
    // The face's fields first, as the dialog shows them, then the stub's.
    std::stable_partition(found.begin(), found.end(), [](const print::UnprintableField &f) {
        return !f.field.startsWith(QStringLiteral("存根联"));
    });
    return print::unprintableReason(found);
}

QString chequeConfirmTitle()
{
    return QStringLiteral("支票打印");
}

QString chequeConfirmText(const QString &payee, const QString &amount)
{
    // A cheque may be issued with its amount left blank, for the payee to
    // fill in; the clerk is told so rather than shown an empty line.
    const QString shownAmount = amount.isEmpty() ? QStringLiteral("（空白：金额不填，支票上不打印金额）") : amount;
    return QStringLiteral("将打印支票--") + CR + CR + QStringLiteral("  收款人：") + payee + QStringLiteral("   ")
        + CR + QStringLiteral("  金  额：") + shownAmount + CR + CR + QStringLiteral(" 继续请按‘确定’！");
}

print::PrintOutcome printCheque(const ChequeJob &cheque, print::Printers &printers, const FieldTrace &trace)
{
    print::PrintOutcome outcome;
    // No printer chosen: nothing happens.
    if (cheque.printer < 0)
        return outcome;

    // A cheque with a character that cannot be printed goes nowhere: a
    // payee or an amount with a gap in it voids the cheque.
    QString unprintable;
    guarded([&] { unprintable = chequeUnprintableText(cheque); });
    if (!unprintable.isEmpty()) {
        outcome.printer = cheque.printerName;
        print::recordFailure(outcome, unprintable);
        return outcome;
    }

    // The chosen printer becomes current; if it cannot (gone since the
    // dialog filled its list), nothing is printed anywhere.
    print::PrinterSurface *chosen = print::useChosenPrinter(printers, cheque.printer, cheque.printerName, outcome);
    if (!chosen)
        return outcome;
    print::PrinterSurface &device = *chosen;

    // The job's name in the printer queue; the PDF printer names its file
    // after it ("支票 2026-12-30 153000.pdf").
    guarded([&] { device.setJobTitle(QStringLiteral("支票")); });
    // One cheque, whatever number of copies a job before this one asked
    // for: a second copy is a second cheque.
    guarded([&] { device.setCopies(1); });

    std::optional<int> savedScaleMode;
    guarded([&] { savedScaleMode = device.ScaleMode(); });
    guarded([&] { device.setScaleMode(print::kScaleCentimetres); });

    // The stub, or for a cheque without stub the face moved 5.5 cm left.
    drawCheque(cheque, device, trace);

    // The page goes to the printer. A document the printer refuses as a
    // whole is not a printed cheque: the dialog must not close as if it were.
    try {
        device.EndDoc();
        print::recordDelivery(device, outcome);
    } catch (...) {
        print::recordFailure(outcome, print::failureText(std::current_exception()));
    }
    if (savedScaleMode)
        guarded([&] { device.setScaleMode(*savedScaleMode); });
    return outcome;
}

}  // namespace zpchj::cheque
