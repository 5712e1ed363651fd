#pragma once

#include "link/pollsuspension.h"
#include "link/rscomm.h"
#include "link/transferrequest.h"
#include "monitor/statustablestate.h"
#include "platform/enteronbutton.h"
#include "platform/pollingloop.h"
#include "pls/plsrecord.h"
#include "shell/commandroutes.h"
#include "shell/mainwindowhooks.h"

#include <QString>

class Clock;
class InstallFolder;
class MessageBoxes;
class SerialPort;
class frmWaitDisplay;
class Drives;
class FileDialogs;
class PrinterSetup;
class ProcessStarter;
class ProgramPrinter;
class Registry;
class TextInput;

// The program-wide state under its own names, the one link, and the services every window uses.
// The main window makes one at start-up; each test makes its own.
class AppContext {
public:
    AppContext(const InstallFolder& folder, Clock& clock, MessageBoxes& boxes, SerialPort& port,
               LinkTimeouts timeouts = {})
        : folder(folder), clock(clock), boxes(boxes), gMSComm(port), gRSComm(clock, boxes, folder, timeouts)
    {
    }
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    const InstallFolder& folder;
    Clock& clock;
    MessageBoxes& boxes;
    SerialPort& gMSComm;
    RSComm gRSComm;

    // Set by the main window when it is made; null before (and in tests that make none).
    MainWindowHooks* mainWindow = nullptr;
    CommandRoutes* routes = nullptr;
    PollControl* poll = nullptr;
    frmWaitDisplay* waitDisplay = nullptr;
    // The polling loops of the status table, trending, target-board and PLS timing windows.
    PollingNest pollingNest;
    // Enter on a focused button presses it, in every window.
    EnterOnButton enterOnButton;

    // The dialogs and system services the windows use; set at start-up (main.cpp), fakes in tests.
    TextInput* textInput = nullptr;
    Drives* drives = nullptr;
    FileDialogs* fileDialogs = nullptr;
    ProgramPrinter* printer = nullptr;
    PrinterSetup* printerSetup = nullptr;
    ProcessStarter* processStarter = nullptr;
    Registry* registry = nullptr;

    QString gCurrentKpfFile;
    int gActiveChild = 0;  // 0 program browser, 1 status table, 2 results viewer, 3 trending
    bool gMDIQueryUnload = false;
    TransferRequest transfer;
    bool gNewFileOk = false;  // the new-program dialog ended with a project file made
    QString gSearchResults;   // the results viewer's searches, newest first; emptied only by its Clear
    QString gResultsText;     // what the viewer showed after the last search

    // PLS programming: the current program, its copy at the last transfer, the timing window's
    // board code and its on-line state, and whether the last PLS job of the progress window ran
    // to its end (read by the file commands after the window closes).
    PLSRecord gPLS;
    PLSRecord gPLSSaved;
    qint16 gTargetboardIndex = 0;
    bool gFirstPassOnline = false;
    bool gPLSUploadComplete = false;
    bool plsJobComplete = false;

    // The status table's title, name column and address list, read by the progress window's
    // labels and the printed report.
    StatusTableState statusTable;
};
