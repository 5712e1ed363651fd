#pragma once

#include <QList>
#include <QStringList>
#include <QtGlobal>

class DrawingSurface;

// The trend graph: a frame with title, caption, axes and a dotted grid, then on the surface framed
// last the axis labels and one trace of sample values, scaled to the values. All in twips.
// One instance serves the trending window and its print dialog, which frames the printer and then
// the screen again.
class modGraph {
public:
    static constexpr int kBlack = 0;
    static constexpr int kDarkGrey = 8;
    static constexpr int kLightBlue = 9;

    void DrawGraphFrame(DrawingSurface& GraphObject);
    // `Data`: index 0 the newest sample. Draws nothing before a frame.
    void PlotGraphData(const QList<qint32>& Data, int Color);

    // The surface is going away: plots after this draw nowhere until the next frame.
    void Forget(const DrawingSurface& surface);

    // The values a graph of `samples` samples back shows, from the texts of the sample column
    // (newest first): the first samples + 1 texts, or all when there are fewer; each text's
    // leading number (0 when it has none), rounded half to even and held to the 32-bit range.
    static QList<qint32> GraphValues(const QStringList& texts, int samples);

    int XOrigin() const { return mXOrigin; }
    int YOrigin() const { return mYOrigin; }
    int PlotWidth() const { return mPlotWidth; }
    int PlotHeight() const { return mPlotHeight; }

private:
    DrawingSurface* mGraphTarget = nullptr;
    int mX1 = 0;
    int mY1 = 0;
    int mX2 = 0;
    int mY2 = 0;
    int mXOrigin = 900;
    int mYOrigin = 0;
    int mPlotWidth = 0;
    int mPlotHeight = 0;
    double mXStep = 0;
    double mYStep = 0;
};
