/*
 * Answers each host byte with the next byte of a snapshot built by the factory's lambda. Protocol
 * can end the mode only after the whole snapshot has gone out.
 */
#include "tools/boardsim/plsreadcommand.h"

namespace boardsim {

PlsReadCommand::PlsReadCommand(PlsBoard& pls, std::uint8_t code, Snapshot snapshot)
    : PlsCommand(pls, code), snapshot_(std::move(snapshot))
{
}

std::unique_ptr<PlsReadCommand> PlsReadCommand::Parameter(PlsBoard& pls, std::uint8_t code, PlsParameter parameter)
{
    // The lambda holds the board by reference, so the board must outlive this command.
    return std::make_unique<PlsReadCommand>(pls, code, [&pls, parameter] {
        const int value = pls.Read(parameter);
        // Low byte first: a value of 1000 (0x03E8) goes out as 0xE8, then 0x03.
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF)};
    });
}

std::unique_ptr<PlsReadCommand> PlsReadCommand::Configuration(PlsBoard& pls, std::uint8_t code)
{
    return std::make_unique<PlsReadCommand>(pls, code, [&pls] {
        const auto values = pls.ConfigReadBack();
        return std::vector<std::uint8_t>(values.begin(), values.end());
    });
}

void PlsReadCommand::Begin()
{
    bytes_.clear();
    sent_ = 0;
    // Until done_ is set, an attention byte reaches OnByte as data and does not end the mode.
    done_ = false;
}

bool PlsReadCommand::AtTransactionStart() const
{
    return done_;
}

std::optional<std::uint8_t> PlsReadCommand::OnByte(std::uint8_t)
{
    if (done_)
        return std::nullopt;
    // Taken whole at the first byte, so that the low and high byte belong to one value.
    if (sent_ == 0)
        bytes_ = snapshot_();
    const std::uint8_t reply = bytes_[sent_++];
    done_ = sent_ >= bytes_.size();
    return reply;
}

}  // namespace boardsim
