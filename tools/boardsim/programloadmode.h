#pragma once

#include "tools/boardsim/modehandler.h"

namespace boardsim {

class BoardModel;

// Program load. A record is a count, the address high and low bytes and that many data bytes,
// none of them answered; the board stores the data and then answers with the record's checksum,
// the sum of all its bytes mod 256. The attention byte between records ends the load.
class ProgramLoadMode : public ModeHandler {
public:
    explicit ProgramLoadMode(BoardModel& model);

    void Begin() override;
    bool AtTransactionStart() const override;
    std::optional<std::uint8_t> OnByte(std::uint8_t byte) override;
    void End() override;

private:
    enum class Expect { Count, High, Low, Data };

    bool Silent() const;
    std::uint8_t FinishRecord();

    BoardModel& model_;
    Expect expect_ = Expect::Count;
    int count_ = 0;
    int address_ = 0;
    int taken_ = 0;
    unsigned sum_ = 0;
    long record_ = 0;  // index of the record being taken, from 0 in each load
};

}  // namespace boardsim
