#pragma once

#include "link/pollsuspension.h"
#include "link/rscomm.h"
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

// The board data transfer the shell or the data-range dialog asks the progress window for.
struct TransferRequest {
    int gXfrMode = 0;  // 1 board data download, 2 board data upload, 3 data file download
    int gBoardCode = 0;
    QString gXfrFile;
    qint64 gXfrFrom = 0;
    qint64 gXfrTo = 0;
};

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
};
