/*
 * Implements the device-independent drawing helpers: printing texts and numbers at the text
 * position, lines, the palette, and the font and pen that Qt-based surfaces paint with.
 */
#include "monitor/drawingsurface.h"

#include "monitor/surfacefont.h"

void DrawingSurface::Print(const QString& text, bool nextLine)
{
    DrawText(CurrentX, CurrentY, text);
    if (nextLine) {
        CurrentY += TextHeight(text);
        CurrentX = 0;
    } else {
        CurrentX += TextWidth(text);
    }
}

QString DrawingSurface::NumberText(qint64 number)
{
    // 5 gives " 5 " and -5 gives "-5 ": the sign takes the place of the leading blank.
    return (number < 0 ? QString() : QStringLiteral(" ")) + QString::number(number) + QLatin1Char(' ');
}

void DrawingSurface::PrintNumber(qint64 number, bool nextLine)
{
    Print(NumberText(number), nextLine);
}

void DrawingSurface::Line(double x1, double y1, double x2, double y2)
{
    DrawLine(x1, y1, x2, y2);
    CurrentX = x2;
    CurrentY = y2;
}

QColor DrawingSurface::PaletteColor(int n)
{
    static const QColor kPalette[16] = {
        {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},   {128, 0, 0},   {128, 0, 128},
        {128, 128, 0},   {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
    };
    // Only the low four bits count: 17 gives colour 1 and -1 gives 15.
    return kPalette[n & 15];
}

QFont DrawingSurface::CurrentFont() const
{
    // Asks SurfaceFont for a face only when one of the five font properties differs from the last
    // request.
    if (!lastFont_ || lastFont_->name != FontName || lastFont_->size != FontSize || lastFont_->bold != FontBold
        || lastFont_->italic != FontItalic || lastFont_->underline != FontUnderline) {
        lastFont_ = AskedFont{FontName, FontSize, FontBold, FontItalic, FontUnderline,
                              SurfaceFont::Installed(FontName, FontSize, FontBold, FontItalic, FontUnderline)};
    }
    return lastFont_->font;
}

QPen DrawingSurface::CurrentPen() const
{
    QPen pen(PaletteColor(ForeColor));
    // Cosmetic, so the width stays in device pixels whatever the painter's transform; a zero or
    // negative DrawWidth draws one pixel wide.
    pen.setCosmetic(true);
    pen.setWidth(qMax(1, DrawWidth));
    pen.setStyle(DrawStyle == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
    // Flat caps end the line exactly at its end points.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}
