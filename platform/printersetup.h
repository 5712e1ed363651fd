#pragma once

class ProgramPrinter;

// The printer set-up dialog over the program's printer.
class PrinterSetup {
public:
    virtual ~PrinterSetup() = default;
    // True when the user accepted: the printer then holds the printer, orientation and copies chosen.
    // A cancel leaves the printer as it was.
    virtual bool Show(ProgramPrinter& printer) = 0;
};
