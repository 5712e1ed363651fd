#pragma once

#include "tools/boardsim/modehandler.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace boardsim {

// The board's byte protocol: attention, mode byte, then the mode's transactions.
// Not thread-safe; the board's serving thread owns it.
class Protocol {
public:
    void AddMode(std::uint8_t modeByte, std::unique_ptr<ModeHandler> handler);

    // One byte from the host; the reply, if the board gives one.
    // refuseMode: should this byte be a mode byte, refuse it whatever it is.
    std::optional<std::uint8_t> OnByte(std::uint8_t byte, bool refuseMode = false);

    void Reset();  // back to idle, as after power-up

private:
    enum class State { Idle, AwaitingMode, InMode };

    std::array<std::unique_ptr<ModeHandler>, 256> modes_;
    State state_ = State::Idle;
    ModeHandler* current_ = nullptr;
};

}  // namespace boardsim
