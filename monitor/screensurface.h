#pragma once

#include "monitor/drawingsurface.h"

#include <QHash>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPainter>
#include <QWidget>

// A drawing area on the screen. What is drawn while AutoRedraw is on lands on a kept background
// (the graph's frame); what is drawn afterwards lies on a layer above it (labels and trace) that
// Cls removes. Both layers are kept, so the window repaints them when uncovered.
class ScreenSurface : public QWidget, public DrawingSurface {
    Q_OBJECT
public:
    explicit ScreenSurface(QWidget* parent = nullptr);

    double ScaleWidth() const override;
    double ScaleHeight() const override;
    void SetAutoRedraw(bool on) override { autoRedraw_ = on; }
    void Cls() override;

    // What the area shows: the background with the upper layer over it.
    QImage Composite() const;

protected:
    QSizeF MeasureText(const QString& text) const override;
    void DrawText(double x, double y, const QString& text) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;

    void paintEvent(QPaintEvent* event) override;

private:
    QImage& Layer();
    // One painter serves a run of drawing on a layer (a plot draws hundreds of lines); it ends
    // before a layer is read, filled, replaced or changed for the other.
    QPainter& Painter();
    QPainter& PainterOn(QImage& layer) const;
    // Lines wait to be drawn together until anything else is drawn or the layer is read.
    void FlushLines() const;
    void EndPainting() const;
    // The font texts are measured and drawn in, with its key and ascent, kept while it stays.
    struct ShownFont {
        QFont font;
        QString key;
        qreal ascent = 0;
    };
    const ShownFont& FontShown() const;
    QPointF ToPixels(double x, double y) const;
    // The layers follow the area's size, also while it is hidden (no resize events then).
    void FitLayers() const;
    void Fit(QImage& layer, const QColor& fill) const;

    bool autoRedraw_ = false;
    mutable QImage background_;
    mutable QImage upper_;
    mutable QPainter painter_;
    mutable QList<QLineF> lines_;
    mutable QPen linesPen_;
    mutable QImage* linesLayer_ = nullptr;
    mutable QHash<QString, QSizeF> measured_;  // pixels, by font and text
    mutable ShownFont shownFont_;
};
