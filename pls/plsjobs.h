#pragma once

#include "pls/plsrecord.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <utility>

class frmWaitDisplay;
class MessageBoxes;
class RSComm;
struct PLSError;

// What the PLS jobs of the progress window work on; the application context owns all of it.
struct PLSJobState {
    RSComm& link;
    MessageBoxes& boxes;
    PLSRecord& gPLS;
    PLSRecord& gPLSSaved;
    const qint16& gTargetboardIndex;
    const QString& gCurrentKpfFile;
    bool& completed;                     // set when the last job ran to its end
    std::function<bool()> timingVisible;  // the PLS timing window is visible
};

// The progress window's PLS jobs: upload (mode 6), download (mode 7) and clear all (mode 8).
class PLSJobs {
public:
    explicit PLSJobs(PLSJobState state) : s_(std::move(state)) {}

    // Reads the board's configuration and every channel in use into gPLS and builds the texts of
    // the configuration and channel files.
    void UploadPLSConfiguration(frmWaitDisplay& window);
    // Sends the program's PLS files to the board.
    void DownloadPLSConfiguration(frmWaitDisplay& window);
    // Clears every channel of the board that gPLSSaved counts, and reads each back into gPLS.
    void ClearPLSChannels(frmWaitDisplay& window);

private:
    void UploadFailed(frmWaitDisplay& window, const PLSError& error);
    // The box of a channel the board would not program or clear.
    void ChannelRefused(frmWaitDisplay& window, int ch);

    PLSJobState s_;
};

// Registers the three jobs under their modes; the window keeps them for its lifetime.
void RegisterPLSJobs(frmWaitDisplay& window, PLSJobState state);
