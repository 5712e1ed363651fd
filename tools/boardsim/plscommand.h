#pragma once

#include "tools/boardsim/modehandler.h"

#include <cstdint>

namespace boardsim {

class PlsBoard;

// A PLS command, entered by its command code. Every byte from the mode byte to the command's
// end belongs to the command, so 0xFF there is data (channel 255, a value of 255).
class PlsCommand : public ModeHandler {
public:
    PlsCommand(PlsBoard& pls, std::uint8_t code);

    bool Accepts() const override;

protected:
    // The board's faults refuse this argument byte at this position of the command's arguments.
    bool RefusesArgument(int position, std::uint8_t byte) const;

    PlsBoard& pls_;
    std::uint8_t code_;
};

}  // namespace boardsim
