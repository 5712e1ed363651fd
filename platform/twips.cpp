/*
 * Converts between twips and pixels at a given resolution, using kPerInch twips per inch, and
 * reads the primary screen's logical DPI for these conversions.
 */
#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr qreal kFallbackDpi = 96.0;

QScreen* Primary()
{
    // Without a QGuiApplication there is no screen, so the DPI falls back to 96.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

}  // namespace

int Twips::ToPixels(int twips, qreal dpi)
{
    // Rounded to the nearest pixel, so a round trip need not give back the same twips.
    return qRound(twips * dpi / kPerInch);
}

int Twips::FromPixels(int pixels, qreal dpi)
{
    return qRound(pixels * kPerInch / dpi);
}

QRect Twips::ToPixels(const QRect& twips, qreal dpiX, qreal dpiY)
{
    // Position and size are each rounded on their own, so the right edge can differ by one from a
    // rounded right edge.
    return QRect(ToPixels(twips.x(), dpiX), ToPixels(twips.y(), dpiY), ToPixels(twips.width(), dpiX),
                 ToPixels(twips.height(), dpiY));
}

QRect Twips::FromPixels(const QRect& pixels, qreal dpiX, qreal dpiY)
{
    return QRect(FromPixels(pixels.x(), dpiX), FromPixels(pixels.y(), dpiY), FromPixels(pixels.width(), dpiX),
                 FromPixels(pixels.height(), dpiY));
}

qreal Twips::ScreenDpiX()
{
    QScreen* screen = Primary();
    return screen ? screen->logicalDotsPerInchX() : kFallbackDpi;
}

qreal Twips::ScreenDpiY()
{
    QScreen* screen = Primary();
    return screen ? screen->logicalDotsPerInchY() : kFallbackDpi;
}
