#pragma once

#include "tools/boardsim/modehandler.h"

namespace boardsim {

class BoardModel;

// Transaction: address high, address low, data; each byte is echoed and the data is stored.
class WriteMode : public ModeHandler {
public:
    explicit WriteMode(BoardModel& model);

    void Begin() override;
    bool AtTransactionStart() const override;
    std::optional<std::uint8_t> OnByte(std::uint8_t byte) override;

private:
    enum class Expect { High, Low, Data };

    BoardModel& model_;
    Expect expect_ = Expect::High;
    std::uint8_t high_ = 0;
    std::uint8_t low_ = 0;
};

}  // namespace boardsim
