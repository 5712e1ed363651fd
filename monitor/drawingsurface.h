#pragma once

#include "platform/twips.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

#include <optional>

enum class PenStyle { Solid, Dotted };

// Something the graph and the reports draw on: the trend graph's area on the screen, a printer
// page, or a recording in tests. Lengths are in the surface's unit (twips until SetScale says
// otherwise), with the origin at the top left and y growing downwards. Texts are placed by their
// top left corner at the text position (CurrentX, CurrentY).
class DrawingSurface {
public:
    static constexpr double kTwipsPerInch = Twips::kPerInch;

    virtual ~DrawingSurface() = default;

    // Units per inch of every length from now on: 1440 for twips, 1 for inches.
    void SetScale(double unitsPerInch) { unitsPerInch_ = unitsPerInch; }
    double UnitsPerInch() const { return unitsPerInch_; }

    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;

    double TextWidth(const QString& text) const { return MeasureText(text).width(); }
    double TextHeight(const QString& text) const { return MeasureText(text).height(); }

    // Outputs the text at the text position; then either the position moves to the start of the
    // next line (one text height further down) or it stays on the line, just after the text.
    void Print(const QString& text, bool nextLine = true);
    // A number in the print form of numbers: a blank (a minus sign when negative), the digits and
    // a trailing blank.
    void PrintNumber(qint64 number, bool nextLine = true);
    static QString NumberText(qint64 number);

    // A straight line in ForeColor with the current pen; the text position moves to its end.
    void Line(double x1, double y1, double x2, double y2);

    // The screen keeps what is drawn while AutoRedraw is on as a background; Cls removes what was
    // drawn since, and the background too while AutoRedraw is on. Printers have neither.
    virtual void SetAutoRedraw(bool on) { (void)on; }
    virtual void Cls() {}

    // Colour number n of the 16-colour palette (0 black, 8 dark grey, 9 light blue, ...).
    static QColor PaletteColor(int n);

    double CurrentX = 0;
    double CurrentY = 0;
    QString FontName = QStringLiteral("MS Sans Serif");
    double FontSize = 8.25;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    int ForeColor = 0;
    int DrawWidth = 1;  // pixels of the device
    PenStyle DrawStyle = PenStyle::Solid;

protected:
    // Size of the text in the current font, in the surface's unit.
    virtual QSizeF MeasureText(const QString& text) const = 0;
    virtual void DrawText(double x, double y, const QString& text) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;

    // For surfaces that paint with Qt: the current font on an installed face, and the pen.
    QFont CurrentFont() const;
    QPen CurrentPen() const;

private:
    double unitsPerInch_ = kTwipsPerInch;
    // The font last asked for: a plot asks for the same font for each of its texts.
    struct AskedFont {
        QString name;
        double size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        QFont font;
    };
    mutable std::optional<AskedFont> lastFont_;
};
