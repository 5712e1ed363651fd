#pragma once

#include "tools/boardsim/modehandler.h"

namespace boardsim {

class BoardModel;

// Transaction: address high (echoed), address low (answered with the byte stored there).
class ReadMode : public ModeHandler {
public:
    explicit ReadMode(BoardModel& model);

    void Begin() override;
    bool AtTransactionStart() const override;
    std::optional<std::uint8_t> OnByte(std::uint8_t byte) override;

private:
    BoardModel& model_;
    bool haveHigh_ = false;
    std::uint8_t high_ = 0;
};

}  // namespace boardsim
