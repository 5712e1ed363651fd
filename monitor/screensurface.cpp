/*
 * Draws a DrawingSurface onto two images the size of the widget: an opaque background that takes
 * drawing while AutoRedraw is on, and a transparent upper layer for the rest. One long-lived
 * painter draws on the current layer, and lines are queued and drawn in one call. Every read, fill
 * or resize first calls EndPainting, which flushes the queued lines and ends the painter.
 * paintEvent copies the background and blends the upper layer over it, and text sizes are cached
 * by font and text.
 */
#include "monitor/screensurface.h"

#include "platform/twips.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

const QColor kBackColor = Qt::white;
constexpr int kMeasuredTexts = 1000;

// The layers are painted at the screen's logical resolution, so fonts in points come out at the
// size the text measuring reports.
void SetScreenDpi(QImage& image)
{
    // Dots per metre are derived from dots per inch: 96 dpi / 0.0254 gives about 3780.
    image.setDotsPerMeterX(qRound(Twips::ScreenDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(Twips::ScreenDpiY() / 0.0254));
}

}  // namespace

ScreenSurface::ScreenSurface(QWidget* parent) : QWidget(parent)
{
    // The opaque background paints every pixel, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FitLayers();
}

QImage& ScreenSurface::Layer()
{
    // The layers are refitted first, so drawing never lands on a layer of a stale size.
    FitLayers();
    return autoRedraw_ ? background_ : upper_;
}

QPainter& ScreenSurface::Painter()
{
    // Queued lines are drawn first, keeping them in order with what follows.
    FlushLines();
    return PainterOn(Layer());
}

QPainter& ScreenSurface::PainterOn(QImage& layer) const
{
    // Switching layers ends the painter on the old one, since a QPainter is active on one device
    // at a time.
    if (painter_.isActive() && painter_.device() != &layer)
        painter_.end();
    if (!painter_.isActive())
        painter_.begin(&layer);
    return painter_;
}

void ScreenSurface::FlushLines() const
{
    if (lines_.isEmpty())
        return;
    QPainter& painter = PainterOn(*linesLayer_);
    painter.setPen(linesPen_);
    // All queued lines are drawn in one call, with the pen they were queued under.
    painter.drawLines(lines_);
    lines_.clear();
}

void ScreenSurface::EndPainting() const
{
    FlushLines();
    if (painter_.isActive())
        painter_.end();
}

void ScreenSurface::FitLayers() const
{
    Fit(background_, kBackColor);
    Fit(upper_, Qt::transparent);
}

double ScreenSurface::ScaleWidth() const
{
    return width() * UnitsPerInch() / Twips::ScreenDpiX();
}

double ScreenSurface::ScaleHeight() const
{
    return height() * UnitsPerInch() / Twips::ScreenDpiY();
}

QPointF ScreenSurface::ToPixels(double x, double y) const
{
    // Whole pixels, so that one-pixel lines stay one pixel wide and keep their exact colour.
    return QPointF(std::nearbyint(x * Twips::ScreenDpiX() / UnitsPerInch()),
                   std::nearbyint(y * Twips::ScreenDpiY() / UnitsPerInch()));
}

void ScreenSurface::Cls()
{
    EndPainting();
    FitLayers();
    // The upper layer is always cleared, but the background only while AutoRedraw is on, so a
    // frame drawn earlier survives a Cls made with AutoRedraw off.
    upper_.fill(Qt::transparent);
    if (autoRedraw_)
        background_.fill(kBackColor);
    update();
}

QImage ScreenSurface::Composite() const
{
    EndPainting();
    FitLayers();
    // The upper layer is blended onto a copy, leaving the kept background unchanged.
    QImage shown = background_.copy();
    QPainter painter(&shown);
    painter.drawImage(0, 0, upper_);
    return shown;
}

QSizeF ScreenSurface::MeasureText(const QString& text) const
{
    const ShownFont& shown = FontShown();
    // The newline keeps the font key and the text apart within the cache key.
    const QString key = shown.key + QLatin1Char('\n') + text;
    auto known = measured_.constFind(key);
    if (known == measured_.constEnd()) {
        const QFontMetricsF metrics(shown.font, &background_);
        // Once the cache holds more than kMeasuredTexts entries it is emptied and fills again.
        if (measured_.size() > kMeasuredTexts)
            measured_.clear();
        // Sizes are stored in pixels and converted to units on each return.
        known = measured_.insert(key, QSizeF(metrics.horizontalAdvance(text), metrics.lineSpacing()));
    }
    return QSizeF(known->width() * UnitsPerInch() / Twips::ScreenDpiX(),
                  known->height() * UnitsPerInch() / Twips::ScreenDpiY());
}

const ScreenSurface::ShownFont& ScreenSurface::FontShown() const
{
    // A plot measures and draws the same few numbers in one font again and again.
    const QFont font = CurrentFont();
    // The font is rebuilt on first use (empty key) or when the font changes, so its ascent is
    // measured once per font.
    if (shownFont_.key.isEmpty() || !(font == shownFont_.font))
        shownFont_ = {font, font.key(), QFontMetricsF(font, &background_).ascent()};
    return shownFont_;
}

void ScreenSurface::DrawText(double x, double y, const QString& text)
{
    QPainter& painter = Painter();
    const ShownFont& shown = FontShown();
    painter.setFont(shown.font);
    painter.setPen(PaletteColor(ForeColor));
    painter.drawText(ToPixels(x, y) + QPointF(0, shown.ascent), text);
    update();
}

void ScreenSurface::DrawLine(double x1, double y1, double x2, double y2)
{
    // Layer() refits the layers first; a resize flushes the queued lines by itself.
    QImage* layer = &Layer();
    const QPen pen = CurrentPen();
    // Lines in one pen on one layer are drawn together: a trace is hundreds of them.
    if (!lines_.isEmpty() && (layer != linesLayer_ || pen != linesPen_))
        FlushLines();
    // The queue now belongs to this layer and pen, and the next flush draws it there.
    linesLayer_ = layer;
    linesPen_ = pen;
    lines_.append(QLineF(ToPixels(x1, y1), ToPixels(x2, y2)));
    update();
}

void ScreenSurface::paintEvent(QPaintEvent*)
{
    // Queued lines and the open painter are finished before the layers are read.
    EndPainting();
    FitLayers();
    QPainter painter(this);
    // The background is opaque: copied, not blended.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, background_);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, upper_);
}

void ScreenSurface::Fit(QImage& layer, const QColor& fill) const
{
    // The size is at least 1×1, so a zero-sized widget still has a usable layer.
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (layer.size() == size)
        return;
    EndPainting();
    QImage fitted(size, QImage::Format_ARGB32_Premultiplied);
    SetScreenDpi(fitted);
    fitted.fill(fill);
    // Old contents are kept at the top-left, new area takes the fill colour, and shrinking crops.
    if (!layer.isNull()) {
        QPainter painter(&fitted);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, layer);
    }
    layer = fitted;
}
