#include "platform/qtprintersetup.h"

#include "platform/programprinter.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>

bool QtPrinterSetup::Ask(ProgramPrinter& printer)
{
    // The dialog writes into the printer only on accept; the system's default printer is never touched.
    QPrintDialog dialog(&printer.Device(), parent_);
    // Reports always print whole: no page ranges or selection.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintCollateCopies);
    // Accepting only keeps the choice; the print itself comes after, or not at all.
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* accept = buttons->button(QDialogButtonBox::Ok))
            accept->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}
