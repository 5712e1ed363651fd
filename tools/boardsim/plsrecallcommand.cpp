/*
 * Runs one channel recall as a sequence: channel, state, low, high. Each pass through that
 * sequence clocks out a single switching point, so each further point needs the mode entered
 * again.
 */
#include "tools/boardsim/plsrecallcommand.h"

#include "tools/boardsim/protocolbytes.h"

namespace boardsim {

PlsRecallCommand::PlsRecallCommand(PlsBoard& pls, std::uint8_t code) : PlsCommand(pls, code) {}

void PlsRecallCommand::Begin()
{
    expect_ = Expect::Channel;
}

bool PlsRecallCommand::AtTransactionStart() const
{
    return expect_ == Expect::Done;
}

std::optional<std::uint8_t> PlsRecallCommand::OnByte(std::uint8_t byte)
{
    switch (expect_) {
    case Expect::Channel:
        // A channel of 64 or more is refused and ends the command at Done.
        if (RefusesArgument(0, byte) || !PlsBoard::ValidChannel(byte)) {
            expect_ = Expect::Done;
            return kRefusal;
        }
        channel_ = byte;
        expect_ = Expect::State;
        return kAcknowledge;
    case Expect::State:
        // Fetched at the state byte, which moves the board on to its next point, so the low and
        // high bytes that follow belong to this same step.
        step_ = pls_.NextRecallStep(channel_);
        expect_ = Expect::Low;
        return step_.state;
    case Expect::Low:
        expect_ = Expect::High;
        return step_.low;
    case Expect::High:
        expect_ = Expect::Done;
        return step_.high;
    case Expect::Done:
        break;
    }
    return std::nullopt;
}

}  // namespace boardsim
