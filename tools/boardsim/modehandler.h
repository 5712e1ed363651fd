#pragma once

#include <cstdint>
#include <optional>

namespace boardsim {

// One mode of the board, entered by its mode byte after the attention byte.
// The protocol keeps the attention byte away from a handler while it is at the start of a
// transaction; everywhere else every byte reaches OnByte.
class ModeHandler {
public:
    virtual ~ModeHandler() = default;

    // False: the mode byte is refused, as by a board that will not take the mode now.
    virtual bool Accepts() const { return true; }
    virtual void Begin() = 0;  // the mode was just entered: the next byte starts a transaction
    virtual bool AtTransactionStart() const = 0;
    virtual std::optional<std::uint8_t> OnByte(std::uint8_t byte) = 0;  // nullopt: no reply
    virtual void End() {}  // the mode was left (attention byte at a transaction start, or a reset)
};

}  // namespace boardsim
