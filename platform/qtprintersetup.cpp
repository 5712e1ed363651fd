#include "platform/qtprintersetup.h"

#include "platform/programprinter.h"

#include <QPrintDialog>

bool QtPrinterSetup::Show(ProgramPrinter& printer)
{
    // The dialog writes into the printer only on accept; the system's default printer is never touched.
    QPrintDialog dialog(&printer.Device(), parent_);
    // Reports always print whole: no page ranges or selection.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
}
