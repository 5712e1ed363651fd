// The PLS timing window's configuration: the boxes' editing and check, the channel options and
// check boxes, the reading of the board's configuration and the configuration reset.
#include "pls/timingmodel.h"

#include "link/rscomm.h"
#include "platform/messageboxes.h"
#include "platform/numericsetupfield.h"
#include "pls/plsconfigarray.h"
#include "pls/plslimits.h"
#include "pls/timingnumber.h"
#include "shell/appcontext.h"

#include <algorithm>

namespace {

const QString kSetupTitle = QStringLiteral("Set-up");
// Bit of PLSRecord::CfgEnables behind the BW comp check box. BWCompChanged sets and clears it, and
// ShowPLSConfiguration reads it back from the board.
constexpr int kBWCompBit = 1;
// Bit of PLSRecord::CfgEnables behind the speed window check box, handled the same way as
// kBWCompBit.
constexpr int kSpdWinBit = 2;

// The frame of a configuration box.
int CfgFrame(int i)
{
    // Maps a configuration box to its frame: boxes 0–1 to frame 0, 2–9 to frame 1, 10–11 to frame
    // 5, 12–16 to frame 6 and everything above to frame 7. For example, box 14 gives frame 6.
    // These are the same frames that DisableConfigControls switches off.
    if (i <= 1)
        return 0;
    if (i <= 9)
        return 1;
    if (i <= 11)
        return 5;
    if (i <= 16)
        return 6;
    return 7;
}

// A board value into its field; one that does not fit 16 bits leaves the field as it was.
bool Store(int value, qint16& field)
{
    // Returns false when the value does not fit. For example, 40000 leaves the field unchanged.
    // The callers in this file ignore the result, so the record keeps its earlier value.
    if (value < -32768 || value > 32767)
        return false;
    field = static_cast<qint16>(value);
    return true;
}

}  // namespace

// Upper bound for boxes that hold a position within one scale, which runs from 0 to ScaleFactor -
// 1. For example, a scale of 360 gives 359.
int TimingModel::ScaleMax() const
{
    // A board reporting a scale factor of 0 or 1 leaves the range at its minimum, never inverted.
    return std::max(0, ctx_.gPLS.ScaleFactor - 1);
}

// Marks the text as typed by the user. A later refused check then restores the remembered text
// instead of keeping this one. Indices outside the boxes are ignored.
void TimingModel::SetCfgText(int i, const QString& text)
{
    if (i < 0 || i >= TimingLayout::kCfgBoxes)
        return;
    c_.txtPLS_CFG[static_cast<std::size_t>(i)].text = text;
    typedCfg_[static_cast<std::size_t>(i)] = true;
}

// Clears the typed flag before remembering, so the restore point records a box the user has not
// typed in yet.
void TimingModel::txtPLS_CFG_GotFocus(int i)
{
    if (i < 0 || i >= TimingLayout::kCfgBoxes)
        return;
    typedCfg_[static_cast<std::size_t>(i)] = false;
    RememberCfg(i);
    focus_ = {Focus::Kind::CfgBox, i};
}

// Refreshes the Esc restore point to the current text without changing the focus or the typed
// flag.
void TimingModel::txtPLS_CFG_Click(int i)
{
    if (i >= 0 && i < TimingLayout::kCfgBoxes)
        RememberCfg(i);
}

// Stores the restore point for Esc and for a refused check. A numeric text is stored in
// TimingNumber::Text form; any other text, such as the off-line "-", is stored as it stands.
// Remembering also ends an Esc toggle in progress.
void TimingModel::RememberCfg(int i)
{
    const auto k = static_cast<std::size_t>(i);
    const QString& text = c_.txtPLS_CFG[k].text;
    mEscToggle = false;
    const std::optional<qint16> value = TimingNumber::Value(text);
    mOrigCfg[k] = TimingNumber::IsNumber(text) && value ? TimingNumber::Text(*value) : text;
    origTypedCfg_[k] = typedCfg_[k];
}

// On Esc the typed flag goes back to its remembered value before BoxKeyPress puts the remembered
// text back, so the flag and the text stay paired. Returns false for an index outside the boxes.
bool TimingModel::txtPLS_CFG_KeyPress(int i, int key)
{
    if (i < 0 || i >= TimingLayout::kCfgBoxes)
        return false;
    const auto k = static_cast<std::size_t>(i);
    if (key == kKeyEsc)
        typedCfg_[k] = origTypedCfg_[k];
    return BoxKeyPress(c_.txtPLS_CFG[k], mOrigCfg[k], {Focus::Kind::Next}, key);
}

// Returns the check's result, so a refused value can keep the focus.
bool TimingModel::txtPLS_CFG_Validate(int i)
{
    return CheckCfgBox(i);
}

// Runs the same check but drops the result.
void TimingModel::txtPLS_CFG_LostFocus(int i)
{
    CheckCfgBox(i);
}

void TimingModel::StepCfgBox(int i, int steps)
{
    if (i < 0 || i >= TimingLayout::kCfgBoxes)
        return;
    // The arrows take the focus first: a box that refuses its text keeps it, and nothing steps.
    if (!FocusTo({Focus::Kind::Default}))
        return;
    StepBox(c_.txtPLS_CFG[static_cast<std::size_t>(i)], steps);
    // Checks the stepped text and stores it into the record.
    updPLS_CFG_Change(i);
}

// The box is checked only when the focus can move to the default target; otherwise the check does
// not run.
void TimingModel::updPLS_CFG_Change(int i)
{
    mEscToggle = false;
    if (FocusTo({Focus::Kind::Default}))
        CheckCfgBox(i);
}

// checkingCfg_ is set for the whole check and restored to its earlier value on both exits, so a
// nested check of the same box leaves the flag as the outer check set it.
bool TimingModel::CheckCfgBox(int i)
{
    if (i < 0 || i >= TimingLayout::kCfgBoxes)
        return false;
    auto& box = c_.txtPLS_CFG[static_cast<std::size_t>(i)];
    bool& checking = checkingCfg_[static_cast<std::size_t>(i)];
    const bool wasChecking = checking;
    checking = true;
    // Yields a value only when the text is a number within the box's own minimum and maximum.
    const std::optional<qint16> v = TimingNumber::Accepted(box.text, box.minimum, box.maximum);
    if (!v) {
        // The box speaks of the boxes as they are now: the window shows them first.
        ShowState();
        ctx_.boxes.Show(kSetupTitle, NumericSetupField::RangeMessage(box.minimum, box.maximum), BoxIcon::Information,
                        BoxButtons::Ok);
        // A typed text goes back to what the box showed when it got the focus; a text the window
        // wrote stays, rather than a number nobody saw.
        const auto k = static_cast<std::size_t>(i);
        if (typedCfg_[k]) {
            box.text = mOrigCfg[k];
            typedCfg_[k] = origTypedCfg_[k];
        }
        // The focus returns to the box only when the box and its frame are enabled and the frame
        // is shown. Otherwise the focus stays where it was.
        const int frame = CfgFrame(i);
        if (box.enabled && c_.fraTmg[static_cast<std::size_t>(frame)].enabled && BoxShown(frame)) {
            focus_ = {Focus::Kind::CfgBox, i};
            c_.focusRequest = focus_;
            RememberCfg(i);
        }
        checking = wasChecking;
        return false;
    }
    // Any accepted value leaves channel option 0 enabled, whatever MatchChannelOptions then does
    // to options 1 and up.
    c_.optPlsChan[0].enabled = true;
    StoreCfg(i, *v);
    checking = wasChecking;
    return true;
}

// Writes box i into its record field. Boxes 0 and 10 both hold ScaleFactor, one per board family.
// Case 10 clamps boxes 12, 15 and 16 to the new maximum and stores them through this same switch.
// For example, scale 100 gives a maximum of 99, so a box showing 150 becomes 99 and its field is
// set to 99.
void TimingModel::StoreCfg(int i, qint16 v)
{
    PLSRecord& pls = ctx_.gPLS;
    switch (i) {
    case 0:
        pls.ScaleFactor = v;
        // Box 0 belongs to the 4096 family, where the scale also limits which channel options can
        // be chosen.
        for (int t : {0, 2, 3, 4})
            c_.txtTmg[static_cast<std::size_t>(t)].maximum = ScaleMax();
        MatchChannelOptions(v);
        return;
    case 1:
        pls.PLSProgram = v;
        return;
    case 10:
        pls.ScaleFactor = v;
        c_.txtTmg[0].maximum = ScaleMax();
        for (int b : {12, 15, 16}) {
            auto& box = c_.txtPLS_CFG[static_cast<std::size_t>(b)];
            box.maximum = ScaleMax();
            if (BoxNumber(box.text) > box.maximum)
                box.text = TimingNumber::Text(box.maximum);
            StoreCfg(b, static_cast<qint16>(BoxNumber(box.text)));
        }
        for (int t : {2, 3, 4})
            c_.txtTmg[static_cast<std::size_t>(t)].maximum = ScaleMax();
        return;
    case 11: pls.StrobePreset = v; return;
    case 12: pls.StopLocation = v; return;
    case 13: pls.StopError = v; return;
    case 14: pls.SignalWidth = v; return;
    case 15: pls.CompWinOn = v; return;
    case 16: pls.CompWinOff = v; return;
    case 17: pls.LowSpeedThreshold = v; return;
    case 18: pls.HighSpeedThreshold = v; return;
    default:
        // Boxes 2 to 9 map to SpeedComp[0] to SpeedComp[7]. Any other index changes nothing.
        if (i >= 2 && i <= 9)
            pls.SpeedComp[static_cast<std::size_t>(i - 2)] = v;
        return;
    }
}

// Reverse of StoreCfg. The default branch clamps the index into SpeedComp, so an index outside 2–9
// reads SpeedComp's first or last entry instead of overrunning it.
qint16 TimingModel::CfgField(int i) const
{
    const PLSRecord& pls = ctx_.gPLS;
    switch (i) {
    case 0:
    case 10: return pls.ScaleFactor;
    case 1: return pls.PLSProgram;
    case 11: return pls.StrobePreset;
    case 12: return pls.StopLocation;
    case 13: return pls.StopError;
    case 14: return pls.SignalWidth;
    case 15: return pls.CompWinOn;
    case 16: return pls.CompWinOff;
    case 17: return pls.LowSpeedThreshold;
    case 18: return pls.HighSpeedThreshold;
    default: return pls.SpeedComp[static_cast<std::size_t>(std::clamp(i - 2, 0, PLSRecord::kSpeedComps - 1))];
    }
}

// Covers boxes 0–9 for the 4096 family and 10–18 otherwise. A box whose numeric text already
// equals its record field is skipped. Any other text, such as "---", goes through CheckCfgBox, and
// the first refusal stops with false.
bool TimingModel::CfgBoxesShowTheRecord()
{
    const int first = Family4096() ? 0 : 10;
    const int last = Family4096() ? 9 : 18;
    for (int i = first; i <= last; ++i) {
        const QString& text = c_.txtPLS_CFG[static_cast<std::size_t>(i)].text;
        if (TimingNumber::IsNumber(text) && TimingNumber::Value(text) == CfgField(i))
            continue;
        if (!CheckCfgBox(i))
            return false;
    }
    return true;
}

// Ranges of the scale factor disable channel options. From 2048 up only option 0 remains. From
// 1024 options 2 and 3 are disabled, and from 512 option 3 is disabled. A checked option that gets
// disabled moves the choice down. For example, v = 1500 with option 3 checked disables options 2
// and 3 and chooses option 1. Afterwards every option from 1 up that PLSLimits allows for v is
// enabled again.
void TimingModel::MatchChannelOptions(int v)
{
    auto& opt = c_.optPlsChan;
    if (v >= 2048) {
        ChoosePlsChan(0);
        for (int k = 1; k <= 3; ++k)
            opt[static_cast<std::size_t>(k)].enabled = false;
    } else if (v >= 1024) {
        opt[2].enabled = false;
        opt[3].enabled = false;
        if (opt[2].checked || opt[3].checked)
            ChoosePlsChan(1);
    } else if (v >= 512) {
        opt[3].enabled = false;
        if (opt[3].checked)
            ChoosePlsChan(2);
    }
    for (int k = 1; k < PLSLimits::kOptions4096; ++k) {
        if (PLSLimits::OptionAllowed(k, v))
            opt[static_cast<std::size_t>(k)].enabled = true;
    }
}

void TimingModel::optPlsChan_Click(int k)
{
    // A click on the option that is already checked, or on an index outside the options, does
    // nothing.
    if (k < 0 || k >= PLSLimits::kOptions4096 || c_.optPlsChan[static_cast<std::size_t>(k)].checked)
        return;
    ChoosePlsChan(k);
}

void TimingModel::optR6PlsChan_Click(int k)
{
    // As for optPlsChan_Click, but over the 512-family options.
    if (k < 0 || k >= PLSLimits::kOptions512 || c_.optR6PlsChan[static_cast<std::size_t>(k)].checked)
        return;
    ChooseR6PlsChan(k);
}

// Checks exactly one option. PlsChanChosen runs only when the choice actually changes. No range
// check is done here, so callers pass a valid option.
void TimingModel::ChoosePlsChan(int k)
{
    if (c_.optPlsChan[static_cast<std::size_t>(k)].checked)
        return;
    for (int j = 0; j < PLSLimits::kOptions4096; ++j)
        c_.optPlsChan[static_cast<std::size_t>(j)].checked = j == k;
    PlsChanChosen(k);
}

void TimingModel::ChooseR6PlsChan(int k)
{
    if (c_.optR6PlsChan[static_cast<std::size_t>(k)].checked)
        return;
    for (int j = 0; j < PLSLimits::kOptions512; ++j)
        c_.optR6PlsChan[static_cast<std::size_t>(j)].checked = j == k;
    R6PlsChanChosen(k);
}

// Applies the option's channel count and its limits for the channel box, the scale box and the
// program box. Boxes 0 and 1 that now exceed their maximum are cut to it and checked, which stores
// them in the record.
void TimingModel::PlsChanChosen(int k)
{
    const PLSLimits::ChannelOption option = PLSLimits::Option4096(k);
    ctx_.gPLS.NumChannels = static_cast<qint16>(option.channels);
    c_.txtTmg[1].maximum = option.channelBoxMax;
    c_.txtPLS_CFG[0].maximum = option.scaleMax;
    c_.txtPLS_CFG[1].maximum = PLSLimits::ProgramMax(option.channels, ctx_.gPLS.ScaleFactor);
    for (int b : {0, 1}) {
        auto& box = c_.txtPLS_CFG[static_cast<std::size_t>(b)];
        if (BoxNumber(box.text) > box.maximum) {
            box.text = TimingNumber::Text(box.maximum);
            CheckCfgBox(b);
        }
    }
    SetChannelBoxToZero();
}

// The 512-family counterpart of PlsChanChosen. It has no scale or program box to limit.
void TimingModel::R6PlsChanChosen(int k)
{
    const PLSLimits::ChannelOption option = PLSLimits::Option512(k);
    ctx_.gPLS.NumChannels = static_cast<qint16>(option.channels);
    c_.txtTmg[1].maximum = option.channelBoxMax;
    SetChannelBoxToZero();
}

void TimingModel::SetChannelBoxToZero()
{
    // The up-down's value goes to 0; its box follows, and a new channel brings its windows.
    c_.txtTmg[1].text = QStringLiteral("0");
    CheckTmgBox(1);
}

void TimingModel::chkR6BWComp_Click(bool checked)
{
    // Does nothing when the check box already has this state.
    if (c_.chkR6BWComp.checked == checked)
        return;
    SetBWComp(checked);
}

void TimingModel::chkR6SpdWinEn_Click(bool checked)
{
    // Does nothing when the check box already has this state.
    if (c_.chkR6SpdWinEn.checked == checked)
        return;
    SetSpdWin(checked);
}

// BWCompChanged runs only when the state really changes.
void TimingModel::SetBWComp(bool checked)
{
    if (c_.chkR6BWComp.checked == checked)
        return;
    c_.chkR6BWComp.checked = checked;
    BWCompChanged();
}

// SpdWinChanged runs only when the state really changes.
void TimingModel::SetSpdWin(bool checked)
{
    if (c_.chkR6SpdWinEn.checked == checked)
        return;
    c_.chkR6SpdWinEn.checked = checked;
    SpdWinChanged();
}

// Acts only once the on-line set-up is complete. SetOnlineControls sets gFirstPassOnline last, so
// the read of the board's configuration during that set-up changes only the check box. Turning the
// option off resets boxes 12–15 to their minimum and box 16 to its maximum, then checks each box
// so the record follows.
void TimingModel::BWCompChanged()
{
    if (!ctx_.gFirstPassOnline)
        return;
    PLSRecord& pls = ctx_.gPLS;
    if (c_.chkR6BWComp.checked) {
        pls.CfgEnables = static_cast<qint16>(pls.CfgEnables | kBWCompBit);
        for (int i = 12; i <= 16; ++i)
            c_.txtPLS_CFG[static_cast<std::size_t>(i)].enabled = true;
        c_.lblBWCompEnabled = {true, true};
        return;
    }
    pls.CfgEnables = static_cast<qint16>(pls.CfgEnables & ~kBWCompBit);
    for (int i = 12; i <= 16; ++i) {
        auto& box = c_.txtPLS_CFG[static_cast<std::size_t>(i)];
        box.enabled = false;
        box.text = TimingNumber::Text(i < 16 ? box.minimum : box.maximum);
        CheckCfgBox(i);
    }
    c_.lblBWCompEnabled = {false, false};
}

// Follows the same rules as BWCompChanged, for boxes 17 and 18, which both go back to their
// minimum.
void TimingModel::SpdWinChanged()
{
    if (!ctx_.gFirstPassOnline)
        return;
    PLSRecord& pls = ctx_.gPLS;
    if (c_.chkR6SpdWinEn.checked) {
        pls.CfgEnables = static_cast<qint16>(pls.CfgEnables | kSpdWinBit);
        c_.txtPLS_CFG[17].enabled = true;
        c_.txtPLS_CFG[18].enabled = true;
        return;
    }
    pls.CfgEnables = static_cast<qint16>(pls.CfgEnables & ~kSpdWinBit);
    for (int i = 17; i <= 18; ++i) {
        auto& box = c_.txtPLS_CFG[static_cast<std::size_t>(i)];
        box.enabled = false;
        box.text = TimingNumber::Text(box.minimum);
        CheckCfgBox(i);
    }
}

// Reads the configuration only while on-line, and stops at the first communication error. cv
// yields 0 for any index the upload did not return. word joins two entries with the low entry
// first: for example, entries 44 and 1 give 1*256 + 44 = 300.
void TimingModel::ShowPLSConfiguration()
{
    RSComm& link = ctx_.gRSComm;
    PLSRecord& pls = ctx_.gPLS;
    if (!link.OnlineMode)
        return;
    const QList<int> values = link.PLSConfigUpload();
    if (link.CommError)
        return;
    const auto cv = [&values](int k) { return k < values.size() ? values[k] : 0; };
    const auto word = [&cv](int low) { return cv(low + 1) * 256 + cv(low); };

    if (const std::optional<qint16> scale = TimingNumber::Value(link.PLSScaleFactor()))
        pls.ScaleFactor = *scale;
    if (link.CommError)
        return;
    c_.sbrMachineTiming[3] = QStringLiteral("Scale: ") + QString::number(pls.ScaleFactor);
    if (const std::optional<qint16> offset = TimingNumber::Value(link.PLSOffset()))
        pls.Offset = *offset;
    if (link.CommError)
        return;

    const auto show = [this](int i, int value) { c_.txtPLS_CFG[static_cast<std::size_t>(i)].text = TimingNumber::Text(value); };
    if (!Family4096()) {
        Store(word(0), pls.LowSpeedThreshold);
        Store(word(2), pls.HighSpeedThreshold);
        Store(cv(4), pls.CfgEnables);
        // Only the R6316 entry takes its channel count from the board. Every other board of this
        // family counts as 16 channels, which selects option 0.
        Store(c_.cboTargetBoard == kEntryR6316 ? cv(5) : 16, pls.NumChannels);
        Store(word(6), pls.StopLocation);
        Store(cv(8), pls.StopError);
        Store(cv(9), pls.SignalWidth);
        Store(word(10), pls.CompWinOn);
        Store(word(12), pls.CompWinOff);
        Store(cv(18), pls.StrobePreset);
        // The count sent later is the option shown, whatever count the board gave.
        const int option = pls.NumChannels >= 32 ? 1 : 0;
        ChooseR6PlsChan(option);
        pls.NumChannels = static_cast<qint16>(PLSLimits::Option512(option).channels);
        show(10, pls.ScaleFactor);
        show(11, pls.StrobePreset);
        // The boxes 12–16 are shown after SetBWComp, so they show the record as it stands after
        // any change SetBWComp made.
        SetBWComp((pls.CfgEnables & kBWCompBit) != 0);
        show(12, pls.StopLocation);
        // The maxima for boxes 12, 15 and 16 follow the scale factor that was just read.
        c_.txtPLS_CFG[12].maximum = ScaleMax();
        show(13, pls.StopError);
        show(14, pls.SignalWidth);
        show(15, pls.CompWinOn);
        c_.txtPLS_CFG[15].maximum = ScaleMax();
        show(16, pls.CompWinOff);
        c_.txtPLS_CFG[16].maximum = ScaleMax();
        SetSpdWin((pls.CfgEnables & kSpdWinBit) != 0);
        show(17, pls.LowSpeedThreshold);
        show(18, pls.HighSpeedThreshold);
    } else {
        Store(cv(0), pls.NumChannels);
        // A count that is none of the options shows "8 Channels", which the reset then sends.
        const int option = PLSLimits::Option4096For(pls.NumChannels);
        ChoosePlsChan(option);
        pls.NumChannels = static_cast<qint16>(PLSLimits::Option4096(option).channels);
        show(0, pls.ScaleFactor);
        Store(cv(1), pls.PLSProgram);
        show(1, pls.PLSProgram);
        for (int k = 0; k < PLSRecord::kSpeedComps; ++k) {
            Store(cv(k + 2), pls.SpeedComp[static_cast<std::size_t>(k)]);
            show(k + 2, pls.SpeedComp[static_cast<std::size_t>(k)]);
        }
    }
    // Setting the timing boxes to 0 with the new scale limit keeps them within range after the
    // scale factor changes.
    for (int t : {0, 2, 3, 4}) {
        c_.txtTmg[static_cast<std::size_t>(t)].text = QStringLiteral("0");
        c_.txtTmg[static_cast<std::size_t>(t)].maximum = ScaleMax();
    }
}

// Compares every field that the reset sends, including each SpeedComp entry; Offset is not
// compared. EndRound and TakeRpm use it against gPLSSaved.
bool TimingModel::PLSConfigChanged(const PLSRecord& a, const PLSRecord& b)
{
    return a.ScaleFactor != b.ScaleFactor || a.NumChannels != b.NumChannels || a.PLSProgram != b.PLSProgram
        || a.SpeedComp != b.SpeedComp || a.StrobePreset != b.StrobePreset || a.CfgEnables != b.CfgEnables
        || a.StopLocation != b.StopLocation || a.StopError != b.StopError || a.SignalWidth != b.SignalWidth
        || a.CompWinOn != b.CompWinOn || a.CompWinOff != b.CompWinOff || a.LowSpeedThreshold != b.LowSpeedThreshold
        || a.HighSpeedThreshold != b.HighSpeedThreshold;
}

// Sends the configuration the boxes show, and retries for as long as the user answers Retry. The
// record is rebuilt into an array on each pass. A communication error returns before the closing
// re-enable, which leaves the configuration controls disabled.
void TimingModel::cmdResetPLSConfig_Click()
{
    if (!ClickStarts(c_.cmdResetPLSConfig, -1, {Focus::Kind::Button, kResetButton}))
        return;
    // The board gets the configuration the boxes show, not values that a refused reset's "---"
    // hides.
    if (!CfgBoxesShowTheRecord())
        return;
    const CommandScope scope(*this);
    RSComm& link = ctx_.gRSComm;
    for (;;) {
        const QList<int> array = PLSConfigArray::BuildPLSConfigArray(ctx_.gPLS, ctx_.gTargetboardIndex);
        DisableConfigControls();
        if (!link.OnlineMode)
            break;
        // On acceptance, the record is read back from the board and shown again, together with the
        // channels.
        const bool accepted = link.PLSConfigDownload(array, ctx_.gPLS.ScaleFactor);
        if (link.CommError)
            return;
        if (accepted) {
            ctx_.gPLSUploadComplete = false;
            ShowPLSConfiguration();
            UploadAndShowPLS();
            break;
        }
        const BoxAnswer answer = ctx_.boxes.Show(QStringLiteral("PLS Config Download"),
                                                 QStringLiteral("Unable to Reset PLS Configuration Parameters"),
                                                 BoxIcon::Question, BoxButtons::RetryCancel);
        if (answer == BoxAnswer::Retry)
            continue;
        // Cancel on the 4096 family falls back to option 0 and shows "---" in boxes 0–9.
        // CfgBoxesShowTheRecord then refuses the next reset until those boxes hold numbers again.
        if (Family4096()) {
            ChoosePlsChan(0);
            for (int i = 0; i <= 9; ++i)
                c_.txtPLS_CFG[static_cast<std::size_t>(i)].text = QStringLiteral("---");
        }
        break;
    }
    // Controls come back only while the machine stands. A turning machine leaves them to TakeRpm.
    if (mMachineStopped) {
        EnableConfigControls();
        UnlockOffsetControls();
    }
}
