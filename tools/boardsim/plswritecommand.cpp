/*
 * Collects a write's argument bytes and hands them to the board in a single call once the count
 * for its kind is reached. It then runs the ready-poll exchange until the board reports ready.
 * Offset and Scale take two bytes; Setpoint, PulseTrain and ConfigBlock take six. Any refusal
 * jumps to Done, where an attention byte ends the mode.
 */
#include "tools/boardsim/plswritecommand.h"

#include "tools/boardsim/plsboard.h"
#include "tools/boardsim/protocolbytes.h"

#include <algorithm>

namespace boardsim {

namespace {

constexpr std::size_t kParameterBytes = 2;
constexpr std::size_t kChannelCommandBytes = 6;  // channel, W low, W high, L low, L high, action
constexpr std::uint8_t kActionClear = 0;
constexpr std::uint8_t kActionProgram = 1;

int Word(std::uint8_t low, std::uint8_t high)
{
    // Low byte first: 0x34 then 0x12 give 4660 (0x1234).
    return high * 256 + low;
}

}  // namespace

PlsWriteCommand::PlsWriteCommand(PlsBoard& pls, std::uint8_t code, Kind kind, int block)
    : PlsCommand(pls, code), kind_(kind), block_(block)
{
}

void PlsWriteCommand::Begin()
{
    arguments_.clear();
    expect_ = Expect::Argument;
}

bool PlsWriteCommand::AtTransactionStart() const
{
    // A host that gives up waiting for ready starts over with an attention byte.
    return expect_ == Expect::ReadyQuery || expect_ == Expect::Done;
}

std::size_t PlsWriteCommand::ArgumentCount() const
{
    switch (kind_) {
    case Kind::Offset:
    case Kind::Scale: return kParameterBytes;
    case Kind::ConfigBlock: return PlsBoard::kConfigBlockValues;
    case Kind::Setpoint:
    case Kind::PulseTrain: break;
    }
    return kChannelCommandBytes;
}

bool PlsWriteCommand::Apply() const
{
    const std::vector<std::uint8_t>& a = arguments_;
    switch (kind_) {
    case Kind::Offset: return pls_.Write(PlsParameter::Offset, Word(a[0], a[1]));
    case Kind::Scale: return pls_.Write(PlsParameter::Scale, Word(a[0], a[1]));
    case Kind::Setpoint:
        // Action 0 clears the channel and ignores W and L, action 1 adds the window W to L, and
        // any other action is refused.
        if (a[5] == kActionClear)
            return pls_.ClearChannel(a[0]);
        return a[5] == kActionProgram && pls_.AddWindow(a[0], Word(a[1], a[2]), Word(a[3], a[4]));
    case Kind::PulseTrain:
        // L carries the ON division in its low byte and the OFF division in its high byte.
        return a[5] == kActionClear && pls_.SetPulseTrain(a[0], Word(a[1], a[2]), a[3], a[4]);
    case Kind::ConfigBlock: {
        std::array<std::uint8_t, PlsBoard::kConfigBlockValues> values{};
        // The argument count for this kind is kConfigBlockValues, so exactly six bytes are copied.
        std::copy(a.begin(), a.end(), values.begin());
        return pls_.SetConfigBlock(block_, values);
    }
    }
    return false;
}

std::optional<std::uint8_t> PlsWriteCommand::OnByte(std::uint8_t byte)
{
    switch (expect_) {
    case Expect::Argument:
        // The position is the number of bytes taken so far, counted from 0; a refused byte is not
        // stored.
        if (RefusesArgument(static_cast<int>(arguments_.size()), byte)) {
            expect_ = Expect::Done;
            return kRefusal;
        }
        arguments_.push_back(byte);
        if (arguments_.size() < ArgumentCount())
            return kAcknowledge;
        // The write is applied only at the last byte, so a bad value is refused there, and the
        // bytes acknowledged before it change nothing on the board.
        if (!Apply()) {
            expect_ = Expect::Done;
            return kRefusal;
        }
        pls_.StartBusy();
        expect_ = Expect::ReadyQuery;
        return kAcknowledge;
    case Expect::ReadyQuery:
        // Other bytes get no reply; an attention byte ends the mode instead.
        if (byte != kPlsReadyQuery)
            return std::nullopt;
        expect_ = Expect::ReadyStatus;
        return kAcknowledge;
    case Expect::ReadyStatus:
        // A busy answer sends the host back to ReadyQuery, so each further poll needs a fresh
        // 0x38.
        if (!pls_.PollReady()) {
            expect_ = Expect::ReadyQuery;
            return kAcknowledge;
        }
        expect_ = Expect::ReadyClose;
        return kPlsReady;
    case Expect::ReadyClose:
        expect_ = Expect::Done;
        return kAcknowledge;
    case Expect::Done:
        break;
    }
    return std::nullopt;
}

}  // namespace boardsim
