/*
 * Qt's print dialog as the printer set-up, modal to the parent widget given at construction or by
 * SetParent.
 */
#pragma once

#include "platform/printersetup.h"

class QWidget;

class QtPrinterSetup : public PrinterSetup {
public:
    explicit QtPrinterSetup(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

protected:
    bool Ask(ProgramPrinter& printer) override;

private:
    QWidget* parent_;
};
