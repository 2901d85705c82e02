// SPDX-License-Identifier: Apache-2.0
#include "saleslist/list_steps.h"

namespace zpchj::saleslist::detail {

double TextWidths::of(print::PrinterSurface &device, const QString &text)
{
    Key key{device.FontName(), device.FontSize(), device.FontBold(), text};
    if (auto it = m_widths.constFind(key); it != m_widths.constEnd())
        return *it;
    const double width = device.TextWidth(text);
    if (m_widths.size() >= 4096)
        m_widths.clear();  // most texts of a list are its own; keep the memory bounded
    m_widths.insert(std::move(key), width);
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
