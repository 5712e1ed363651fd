#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include <memory>

// The one printer of the run. It starts on the system's default printer and keeps the user's choice
// and orientation for the rest of the run; the system's default stays as it is.
//
// A printer that prints to a file gives the file chosen to the first document after the choice;
// each later document, until the next choice, goes to a new file beside it ("trend.pdf", then
// "trend-2.pdf", ...), so that no document overwrites another or any file already there.
class ProgramPrinter {
public:
    ProgramPrinter();
    ~ProgramPrinter();
    ProgramPrinter(const ProgramPrinter&) = delete;
    ProgramPrinter& operator=(const ProgramPrinter&) = delete;

    // What the set-up dialog edits.
    QPrinter& Device() { return printer_; }
    // What the next document paints on (a QPainter on it; ending the painter ends the document).
    QPrinter& NewDocument();

    // The printer for the "Printer:" label: its name, or the file chosen when it prints to a file
    // ("Print to File (PDF)" before one is chosen).
    QString DeviceName() const;
    QPageLayout::Orientation Orientation() const { return printer_.pageLayout().orientation(); }
    void SetOrientation(QPageLayout::Orientation orientation) { printer_.setPageOrientation(orientation); }
    int Copies() const { return printer_.copyCount(); }

    // The user has chosen the printer anew: a file printer's next document goes to the file chosen.
    void Chosen() { chosenFileUsed_ = false; }

    // From now on documents go to `pdfPath` as PDF instead of the printer (tests read them back).
    void PrintToPdf(const QString& pdfPath);

private:
    QPrinter printer_;
    bool chosenFileUsed_ = false;
    // The printer of a document that goes beside the file chosen.
    std::unique_ptr<QPrinter> beside_;
};
