#pragma once

#include "platform/programprinter.h"

// The printer set-up dialog over the program's printer.
class PrinterSetup {
public:
    virtual ~PrinterSetup() = default;
    // True when the user accepted: the printer then holds the printer, orientation and copies chosen,
    // and a file printer's next document goes to the file chosen. A cancel leaves the printer as it was.
    bool Show(ProgramPrinter& printer)
    {
        if (!Ask(printer))
            return false;
        printer.Chosen();
        return true;
    }

protected:
    // The dialog itself; true on accept.
    virtual bool Ask(ProgramPrinter& printer) = 0;
};
