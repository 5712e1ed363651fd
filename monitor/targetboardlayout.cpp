#include "monitor/targetboardlayout.h"

namespace {

constexpr int kK7368 = 50;  // carries a CO-CPU board
constexpr int kK7364 = 54;  // communications CO-CPU with a clock
constexpr int kN6663 = 65;  // display module with a clock and a second network

}  // namespace

TargetBoardLayout TargetBoardLayout::ForBoard(int boardCode)
{
    TargetBoardLayout layout;
    layout.coCpuSlot = boardCode == kK7368;
    layout.clock = boardCode == kK7364 || boardCode == kN6663;
    layout.networkAddress2 = boardCode == kN6663;
    return layout;
}
