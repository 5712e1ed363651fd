// The PLS timing window's monitor: the steps of its loop, the round of RPM, position and offset
// reads, and the procedures that switch the window's groups of controls.
#include "pls/timingmodel.h"

#include "link/frmwaitdisplay.h"
#include "link/rscomm.h"
#include "link/utilities.h"
#include "pls/timingnumber.h"
#include "shell/appcontext.h"

namespace {

constexpr int kPositionRpmLimit = 50;  // above it the position is not read
// Text shown in every status panel and box while the window is off-line.
const QString kNoValue = QStringLiteral("-");
const QString kPositionTurning = QStringLiteral("Position: 888");

}  // namespace

// Moves through the round as a state machine and makes at most one board read per call. The phases
// run Rpm, RpmAgain, then Position or Offset, and then Offset, after which EndRound returns to
// PassStart. The result is Ended when the window stopped running, Skipped while the board is held,
// Idle while off-line, and Read otherwise. The first on-line pass spends its step on
// SetOnlineControls. Later passes go straight on to the RPM read in the same call.
TimingModel::StepResult TimingModel::RunPLSMonitorStep()
{
    if (!mRunning)
        return StepResult::Ended;
    RSComm& link = ctx_.gRSComm;
    if (BoardHeld())
        return StepResult::Skipped;

    for (;;) {
        if (phase_ == PollPhase::PassStart) {
            if (!PassFindsOnline())
                return StepResult::Idle;
            phase_ = PollPhase::Rpm;
            if (!ctx_.gFirstPassOnline) {
                SetOnlineControls();
                if (visible_ && mRunning)
                    FocusTo({Focus::Kind::Default});
                mOfflineShown = false;
                return StepResult::Read;
            }
            mOfflineShown = false;
            continue;
        }

        // Each read of the round is a step of its own; the round ends early when the window
        // closed or the link left on-line between them.
        if (!mRunning || !link.OnlineMode || link.CommError) {
            EndRound();
            if (!mRunning)
                return StepResult::Ended;
            continue;
        }
        BoardCodeFromCombo();
        switch (phase_) {
        case PollPhase::Rpm:
            TakeRpm(link.PLSRpm());
            phase_ = PollPhase::RpmAgain;
            return StepResult::Read;
        // The second RPM read decides whether the position is read. For example, 30 leads to
        // Position, while 120 or a text that is no number shows the turning text and goes on to
        // Offset.
        case PollPhase::RpmAgain: {
            const std::optional<qint16> rpm = TimingNumber::Value(link.PLSRpm());
            if (!rpm || *rpm > kPositionRpmLimit) {
                c_.sbrMachineTiming[1] = kPositionTurning;
                phase_ = PollPhase::Offset;
            } else {
                phase_ = PollPhase::Position;
            }
            return StepResult::Read;
        }
        case PollPhase::Position:
            c_.sbrMachineTiming[1] = QStringLiteral("Position: ") + link.PLSPos();
            phase_ = PollPhase::Offset;
            return StepResult::Read;
        case PollPhase::Offset:
            c_.sbrMachineTiming[2] = QStringLiteral("Offset: ") + link.PLSOffset();
            EndRound();
            return StepResult::Read;
        // Not reached, since PassStart is handled before the switch; the loop simply runs again.
        case PollPhase::PassStart:
            break;
        }
    }
}

// Tracks when the machine stops or starts. For example, with mPrevStopped false, a reading of "0"
// sets mJustStopped, which enables the configuration and offset controls. A later reading of "12"
// sets mJustStarted, which disables and locks them again.
void TimingModel::TakeRpm(const QString& text)
{
    const std::optional<qint16> rpm = TimingNumber::Value(text);
    c_.sbrMachineTiming[0] = QStringLiteral("RPM: ") + (rpm ? QString::number(*rpm) : text.trimmed());
    // A reading that is no 16-bit number counts as a turning machine.
    const bool stopped = rpm && *rpm == 0;
    mJustStopped = stopped && !mPrevStopped;
    mJustStarted = !stopped && mPrevStopped;
    mMachineStopped = stopped;
    mPrevStopped = stopped;
    if (mJustStopped) {
        EnableConfigControls();
        UnlockOffsetControls();
        // Channel editing that a Set Offset left locked while the machine turned opens
        // here too, unless a changed configuration keeps it locked.
        if (!PLSConfigChanged(ctx_.gPLS, ctx_.gPLSSaved))
            UnlockEditingControls();
    } else if (mJustStarted) {
        DisableConfigControls();
        LockOffsetControls();
    }
}

bool TimingModel::BoardHeld() const
{
    // The board counts as held while the link is busy, while the poll is suspended, or while a
    // command of this window (commandDepth_ > 0) is in progress.
    return ctx_.gRSComm.IsBusy() || (ctx_.poll && ctx_.poll->PollSuspended()) || commandDepth_ > 0;
}

// A communication error forces the link off-line and updates the comm mode. The off-line controls
// are drawn once for each off-line stretch, as mOfflineShown records. Clearing gFirstPassOnline
// makes the next on-line pass run SetOnlineControls again.
bool TimingModel::PassFindsOnline()
{
    RSComm& link = ctx_.gRSComm;
    if (link.CommError) {
        link.OnlineMode = false;
        ctx_.gFirstPassOnline = false;
        Utilities::UpdateCommMode(link, ctx_.gMSComm, ctx_.mainWindow);
    }
    if (link.OnlineMode)
        return true;
    if (!mOfflineShown) {
        SetOfflineControls();
        if (visible_ && mRunning)
            FocusTo({Focus::Kind::Default});
    }
    ctx_.gFirstPassOnline = false;
    return false;
}

// Acts only when the window is running, the board is not held, and the link is off-line or in
// error.
void TimingModel::RunPLSMonitorHeldStep()
{
    const RSComm& link = ctx_.gRSComm;
    if (!mRunning || BoardHeld() || (link.OnlineMode && !link.CommError))
        return;
    // Off-line needs no board: the window shows it now, so that going on-line again runs the
    // on-line set-up when the loop reads again.
    if (phase_ != PollPhase::PassStart)
        EndRound();
    PassFindsOnline();
}

void TimingModel::ResumePLSMonitor()
{
    // A round that the other loop cut short starts again with the machine's state.
    phase_ = PollPhase::PassStart;
}

// Always returns to PassStart. While the machine turns, the Reset button stays disabled. While it
// stands, the button is enabled exactly when the record differs from gPLSSaved.
void TimingModel::EndRound()
{
    phase_ = PollPhase::PassStart;
    if (!mMachineStopped) {
        c_.cmdResetPLSConfig = false;
        return;
    }
    // The groups follow the Reset button only when its state changes.
    const bool changed = PLSConfigChanged(ctx_.gPLS, ctx_.gPLSSaved);
    if (changed && !c_.cmdResetPLSConfig) {
        c_.cmdResetPLSConfig = true;
        LockEditingControls();
        LockOffsetControls();
    } else if (!changed && c_.cmdResetPLSConfig) {
        c_.cmdResetPLSConfig = false;
        UnlockEditingControls();
        UnlockOffsetControls();
    }
}

// Uploads the configuration first. A communication error returns with gFirstPassOnline still
// false, so the next pass tries again. Resetting mPrevStopped means a first reading of 0 counts as
// just stopped, which then enables the configuration controls.
void TimingModel::SetOnlineControls()
{
    c_.boardChoiceEnabled = false;
    BoardCodeFromCombo();
    UploadAndShowPLS();
    if (ctx_.gRSComm.CommError)
        return;
    mMachineStopped = false;
    mJustStopped = false;
    mJustStarted = false;
    mPrevStopped = false;
    c_.statusEnabled = true;
    c_.gridEnabled = true;
    for (int i = 1; i <= 4; ++i)
        c_.txtTmg[static_cast<std::size_t>(i)].enabled = true;
    for (int k = 0; k <= 2; ++k)
        c_.lblTmgEnabled[static_cast<std::size_t>(k)] = true;
    for (int i = 2; i <= 4; ++i)
        c_.txtTmg[static_cast<std::size_t>(i)].maximum = ScaleMax();
    c_.cmdRecallChan = true;
    c_.cmdClearChan = true;
    c_.cmdClearAll = true;
    c_.lblTmgEnabled[3] = true;
    c_.txtTmg[5].enabled = true;
    c_.txtTmg[5].text = QStringLiteral("0");
    c_.cmdAdjustSetpoint = true;
    c_.cmdAddSetpoint = true;
    c_.cmdPulseTrain = true;
    // GridMoveTo ignores row 1 when the grid has fewer than two rows.
    GridMoveTo(1, 1);
    if (visible_)
        FocusTo({Focus::Kind::Grid});
    ctx_.gFirstPassOnline = true;
}

// Clears the machine state and puts kNoValue after each panel's label and in every box. Clearing
// gPLSUploadComplete makes the next upload show the wait display.
void TimingModel::SetOfflineControls()
{
    mMachineStopped = false;
    mJustStopped = false;
    mJustStarted = false;
    mPrevStopped = false;
    c_.statusEnabled = false;
    for (int k = 0; k < TimingLayout::kPanels; ++k)
        c_.sbrMachineTiming[static_cast<std::size_t>(k)] = TimingLayout::Panels()[static_cast<std::size_t>(k)].text + QLatin1Char(' ') + kNoValue;
    c_.boardChoiceEnabled = true;
    for (auto& frame : c_.fraTmg)
        frame.enabled = false;
    for (auto& box : c_.txtPLS_CFG) {
        box.enabled = false;
        box.text = kNoValue;
    }
    for (auto& option : c_.optPlsChan)
        option = {false, false};
    for (auto& option : c_.optR6PlsChan)
        option = {false, false};
    c_.lblBWCompEnabled = {false, false};
    c_.gridEnabled = false;
    for (auto& box : c_.txtTmg) {
        box.enabled = false;
        box.text = kNoValue;
    }
    for (int k = 0; k <= 2; ++k)
        c_.lblTmgEnabled[static_cast<std::size_t>(k)] = false;
    c_.cmdResetPLSConfig = false;
    c_.cmdSetOffset = false;
    c_.cmdRecallChan = false;
    c_.cmdClearChan = false;
    c_.cmdClearAll = false;
    c_.lblTmgEnabled[3] = false;
    c_.cmdAddSetpoint = false;
    c_.cmdAdjustSetpoint = false;
    c_.cmdPulseTrain = false;
    c_.chkR6BWComp.enabled = false;
    c_.chkR6SpdWinEn.enabled = false;
    ctx_.gPLSUploadComplete = false;
    mOfflineShown = true;
}

// Switches off the configuration frames (0, 1, 5, 6 and 7) and everything inside them, including
// the Reset button.
void TimingModel::DisableConfigControls()
{
    c_.cmdResetPLSConfig = false;
    for (int frame : {0, 1, 5, 6, 7})
        c_.fraTmg[static_cast<std::size_t>(frame)].enabled = false;
    for (auto& option : c_.optPlsChan)
        option.enabled = false;
    for (auto& option : c_.optR6PlsChan)
        option.enabled = false;
    for (auto& box : c_.txtPLS_CFG)
        box.enabled = false;
    c_.lblBWCompEnabled = {false, false};
    c_.chkR6BWComp.enabled = false;
    c_.chkR6SpdWinEn.enabled = false;
    ShowState();
}

// For the other board family, option 1 is enabled only for the R6316 entry. Boxes 12–16 and 17–18
// are enabled only when their check box is checked.
void TimingModel::EnableConfigControls()
{
    if (!Family4096()) {
        c_.fraTmg[5].enabled = true;
        c_.optR6PlsChan[0].enabled = true;
        c_.optR6PlsChan[1].enabled = c_.cboTargetBoard == kEntryR6316;
        c_.txtPLS_CFG[10].enabled = true;
        c_.txtPLS_CFG[11].enabled = true;
        c_.fraTmg[6].enabled = true;
        c_.chkR6BWComp.enabled = true;
        if (c_.chkR6BWComp.checked) {
            for (int i = 12; i <= 16; ++i)
                c_.txtPLS_CFG[static_cast<std::size_t>(i)].enabled = true;
            c_.lblBWCompEnabled = {true, true};
        }
        c_.fraTmg[7].enabled = true;
        c_.chkR6SpdWinEn.enabled = true;
        if (c_.chkR6SpdWinEn.checked) {
            c_.txtPLS_CFG[17].enabled = true;
            c_.txtPLS_CFG[18].enabled = true;
        }
        ShowState();
        return;
    }
    c_.fraTmg[0].enabled = true;
    c_.fraTmg[1].enabled = true;
    for (auto& option : c_.optPlsChan)
        option.enabled = true;
    for (int i = 0; i <= 9; ++i)
        c_.txtPLS_CFG[static_cast<std::size_t>(i)].enabled = true;
    // Disables the channel options that the scale factor does not allow.
    CheckCfgBox(0);
    ShowState();
}

// Leaves the offset group (frame 3 and timing box 0) alone, since LockOffsetControls handles it.
void TimingModel::LockEditingControls()
{
    for (int frame : {2, 4, 8})
        c_.fraTmg[static_cast<std::size_t>(frame)].enabled = false;
    c_.gridEnabled = false;
    c_.cmdRecallChan = false;
    c_.cmdClearChan = false;
    c_.cmdClearAll = false;
    c_.lblTmgEnabled[3] = false;
    c_.cmdAdjustSetpoint = false;
    c_.cmdAddSetpoint = false;
    c_.cmdPulseTrain = false;
    for (int i = 1; i <= 5; ++i)
        c_.txtTmg[static_cast<std::size_t>(i)].enabled = false;
    for (int k = 0; k <= 2; ++k)
        c_.lblTmgEnabled[static_cast<std::size_t>(k)] = false;
    ShowState();
}

// Unlike LockEditingControls, this does not call ShowState.
void TimingModel::UnlockEditingControls()
{
    for (int frame : {2, 4, 8})
        c_.fraTmg[static_cast<std::size_t>(frame)].enabled = true;
    c_.gridEnabled = true;
    for (int i = 1; i <= 5; ++i)
        c_.txtTmg[static_cast<std::size_t>(i)].enabled = true;
    c_.lblTmgEnabled = {true, true, true, true};
    c_.cmdRecallChan = true;
    c_.cmdClearChan = true;
    c_.cmdClearAll = true;
    c_.cmdAdjustSetpoint = true;
    c_.cmdAddSetpoint = true;
    c_.cmdPulseTrain = true;
}

void TimingModel::LockOffsetControls()
{
    c_.fraTmg[3].enabled = false;
    c_.txtTmg[0].enabled = false;
    // The offset box shows "-" while it is locked and 0 again once it is unlocked.
    c_.txtTmg[0].text = kNoValue;
    c_.cmdSetOffset = false;
}

void TimingModel::UnlockOffsetControls()
{
    c_.fraTmg[3].enabled = true;
    c_.txtTmg[0].enabled = true;
    c_.txtTmg[0].text = QStringLiteral("0");
    c_.cmdSetOffset = true;
}

// Runs only while the window is visible. The wait display appears only when the previous upload
// was not complete. After a communication error the editing controls stay locked.
void TimingModel::UploadAndShowPLS()
{
    if (!visible_)
        return;
    FocusTo({Focus::Kind::Default});
    LockEditingControls();
    if (!ctx_.gPLSUploadComplete && ctx_.waitDisplay)
        ctx_.waitDisplay->ShowWaitDisplay(frmWaitDisplay::PLSUpload);
    ctx_.gPLSUploadComplete = false;
    if (ctx_.gRSComm.CommError)
        return;
    DisplayPLSChannels();
    UnlockEditingControls();
}
