/*
 * Draws a trend graph on a DrawingSurface measured in twips. DrawGraphFrame draws the title, the
 * caption, three axis lines and a dotted grid of ten columns by five rows. It also records the
 * plot's origin, width, height and the target surface. PlotGraphData needs that earlier frame: it
 * clears the target, then writes the value labels and sample labels, and traces the data scaled
 * between its minimum and maximum. Forget drops the target once a surface such as a printed page
 * is done. GraphValues turns the table's text into the clamped 32-bit values that PlotGraphData
 * takes.
 */
#include "monitor/modgraph.h"

#include "monitor/drawingsurface.h"
#include "platform/numerictext.h"

#include <cmath>
#include <limits>

namespace {

const QString kGraphFont = QStringLiteral("MS Sans Serif");
constexpr double kGraphFontSize = 7.8;
constexpr int kLeft = 900;        // the left axis
constexpr int kTop = 600;         // the top edge of the plot area
constexpr int kRightMargin = 300;
constexpr int kTitleTop = 100;
constexpr int kCaptionRise = 300;  // the caption's top above the bottom of the surface
constexpr int kLabelGap = 100;     // between a value label and the left axis
constexpr int kMinSpan = 10;

// Halves go to the even neighbour (the rounding mode in force is round-to-nearest-even).
qint64 Round(double value)
{
    return std::llrint(value);
}

}  // namespace

void modGraph::DrawGraphFrame(DrawingSurface& GraphObject)
{
    mGraphTarget = &GraphObject;
    DrawingSurface& g = GraphObject;

    // The frame is drawn with AutoRedraw on and switched off at the end, so later plots draw with
    // it off.
    g.SetAutoRedraw(true);
    g.Cls();
    g.SetScale(DrawingSurface::kTwipsPerInch);
    g.FontName = kGraphFont;
    g.FontSize = kGraphFontSize;
    g.ForeColor = kBlack;
    g.FontBold = true;
    g.FontUnderline = true;

    const QString title = QStringLiteral("Trending Data");
    g.CurrentX = g.ScaleWidth() / 2 - g.TextWidth(title) / 2;
    g.CurrentY = kTitleTop;
    g.Print(title);

    g.FontBold = true;
    g.FontUnderline = false;
    const QString caption = QStringLiteral("Samples");
    g.CurrentX = g.ScaleWidth() / 2 - g.TextWidth(caption) / 2;
    g.CurrentY = g.ScaleHeight() - kCaptionRise;
    g.Print(caption);

    g.DrawWidth = 1;
    g.DrawStyle = PenStyle::Solid;

    mX1 = kLeft;
    // Y grows downward, so the horizontal axis sits kTop above wherever CurrentY is after the
    // caption's Print. The plot area runs from kTop down to mYOrigin.
    mY1 = static_cast<int>(Round(g.CurrentY - kTop));
    mX2 = static_cast<int>(Round(g.ScaleWidth() - kRightMargin));
    mY2 = mY1;
    mXOrigin = mX1;
    mYOrigin = mY1;
    mPlotWidth = mX2 - mX1;
    g.Line(mX1, mY1, mX2, mY2);

    // mY1 and mY2 are reused as scratch; the origin, width and height fields keep the geometry
    // that PlotGraphData needs.
    mY1 = kTop;
    mY2 = mYOrigin;
    g.Line(kLeft, kTop, kLeft, mYOrigin);
    mPlotHeight = mYOrigin - kTop;
    g.Line(mX2, kTop, mX2, mYOrigin);

    g.DrawWidth = 1;
    g.DrawStyle = PenStyle::Dotted;
    g.ForeColor = kDarkGrey;

    // For example, with ScaleWidth 6000, mX2 is 5700 and mPlotWidth is 4800. The step is 480, so
    // the nine dotted lines fall at x = 1380, 1860, and so on up to 5220.
    const double xStep = mPlotWidth / 10.0;
    for (int i = 1; i <= 9; ++i) {
        const qint64 x = Round(mXOrigin + xStep * i);
        g.Line(x, mYOrigin, x, mYOrigin - mPlotHeight);
    }
    // At i = 5 the line lands on kTop, so the dotted grid also draws the plot's top edge, which
    // the solid axes leave open.
    const double yStep = mPlotHeight / 5.0;
    for (int i = 1; i <= 5; ++i) {
        const qint64 y = Round(mYOrigin - yStep * i);
        g.Line(mXOrigin, y, mXOrigin + mPlotWidth, y);
    }

    g.SetAutoRedraw(false);
}

void modGraph::Forget(const DrawingSurface& surface)
{
    if (mGraphTarget == &surface)
        mGraphTarget = nullptr;
}

void modGraph::PlotGraphData(const QList<qint32>& Data, int Color)
{
    // With no frame drawn, or after Forget, nothing is drawn at all.
    if (!mGraphTarget)
        return;
    DrawingSurface& g = *mGraphTarget;
    g.Cls();
    // Empty data leaves the surface cleared, with no labels.
    if (Data.isEmpty())
        return;

    // 64 bits: the span of two 32-bit values does not fit in 32.
    qint64 min = Data.first();
    qint64 max = Data.first();
    // Both bounds start at the first value, so a value above max cannot also be below min, and one
    // comparison is enough.
    for (const qint32 value : Data) {
        if (value > max)
            max = value;
        else if (value < min)
            min = value;
    }
    const qint64 count = Data.size() - 1;
    qint64 span = max - min;
    // Flat data is stretched to a span of 10. For example, values all 100 give labels 100, 102 and
    // so on up to 110, with the trace along the bottom axis.
    if (span < kMinSpan) {
        max = min + kMinSpan;
        span = kMinSpan;
    }

    g.FontName = kGraphFont;
    g.FontSize = kGraphFontSize;
    g.ForeColor = kBlack;
    g.FontBold = false;
    g.FontUnderline = false;

    // Value labels, bottom to top, centred on their grid line; widths are those of the digits.
    mYStep = mPlotHeight / 5.0;
    for (int i = 0; i <= 5; ++i) {
        // The end labels are exact; inner ones are rounded. For example, min 0 and max 1000 give
        // 200, 400, 600 and 800.
        const qint64 label = i == 0 ? min : i == 5 ? max : Round(min + static_cast<double>(span) / 5 * i);
        const QString digits = QString::number(label);
        const double half = g.TextHeight(digits) / 2;
        // Right-aligned, kLabelGap to the left of the axis.
        g.CurrentX = (mXOrigin - kLabelGap) - g.TextWidth(digits);
        if (i == 0)
            g.CurrentY = mYOrigin - half;
        else if (i == 5)
            g.CurrentY = mYOrigin - (mPlotHeight + half);
        else
            g.CurrentY = mYOrigin - half - mYStep * i;
        g.PrintNumber(label);
    }

    // Sample labels, left to right: how many samples back each vertical line stands.
    mXStep = mPlotWidth / 10.0;
    const double labelTop = mYOrigin + g.TextHeight(QStringLiteral("8")) / 2;
    for (int i = 0; i <= 10; ++i) {
        g.CurrentY = labelTop;
        if (i == 0) {
            g.CurrentX = mXOrigin - g.TextWidth(QStringLiteral("0")) / 2;
            g.Print(QStringLiteral("0"));
            continue;
        }
        // count is one less than the number of values. With 256 values the labels run 26, 51, 76,
        // 102, 128 and so on up to 255: 25.5 rounds to 26 and 76.5 to 76.
        const qint64 label = i == 10 ? count : Round(static_cast<double>(count) / 10 * i);
        const double width = g.TextWidth(QString::number(label));
        g.CurrentX = (i == 10 ? mXOrigin + mPlotWidth : mXOrigin + mXStep * i) - width / 2;
        g.CurrentY = labelTop;
        g.PrintNumber(label);
    }

    // One value has no step between samples: labels only, no trace.
    if (count > 0)
        mXStep = static_cast<double>(mPlotWidth) / count;
    // Scale per unit of value: min maps to mYOrigin and max to kTop.
    mYStep = mPlotHeight / static_cast<double>(span);

    g.DrawWidth = 1;
    g.DrawStyle = PenStyle::Solid;
    g.ForeColor = Color;
    // count + 1 values give count segments, each joining point i to point i + 1.
    for (qint64 i = 0; i < count; ++i) {
        mX1 = static_cast<int>(Round(mXOrigin + i * mXStep));
        mY1 = static_cast<int>(Round(mYOrigin - mYStep * (Data[i] - min)));
        mX2 = static_cast<int>(Round(mXOrigin + (i + 1) * mXStep));
        mY2 = static_cast<int>(Round(mYOrigin - mYStep * (Data[i + 1] - min)));
        g.Line(mX1, mY1, mX2, mY2);
    }
}

QList<qint32> modGraph::GraphValues(const QStringList& texts, int samples)
{
    // A graph of N samples back has N + 1 points. For example, samples 255 with 300 texts gives
    // 256 values, 40 texts gives 40, and a negative sample count gives one.
    const qsizetype n = qMin<qsizetype>(texts.size(), qMax(0, samples) + 1);
    QList<qint32> values;
    values.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const double number = NumericText::LeadingNumber(texts[i]);
        // Clamped before the cast, so 3e9 becomes 2147483647 instead of overflowing.
        const double held = qBound<double>(std::numeric_limits<qint32>::min(), number, std::numeric_limits<qint32>::max());
        values.append(static_cast<qint32>(Round(held)));
    }
    return values;
}
