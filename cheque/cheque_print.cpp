// SPDX-License-Identifier: Apache-2.0
#include "cheque/cheque_print.h"

#include "cheque/cheque_items.h"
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
// The document, as steps of the job as a whole are logged.
const QString kCheque = QStringLiteral("支票");

// The cheque's items, in centimetres from the page's corner: the stub (or,
// without one, the face moved kNoStubShift left) and the face.
void drawCheque(const ChequeJob &cheque, print::PrinterSurface &device, StepLog &log, const FieldTrace &trace)
{
    ChequeRun run{cheque, device, log, trace, cheque.H, cheque.V};
    if (!cheque.noStub)
        printStub(run);
    else
        run.h -= kNoStubShift;
    for (const ChequeItem &row : chequeItems())
        if (row.part == ChequePart::Face)
            printRow(run, row);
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
    // What it skips there is no matter: only the texts are looked at.
    print::DrySurface dry;
    print::LayoutRecorder recorder(dry);
    QString field;
    recorder.setSourceProbe([&] { return field; });
    const FieldTrace trace = [&](const ChequeItem &item) { field = item.field; };
    StepLog dryLog;
    guarded(dryLog, kCheque, QStringLiteral("单位"), [&] { recorder.setUnit(print::kUnitCentimetres); });
    drawCheque(cheque, recorder, dryLog, trace);

    QList<print::UnprintableField> found;
    for (const print::LaidOutItem &item : recorder.items())
        if (item.kind == print::LaidOutItem::Kind::Text || item.kind == print::LaidOutItem::Kind::AngledText)
            addUnprintable(found, item.source, print::unprintableCharacters(item.fontName, item.bold, item.text));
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
    return QStringLiteral("将打印支票--") + CR + CR + QStringLiteral("  收款人：") + payee + QStringLiteral("   ") + CR
        + QStringLiteral("  金  额：") + shownAmount + CR + CR + QStringLiteral(" 继续请按‘确定’！");
}

print::PrintOutcome printCheque(const ChequeJob &cheque, print::Printers &printers, const FieldTrace &trace)
{
    print::PrintOutcome outcome;
    // No printer chosen: nothing happens.
    if (cheque.printer < 0)
        return outcome;

    // A cheque with a character that cannot be printed goes nowhere: a
    // payee or an amount with a gap in it voids the cheque.
    StepLog log;
    QString unprintable;
    guarded(log, kCheque, QStringLiteral("检查字符"), [&] { unprintable = chequeUnprintableText(cheque); });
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

    std::optional<int> savedUnit;
    guarded(log, kCheque, QStringLiteral("打印机设置"), [&] {
        // The job's name in the printer queue; the PDF printer names its
        // file after it ("支票 2026-12-30 153000.pdf").
        device.setJobTitle(kCheque);
        // One cheque, whatever number of copies a job before this one asked
        // for: a second copy is a second cheque.
        device.setCopies(1);
    });
    // The cheque's layout is in centimetres (Printer.ScaleMode = 7); the
    // unit the printer had is put back once the document went out.
    guarded(log, kCheque, QStringLiteral("单位"), [&] {
        savedUnit = device.unit();
        device.setUnit(print::kUnitCentimetres);
    });

    drawCheque(cheque, device, log, trace);

    // The page goes to the printer (Printer.EndDoc). A document the printer
    // refuses as a whole is not a printed cheque: the dialog must not close
    // as if it were.
    try {
        device.endDocument();
        print::recordDelivery(device, outcome);
    } catch (...) {
        print::recordFailure(outcome, print::failureText(std::current_exception()));
    }
    if (savedUnit)
        guarded(log, kCheque, QStringLiteral("单位"), [&] { device.setUnit(*savedUnit); });
    // A cheque that went out with an item skipped is not the cheque laid out.
    print::recordSkipped(log, outcome);
    return outcome;
}

}  // namespace zpchj::cheque
