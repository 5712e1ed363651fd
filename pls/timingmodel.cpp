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

bool TimingModel::FocusTo(Focus target)
{
    // A box that the program has disabled holds what the program wrote there ("-" off-line), not
    // the user's entry: leaving it checks nothing.
    if (!(target == focus_)) {
        const auto i = static_cast<std::size_t>(focus_.index);
        if (focus_.kind == Focus::Kind::CfgBox && !checkingCfg_[i] && c_.txtPLS_CFG[i].enabled) {
            if (!txtPLS_CFG_Validate(focus_.index))
                return false;
            txtPLS_CFG_LostFocus(focus_.index);
        } else if (focus_.kind == Focus::Kind::TmgBox && !checkingTmg_[i] && c_.txtTmg[i].enabled) {
            if (!txtTmg_Validate(focus_.index))
                return false;
            txtTmg_LostFocus(focus_.index);
        }
    }
    focus_ = target;
    if (target.kind != Focus::Kind::Button)
        c_.focusRequest = target;
    if (target.kind == Focus::Kind::CfgBox)
        txtPLS_CFG_GotFocus(target.index);
    else if (target.kind == Focus::Kind::TmgBox)
        txtTmg_GotFocus(target.index);
    return true;
}

void TimingModel::Form_Load()
{
    ctx_.gPLS = PLSRecord{};
    c_ = TimingControls{};
    focus_ = Focus{};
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
