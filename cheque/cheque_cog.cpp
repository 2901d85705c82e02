// SPDX-License-Identifier: Apache-2.0
#include "cheque/cheque_cog.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zpchj::cheque {

// Builds the wheel as one closed path around the centre, cuts the hub out of it, fills it with a
// radial shade and lays a ring on top. Every radius is a fraction of size, so the picture scales
// as a whole.
QPixmap cogWheelPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double c = size / 2.0;
    const double outer = size * 0.47;
    const double root = size * 0.36;
    const double hub = size * 0.14;
    constexpr int kTeeth = 10;

    // The wheel's outline: teeth as trapezia between root and tip circles.
    QPainterPath wheel;
    for (int t = 0; t < kTeeth; ++t) {
        const double a0 = 2 * std::numbers::pi * t / kTeeth;
        const double step = 2 * std::numbers::pi / kTeeth;
        // Radius and angle of each corner: with a step of 36 degrees, tooth 0 leaves the root at
        // 0, spans the tip from 4.32 to 13.68 and is back at 18.
        const double pts[4][2] = {
            {root, a0},
            {outer, a0 + step * 0.12},
            {outer, a0 + step * 0.38},
            {root, a0 + step * 0.5},
        };
        for (int k = 0; k < 4; ++k) {
            const QPointF pt(c + pts[k][0] * std::cos(pts[k][1]), c + pts[k][0] * std::sin(pts[k][1]));
            if (t == 0 && k == 0)
                wheel.moveTo(pt);
            else
                wheel.lineTo(pt);
        }
        const double aEnd = a0 + step;
        // The gap is a straight line to where the next tooth starts.
        wheel.lineTo(c + root * std::cos(aEnd), c + root * std::sin(aEnd));
    }
    wheel.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(c, c), hub, hub);
    // Subtracting the hub leaves the middle transparent, since the brush fills only what remains
    // of the path.
    wheel = wheel.subtracted(hole);

    QRadialGradient shade(QPointF(c * 0.8, c * 0.8), outer);
    shade.setColorAt(0, QColor(0x6F, 0xA8, 0xFF));
    shade.setColorAt(1, QColor(0x1F, 0x4F, 0xC8));
    // One pixel wide up to size 64, then growing: 2 at size 128.
    p.setPen(QPen(QColor(0x10, 0x2A, 0x80), std::max(1.0, size / 64.0)));
    p.setBrush(shade);
    p.drawPath(wheel);
    // A ring between hub and teeth, as on a machined gear.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xC8, 0xDC, 0xFF), std::max(1.0, size / 40.0)));
    p.drawEllipse(QPointF(c, c), root * 0.72, root * 0.72);
    p.end();
    return pixmap;
}

}  // namespace zpchj::cheque
