#pragma once

#include <QRect>

// Lengths in twips (1/1440 inch) and screen pixels, converted at a logical DPI.
class Twips {
public:
    static constexpr int kPerInch = 1440;

    static int ToPixels(int twips, qreal dpi);
    static int FromPixels(int pixels, qreal dpi);
    // Left and width at the horizontal DPI, top and height at the vertical one.
    static QRect ToPixels(const QRect& twips, qreal dpiX, qreal dpiY);
    static QRect FromPixels(const QRect& pixels, qreal dpiX, qreal dpiY);

    // The primary screen's logical DPI (96 when there is no screen).
    static qreal ScreenDpiX();
    static qreal ScreenDpiY();
    // The same conversions at the primary screen's logical DPI.
    static int ToPixelsX(int twips) { return ToPixels(twips, ScreenDpiX()); }
    static int ToPixelsY(int twips) { return ToPixels(twips, ScreenDpiY()); }
    static int FromPixelsX(int pixels) { return FromPixels(pixels, ScreenDpiX()); }
    static int FromPixelsY(int pixels) { return FromPixels(pixels, ScreenDpiY()); }
    static QRect ToScreenPixels(const QRect& twips) { return ToPixels(twips, ScreenDpiX(), ScreenDpiY()); }
    static QRect FromScreenPixels(const QRect& pixels) { return FromPixels(pixels, ScreenDpiX(), ScreenDpiY()); }
};
