// The PLS timing window's setpoint grid: filling it from the PLS record, choosing a row, its keys.
#include "pls/timingmodel.h"

#include "link/boardtable.h"
#include "link/rscomm.h"
#include "pls/timingnumber.h"
#include "shell/appcontext.h"

#include <algorithm>

void TimingModel::DisplayPLSChannels()
{
    if (ctx_.gRSComm.OnlineMode) {
        ShowPLSConfiguration();
        if (ctx_.gRSComm.CommError)
            return;
    }
    grid_.Fill(ctx_.gPLS, gridFit_);
    c_.gridRow = std::clamp(c_.gridRow, 0, std::max(0, grid_.RowCount() - 1));
    ShowChannel(0, 0);
}

void TimingModel::RefreshKeepingBoxes()
{
    std::array<QString, TimingLayout::kTmgBoxes> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = c_.txtTmg[i].text;
    DisplayPLSChannels();
    for (std::size_t i = 0; i < texts.size(); ++i)
        c_.txtTmg[i].text = texts[i];
    // The setpoint box reaches the last window of the channel as it now stands.
    if (const std::optional<int> ch = BoxChannel())
        c_.txtTmg[5].maximum = static_cast<int>(PairsOf(*ch).size()) - 1;
}

void TimingModel::GridMoveTo(int row, int col)
{
    if (row >= grid_.RowCount())
        return;
    fgPLSChannels_EnterCell(row, col);
}

void TimingModel::fgPLSChannels_EnterCell(int row, int col)
{
    c_.gridRow = row;
    c_.gridCol = col;
    SelectGridSetpoint();
}

void TimingModel::fgPLSChannels_Click()
{
    SelectGridSetpoint();
}

void TimingModel::SelectGridSetpoint()
{
    mEscToggle = false;
    const SetpointGrid::Choice choice = grid_.Select(c_.gridRow, ctx_.gPLS);
    ShowChannel(choice.channel, choice.pair);
}

void TimingModel::fgPLSChannels_KeyPress(int key)
{
    if (key == kKeyEnter) {
        mEscToggle = false;
        return;
    }
    if (key == kKeyEsc) {
        if (!mEscToggle) {
            mEscToggle = true;
            if (const std::optional<int> ch = BoxChannel())
                ShowPair(*ch, BoxNumber(c_.txtTmg[5].text));
        } else {
            mEscToggle = false;
            FocusTo({Focus::Kind::Default});
        }
        return;
    }
    if (key == kKeyTab || key == kKeyBackspace)
        return;
    mEscToggle = false;
    if (key >= '0' && key <= '9') {
        c_.txtTmg[2].text = QString(QChar(key));
        if (!FocusTo({Focus::Kind::TmgBox, 2}))
            return;
        // The digit is the user's entry, also after an Esc that brings it back.
        typedTmg_[2] = true;
        origTypedTmg_[2] = true;
        if (c_.focusRequest)
            c_.focusRequest->caretAtEnd = true;
    }
}
