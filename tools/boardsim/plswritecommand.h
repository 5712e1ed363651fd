#pragma once

#include "tools/boardsim/plscommand.h"

#include <memory>
#include <vector>

namespace boardsim {

// A PLS write: its argument bytes, each acknowledged, then the ready polls. The board applies
// the write when the last argument arrives and refuses that byte if it cannot; then it answers
// the ready query 0x38 with 0x55 and the next byte with 0x00 when ready or 0x55 while busy, and
// acknowledges one closing byte after ready.
class PlsWriteCommand : public PlsCommand {
public:
    enum class Kind { Offset, Scale, Setpoint, PulseTrain, ConfigBlock };

    PlsWriteCommand(PlsBoard& pls, std::uint8_t code, Kind kind, int block = 0);

    void Begin() override;
    bool AtTransactionStart() const override;
    std::optional<std::uint8_t> OnByte(std::uint8_t byte) override;

private:
    enum class Expect { Argument, ReadyQuery, ReadyStatus, ReadyClose, Done };

    std::size_t ArgumentCount() const;
    bool Apply() const;

    Kind kind_;
    int block_;
    Expect expect_ = Expect::Done;
    std::vector<std::uint8_t> arguments_;
};

}  // namespace boardsim
