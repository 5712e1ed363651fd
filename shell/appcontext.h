#pragma once

#include "link/rscomm.h"
#include "link/transferrequest.h"

#include <QString>

class Clock;
class InstallFolder;
class MessageBoxes;
class SerialPort;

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

    QString gCurrentKpfFile;
    int gActiveChild = 0;  // 0 program browser, 1 status table, 2 results viewer, 3 trending
    bool gMDIQueryUnload = false;
    TransferRequest transfer;
};
