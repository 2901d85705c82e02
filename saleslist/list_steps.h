// SPDX-License-Identifier: Apache-2.0
#pragma once
// Building blocks of the sales-list print job, beside the layout steps
// every print job uses (print/layout_steps.h).
//
// A print job runs as a sequence of small steps, each on its own
// (core/step_log.h): a printer that rejects a font, a position or one text
// must not cost the rest of the page, and every step skipped is logged and
// recorded by the item it belongs to, so that the list is not reported as
// printed.

#include "core/guarded_step.h"
#include "core/step_log.h"
#include "print/layout_steps.h"
#include "print/printer_surface.h"

#include <QHash>
#include <QString>

#include <vector>

namespace zpchj::saleslist::detail {

using print::single;
using zpchj::guarded;
using zpchj::holdsOrFailed;

// One text item at (x, y), in the font in force: its place and the text, each
// a step of item. x and y are worked out inside the place's step (a measure
// or a conversion to the printer's single precision may fail), so a failure
// costs only the place: the text still prints. An empty text puts nothing
// on the page and is not handed to the printer. It leaves the font alone:
// the list sets a font once for a group of texts
// (the header fields, a line's cells, a fitted cell at the size it reached)
// and prints them all in it, and most cells of a long list are empty.
template <typename X, typename Y>
void printAt(StepLog &log, const QString &item, print::PrinterSurface &device, X &&x, Y &&y, const QString &text)
{
    if (text.isEmpty())
        return;
    guarded(log, item, QStringLiteral("位置"), [&] {
        device.setX(single(x()));
        device.setY(single(y()));
    });
    guarded(log, item, QStringLiteral("打印"), [&] { device.drawText(text); });
}

// Widths measured during one job, by font and text. The page furniture
// comes back on every page and units, tax rates and quantities on many
// lines; each is laid out and measured once. A failed measure is not kept.
// The unit and the printer stay the same for the job.
class TextWidths {
public:
    // device.textWidth(text) in the font in force.
    double of(print::PrinterSurface &device, const QString &text);

private:
    // The widths in one font; a job uses a few dozen fonts (the fitted
    // cells' sizes among them), found by comparing, the texts by hashing.
    struct Font {
        QString face;
        float size;
        bool bold;
        QHash<QString, double> widths;
    };
    std::vector<Font> m_fonts;
    size_t m_last = 0;     // the font of the last text
    qsizetype m_kept = 0;  // widths kept in all fonts
};

// The font for what follows: name, size and boldness, each a step of item.
void setFont(StepLog &log, const QString &item, print::PrinterSurface &device, const QString &face, float size,
             bool bold);

}  // namespace zpchj::saleslist::detail
