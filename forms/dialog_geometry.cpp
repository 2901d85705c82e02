// SPDX-License-Identifier: Apache-2.0
#include "forms/dialog_geometry.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <cmath>

namespace zpchj::forms {

namespace {

// 96 dpi, the density the dialogs were laid out at.
constexpr double kDefaultTwipsPerPixel = 15.0;

// Gives null both before any application object exists and under a plain QCoreApplication, so the
// callers fall back to fixed values instead of asking QGuiApplication for a screen.
QScreen *primaryScreen()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

}  // namespace

double screenTwipsPerPixelX()
{
    QScreen *screen = primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 0;
    // The test covers a missing screen as well as a density of 0, which would otherwise divide by
    // zero. At 120 dpi the result is 1440 / 120 = 12 twips a pixel.
    return dpi > 0 ? kTwipsPerInch / dpi : kDefaultTwipsPerPixel;
}

double screenTwipsPerPixelY()
{
    QScreen *screen = primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 0;
    return dpi > 0 ? kTwipsPerInch / dpi : kDefaultTwipsPerPixel;
}

int twipsToPixelsX(double twips)
{
    // std::lround rounds halves away from zero, where a bare cast would cut the fraction off: at
    // 15 twips a pixel, 100 twips are 6.67 pixels and give 7.
    return static_cast<int>(std::lround(twips / screenTwipsPerPixelX()));
}

int twipsToPixelsY(double twips)
{
    return static_cast<int>(std::lround(twips / screenTwipsPerPixelY()));
}

double pixelsToTwipsX(int pixels)
{
    return pixels * screenTwipsPerPixelX();
}

double pixelsToTwipsY(int pixels)
{
    return pixels * screenTwipsPerPixelY();
}

double screenWidthTwips()
{
    QScreen *screen = primaryScreen();
    return screen ? pixelsToTwipsX(screen->geometry().width()) : 0;
}

double screenHeightTwips()
{
    QScreen *screen = primaryScreen();
    return screen ? pixelsToTwipsY(screen->geometry().height()) : 0;
}

Rgb systemColor(int index)
{
    const bool haveApp = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    // A default-constructed palette stands in while there is no GUI application, so a colour can
    // be asked for at any time.
    const QPalette palette = haveApp ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case kSystemColorButtonFace: return fromQColor(palette.color(QPalette::Active, QPalette::Button));
    case kSystemColorInactiveCaptionText: return fromQColor(palette.color(QPalette::Inactive, QPalette::Window));
    case kSystemColor3DLight: return fromQColor(palette.color(QPalette::Active, QPalette::Midlight));
    default: return fromQColor(palette.color(QPalette::Active, QPalette::Window));
    }
}

QColor toQColor(Rgb rgb)
{
    // Bits above the low 24 are masked off, and the colour is opaque because no alpha is passed.
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

Rgb fromQColor(const QColor &colour)
{
    const QColor c = colour.toRgb();
    // Alpha is dropped here, so a translucent colour does not survive a round trip through Rgb.
    return (c.red() << 16) | (c.green() << 8) | c.blue();
}

}  // namespace zpchj::forms
