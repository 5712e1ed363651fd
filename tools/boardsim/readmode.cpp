/*
 * Answers two-byte address reads from the model's memory, any number of them per entry into the
 * mode.
 */
#include "tools/boardsim/readmode.h"

#include "tools/boardsim/boardmodel.h"

namespace boardsim {

ReadMode::ReadMode(BoardModel& model) : model_(model) {}

void ReadMode::Begin()
{
    haveHigh_ = false;
}

bool ReadMode::AtTransactionStart() const
{
    return !haveHigh_;
}

std::optional<std::uint8_t> ReadMode::OnByte(std::uint8_t byte)
{
    if (!haveHigh_) {
        high_ = byte;
        haveHigh_ = true;
        return byte;
    }
    haveHigh_ = false;
    // A high byte of 0x12 and a low byte of 0x34 read address 0x1234.
    return model_.Peek(high_ * 256 + byte);
}

}  // namespace boardsim
