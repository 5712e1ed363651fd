/*
 * Moves host bytes through three states: idle until attention, then a mode byte that picks a
 * registered handler, then the handler's own bytes. Attention ends a mode only where the handler
 * reports a transaction start; anywhere else it reaches the handler as data.
 */
#include "tools/boardsim/protocol.h"

#include "tools/boardsim/protocolbytes.h"

#include <cassert>

namespace boardsim {

void Protocol::AddMode(std::uint8_t modeByte, std::unique_ptr<ModeHandler> handler)
{
    // The attention byte can never select a mode: in that position it restarts the handshake.
    assert(modeByte != kAttention);
    modes_[modeByte] = std::move(handler);
}

std::optional<std::uint8_t> Protocol::OnByte(std::uint8_t byte, bool refuseMode)
{
    switch (state_) {
    case State::Idle:
        if (byte != kAttention)
            return std::nullopt;
        state_ = State::AwaitingMode;
        return kAcknowledge;

    case State::AwaitingMode: {
        // Repeated attention bytes are each acknowledged while the board keeps waiting for a mode.
        if (byte == kAttention)
            return kAcknowledge;
        ModeHandler* handler = modes_[byte].get();
        if (refuseMode || !handler || !handler->Accepts()) {
            // A refused mode drops back to Idle, so the host must send attention again.
            Reset();
            return kRefusal;
        }
        current_ = handler;
        current_->Begin();
        state_ = State::InMode;
        return kAcknowledge;
    }

    case State::InMode:
        if (byte == kAttention && current_->AtTransactionStart()) {
            current_->End();
            current_ = nullptr;
            // Returns to AwaitingMode rather than Idle, so the next byte can select a mode
            // directly.
            state_ = State::AwaitingMode;
            return kAcknowledge;
        }
        return current_->OnByte(byte);
    }
    return std::nullopt;
}

void Protocol::Reset()
{
    if (current_)
        current_->End();
    state_ = State::Idle;
    current_ = nullptr;
}

}  // namespace boardsim
