#pragma once

#include "pls/timinglayout.h"

#include <QString>

#include <array>
#include <optional>

// What every control of the PLS timing window shows and whether it can be used: the state the
// window's logic keeps and the window applies to its widgets. A frame that is disabled makes its
// contents unusable whatever their own state.
struct TimingControls {
    struct Frame {
        bool enabled = true;
        bool visible = true;
    };
    // An entry box with its up-down (and, for configuration boxes, its caption label): the
    // up-down's range is the box's accepted range.
    struct Box {
        QString text;
        int minimum = 0;
        int maximum = 0;
        bool enabled = true;
    };
    struct Option {
        bool enabled = true;
        bool checked = false;
    };
    // A control the logic gives the focus to.
    struct Focus {
        // Button: the clicked command button (nothing to apply); SetOffset: the Set Offset button.
        enum class Kind { None, Default, Grid, CfgBox, TmgBox, SetOffset, Button, Next };
        Kind kind = Kind::None;
        int index = -1;
        bool caretAtEnd = false;  // a box: the caret after its text instead of the text selected
        bool operator==(const Focus& other) const { return kind == other.kind && index == other.index; }
    };

    std::array<Frame, TimingLayout::kFrames> fraTmg{};

    // Board choice: lblTargetBoard and cboTargetBoard; the entry of BoardTable::TimingBoards(), -1 for none.
    bool boardChoiceEnabled = true;
    int cboTargetBoard = -1;

    std::array<Box, TimingLayout::kCfgBoxes> txtPLS_CFG{};
    std::array<Option, 4> optPlsChan{};
    std::array<Option, 2> optR6PlsChan{};
    Option chkR6BWComp;
    Option chkR6SpdWinEn;
    std::array<bool, 2> lblBWCompEnabled{true, true};

    std::array<Box, TimingLayout::kTmgBoxes> txtTmg{};
    std::array<bool, TimingLayout::kTmgLabels> lblTmgEnabled{true, true, true, true};

    bool cmdResetPLSConfig = true;
    int resetTop = TimingLayout::ResetTop(false);
    bool cmdSetOffset = true;
    bool cmdRecallChan = true;
    bool cmdClearChan = true;
    bool cmdClearAll = true;
    bool cmdAddSetpoint = true;
    bool cmdAdjustSetpoint = true;
    bool cmdPulseTrain = true;

    // The grid's content is the window logic's SetpointGrid; its text colours follow `gridEnabled`.
    bool gridEnabled = true;
    int gridRow = 0;
    int gridCol = 0;

    bool statusEnabled = true;
    std::array<QString, TimingLayout::kPanels> sbrMachineTiming{};

    bool lblSetpointRecallVisible = false;

    // Where the logic last sent the focus, until the window has applied it.
    std::optional<Focus> focusRequest;
};
