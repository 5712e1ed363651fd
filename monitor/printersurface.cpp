/*
 * Carries out the DrawingSurface primitives on a QPrinter through one QPainter, converting surface
 * units to printer pixels by the printer's logical DPI. Begin opens the painter, End closes it and
 * Abort discards the document; failed_ collects any error along the way. NewPage only counts
 * pending pages, and StartPendingPage issues them just before the next text or line is drawn.
 * PrintDocument ties these together for one document and shows the error box on failure.
 */
#include "monitor/printersurface.h"

#include "platform/errorbox.h"

#include <QFontMetricsF>
#include <QPrinter>

PrinterSurface::PrinterSurface(QPrinter& printer) : printer_(printer) {}

PrinterSurface::~PrinterSurface()
{
    // Closes a document that was neither ended nor aborted.
    if (painter_.isActive())
        painter_.end();
}

const QString& PrinterSurface::PrinterErrorText()
{
    static const QString text = QStringLiteral("Printer error");
    return text;
}

bool PrinterSurface::Begin()
{
    // A new document restarts page numbering at 1.
    page_ = 1;
    pendingPages_ = 0;
    // The document fails if the painter cannot open or the printer already reports an error.
    failed_ = !painter_.begin(&printer_) || printer_.printerState() == QPrinter::Error;
    return !failed_;
}

bool PrinterSurface::End()
{
    if (painter_.isActive() && !painter_.end())
        failed_ = true;
    if (printer_.printerState() == QPrinter::Error)
        failed_ = true;
    return !failed_;
}

void PrinterSurface::Abort()
{
    printer_.abort();
    if (painter_.isActive())
        painter_.end();
}

double PrinterSurface::DpiX() const
{
    return printer_.logicalDpiX();
}

double PrinterSurface::DpiY() const
{
    return printer_.logicalDpiY();
}

double PrinterSurface::ScaleWidth() const
{
    // Surface width is pixels × units per inch / dpi: 5100 pixels at 600 dpi, with one unit an
    // inch, give 8.5.
    return printer_.width() * UnitsPerInch() / DpiX();
}

double PrinterSurface::ScaleHeight() const
{
    return printer_.height() * UnitsPerInch() / DpiY();
}

void PrinterSurface::NewPage()
{
    ++pendingPages_;
    ++page_;
    CurrentX = 0;
    CurrentY = 0;
}

bool PrinterSurface::StartPendingPage()
{
    if (!painter_.isActive())
        return false;
    // Each noted page is issued in turn; a newPage that fails marks the document failed and stops
    // the drawing.
    for (; pendingPages_ > 0; --pendingPages_) {
        if (!printer_.newPage()) {
            failed_ = true;
            return false;
        }
    }
    // A document that has already failed draws nothing more.
    return !failed_;
}

QPointF PrinterSurface::ToDevice(double x, double y) const
{
    return QPointF(x * DpiX() / UnitsPerInch(), y * DpiY() / UnitsPerInch());
}

QSizeF PrinterSurface::MeasureText(const QString& text) const
{
    // Metrics are taken on the printer device, so measured sizes match the printed text.
    const QFontMetricsF metrics(CurrentFont(), &printer_);
    return QSizeF(metrics.horizontalAdvance(text) * UnitsPerInch() / DpiX(),
                  metrics.lineSpacing() * UnitsPerInch() / DpiY());
}

void PrinterSurface::DrawText(double x, double y, const QString& text)
{
    // An empty line only moves the text position; it begins no page.
    if (text.isEmpty() || !StartPendingPage())
        return;
    const QFont font = CurrentFont();
    painter_.setFont(font);
    painter_.setPen(PaletteColor(ForeColor));
    const QFontMetricsF metrics(font, &printer_);
    // The given y is the text's top; adding the ascent gives the baseline that drawText expects.
    painter_.drawText(ToDevice(x, y) + QPointF(0, metrics.ascent()), text);
}

void PrinterSurface::DrawLine(double x1, double y1, double x2, double y2)
{
    if (!StartPendingPage())
        return;
    painter_.setPen(CurrentPen());
    painter_.drawLine(ToDevice(x1, y1), ToDevice(x2, y2));
}

bool PrinterSurface::PrintDocument(QPrinter& printer, MessageBoxes& boxes, const QString& title,
                                   const std::function<void(PrinterSurface&)>& draw)
{
    PrinterSurface surface(printer);
    if (surface.Begin()) {
        draw(surface);
        // A failure during draw and a failing End both count as errors.
        if (!surface.Failed() && surface.End())
            return true;
    }
    // A printer that cannot begin and one that failed while printing both arrive here: the
    // document is aborted, then the box is shown.
    surface.Abort();
    ErrorBox::Show(boxes, title, kPrinterError, PrinterErrorText());
    return false;
}
