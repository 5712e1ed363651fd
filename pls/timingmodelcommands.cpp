// The PLS timing window's channel boxes and board commands: offset, channel recall and clear,
// clear all, setpoint adjust and add, pulse train.
#include "pls/timingmodel.h"

#include "link/boardtable.h"
#include "link/frmwaitdisplay.h"
#include "link/rscomm.h"
#include "platform/messageboxes.h"
#include "platform/numericsetupfield.h"
#include "pls/plsrecall.h"
#include "pls/timingnumber.h"
#include "shell/appcontext.h"

#include <QLabel>

#include <algorithm>

namespace {

const QString kTwoBreaks = QStringLiteral("\r\n\r\n");
const QString kContinue = QStringLiteral("Do you wish to continue?");
const QString kSetOffsetTitle = QStringLiteral("Set Offset");
const QString kRangeTitle = QStringLiteral("Resolver Offset");
const QString kOnEqualsOff = QStringLiteral("ON Setpoint cannot Equal OFF Setpoint");
const QString kSetpointFailed = QStringLiteral("Unable to Successfully Program Setpoint for Channel CH");
constexpr int kChannelBox = 1;
constexpr int kSetpointBox = 5;

// The frame of a channel box.
int TmgFrame(int i)
{
    if (i == 0)
        return 3;
    if (i == 1)
        return 4;
    return 8;
}

// A pair whose ON equals its OFF is a window of zero width and counts as an unused slot: Adjust
// skips it when programming, and Add treats a channel made only of such pairs as empty.
bool IsEmptyPair(const PLSRecord::Setpoint& pair)
{
    return pair[PLSRecord::kOn] == pair[PLSRecord::kOff];
}

}  // namespace

// Marking the box as typed is what makes LeaveFocusedBox check it when the focus leaves; an index
// outside the boxes is ignored.
void TimingModel::SetTmgText(int i, const QString& text)
{
    if (i < 0 || i >= TimingLayout::kTmgBoxes)
        return;
    c_.txtTmg[static_cast<std::size_t>(i)].text = text;
    typedTmg_[static_cast<std::size_t>(i)] = true;
}

// The typed flag starts false on each arrival, so only text typed after this point gets checked on
// leaving; the value remembered here is what Esc restores.
void TimingModel::txtTmg_GotFocus(int i)
{
    if (i < 0 || i >= TimingLayout::kTmgBoxes)
        return;
    typedTmg_[static_cast<std::size_t>(i)] = false;
    RememberTmg(i);
    focus_ = {Focus::Kind::TmgBox, i};
}

// A click into the focused box remembers its current text, typed or not, so a later Esc goes back
// to what the box held at the click.
void TimingModel::txtTmg_Click(int i)
{
    if (i >= 0 && i < TimingLayout::kTmgBoxes)
        RememberTmg(i);
}

// The remembered value is the box's number, and the box is rewritten with it; text that is no
// 16-bit number becomes qint16 max (or min with a leading '-'), e.g. "abc" becomes 32767.
void TimingModel::RememberTmg(int i)
{
    const auto k = static_cast<std::size_t>(i);
    auto& box = c_.txtTmg[k];
    mEscToggle = false;
    const int value = BoxNumber(box.text);
    mOrigTmg[k] = static_cast<qint16>(value);
    origTypedTmg_[k] = typedTmg_[k];
    box.text = TimingNumber::Text(value);
}

// Esc puts the typed flag back as it was when the value was remembered, so restored text is
// checked on leaving only if it had been typed. Enter in box 0 moves on to Set Offset, in any
// other box to the next control.
bool TimingModel::txtTmg_KeyPress(int i, int key)
{
    if (i < 0 || i >= TimingLayout::kTmgBoxes)
        return false;
    const auto k = static_cast<std::size_t>(i);
    if (key == kKeyEsc)
        typedTmg_[k] = origTypedTmg_[k];
    return BoxKeyPress(c_.txtTmg[k], TimingNumber::Text(mOrigTmg[k]),
                       {i == 0 ? Focus::Kind::SetOffset : Focus::Kind::Next}, key);
}

// Enter returns true even when FocusTo refuses to leave a box that fails its check. The first Esc
// restores the original and keeps the focus; a second Esc in a row restores it again and sends the
// focus to the default. Any other key ends the Esc run and is left to the window (false).
bool TimingModel::BoxKeyPress(TimingControls::Box& box, const QString& original, Focus next, int key)
{
    if (key == kKeyEnter) {
        mEscToggle = false;
        FocusTo(next);
        return true;
    }
    if (key == kKeyEsc) {
        box.text = original;
        if (mEscToggle) {
            mEscToggle = false;
            FocusTo({Focus::Kind::Default});
        } else {
            mEscToggle = true;
            // The box keeps the focus with its whole text selected.
            c_.focusRequest = focus_;
        }
        return true;
    }
    mEscToggle = false;
    return false;
}

// The result decides whether the focus may leave: false keeps it in the box.
bool TimingModel::txtTmg_Validate(int i)
{
    return CheckTmgBox(i);
}

// The same check as on validation; its result is not needed here.
void TimingModel::txtTmg_LostFocus(int i)
{
    CheckTmgBox(i);
}

// While the window is visible, moving the focus to the default first checks the box being edited;
// a hidden window, as in tests, steps at once.
void TimingModel::StepTmgBox(int i, int steps)
{
    if (i < 0 || i >= TimingLayout::kTmgBoxes)
        return;
    // The arrows take the focus first: a box that refuses its text keeps it, and nothing steps.
    if (visible_ && !FocusTo({Focus::Kind::Default}))
        return;
    StepBox(c_.txtTmg[static_cast<std::size_t>(i)], steps);
    updTmg_Change(i);
}

// The upper bound is raised to the minimum when the range is inverted, which std::clamp requires:
// the setpoint box of a channel with no pairs gets maximum -1, so with minimum 0 any step leaves
// 0.
void TimingModel::StepBox(TimingControls::Box& box, int steps)
{
    const int value = std::clamp(BoxNumber(box.text) + steps, box.minimum, std::max(box.minimum, box.maximum));
    box.text = TimingNumber::Text(value);
}

void TimingModel::updTmg_Change(int i)
{
    mEscToggle = false;
    if (visible_ && !FocusTo({Focus::Kind::Default}))
        return;
    CheckTmgBox(i);
}

// The checking flag marks this box while its check runs, so LeaveFocusedBox does not check it
// again from inside the check (a message box or focus move); the earlier flag is restored on both
// exits so a nested check leaves the outer one marked.
bool TimingModel::CheckTmgBox(int i)
{
    if (i < 0 || i >= TimingLayout::kTmgBoxes)
        return false;
    auto& box = c_.txtTmg[static_cast<std::size_t>(i)];
    bool& checking = checkingTmg_[static_cast<std::size_t>(i)];
    const bool wasChecking = checking;
    checking = true;
    mEscToggle = false;
    std::optional<qint16> v = TimingNumber::Accepted(box.text, box.minimum, box.maximum);
    // Refused: the range message, then the box and its typed flag return to the remembered state,
    // and the focus comes back only if the box and its frame are enabled.
    if (!v) {
        ctx_.boxes.Show(kRangeTitle, NumericSetupField::RangeMessage(box.minimum, box.maximum), BoxIcon::Information,
                        BoxButtons::Ok);
        const auto k = static_cast<std::size_t>(i);
        box.text = TimingNumber::Text(mOrigTmg[k]);
        typedTmg_[k] = origTypedTmg_[k];
        const int frame = TmgFrame(i);
        if (box.enabled && c_.fraTmg[static_cast<std::size_t>(frame)].enabled) {
            focus_ = {Focus::Kind::TmgBox, i};
            c_.focusRequest = focus_;
            RememberTmg(i);
        }
        checking = wasChecking;
        return false;
    }
    // Each step changes the number by one, so only a last digit of 8 or 9 needs fixing: 17+1 gives
    // 18, shown as 20; 20-1 gives 19, shown as 17. The channel's first setpoint is then shown.
    if (i == kChannelBox) {
        // Octal digits only: stepping up from 7 gives 10, down from 10 gives 7.
        int n = *v;
        if (n % 10 == 8)
            n += 2;
        if (n % 10 == 9)
            n -= 2;
        box.text = TimingNumber::Text(n);
        const int ch = BoardTable::Octal2Dec(n);
        ShowChannel(ch, 0);
    } else if (i == kSetpointBox) {
        // A setpoint number shows its pair only while the channel box holds a channel in range.
        if (const std::optional<int> ch = BoxChannel())
            ShowPair(*ch, *v);
    }
    checking = wasChecking;
    return true;
}

std::optional<int> TimingModel::BoxChannel() const
{
    // Out of range means no channel: every channel command that starts from here then does
    // nothing.
    const int ch = BoardTable::Octal2Dec(BoxNumber(c_.txtTmg[kChannelBox].text));
    if (ch < 0 || ch >= PLSRecord::kChannels)
        return std::nullopt;
    return ch;
}

bool TimingModel::HasList(int ch) const
{
    return ch >= 0 && ch < PLSRecord::kChannels && ctx_.gPLS.Channel[static_cast<std::size_t>(ch)].has_value();
}

PLSRecord::SetpointList TimingModel::PairsOf(int ch) const
{
    // A channel with no list, or an empty one, yields EmptyChannel(), so callers always get a
    // list; the result is a copy the caller may change.
    if (!HasList(ch) || ctx_.gPLS.Channel[static_cast<std::size_t>(ch)]->isEmpty())
        return PLSRecord::EmptyChannel();
    return *ctx_.gPLS.Channel[static_cast<std::size_t>(ch)];
}

void TimingModel::ShowPair(int ch, int n)
{
    const PLSRecord::SetpointList pairs = PairsOf(ch);
    // A channel without a list shows blank ON and OFF boxes even though PairsOf hands back
    // EmptyChannel() for it.
    if (!HasList(ch) || n < 0 || n >= pairs.size()) {
        c_.txtTmg[2].text.clear();
        c_.txtTmg[3].text.clear();
        return;
    }
    c_.txtTmg[2].text = TimingNumber::Text(pairs[n][PLSRecord::kOn]);
    c_.txtTmg[3].text = TimingNumber::Text(pairs[n][PLSRecord::kOff]);
}

void TimingModel::ShowChannel(int ch, int n)
{
    // The setpoint box's maximum becomes the last index of the channel's pairs, e.g. 3 pairs give
    // 2, which StepBox and the range check then keep to.
    c_.txtTmg[kChannelBox].text = TimingNumber::Text(BoardTable::Dec2Octal(ch));
    c_.txtTmg[kSetpointBox].text = TimingNumber::Text(n);
    c_.txtTmg[kSetpointBox].maximum = static_cast<int>(PairsOf(ch).size()) - 1;
    ShowPair(ch, n);
}

QString TimingModel::ChannelNumberText() const
{
    return TimingNumber::Text(BoxNumber(c_.txtTmg[kChannelBox].text));
}

void TimingModel::SetpointFailed(const QString& title)
{
    // The channel appears as the box holds it, written as its number: box "12" gives "...Channel
    // CH12.".
    ctx_.boxes.Show(title, kSetpointFailed + ChannelNumberText() + QLatin1Char('.'), BoxIcon::Warning, BoxButtons::Ok);
}

void TimingModel::RecallShowingLabel(int ch)
{
    // The label is set and the show hook called before the read blocks, so the user sees it during
    // the read; it is hidden again afterwards.
    c_.lblSetpointRecallVisible = true;
    ShowState();
    PLSRecall::RecallPLSChannel(ctx_.gRSComm, ctx_.boxes, ctx_.gPLS, ch, recallLabel_);
    c_.lblSetpointRecallVisible = false;
}

bool TimingModel::CommandUsable(bool button, int frame) const
{
    // Any command already running (commandDepth_ above zero) refuses a new click, e.g. one
    // arriving while another command's message box is open; a frame below zero skips the frame
    // check.
    if (commandDepth_ > 0 || !button)
        return false;
    return frame < 0 || c_.fraTmg[static_cast<std::size_t>(frame)].enabled;
}

std::optional<int> TimingModel::ChannelCommandStarts(bool button, int frame, Focus self)
{
    if (!ClickStarts(button, frame, self))
        return std::nullopt;
    return BoxChannel();
}

bool TimingModel::SetpointOverlaps(int eOn, int eOff, int newOn, int newOff, int scaleFactor)
{
    // A window with eOn above eOff wraps through zero: with ScaleFactor 360, 350..10 holds 355 and
    // 5. Only the new window's two ends are tested, so 50..250 around 100..200 gives false.
    const auto inside = [&](int x) {
        if (eOn < eOff)
            return eOn <= x && x <= eOff;
        return (eOn <= x && x < scaleFactor) || (0 <= x && x <= eOff);
    };
    if (eOn == eOff)
        return false;
    return inside(newOn) || inside(newOff);
}

void TimingModel::cmdSetOffset_Click()
{
    // Off-line nothing is asked or sent; the controls reopen only when the machine is known to be
    // stopped.
    if (!ClickStarts(c_.cmdSetOffset, 3, {Focus::Kind::SetOffset}))
        return;
    const CommandScope scope(*this);
    RSComm& link = ctx_.gRSComm;
    const int v = BoxNumber(c_.txtTmg[0].text);
    if (link.OnlineMode) {
        const BoxAnswer answer = ctx_.boxes.Show(
            kSetOffsetTitle,
            QStringLiteral("You are about to Change the Resolver Offset.") + kTwoBreaks + kContinue, BoxIcon::Question,
            BoxButtons::YesNoCancel);
        // Any answer but Yes puts "0" back into the offset box.
        if (answer != BoxAnswer::Yes) {
            c_.txtTmg[0].text = QStringLiteral("0");
            return;
        }
        // The machine may have started while the question was open: its state is read again
        // before the offset, which only a standing machine may take, is written.
        const QString rpm = link.PLSRpm();
        // After a communication error the command ends with the controls as they are; the scope
        // still releases the poll.
        if (link.CommError)
            return;
        TakeRpm(rpm);
        if (!mMachineStopped) {
            LockOffsetControls();
            DisableConfigControls();
            ctx_.boxes.Show(kSetOffsetTitle,
                            QStringLiteral("The machine is turning. The Resolver Offset was not changed."),
                            BoxIcon::Warning, BoxButtons::Ok);
            return;
        }
        LockOffsetControls();
        DisableConfigControls();
        LockEditingControls();
        const bool set = link.SetPLSOffset(v);
        if (link.CommError)
            return;
        if (!set) {
            ctx_.boxes.Show(kRangeTitle, QStringLiteral("Unable to Successfully Set the Resolver Offset"), BoxIcon::Critical,
                            BoxButtons::Ok);
            c_.txtTmg[0].text = QStringLiteral("0");
        }
    }
    // A turning machine returned above, so this reopens the controls after a write or off-line
    // with a stopped machine.
    if (mMachineStopped) {
        UnlockOffsetControls();
        EnableConfigControls();
        UnlockEditingControls();
    }
}

void TimingModel::cmdRecallChan_Click()
{
    const std::optional<int> ch = ChannelCommandStarts(c_.cmdRecallChan, 4, {Focus::Kind::Button, kRecallButton});
    if (!ch)
        return;
    const CommandScope scope(*this);
    LockEditingControls();
    RecallShowingLabel(*ch);
    // The grid is refilled from the record the read just updated before the channel's first
    // setpoint is shown.
    DisplayPLSChannels();
    UnlockEditingControls();
    ShowChannel(*ch, 0);
}

void TimingModel::cmdClearChan_Click()
{
    const std::optional<int> ch = ChannelCommandStarts(c_.cmdClearChan, 4, {Focus::Kind::Button, kClearButton});
    if (!ch)
        return;
    const CommandScope scope(*this);
    RSComm& link = ctx_.gRSComm;
    const QString typed = c_.txtTmg[kChannelBox].text;
    // Numbers up to 7 get an extra zero in the question: "5" reads "CH05", "12" reads "CH12".
    const QString name = (BoxNumber(typed) <= 7 ? QStringLiteral("CH0") : QStringLiteral("CH")) + typed;
    const BoxAnswer answer = ctx_.boxes.Show(QStringLiteral("Clear Channel"),
                                             QStringLiteral("You are about to Clear Channel ") + name + QLatin1Char('.')
                                                 + kTwoBreaks + kContinue,
                                             BoxIcon::Question, BoxButtons::YesNoCancel);
    if (answer != BoxAnswer::Yes)
        return;
    // Retries while on-line until the clear succeeds, the user cancels, or a communication error
    // ends the command.
    while (link.OnlineMode) {
        const bool cleared = link.ClearPLSChan(*ch);
        if (link.CommError)
            return;
        if (cleared) {
            // The channel is read back so the record holds what the board now has; no progress
            // label is shown.
            PLSRecall::RecallPLSChannel(link, ctx_.boxes, ctx_.gPLS, *ch, nullptr);
            break;
        }
        if (ctx_.boxes.Show(QStringLiteral("Clear Channel"), QStringLiteral("Unable to Clear Channel"), BoxIcon::Question,
                            BoxButtons::RetryCancel)
            != BoxAnswer::Retry)
            break;
    }
    DisplayPLSChannels();
    ShowChannel(*ch, 0);
}

void TimingModel::cmdClearAll_Click()
{
    if (!ClickStarts(c_.cmdClearAll, 4, {Focus::Kind::Button, kClearAllButton}))
        return;
    const CommandScope scope(*this);
    const BoxAnswer answer = ctx_.boxes.Show(QStringLiteral("Clear ALL"),
                                             QStringLiteral("You are about to Clear ALL PLS Channels.    ") + kTwoBreaks
                                                 + kContinue,
                                             BoxIcon::Question, BoxButtons::YesNoCancel);
    if (answer != BoxAnswer::Yes)
        return;
    // The clearing itself is left to the wait display, and only on-line with one present; the grid
    // is refilled either way.
    if (ctx_.gRSComm.OnlineMode && ctx_.waitDisplay)
        ctx_.waitDisplay->ShowWaitDisplay(frmWaitDisplay::PLSClearAll);
    DisplayPLSChannels();
}

void TimingModel::cmdAdjustSetpoint_Click()
{
    const std::optional<int> ch = ChannelCommandStarts(c_.cmdAdjustSetpoint, 8, {Focus::Kind::Button, kAdjustButton});
    if (!ch)
        return;
    // The checks below run before the scope is taken, so their messages appear without holding the
    // poll.
    const int n = BoxNumber(c_.txtTmg[kSetpointBox].text);
    const int on = BoxNumber(c_.txtTmg[2].text);
    const int off = BoxNumber(c_.txtTmg[3].text);
    if (on == off) {
        ctx_.boxes.Show(QStringLiteral("Setpoint Adjust"), kOnEqualsOff, BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    PLSRecord::SetpointList pairs = PairsOf(*ch);
    // A setpoint number the channel does not have (the list changed under the box) sends nothing.
    if (n < 0 || n >= pairs.size())
        return;
    // Pair n itself is skipped, so a pair may be moved within its own old window.
    for (qsizetype k = 0; k < pairs.size(); ++k) {
        if (k != n && SetpointOverlaps(pairs[k][PLSRecord::kOn], pairs[k][PLSRecord::kOff], on, off, ctx_.gPLS.ScaleFactor)) {
            ctx_.boxes.Show(QStringLiteral("Adjust Setpoint"), QStringLiteral("Setpoint overlap with existing setpoint."),
                            BoxIcon::Information, BoxButtons::Ok);
            return;
        }
    }
    const CommandScope scope(*this);
    RSComm& link = ctx_.gRSComm;
    LockEditingControls();
    if (link.OnlineMode) {
        // The whole channel is cleared and every non-empty pair, the adjusted one included,
        // programmed again; the first failure stops the rest.
        const bool cleared = link.ClearPLSChan(*ch);
        if (link.CommError)
            return;
        if (cleared) {
            pairs[n] = PLSRecord::Setpoint{static_cast<qint16>(off), static_cast<qint16>(on)};
            ctx_.gPLS.Channel[static_cast<std::size_t>(*ch)] = pairs;
            for (const PLSRecord::Setpoint& pair : pairs) {
                // An empty pair would program nothing but a window of zero width.
                if (IsEmptyPair(pair))
                    continue;
                const bool programmed = link.SingleSetpoint(*ch, pair[PLSRecord::kOn], pair[PLSRecord::kOff], false);
                if (link.CommError)
                    return;
                if (!programmed) {
                    SetpointFailed(QStringLiteral("Setpoint Adjust"));
                    break;
                }
            }
        } else {
            SetpointFailed(QStringLiteral("Setpoint Adjust"));
        }
        // The channel is read back whether or not programming succeeded, so the grid shows what
        // the board holds.
        RecallShowingLabel(*ch);
    }
    // Off-line the record is left unchanged and only the grid and boxes are refreshed.
    DisplayPLSChannels();
    UnlockEditingControls();
    ShowChannel(*ch, n);
}

void TimingModel::cmdAddSetpoint_Click()
{
    const std::optional<int> ch = ChannelCommandStarts(c_.cmdAddSetpoint, 8, {Focus::Kind::Button, kAddButton});
    if (!ch)
        return;
    const int on = BoxNumber(c_.txtTmg[2].text);
    const int off = BoxNumber(c_.txtTmg[3].text);
    if (on == off) {
        ctx_.boxes.Show(QStringLiteral("Add Setpoint"), kOnEqualsOff, BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    const PLSRecord::SetpointList pairs = PairsOf(*ch);
    for (const PLSRecord::Setpoint& pair : pairs) {
        if (SetpointOverlaps(pair[PLSRecord::kOn], pair[PLSRecord::kOff], on, off, ctx_.gPLS.ScaleFactor)) {
            ctx_.boxes.Show(QStringLiteral("Add Setpoint"), QStringLiteral("Setpoint overlaped with existing setpoint."),
                            BoxIcon::Information, BoxButtons::Ok);
            return;
        }
    }
    const CommandScope scope(*this);
    RSComm& link = ctx_.gRSComm;
    if (link.OnlineMode) {
        // Only a channel without any window is cleared first, so a stray empty pair never wipes it.
        const bool empty = std::all_of(pairs.begin(), pairs.end(), IsEmptyPair);
        // The last argument is true only when no pair of the channel is a real window.
        const bool programmed = link.SingleSetpoint(*ch, on, off, empty);
        if (link.CommError)
            return;
        if (!programmed) {
            SetpointFailed(QStringLiteral("Add Setpoint"));
        } else {
            // Editing is locked only for the read-back after a success; it is unlocked below on
            // every path except a communication error.
            LockEditingControls();
            PLSRecall::RecallPLSChannel(link, ctx_.boxes, ctx_.gPLS, *ch, nullptr);
        }
    }
    DisplayPLSChannels();
    UnlockEditingControls();
    ShowChannel(*ch, 0);
}

void TimingModel::cmdPulseTrain_Click()
{
    const std::optional<int> ch = ChannelCommandStarts(c_.cmdPulseTrain, 8, {Focus::Kind::Button, kPulseButton});
    if (!ch)
        return;
    // ON, OFF and the start are sent as the boxes hold them, with none of the equality or overlap
    // checks of Add and Adjust.
    const int on = BoxNumber(c_.txtTmg[2].text);
    const int off = BoxNumber(c_.txtTmg[3].text);
    const int start = BoxNumber(c_.txtTmg[4].text);
    const CommandScope scope(*this);
    RSComm& link = ctx_.gRSComm;
    LockEditingControls();
    if (link.OnlineMode) {
        const bool programmed = link.PulseTrain(*ch, on, off, start);
        if (link.CommError)
            return;
        if (programmed) {
            RecallShowingLabel(*ch);
        } else {
            ctx_.boxes.Show(QStringLiteral("Pulse Train"),
                            QStringLiteral("Unable to Successfully Program Pulse Train for Channel CH") + ChannelNumberText()
                                + QLatin1Char('.'),
                            BoxIcon::Warning, BoxButtons::Ok);
        }
    }
    // The boxes keep what the user pressed the button with: a second press sends the same train.
    RefreshKeepingBoxes();
    UnlockEditingControls();
}
