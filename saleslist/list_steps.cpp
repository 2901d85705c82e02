// SPDX-License-Identifier: Apache-2.0
#include "saleslist/list_steps.h"

namespace zpchj::saleslist::detail {

double TextWidths::of(print::PrinterSurface &device, const QString &text)
{
    const QString face = device.FontName();
    const float size = device.FontSize();
    const bool bold = device.FontBold();
    auto same = [&](const Font &f) { return f.size == size && f.bold == bold && f.face == face; };
    if (m_last >= m_fonts.size() || !same(m_fonts[m_last])) {
        m_last = 0;
        while (m_last < m_fonts.size() && !same(m_fonts[m_last]))
            ++m_last;
        if (m_last == m_fonts.size()) {
            if (m_fonts.size() >= 64) {
                m_fonts.clear();  // a job uses far fewer; keep the memory bounded
                m_last = 0;
            }
            m_fonts.push_back({face, size, bold, {}});
        }
    }
    QHash<QString, double> &widths = m_fonts[m_last].widths;
    if (auto it = widths.constFind(text); it != widths.constEnd())
        return *it;
    const double width = device.TextWidth(text);
    if (widths.size() >= 4096)
        widths.clear();  // most texts of a list are its own; keep the memory bounded
    widths.insert(text, width);
    return width;
}

void setFont(print::PrinterSurface &device, const QString &face, float size, bool bold)
{
    guarded([&] { device.setFontName(face); });
    guarded([&] { device.setFontSize(size); });
    guarded([&] { device.setFontBold(bold); });
}

}  // namespace zpchj::saleslist::detail
