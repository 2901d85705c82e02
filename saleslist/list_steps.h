// SPDX-License-Identifier: Apache-2.0
#pragma once
// Building blocks of the sales-list print job, beside the layout steps
// every print job uses (print/layout_steps.h).
//
// A print job runs as a sequence of small steps, each on its own
// (core/guarded_step.h): a printer that rejects a font, a position or one
// text must not cost the rest of the page.

#include "core/guarded_step.h"
#include "print/layout_steps.h"
#include "print/printer_surface.h"

#include <QHash>
#include <QString>

#include <vector>

namespace zpchj::saleslist::detail {

using zpchj::guarded;
using zpchj::holdsOrFailed;
using print::single;

// One text item at (x, y): X, Y and the text, each in its own step, in the
// font in force. x and y are evaluated inside their steps, so a measure that
// fails costs only that step. An empty text puts nothing on the page and is
// not handed to the printer. Unlike print::printItem it leaves the font
// alone: the list sets a font once for a group of texts (the header fields,
// a line's cells, a fitted cell at the size it reached) and prints them all
// in it, and most cells of a long list are empty.
template <typename X, typename Y>
void printAt(print::PrinterSurface &device, X &&x, Y &&y, const QString &text)
{
    if (text.isEmpty())
        return;
    guarded([&] { device.setCurrentX(single(x())); });
    guarded([&] { device.setCurrentY(single(y())); });
    guarded([&] { device.Print(text); });
}

// Widths measured during one job, by font and text. The page furniture
// comes back on every page and units, tax rates and quantities on many
// lines; each is laid out and measured once. A failed measure is not kept.
// The unit and the printer stay the same for the job.
class TextWidths {
public:
    // device.TextWidth(text) in the font in force.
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

// The font for what follows: name, size and boldness, each in its own step.
void setFont(print::PrinterSurface &device, const QString &face, float size, bool bold);

}  // namespace zpchj::saleslist::detail
