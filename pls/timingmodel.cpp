// The PLS timing window's logic: loading, activation, closing, the board list and the focus.
#include "pls/timingmodel.h"

#include "link/boardtable.h"
#include "link/utilities.h"
#include "pls/timingnumber.h"
#include "shell/appcontext.h"

#include <algorithm>
#include <limits>

TimingModel::CommandScope::CommandScope(TimingModel& model) : model_(model), suspension_(model.ctx_.poll)
{
    ++model_.commandDepth_;
}

TimingModel::CommandScope::~CommandScope()
{
    --model_.commandDepth_;
}

TimingModel::TimingModel(AppContext& context) : ctx_(context)
{
    Form_Load();
}

std::optional<TimingModel::Focus> TimingModel::TakeFocusRequest()
{
    std::optional<Focus> request = c_.focusRequest;
    c_.focusRequest.reset();
    return request;
}

void TimingModel::SetGridMetrics(double gridHeight, double rowHeight)
{
    gridFit_ = SetpointGrid::FitRows(gridHeight, rowHeight);
}

int TimingModel::BoxNumber(const QString& text)
{
    if (const std::optional<qint16> value = TimingNumber::Value(text))
        return *value;
    // Beyond 16 bits: above (or below) every range of the window.
    return text.trimmed().startsWith(QLatin1Char('-')) ? std::numeric_limits<qint16>::min()
                                                        : std::numeric_limits<qint16>::max();
}

void TimingModel::ShowState() const
{
    if (showHook_)
        showHook_();
}

bool TimingModel::BoxShown(int frame) const
{
    return frame < 0 || frame >= TimingLayout::kFrames || c_.fraTmg[static_cast<std::size_t>(frame)].visible;
}

bool TimingModel::FocusTo(Focus target, bool press)
{
    if (!(target == focus_)) {
        pressRewrote_.reset();
        const Leave leave = LeaveFocusedBox();
        if (leave == Leave::Refused)
            return false;
        if (press && leave == Leave::Rewrote)
            pressRewrote_ = target;
    }
    focus_ = target;
    if (target.kind != Focus::Kind::Button && !press)
        c_.focusRequest = target;
    if (target.kind == Focus::Kind::CfgBox)
        txtPLS_CFG_GotFocus(target.index);
    else if (target.kind == Focus::Kind::TmgBox)
        txtTmg_GotFocus(target.index);
    return true;
}

TimingModel::Leave TimingModel::LeaveFocusedBox()
{
    // A box that the program has disabled holds what the program wrote there ("-" off-line), not
    // the user's entry; and one the user did not type in holds what the window showed: leaving
    // either checks nothing and rewrites no other box.
    const auto i = static_cast<std::size_t>(focus_.index);
    const bool cfg = focus_.kind == Focus::Kind::CfgBox && !checkingCfg_[i] && c_.txtPLS_CFG[i].enabled && typedCfg_[i];
    const bool tmg = focus_.kind == Focus::Kind::TmgBox && !checkingTmg_[i] && c_.txtTmg[i].enabled && typedTmg_[i];
    if (!cfg && !tmg)
        return Leave::Kept;
    const Focus left = focus_;
    const Shown before = ShownNow(left);
    if (cfg) {
        if (!txtPLS_CFG_Validate(left.index))
            return Leave::Refused;
        txtPLS_CFG_LostFocus(left.index);
    } else {
        if (!txtTmg_Validate(left.index))
            return Leave::Refused;
        txtTmg_LostFocus(left.index);
    }
    // Left, the box holds the user's entry no more: a later check of the window's own restores
    // nothing into it.
    if (cfg)
        typedCfg_[i] = false;
    else
        typedTmg_[i] = false;
    return ShownNow(left) == before ? Leave::Kept : Leave::Rewrote;
}

TimingModel::Shown TimingModel::ShownNow(const Focus& left) const
{
    Shown shown;
    for (std::size_t i = 0; i < shown.cfg.size(); ++i)
        shown.cfg[i] = c_.txtPLS_CFG[i].text;
    for (std::size_t i = 0; i < shown.tmg.size(); ++i)
        shown.tmg[i] = c_.txtTmg[i].text;
    std::size_t k = 0;
    for (const auto& option : c_.optPlsChan)
        shown.chosen[k++] = option.checked;
    for (const auto& option : c_.optR6PlsChan)
        shown.chosen[k++] = option.checked;
    shown.chosen[k++] = c_.chkR6BWComp.checked;
    shown.chosen[k] = c_.chkR6SpdWinEn.checked;
    QString* own = left.kind == Focus::Kind::CfgBox ? &shown.cfg[static_cast<std::size_t>(left.index)]
                                                    : &shown.tmg[static_cast<std::size_t>(left.index)];
    *own = TimingNumber::Text(BoxNumber(*own));
    return shown;
}

bool TimingModel::ClickStarts(bool button, int frame, Focus self)
{
    const Focus from = focus_;
    if (!CommandUsable(button, frame) || !FocusTo(self, true))
        return false;
    // The press that took the focus rewrote boxes: the user sees them and presses again.
    if (pressRewrote_ == self) {
        pressRewrote_.reset();
        // A click that left the box itself (an access key) leaves the focus where it is, in the
        // box, which starts a new entry.
        if (from.kind == Focus::Kind::CfgBox || from.kind == Focus::Kind::TmgBox)
            FocusTo(from);
        return false;
    }
    return true;
}

void TimingModel::Form_Load()
{
    ctx_.gPLS = PLSRecord{};
    c_ = TimingControls{};
    focus_ = Focus{};
    mOrigCfg = {};
    typedCfg_ = {};
    typedTmg_ = {};
    pressRewrote_.reset();
    for (int i = 0; i < TimingLayout::kCfgBoxes; ++i) {
        c_.txtPLS_CFG[static_cast<std::size_t>(i)].minimum = TimingLayout::CfgRange(i).minimum;
        c_.txtPLS_CFG[static_cast<std::size_t>(i)].maximum = TimingLayout::CfgRange(i).maximum;
    }
    for (int i = 0; i < TimingLayout::kTmgBoxes; ++i) {
        c_.txtTmg[static_cast<std::size_t>(i)].minimum = TimingLayout::TmgRange(i).minimum;
        c_.txtTmg[static_cast<std::size_t>(i)].maximum = TimingLayout::TmgRange(i).maximum;
    }
    for (int k = 0; k < TimingLayout::kPanels; ++k)
        c_.sbrMachineTiming[static_cast<std::size_t>(k)] = TimingLayout::Panels()[static_cast<std::size_t>(k)].text;
    grid_.Fill(PLSRecord{}, TimingLayout::kGridLoadRows);
    c_.resetTop = TimingLayout::ResetTop(false);
    for (int frame : {0, 1, 5, 6, 7}) {
        c_.fraTmg[static_cast<std::size_t>(frame)].enabled = false;
        c_.fraTmg[static_cast<std::size_t>(frame)].visible = false;
    }
    c_.cboTargetBoard = -1;
    DisableConfigControls();
    // Like the configuration, the offset opens only when a poll finds the machine stopped.
    LockOffsetControls();
}

void TimingModel::Form_Activate()
{
    if (!mRunning) {
        ctx_.gTargetboardIndex = Utilities::GetBoardCode(Utilities::GetSelectedFile(ctx_.mainWindow));
        ctx_.gFirstPassOnline = false;
        mOfflineShown = false;
        ctx_.gPLS = PLSRecord{};
        phase_ = PollPhase::PassStart;
    }
    const int entry = BoardTable::TimingBoardEntry(ctx_.gTargetboardIndex);
    if (entry == kEntry4096)
        ctx_.gTargetboardIndex = static_cast<qint16>(BoardTable::TimingBoards()[kEntry4096].code);
    c_.cboTargetBoard = entry;
    BoardChosen();
    for (int frame = 0; frame < TimingLayout::kFrames; ++frame) {
        if (entry == kEntry4096 ? TimingLayout::Is4096Frame(frame) : TimingLayout::Is512Frame(frame))
            c_.fraTmg[static_cast<std::size_t>(frame)].visible = true;
    }
    mEscToggle = false;
    // A later activation leaves the grid and the boxes as the user left them: a command clicked
    // in the inactive window takes the channel and values it shows.
    if (!mRunning) {
        mRunning = true;
        DisplayPLSChannels();
    }
}

void TimingModel::Form_Unload()
{
    mRunning = false;
    ctx_.gFirstPassOnline = false;
    mOfflineShown = false;
    phase_ = PollPhase::PassStart;
}

void TimingModel::cboTargetBoard_Click(int entry)
{
    if (entry < 0 || entry >= BoardTable::TimingBoards().size() || !c_.boardChoiceEnabled)
        return;
    c_.cboTargetBoard = entry;
    BoardChosen();
}

void TimingModel::BoardChosen()
{
    const bool wide = Family4096();
    c_.resetTop = TimingLayout::ResetTop(wide);
    for (int frame = 0; frame < TimingLayout::kFrames; ++frame) {
        if (TimingLayout::Is4096Frame(frame))
            c_.fraTmg[static_cast<std::size_t>(frame)].visible = wide;
        else if (TimingLayout::Is512Frame(frame))
            c_.fraTmg[static_cast<std::size_t>(frame)].visible = !wide;
    }
    BoardCodeFromCombo();
    constexpr int kCode32Channels = 64;
    if (ctx_.gTargetboardIndex != kCode32Channels)
        c_.optR6PlsChan[1].enabled = false;
    else if (ctx_.gFirstPassOnline)
        c_.optR6PlsChan[1].enabled = true;
}

void TimingModel::BoardCodeFromCombo()
{
    const auto& boards = BoardTable::TimingBoards();
    if (c_.cboTargetBoard >= 0 && c_.cboTargetBoard < boards.size())
        ctx_.gTargetboardIndex = static_cast<qint16>(boards[c_.cboTargetBoard].code);
}
