// SPDX-License-Identifier: Apache-2.0
#include "saleslist/list_steps.h"

namespace zpchj::saleslist::detail {

// Looks a width up under the font the device reports at the call and measures only on a miss.
// setFont changes that font in three separate steps, so a rejected face still lets size and
// boldness be tried.
double TextWidths::of(print::PrinterSurface &device, const QString &text)
{
    const QString face = device.fontName();
    const float size = device.fontSize();
    const bool bold = device.fontBold();
    auto same = [&](const Font &f) { return f.size == size && f.bold == bold && f.face == face; };
    // The last font is tried first, as neighbouring texts often share one; an empty table also
    // enters here, since 0 >= 0.
    if (m_last >= m_fonts.size() || !same(m_fonts[m_last])) {
        m_last = 0;
        while (m_last < m_fonts.size() && !same(m_fonts[m_last]))
            ++m_last;
        if (m_last == m_fonts.size())
            m_fonts.push_back({face, size, bold, {}});
    }
    if (auto it = m_fonts[m_last].widths.constFind(text); it != m_fonts[m_last].widths.constEnd())
        return *it;
    const double width = device.textWidth(text);
    if (m_kept >= 4096 || m_fonts.size() > 64) {
        // Most texts of a list are its own, and a job uses a few dozen
        // fonts: the memory stays bounded.
        const Font now{face, size, bold, {}};
        // The 65th font or the 4097th width drops everything, so the current font is entered again
        // for the insert below.
        m_fonts.assign(1, now);
        m_last = 0;
        m_kept = 0;
    }
    m_fonts[m_last].widths.insert(text, width);
    ++m_kept;
    return width;
}

void setFont(StepLog &log, const QString &item, print::PrinterSurface &device, const QString &face, float size,
             bool bold)
{
    guarded(log, item, QStringLiteral("字体"), [&] { device.setFontName(face); });
    guarded(log, item, QStringLiteral("字号"), [&] { device.setFontSize(size); });
    guarded(log, item, QStringLiteral("粗体"), [&] { device.setFontBold(bold); });
}

}  // namespace zpchj::saleslist::detail
