#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QString>

// The one printer of the run. It starts on the system's default printer and keeps the user's choice
// and orientation for the rest of the run; the system's default stays as it is.
class ProgramPrinter {
public:
    ProgramPrinter();
    ProgramPrinter(const ProgramPrinter&) = delete;
    ProgramPrinter& operator=(const ProgramPrinter&) = delete;

    // What reports and graphs paint on (a QPainter on it; ending the painter ends the document).
    QPrinter& Device() { return printer_; }

    // The printer's name for the "Printer:" label; empty when it prints to a file.
    QString DeviceName() const { return printer_.printerName(); }
    QPageLayout::Orientation Orientation() const { return printer_.pageLayout().orientation(); }
    void SetOrientation(QPageLayout::Orientation orientation) { printer_.setPageOrientation(orientation); }
    int Copies() const { return printer_.copyCount(); }

    // From now on documents go to `pdfPath` as PDF instead of the printer (tests read them back).
    void PrintToPdf(const QString& pdfPath);

private:
    QPrinter printer_;
};
