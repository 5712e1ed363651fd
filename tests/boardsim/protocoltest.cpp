/*
 * Table tests of Protocol with the modes installed over a BoardModel whose memory holds three
 * known bytes. Each case feeds its host bytes one at a time and checks every reply, and optionally
 * one stored byte. A case may also flag one byte for refusal when it comes in as a mode byte. A
 * last test checks that Reset returns the protocol to idle mid-transaction.
 */
#include "tools/boardsim/boardmodel.h"
#include "tools/boardsim/modes.h"
#include "tools/boardsim/protocol.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace boardsim {
namespace {

constexpr int kNone = -1;  // no reply expected

struct Stored {
    int address;
    std::uint8_t value;
};

struct ProtocolCase {
    const char* name;
    std::vector<std::uint8_t> host;
    std::vector<int> replies;
    std::optional<Stored> stored = std::nullopt;
    // Index into host of the byte passed with the refusal flag; -1 flags none.
    long refuseModeAt = -1;
};

// Memory the read cases answer from; every value differs from its address bytes.
void FillMemory(BoardModel& model)
{
    model.Poke(0x1234, 0xAB);
    model.Poke(0x12FF, 0xC3);
    model.Poke(0x00FF, 0x3C);
}

// In read mode the high address byte is echoed and the low one is answered with memory. So 0x00
// 0xFF reads 0x3C from 0x00FF: a 0xFF in the low position is address, and only at a transaction's
// start does 0xFF mean attention. A refused or unknown mode is answered 0x00, and the board goes
// back to idle.
const ProtocolCase kCases[] = {
    {"IdleAnswersOnlyAttention", {0x01, 0x55, 0x00, 0xFF}, {kNone, kNone, kNone, 0x55}},
    {"ReadHandshake", {0xFF, 0x01}, {0x55, 0x55}},
    {"WriteHandshake", {0xFF, 0x02}, {0x55, 0x55}},
    {"UnknownModeRefusedBackToIdle", {0xFF, 0x07, 0x12, 0xFF}, {0x55, 0x00, kNone, 0x55}},
    {"ModeZeroRefused", {0xFF, 0x00, 0x01}, {0x55, 0x00, kNone}},
    {"AttentionWhileAwaitingMode", {0xFF, 0xFF, 0xFF, 0x01, 0x12}, {0x55, 0x55, 0x55, 0x55, 0x12}},
    {"ReadTransactions", {0xFF, 0x01, 0x12, 0x34, 0x00, 0xFF}, {0x55, 0x55, 0x12, 0xAB, 0x00, 0x3C}},
    {"ReadLowByteFFIsAddress", {0xFF, 0x01, 0x12, 0xFF}, {0x55, 0x55, 0x12, 0xC3}},
    {"AttentionAtReadStartSwitchesMode",
     {0xFF, 0x01, 0x12, 0x34, 0xFF, 0x02, 0x12, 0x34, 0x56},
     {0x55, 0x55, 0x12, 0xAB, 0x55, 0x55, 0x12, 0x34, 0x56},
     Stored{0x1234, 0x56}},
    {"WriteStores", {0xFF, 0x02, 0x20, 0x30, 0x99}, {0x55, 0x55, 0x20, 0x30, 0x99}, Stored{0x2030, 0x99}},
    {"WriteLowAndDataFFAreData", {0xFF, 0x02, 0x00, 0xFF, 0xFF}, {0x55, 0x55, 0x00, 0xFF, 0xFF},
     Stored{0x00FF, 0xFF}},
    {"AttentionAtWriteStartSwitchesMode",
     {0xFF, 0x02, 0x01, 0x02, 0x03, 0xFF, 0x01, 0x01, 0x02},
     {0x55, 0x55, 0x01, 0x02, 0x03, 0x55, 0x55, 0x01, 0x03},
     Stored{0x0102, 0x03}},
    {"RefusedModeBackToIdle", {0xFF, 0x01, 0x12, 0xFF, 0x01}, {0x55, 0x00, kNone, 0x55, 0x55}, std::nullopt, 1},
    {"RefusalOnlyHitsModeBytes", {0xFF, 0x01, 0x12, 0x34}, {0x55, 0x55, 0x12, 0xAB}, std::nullopt, 2},
    {"RefusalSparesAttention", {0xFF, 0xFF, 0x01}, {0x55, 0x55, 0x55}, std::nullopt, 1},
};

// Keeps test listings readable instead of dumping the case's bytes.
void PrintTo(const ProtocolCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProtocolTable : public ::testing::TestWithParam<ProtocolCase> {};

TEST_P(ProtocolTable, RepliesAndStores)
{
    const ProtocolCase& c = GetParam();
    BoardModel model;
    FillMemory(model);
    Protocol protocol;
    InstallModes(protocol, model);

    std::vector<int> replies;
    for (std::size_t i = 0; i < c.host.size(); ++i) {
        // The flag hits only its byte, and only when that byte is read as a mode. At index 2 it
        // falls on an address byte, and on a second 0xFF it falls on attention, so neither case
        // changes.
        const auto reply = protocol.OnByte(c.host[i], static_cast<long>(i) == c.refuseModeAt);
        replies.push_back(reply ? *reply : kNone);
    }
    EXPECT_EQ(replies, c.replies);
    if (c.stored) {
        EXPECT_EQ(model.Peek(c.stored->address), c.stored->value);
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, ProtocolTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Protocol, ResetReturnsToIdle)
{
    BoardModel model;
    Protocol protocol;
    InstallModes(protocol, model);
    protocol.OnByte(0xFF);
    protocol.OnByte(0x01);
    protocol.OnByte(0x12);  // mid-transaction
    protocol.Reset();
    // Mid-read 0x34 would have been the low address byte; after Reset the board is idle and stays
    // silent.
    EXPECT_EQ(protocol.OnByte(0x34), std::nullopt);
    EXPECT_EQ(protocol.OnByte(0xFF), 0x55);
}

}  // namespace
}  // namespace boardsim
