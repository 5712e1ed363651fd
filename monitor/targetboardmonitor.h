#pragma once

#include "monitor/setuprefresh.h"
#include "monitor/targetboardfirstpass.h"
#include "monitor/targetboardstate.h"
#include "monitor/targetboardview.h"
#include "monitor/targetboardwrites.h"
#include "platform/pollingloop.h"
#include "platform/textfile.h"

#include <QString>

class Clock;
class InstallFolder;
class MessageBoxes;
class PollControl;
class RSComm;
class SerialPort;
class ShellHooks;

// The target-board window's work without its widgets: the opening, the polling loop as steps of
// at most one board read, and the board work of its buttons and set-up fields. The window draws
// View() after each of them.
class TargetBoardMonitor {
public:
    struct Services {
        RSComm& link;
        SerialPort& port;
        ShellHooks* hooks;  // may be null
        PollControl* poll;  // may be null
        Clock& clock;
        MessageBoxes& boxes;
        const InstallFolder& folder;
    };

    explicit TargetBoardMonitor(const Services& services);
    TargetBoardMonitor(const TargetBoardMonitor&) = delete;
    TargetBoardMonitor& operator=(const TargetBoardMonitor&) = delete;

    TargetBoardState& State() { return state_; }
    const TargetBoardState& State() const { return state_; }
    TargetBoardView& View() { return view_; }
    const TargetBoardView& View() const { return view_; }
    const TargetBoardFirstPass& FirstPass() const { return firstPass_; }

    // The window prepared for the program of the project file `TavlinFile`; fails with the error
    // of the revision file, and then nothing changes.
    FileResult Open(const QString& TavlinFile);

    // The loop's start: the link put on line, the clock labels due.
    void Start();
    // One step of the loop: Now when it used the board, so that the next read follows at once.
    PollingLoop::Next Step();
    // The loop ends at its next step.
    void Stop() { state_.mFormActive = false; }
    bool Active() const { return state_.mFormActive; }

    // The buttons' and fields' board work; each holds the background poll off while it runs.
    void cmdGoOnline_Click();
    // After the user has agreed.
    void ResetFaults();
    void SetToCurrentTime();
    void SetToCurrentDate();
    void WriteSetup(int field, int value);

    void SetEditing(int field, bool editing) { state_.mEditing.at(field) = editing; }
    void SetSetupText(int field, const QString& text) { view_.txtSetup.at(field).text = text; }

private:
    enum class Work { None, FirstPass, Refresh };

    void ShowClockEachSecond();

    Services s_;
    TargetBoardState state_;
    TargetBoardView view_;
    TargetBoardFirstPass firstPass_;
    SetupRefresh refresh_;
    TargetBoardWrites writes_;
    Work work_ = Work::None;
    int lastSecond_ = -1;
};
