#pragma once

// Which parts of the target-board window a board model has: the CO-CPU slot, the real-time
// clock and the second network address. Network address 1 is there for every board.
struct TargetBoardLayout {
    bool coCpuSlot = false;
    bool clock = false;
    bool networkAddress2 = false;

    static TargetBoardLayout ForBoard(int boardCode);
};
