/*
 * Drives the target-board window. Open loads the disk identity and resets state and view, and
 * Start begins an on-line period. Step, called again and again by the polling loop, shows the
 * clock once a second and drops to off line on a comm error. It then runs the first pass to its
 * end and afterwards refresh passes, with work_ holding which is under way between calls. Commands
 * that talk to the board hold a PollSuspension while they run.
 */
#include "monitor/targetboardmonitor.h"

#include "link/pollsuspension.h"
#include "link/rscomm.h"
#include "link/utilities.h"
#include "platform/clock.h"

// firstPass_ and refresh_ keep references to view_ and state_. Open assigns to these members in
// place, so the references stay valid.
TargetBoardMonitor::TargetBoardMonitor(const Services& services)
    : s_(services),
      firstPass_(services.link, services.boxes, services.folder, view_),
      refresh_(services.link, state_, view_),
      writes_(services.link)
{
}

FileResult TargetBoardMonitor::Open(const QString& TavlinFile)
{
    DiskIdent disk;
    const FileResult read = DiskIdent::Read(TavlinFile, &disk);
    // On a failed read, state and view stay as they were.
    if (!read.ok)
        return read;
    state_.disk = disk;
    state_.mBoardType = disk.boardType;
    state_.mAddress = TargetBoardRegisters::SetupAddresses();
    state_.mEditing.fill(false);
    view_ = TargetBoardView();
    view_.ApplyLayout(TargetBoardLayout::ForBoard(state_.mBoardType));
    view_.ShowDiskIdent(disk);
    work_ = Work::None;
    return read;
}

void TargetBoardMonitor::Start()
{
    // A second other than the current one, so the first Step normally draws the clock at once.
    // Second 59 gives 60, which never matches.
    lastSecond_ = s_.clock.TimeOfDay().second() + 1;
    state_.mFormActive = true;
    state_.mStatusRead = false;
    state_.mOfflineShown = false;
    work_ = Work::None;
    refresh_.Restart();
    firstPass_.NewOnlinePeriod();
    // The on-line period begins by going on line straight away.
    cmdGoOnline_Click();
}

void TargetBoardMonitor::ShowClockEachSecond()
{
    const QTime now = s_.clock.TimeOfDay();
    if (now.second() == lastSecond_)
        return;
    lastSecond_ = now.second();
    view_.ShowClock(now, s_.clock.Today());
}

PollingLoop::Next TargetBoardMonitor::Step()
{
    using Next = PollingLoop::Next;
    ShowClockEachSecond();
    if (!state_.mFormActive)
        return Next::Wait;
    RSComm& link = s_.link;
    if (work_ == Work::None) {
        // A comm error while on line drops to off line, and the status must be read again later.
        if (link.OnlineMode && link.CommError) {
            link.OnlineMode = false;
            state_.mStatusRead = false;
            Utilities::UpdateCommMode(link, s_.port, s_.hooks);
        }
        if (!link.OnlineMode) {
            // The off-line display is drawn once per off-line stretch, not on every Step.
            if (!state_.mOfflineShown) {
                view_.ShowOfflineStatus();
                state_.mOfflineShown = true;
            }
            state_.mStatusRead = false;
            // Re-arms the text-file error boxes for the next on-line period.
            firstPass_.NewOnlinePeriod();
            return Next::Wait;
        }
        state_.mOfflineShown = false;
        // The first pass runs once per on-line period; later steps run refresh passes.
        if (!state_.mStatusRead) {
            firstPass_.Begin(state_.mBoardType);
            work_ = Work::FirstPass;
        } else {
            work_ = Work::Refresh;
        }
    }
    if (work_ == Work::FirstPass) {
        if (firstPass_.Step(state_.mFormActive)) {
            state_.mStatusRead = true;
            work_ = Work::Refresh;
        }
        // Now rather than Wait, so the next unit of the pass follows without a pause.
        return Next::Now;
    }
    if (refresh_.Step())
        work_ = Work::None;
    return Next::Now;
}

void TargetBoardMonitor::cmdGoOnline_Click()
{
    RSComm& link = s_.link;
    if (link.OnlineMode)
        return;
    const PollSuspension hold(s_.poll);
    // The error is cleared before going on line; otherwise the next Step would see an error while
    // on line and drop to off line again.
    link.CommError = false;
    link.OnlineMode = true;
    Utilities::UpdateCommMode(link, s_.port, s_.hooks);
}

void TargetBoardMonitor::ResetFaults()
{
    const PollSuspension hold(s_.poll);
    // Disabled before the write, and it stays disabled when the write fails.
    view_.cmdResetFaults.enabled = false;
    if (!writes_.ResetFaults())
        return;
    // A pass under way starts again rather than running a second one inside it.
    if (s_.link.OnlineMode && state_.mFormActive) {
        firstPass_.Begin(state_.mBoardType);
        refresh_.Restart();
        work_ = Work::FirstPass;
        // The off-line display flag is cleared, so a later drop to off line is drawn again.
        state_.mOfflineShown = false;
    }
}

void TargetBoardMonitor::SetToCurrentTime()
{
    const PollSuspension hold(s_.poll);
    writes_.SetToCurrentTime(s_.clock.TimeOfDay());
}

void TargetBoardMonitor::SetToCurrentDate()
{
    const PollSuspension hold(s_.poll);
    writes_.SetToCurrentDate(s_.clock.Today());
}

void TargetBoardMonitor::WriteSetup(int field, int value)
{
    const PollSuspension hold(s_.poll);
    writes_.WriteSetup(field, value);
}
