#include "tools/boardsim/writemode.h"

#include "tools/boardsim/boardmodel.h"

namespace boardsim {

WriteMode::WriteMode(BoardModel& model) : model_(model) {}

void WriteMode::Begin()
{
    expect_ = Expect::High;
}

bool WriteMode::AtTransactionStart() const
{
    return expect_ == Expect::High;
}

std::optional<std::uint8_t> WriteMode::OnByte(std::uint8_t byte)
{
    switch (expect_) {
    case Expect::High:
        high_ = byte;
        expect_ = Expect::Low;
        break;
    case Expect::Low:
        low_ = byte;
        expect_ = Expect::Data;
        break;
    case Expect::Data:
        // Stored before the echo leaves, so a host that saw the echo can rely on the value.
        model_.Poke(high_ * 256 + low_, byte);
        expect_ = Expect::High;
        break;
    }
    return byte;
}

}  // namespace boardsim
