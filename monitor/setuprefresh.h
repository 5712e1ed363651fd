#pragma once

class RSComm;
struct TargetBoardState;
struct TargetBoardView;

// The set-up registers into the target-board window's fields, one register a step, in field
// order; a field being edited keeps what the user typed.
class SetupRefresh {
public:
    SetupRefresh(RSComm& link, TargetBoardState& state, TargetBoardView& view);

    // Reads the next register. True when the round has ended: after the eighth register, or at
    // once when the window closes, the link goes off line or a read fails.
    bool Step();
    // The next step starts a new round.
    void Restart() { field_ = 0; }

private:
    bool End();

    RSComm& link_;
    TargetBoardState& state_;
    TargetBoardView& view_;
    int field_ = 0;
};
