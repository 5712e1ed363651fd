#pragma once

#include "tools/boardsim/plsboard.h"
#include "tools/boardsim/plscommand.h"

namespace boardsim {

// Channel recall: the channel number (acknowledged), then three host bytes clock out the
// channel's next switching point: state, position low, position high.
class PlsRecallCommand : public PlsCommand {
public:
    PlsRecallCommand(PlsBoard& pls, std::uint8_t code);

    void Begin() override;
    bool AtTransactionStart() const override;
    std::optional<std::uint8_t> OnByte(std::uint8_t byte) override;

private:
    enum class Expect { Channel, State, Low, High, Done };

    Expect expect_ = Expect::Done;
    int channel_ = 0;
    PlsRecallStep step_{};
};

}  // namespace boardsim
