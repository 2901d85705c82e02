#include "forms/dialog_geometry.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <cmath>

namespace zpchj::forms {

namespace {

// 96 dpi, the density the dialogs were laid out at.
constexpr double kDefaultTwipsPerPixel = 15.0;

QScreen *primaryScreen()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                          : nullptr;
}

}  // namespace

double screenTwipsPerPixelX()
{
    QScreen *screen = primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 0;
    return dpi > 0 ? TwipsPerInch / dpi : kDefaultTwipsPerPixel;
}

double screenTwipsPerPixelY()
{
    QScreen *screen = primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 0;
    return dpi > 0 ? TwipsPerInch / dpi : kDefaultTwipsPerPixel;
}

int TwipsToPixelsX(double twips)
{
    return static_cast<int>(std::lround(twips / screenTwipsPerPixelX()));
}

int TwipsToPixelsY(double twips)
{
    return static_cast<int>(std::lround(twips / screenTwipsPerPixelY()));
}

double PixelsToTwipsX(int pixels)
{
    return pixels * screenTwipsPerPixelX();
}

double PixelsToTwipsY(int pixels)
{
    return pixels * screenTwipsPerPixelY();
}

double ScreenWidthTwips()
{
    QScreen *screen = primaryScreen();
    return screen ? PixelsToTwipsX(screen->geometry().width()) : 0;
}

double ScreenHeightTwips()
{
    QScreen *screen = primaryScreen();
    return screen ? PixelsToTwipsY(screen->geometry().height()) : 0;
}

Rgb SystemColor(int index)
{
    const bool haveApp = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    const QPalette palette = haveApp ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case SystemColorButtonFace:
        return FromQColor(palette.color(QPalette::Active, QPalette::Button));
    case SystemColorInactiveCaptionText:
        return FromQColor(palette.color(QPalette::Inactive, QPalette::Window));
    case SystemColor3DLight:
        return FromQColor(palette.color(QPalette::Active, QPalette::Midlight));
    default:
        return FromQColor(palette.color(QPalette::Active, QPalette::Window));
    }
}

QColor ToQColor(Rgb rgb)
{
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

Rgb FromQColor(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return (c.red() << 16) | (c.green() << 8) | c.blue();
}

}  // namespace zpchj::forms
