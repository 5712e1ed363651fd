#include "platform/programprinter.h"

ProgramPrinter::ProgramPrinter() : printer_(QPrinter::HighResolution) {}

void ProgramPrinter::PrintToPdf(const QString& pdfPath)
{
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(pdfPath);
}
