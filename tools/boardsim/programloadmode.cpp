/*
 * Takes records byte by byte into the model's memory and tallies each finished record in the
 * model's ProgramLoadState. That state's faults can spoil one record's checksum or silence the
 * board from a given record on. Only the last byte of a record gets a reply.
 */
#include "tools/boardsim/programloadmode.h"

#include "tools/boardsim/boardmodel.h"

namespace boardsim {

namespace {

// Flips every other bit, so a wrong checksum always differs from the right one.
constexpr std::uint8_t kWrongChecksumMask = 0xA5;
// Addresses wrap within the memory: a record at 0xFFFF with two data bytes writes 0xFFFF and then
// 0x0000.
constexpr int kAddressMask = kMemorySize - 1;

}  // namespace

ProgramLoadMode::ProgramLoadMode(BoardModel& model) : model_(model) {}

void ProgramLoadMode::Begin()
{
    expect_ = Expect::Count;
    record_ = 0;
    model_.ProgramLoad().Begin();
}

bool ProgramLoadMode::Silent() const
{
    const long from = model_.ProgramLoad().Faults().silenceFromRecord;
    // record_ changes only when a record finishes, so silence starts at a record's first byte.
    // From then on even attention is dropped, until Protocol is reset.
    return from >= 0 && record_ >= from;
}

bool ProgramLoadMode::AtTransactionStart() const
{
    // A silent board does not even take the attention byte.
    return expect_ == Expect::Count && !Silent();
}

std::optional<std::uint8_t> ProgramLoadMode::OnByte(std::uint8_t byte)
{
    if (expect_ == Expect::Count && Silent())
        return std::nullopt;
    // The Count case overwrites sum_, so the sum restarts with each record.
    sum_ += byte;
    switch (expect_) {
    case Expect::Count:
        count_ = byte;
        sum_ = byte;
        expect_ = Expect::High;
        return std::nullopt;
    case Expect::High:
        address_ = byte << 8;
        expect_ = Expect::Low;
        return std::nullopt;
    case Expect::Low:
        address_ |= byte;
        taken_ = 0;
        // A record with a count of 0 is answered at its low address byte: address 0x1234 gives
        // 0x12 + 0x34 = 0x46.
        if (count_ == 0)
            return FinishRecord();
        expect_ = Expect::Data;
        return std::nullopt;
    case Expect::Data:
        model_.Poke((address_ + taken_) & kAddressMask, byte);
        if (++taken_ == count_)
            return FinishRecord();
        return std::nullopt;
    }
    return std::nullopt;
}

std::uint8_t ProgramLoadMode::FinishRecord()
{
    // Example: count 2, address 0x1000 and data 1, 2 sum to 0x15.
    std::uint8_t checksum = static_cast<std::uint8_t>(sum_ & 0xFF);
    if (record_ == model_.ProgramLoad().Faults().wrongChecksumAtRecord)
        checksum ^= kWrongChecksumMask;
    model_.ProgramLoad().RecordTaken(count_);
    ++record_;
    expect_ = Expect::Count;
    return checksum;
}

void ProgramLoadMode::End()
{
    model_.ProgramLoad().End();
}

}  // namespace boardsim
