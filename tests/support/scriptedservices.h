#pragma once

#include "platform/programprinter.h"
#include "shell/appcontext.h"
#include "tests/support/scripteddrives.h"
#include "tests/support/scriptedfiledialogs.h"
#include "tests/support/scriptedprintersetup.h"
#include "tests/support/scriptedprocessstarter.h"
#include "tests/support/scriptedregistry.h"
#include "tests/support/scriptedtextinput.h"

// Every dialog and system service of the context as a scripted fake, and a printer that tests
// point at a PDF file.
struct ScriptedServices {
    ScriptedTextInput textInput;
    ScriptedDrives drives;
    ScriptedFileDialogs fileDialogs;
    ProgramPrinter printer;
    ScriptedPrinterSetup printerSetup;
    ScriptedProcessStarter processStarter;
    ScriptedRegistry registry;

    void Wire(AppContext& context)
    {
        context.textInput = &textInput;
        context.drives = &drives;
        context.fileDialogs = &fileDialogs;
        context.printer = &printer;
        context.printerSetup = &printerSetup;
        context.processStarter = &processStarter;
        context.registry = &registry;
    }
};
