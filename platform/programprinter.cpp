#include "platform/programprinter.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The first of "<name>-2.<ext>", "<name>-3.<ext>", ... beside `path` that does not exist.
QString FreeFileBeside(const QString& path)
{
    const QFileInfo file(path);
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    const QString stem = file.fileName().chopped(suffix.size());
    for (int n = 2;; ++n) {
        const QString beside = file.dir().filePath(stem + QLatin1Char('-') + QString::number(n) + suffix);
        if (!QFileInfo::exists(beside))
            return beside;
    }
}

}  // namespace

ProgramPrinter::ProgramPrinter() : printer_(QPrinter::HighResolution) {}

ProgramPrinter::~ProgramPrinter() = default;

QPrinter& ProgramPrinter::NewDocument()
{
    const QString chosen = printer_.outputFileName();
    if (chosen.isEmpty() || !chosenFileUsed_) {
        chosenFileUsed_ = true;
        return printer_;
    }
    // The chosen printer keeps the chosen file, which the set-up dialog shows; the document goes
    // to a printer like it that writes beside that file.
    beside_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    beside_->setOutputFormat(QPrinter::PdfFormat);
    beside_->setOutputFileName(FreeFileBeside(chosen));
    beside_->setResolution(printer_.resolution());
    beside_->setFullPage(printer_.fullPage());
    beside_->setPageLayout(printer_.pageLayout());
    beside_->setCopyCount(printer_.copyCount());
    beside_->setCollateCopies(printer_.collateCopies());
    beside_->setColorMode(printer_.colorMode());
    beside_->setPdfVersion(printer_.pdfVersion());
    beside_->setDocName(printer_.docName());
    beside_->setCreator(printer_.creator());
    return *beside_;
}

QString ProgramPrinter::DeviceName() const
{
    const QString file = printer_.outputFileName();
    if (!file.isEmpty())
        return QDir::toNativeSeparators(file);
    // A file printer whose file is not chosen yet, under the name the set-up dialog gives it.
    if (printer_.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("Print to File (PDF)");
    return printer_.printerName();
}

void ProgramPrinter::PrintToPdf(const QString& pdfPath)
{
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(pdfPath);
    Chosen();
}
