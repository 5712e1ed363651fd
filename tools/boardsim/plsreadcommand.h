#pragma once

#include "tools/boardsim/plscommand.h"
#include "tools/boardsim/plsboard.h"

#include <functional>
#include <memory>
#include <vector>

namespace boardsim {

// Clocks out a snapshot of the board, one byte per host byte (the host sends 0x55):
// a 16-bit parameter low byte first, or the 19 configuration values.
class PlsReadCommand : public PlsCommand {
public:
    using Snapshot = std::function<std::vector<std::uint8_t>()>;

    PlsReadCommand(PlsBoard& pls, std::uint8_t code, Snapshot snapshot);
    static std::unique_ptr<PlsReadCommand> Parameter(PlsBoard& pls, std::uint8_t code, PlsParameter parameter);
    static std::unique_ptr<PlsReadCommand> Configuration(PlsBoard& pls, std::uint8_t code);

    void Begin() override;
    bool AtTransactionStart() const override;
    std::optional<std::uint8_t> OnByte(std::uint8_t byte) override;

private:
    Snapshot snapshot_;
    std::vector<std::uint8_t> bytes_;
    std::size_t sent_ = 0;
    bool done_ = false;
};

}  // namespace boardsim
