#pragma once

#include "monitor/drawingsurface.h"

#include <QPainter>

#include <functional>

class MessageBoxes;
class QPrinter;

// A printer document as a drawing surface. Lines use the printer's one-pixel cosmetic pens, as
// on the screen; there is no background layer and Cls does nothing.
//
// NewPage only notes that a page ends: the next page is begun when something is drawn on it, so
// a document whose last step is NewPage ends without an empty page.
class PrinterSurface : public DrawingSurface {
public:
    explicit PrinterSurface(QPrinter& printer);
    ~PrinterSurface() override;
    PrinterSurface(const PrinterSurface&) = delete;
    PrinterSurface& operator=(const PrinterSurface&) = delete;

    // Starts the document; false when the printer cannot be opened.
    bool Begin();
    // Ends the document; false when the printer reported an error on the way.
    bool End();
    // Throws the document away.
    void Abort();

    double ScaleWidth() const override;
    double ScaleHeight() const override;
    void NewPage();
    int Page() const { return page_; }
    bool Failed() const { return failed_; }

    // The printer's error box: "Error Number = " ... under the given title.
    static constexpr int kPrinterError = 482;
    static const QString& PrinterErrorText();

    // One document on the printer: `draw` fills it. A printer that cannot begin, or that fails
    // while printing, aborts the document and shows the error box under `title`; the call then
    // returns false, as it does after the box.
    static bool PrintDocument(QPrinter& printer, MessageBoxes& boxes, const QString& title,
                              const std::function<void(PrinterSurface&)>& draw);

protected:
    QSizeF MeasureText(const QString& text) const override;
    void DrawText(double x, double y, const QString& text) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;

private:
    bool StartPendingPage();
    QPointF ToDevice(double x, double y) const;
    double DpiX() const;
    double DpiY() const;

    QPrinter& printer_;
    QPainter painter_;
    int page_ = 1;
    int pendingPages_ = 0;
    bool failed_ = false;
};
