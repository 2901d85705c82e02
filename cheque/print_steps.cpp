// SPDX-License-Identifier: Apache-2.0
#include "cheque/print_steps.h"

#include "print/layout_steps.h"

namespace zpchj::cheque::detail {

namespace {

using print::single;

// The row's place, x measured inside the step (a centred text measures
// itself there).
template <class X> void place(ChequeRun &run, const ChequeItem &row, X &&x, double y)
{
    // x() runs before either coordinate is set, so a measurement that throws leaves both unchanged
    // and is recorded as this row's place step.
    guarded(run.log, row.name, kPlaceStep, [&] {
        run.device.setX(single(x()));
        run.device.setY(single(y));
    });
}

void print(ChequeRun &run, const ChequeItem &row, const QString &text)
{
    guarded(run.log, row.name, kPrintStep, [&] { run.device.drawText(text); });
}

// The row's face at the size that fits its text into the row's width.
void fitFont(ChequeRun &run, const ChequeItem &row, const QString &text)
{
    guarded(run.log, row.name, kSizeStep, [&] {
        run.device.setFontName(row.face);
        shrinkToFit(run.device, row.size, text, row.width);
    });
}

// The payee: shrunk to fit its row, then lowered by the height it lost so
// that its bottom stays where the text at its own size would have it.
void printKeepingBottom(ChequeRun &run, const ChequeItem &row, const QString &text)
{
    // Stays 0 if the size step fails before its last line, so the row is then placed at its plain
    // y.
    double drop = 0;
    guarded(run.log, row.name, kSizeStep, [&] {
        run.device.setFontName(row.face);
        run.device.setFontSize(row.size);
        // Must be measured before shrinkToFit changes the size, or the difference below would
        // always be 0.
        const double ownHeight = run.device.textHeight(text);
        shrinkToFit(run.device, row.size, text, row.width);
        // With a height of 0.6 at the row's size and 0.4 after shrinking, drop is 0.2 and the text
        // starts 0.2 lower.
        drop = ownHeight - run.device.textHeight(text);
    });
    place(
        run, row, [&] { return run.h + row.x; }, run.v + row.y + drop);
    print(run, row, text);
}

}  // namespace

// x and y are final positions: the caller has already added the run's shifts and set the font.
void printAt(ChequeRun &run, const QString &item, double x, double y, const QString &text)
{
    guarded(run.log, item, kPlaceStep, [&] {
        run.device.setX(single(x));
        run.device.setY(single(y));
    });
    guarded(run.log, item, kPrintStep, [&] { run.device.drawText(text); });
}

bool printsByValue(const ChequeItem &row, const ChequeJob &cheque)
{
    const ChequeField &value = row.value(cheque);
    switch (row.when) {
    case PrintedWhen::Shown: return value.shown;
    case PrintedWhen::Always: return true;
    case PrintedWhen::NotEmpty: return !value.text.isEmpty();
    case PrintedWhen::ShownNotEmpty: return value.shown && !value.text.isEmpty();
    case PrintedWhen::FirmPayee:
    case PrintedWhen::HostPayeeMarked: break;
    }
    // The two payee conditions end here as false; the stub code tests the payee itself before
    // printing those rows.
    return false;
}

void setFont(ChequeRun &run, const ChequeItem &row)
{
    guarded(run.log, row.name, kFontStep, [&] {
        run.device.setFontName(row.face);
        run.device.setFontSize(row.size);
    });
}

void printRow(ChequeRun &run, const ChequeItem &row)
{
    if (!printsByValue(row, run.cheque))
        return;
    // Told only of rows that passed the test above, before their first step.
    if (run.trace)
        run.trace(row);
    const QString &text = row.value(run.cheque).text;
    switch (row.rule) {
    case ItemRule::Plain:
        setFont(run, row);
        place(
            run, row, [&] { return run.h + row.x; }, run.v + row.y);
        break;
    case ItemRule::CentredIn:
        setFont(run, row);
        // The font must already be set, since the width is measured in it. A 2 cm text in a 3 cm
        // row starts 0.5 cm in; a text wider than the row overhangs equally on both sides.
        place(
            run, row, [&] { return run.h + row.x + (row.width - run.device.textWidth(text)) / 2; }, run.v + row.y);
        break;
    case ItemRule::ShrinkToFit:
        fitFont(run, row, text);
        place(
            run, row, [&] { return run.h + row.x; }, run.v + row.y);
        break;
    // Returns because the helper draws the text itself; going on to the print below would draw it
    // twice.
    case ItemRule::ShrinkKeepBottom: printKeepingBottom(run, row, text); return;
    case ItemRule::DigitCell: {
        setFont(run, row);
        // Only a cell holding exactly the currency sign is moved left; digits keep the row's x.
        const double lead = text == QStringView(u"￥") ? kYuanSignLead : 0;
        place(
            run, row, [&] { return run.h + row.x - lead; }, run.v + row.y);
        break;
    }
    case ItemRule::FirmBlock:
    // Nothing is drawn for these here: printStub sends them to their own functions.
    case ItemRule::Inscription: return;
    }
    print(run, row, text);
}

// The caller sets the face first, as the fit depends on it.
void shrinkToFit(print::PrinterSurface &device, float startSize, const QString &text, double limit)
{
    print::shrinkToFit(device, startSize, kShrinkSizes, text, limit);
}

}  // namespace zpchj::cheque::detail
