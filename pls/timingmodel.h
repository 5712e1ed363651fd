#pragma once

#include "link/pollsuspension.h"
#include "pls/plsrecord.h"
#include "pls/setpointgrid.h"
#include "pls/timingcontrols.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

class AppContext;
class QLabel;

// The PLS timing window without its widgets: its fields, the state of every control, the monitor
// of the board and the machine, the configuration editing and reset, the channel commands and the
// setpoint grid's content. The window forwards its events to the handlers below and shows
// Controls(), Grid() and the focus requests; tests drive the handlers directly.
//
// The monitor runs as steps (RunPLSMonitorStep) that a timer drives: a step reads the board at
// most once (the on-line set-up's upload counts as one step), and is skipped while the link is
// busy, the background poll is suspended or a command of the window runs, so that no monitor read
// falls inside a command or a job.
class TimingModel {
public:
    using Focus = TimingControls::Focus;
    enum class StepResult {
        Skipped,  // the link or the poll is held by other work: try again later
        Idle,     // off-line: nothing read
        Read,     // the board was read: the next step may follow at once
        Ended,    // the window is closed
    };
    // Key codes of the key-press handlers.
    static constexpr int kKeyBackspace = 8;
    static constexpr int kKeyTab = 9;
    static constexpr int kKeyEnter = 13;
    static constexpr int kKeyEsc = 27;
    static constexpr int kEntry4096 = 5;   // the only 4096-family entry of the board list
    static constexpr int kEntryR6316 = 4;  // the 512-family board with 32 channels
    // The command buttons as the focus names them (Set Offset has a kind of its own).
    enum Button { kResetButton, kRecallButton, kClearButton, kClearAllButton, kAddButton, kAdjustButton, kPulseButton };

    explicit TimingModel(AppContext& context);

    const TimingControls& Controls() const { return c_; }
    const SetpointGrid& Grid() const { return grid_; }
    // The focus the logic asked for since the last call, once.
    std::optional<Focus> TakeFocusRequest();
    Focus CurrentFocus() const { return focus_; }

    // What the window tells its logic.
    void SetVisible(bool visible) { visible_ = visible; }
    bool Visible() const { return visible_; }
    void SetGridMetrics(double gridHeight, double rowHeight);
    // The label that shows a channel read's progress; may be null.
    void SetRecallLabel(QLabel* label) { recallLabel_ = label; }
    // Called where the window shows its controls in the midst of a procedure (a group locked
    // before board work, the recall label shown before a channel read), so that the user sees
    // them while the board works.
    void SetShowHook(std::function<void()> hook) { showHook_ = std::move(hook); }

    // Window fields the window and the shell read.
    bool Running() const { return mRunning; }
    bool MachineStopped() const { return mMachineStopped; }
    bool EscToggle() const { return mEscToggle; }
    bool Family4096() const { return c_.cboTargetBoard == kEntry4096; }

    // Frame, layout and board list.
    void Form_Load();
    void Form_Activate();
    // Ends the monitor as the end of its loop does.
    void Form_Unload();
    // The user chose an entry of the board list.
    void cboTargetBoard_Click(int entry);

    // Monitor and control states.
    StepResult RunPLSMonitorStep();
    // While another polling window's loop reads the board: the off-line state, which needs none.
    void RunPLSMonitorHeldStep();
    // The loop reads again after another window's loop: its next step starts a new pass.
    void ResumePLSMonitor();
    // No round of reads is under way: the last step ended a pass of the loop.
    bool BetweenPasses() const { return phase_ == PollPhase::PassStart; }
    void SetOnlineControls();
    void SetOfflineControls();
    void BoardCodeFromCombo();
    void DisableConfigControls();
    void EnableConfigControls();
    void LockEditingControls();
    void UnlockEditingControls();
    void LockOffsetControls();
    void UnlockOffsetControls();
    void UploadAndShowPLS();

    // Focus moves; leaving an entry box that the user typed in checks it, and a box that fails
    // its check keeps the focus (false). `press`: the focus comes with a press on a command
    // button, or comes back to the window (from another window, the browser or a menu) with the
    // press that brought it, and the command follows; when the check rewrote any box, that
    // command does nothing, so that the user sees the new values before a command sends them.
    bool FocusTo(Focus target, bool press = false);

    // Configuration boxes and options.
    void SetCfgText(int i, const QString& text);  // typed by the user
    void txtPLS_CFG_GotFocus(int i);
    void txtPLS_CFG_Click(int i);  // a click into the box that has the focus
    bool txtPLS_CFG_KeyPress(int i, int key);  // true: the key was used
    bool txtPLS_CFG_Validate(int i);           // false: refused, the focus stays
    void txtPLS_CFG_LostFocus(int i);
    void StepCfgBox(int i, int steps);         // the box's up-down arrows
    void updPLS_CFG_Change(int i);
    void optPlsChan_Click(int k);    // the user chose an option; a chosen one is left alone
    void optR6PlsChan_Click(int k);
    void chkR6BWComp_Click(bool checked);
    void chkR6SpdWinEn_Click(bool checked);
    void cmdResetPLSConfig_Click();
    void ShowPLSConfiguration();
    static bool PLSConfigChanged(const PLSRecord& pls, const PLSRecord& saved);

    // Channel boxes and commands.
    void SetTmgText(int i, const QString& text);
    void txtTmg_GotFocus(int i);
    void txtTmg_Click(int i);
    bool txtTmg_KeyPress(int i, int key);
    bool txtTmg_Validate(int i);
    void txtTmg_LostFocus(int i);
    void StepTmgBox(int i, int steps);
    void updTmg_Change(int i);
    void cmdSetOffset_Click();
    void cmdRecallChan_Click();
    void cmdClearChan_Click();
    void cmdClearAll_Click();
    void cmdAdjustSetpoint_Click();
    void cmdAddSetpoint_Click();
    void cmdPulseTrain_Click();
    // Whether a new window from newOn to newOff has an end inside the existing window eOn to eOff.
    static bool SetpointOverlaps(int eOn, int eOff, int newOn, int newOff, int scaleFactor);

    // Setpoint grid.
    void DisplayPLSChannels();
    void fgPLSChannels_EnterCell(int row, int col);  // also when the program moves the cursor
    void fgPLSChannels_Click();
    void fgPLSChannels_KeyPress(int key);

private:
    class CommandScope;
    enum class PollPhase { PassStart, Rpm, RpmAgain, Position, Offset };
    // What the boxes, the channel options and the check boxes show: the commands read them.
    struct Shown {
        std::array<QString, TimingLayout::kCfgBoxes> cfg;
        std::array<QString, TimingLayout::kTmgBoxes> tmg;
        std::array<bool, 8> chosen{};
        bool operator==(const Shown&) const = default;
    };
    enum class Leave { Refused, Kept, Rewrote };

    // Focus.
    // Leaves the box that has the focus: checked when the user typed in it since it got the focus.
    Leave LeaveFocusedBox();
    // The left box counts by its number: the check may write it plainly.
    Shown ShownNow(const Focus& left) const;
    // A command's click: its button usable, the focus could leave the box it was in, and leaving
    // it rewrote no box.
    bool ClickStarts(bool button, int frame, Focus self);
    // Board list and family.
    void BoardChosen();
    // Monitor.
    // Another operation, the background poll's holder or a command of the window has the board.
    bool BoardHeld() const;
    // A communication error takes the link off-line; off-line the window shows its off-line state
    // once. True when the link is on-line.
    bool PassFindsOnline();
    void EndRound();
    // The RPM read: the status panel, the machine's state and its edges, which open or close the
    // configuration and the offset.
    void TakeRpm(const QString& text);
    // Configuration.
    bool CheckCfgBox(int i);
    void RememberCfg(int i);
    void StoreCfg(int i, qint16 v);
    // The field of the record that configuration box i edits.
    qint16 CfgField(int i) const;
    // Every configuration box of the family shows its field's value: a box showing another text
    // is checked, which stores its number or refuses it (false); a box that shows no number (the
    // "---" of a refused reset) keeps its text, as the user did not type it.
    bool CfgBoxesShowTheRecord();
    void MatchChannelOptions(int v);
    void ChoosePlsChan(int k);
    void ChooseR6PlsChan(int k);
    void PlsChanChosen(int k);
    void R6PlsChanChosen(int k);
    void SetBWComp(bool checked);
    void SetSpdWin(bool checked);
    void BWCompChanged();
    void SpdWinChanged();
    void SetChannelBoxToZero();
    int ScaleMax() const;
    // Channels.
    bool CheckTmgBox(int i);
    void RememberTmg(int i);
    std::optional<int> BoxChannel() const;
    PLSRecord::SetpointList PairsOf(int ch) const;
    bool HasList(int ch) const;
    void ShowPair(int ch, int n);
    void ShowChannel(int ch, int n);
    bool CommandUsable(bool button, int frame) const;
    QString ChannelNumberText() const;
    // A channel command's click: the channel in the boxes when the click starts and the channel
    // box holds a valid channel number.
    std::optional<int> ChannelCommandStarts(bool button, int frame, Focus self);
    // The warning that the board took no setpoint on the channel in the boxes.
    void SetpointFailed(const QString& title);
    // Reads the channel's setpoints back from the board with the recall label shown meanwhile.
    void RecallShowingLabel(int ch);
    // Grid.
    // Refills the grid and reads the configuration again, the channel boxes keeping their texts.
    void RefreshKeepingBoxes();
    void SelectGridSetpoint();
    void GridMoveTo(int row, int col);

    bool BoxShown(int frame) const;
    void ShowState() const;
    static int BoxNumber(const QString& text);
    // An entry box's keys: Enter moves the focus on to next; Esc puts back the value the box had on
    // entry, and a second Esc in a row leaves the box. True: the key was used.
    bool BoxKeyPress(TimingControls::Box& box, const QString& original, Focus next, int key);
    // The box's number moved by steps, kept within its limits.
    static void StepBox(TimingControls::Box& box, int steps);

    AppContext& ctx_;
    TimingControls c_;
    SetpointGrid grid_;
    Focus focus_;
    bool visible_ = false;
    QLabel* recallLabel_ = nullptr;
    std::function<void()> showHook_;
    int gridFit_ = TimingLayout::kGridLoadRows;

    bool mRunning = false;
    bool mOfflineShown = false;
    bool mMachineStopped = false;
    bool mJustStopped = false;
    bool mJustStarted = false;
    bool mPrevStopped = false;
    bool mEscToggle = false;
    // What a configuration box showed when it got the focus: its number written plainly, or the
    // text itself when it held none ("---"), so that Esc never brings a number nobody saw.
    std::array<QString, TimingLayout::kCfgBoxes> mOrigCfg{};
    std::array<qint16, TimingLayout::kTmgBoxes> mOrigTmg{};
    // The user typed in the box since it got the focus; and whether that was so when its value
    // was remembered (a click into the box remembers what was typed).
    std::array<bool, TimingLayout::kCfgBoxes> typedCfg_{};
    std::array<bool, TimingLayout::kCfgBoxes> origTypedCfg_{};
    std::array<bool, TimingLayout::kTmgBoxes> typedTmg_{};
    std::array<bool, TimingLayout::kTmgBoxes> origTypedTmg_{};
    // The command button that a press gave the focus to while leaving a box rewrote boxes.
    std::optional<Focus> pressRewrote_;

    PollPhase phase_ = PollPhase::PassStart;
    int commandDepth_ = 0;
    std::array<bool, TimingLayout::kCfgBoxes> checkingCfg_{};
    std::array<bool, TimingLayout::kTmgBoxes> checkingTmg_{};
};

// Held by every board command and the reset: the background poll and the window's own monitor
// stay away from the board until it ends, on every path.
class TimingModel::CommandScope {
public:
    explicit CommandScope(TimingModel& model);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    TimingModel& model_;
    PollSuspension suspension_;
};
