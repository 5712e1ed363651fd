/*
 * Drives program load, mode 3, byte by byte through a Protocol wired to a BoardModel by
 * InstallModes. A table of cases checks every reply and the bytes stored, including the fault
 * switches for a wrong checksum and for silence. Further tests check the load status counters, and
 * then the same switches set through BoardSim and seen from a HostPort on the pty.
 */
#include "tools/boardsim/boardmodel.h"
#include "tools/boardsim/boardsim.h"
#include "tools/boardsim/modes.h"
#include "tools/boardsim/protocol.h"

#include "tests/boardsim/hostport.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace boardsim {
namespace {

constexpr int kNone = -1;
constexpr int kQuietMs = 100;

struct LoadCase {
    const char* name;
    std::vector<std::uint8_t> host;
    std::vector<int> replies;
    std::vector<std::pair<int, int>> stored;  // address, byte
    // In these cases {1, -1} alters the second record's checksum and {-1, 1} silences from the
    // second record; -1 leaves a fault off. Records count from 0.
    ProgramLoadFaults faults = {};
};

void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

// Program load as the link drives it: attention and mode byte 3 (both answered), records whose
// bytes go unanswered until the board sends the record's sum, the closing attention byte.
const LoadCase kLoadCases[] = {
    {"OneRecord",
     {0xFF, 3, 3, 0x20, 0x00, 1, 2, 0x3F, 0xFF},
     {0x55, 0x55, kNone, kNone, kNone, kNone, kNone, 101, 0x55},
     {{0x2000, 1}, {0x2001, 2}, {0x2002, 0x3F}}},
    {"AttentionInsideARecordIsData",
     {0xFF, 3, 2, 0xFF, 0xFF, 0xFF, 0x10, 0xFF},
     {0x55, 0x55, kNone, kNone, kNone, kNone, (2 + 0xFF + 0xFF + 0xFF + 0x10) % 256, 0x55},
     {{0xFFFF, 0xFF}, {0x0000, 0x10}}},
    // So a record of 255 bytes cannot be loaded: its count ends the load and what follows selects a mode.
    {"CountFFAtARecordStartIsTheAttentionByte",
     {0xFF, 3, 0xFF, 2, 0x20, 0x00, 0x42},
     {0x55, 0x55, 0x55, 0x55, 0x20, 0x00, 0x42},
     {{0x2000, 0x42}}},
    {"CountZeroIsAnsweredAfterTheAddress", {0xFF, 3, 0, 0x12, 0x34, 0xFF}, {0x55, 0x55, kNone, kNone, 0x46, 0x55}, {}},
    {"TwoRecords",
     {0xFF, 3, 1, 0x30, 0x00, 0xAA, 1, 0x30, 0x01, 0xBB, 0xFF},
     {0x55, 0x55, kNone, kNone, kNone, 0xDB, kNone, kNone, kNone, 0xED, 0x55},
     {{0x3000, 0xAA}, {0x3001, 0xBB}}},
    {"WrongChecksumAtTheSecondRecord",
     {0xFF, 3, 1, 0x30, 0x00, 0xAA, 1, 0x30, 0x01, 0xBB, 0xFF},
     {0x55, 0x55, kNone, kNone, kNone, 0xDB, kNone, kNone, kNone, 0xED ^ 0xA5, 0x55},
     {{0x3000, 0xAA}, {0x3001, 0xBB}},
     {1, -1}},
    {"SilentFromTheSecondRecord",
     {0xFF, 3, 1, 0x30, 0x00, 0xAA, 1, 0x30, 0x01, 0xBB, 0xFF, 0xFF},
     {0x55, 0x55, kNone, kNone, kNone, 0xDB, kNone, kNone, kNone, kNone, kNone, kNone},
     {{0x3000, 0xAA}, {0x3001, 0x00}},
     {-1, 1}},
    {"ModeByteAfterAReadTransaction",
     {0xFF, 1, 0x00, 0x10, 0xFF, 3, 1, 0x00, 0x10, 0x77, 0xFF, 1, 0x00, 0x10},
     {0x55, 0x55, 0x00, 0x00, 0x55, 0x55, kNone, kNone, kNone, 0x88, 0x55, 0x55, 0x00, 0x77},
     {{0x0010, 0x77}}},
};

class ProgramLoadTable : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ProgramLoadTable, RepliesAndStores)
{
    const LoadCase& c = GetParam();
    BoardModel model;
    Protocol protocol;
    InstallModes(protocol, model);
    // Faults must be set before the bytes arrive; they act on records by their index in the load.
    model.ProgramLoad().SetFaults(c.faults);
    std::vector<int> replies;
    for (std::uint8_t byte : c.host) {
        const auto reply = protocol.OnByte(byte);
        replies.push_back(reply ? *reply : kNone);
    }
    EXPECT_EQ(replies, c.replies);
    for (auto [address, byte] : c.stored)
        EXPECT_EQ(model.Peek(address), byte) << address;
}

INSTANTIATE_TEST_SUITE_P(Bytes, ProgramLoadTable, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramLoad, StatusCountsLoadsAndRecords)
{
    BoardModel model;
    Protocol protocol;
    InstallModes(protocol, model);
    // A record's count, address and one data byte; the status already counts the record and its
    // byte.
    for (std::uint8_t byte : {0xFF, 3, 1, 0x30, 0x00, 0xAA})
        protocol.OnByte(byte);
    ProgramLoadStatus status = model.ProgramLoad().Status();
    EXPECT_TRUE(status.loading);
    EXPECT_EQ(status.loads, 1);
    EXPECT_EQ(status.records, 1);
    EXPECT_EQ(status.bytes, 1);
    // 0xFF where a record would start ends the load.
    protocol.OnByte(0xFF);
    status = model.ProgramLoad().Status();
    EXPECT_FALSE(status.loading);
    EXPECT_EQ(status.ended, 1);

    // A new load counts its records from 0 again; a reset leaves program load too.
    for (std::uint8_t byte : {3, 2, 0x30, 0x00, 0x01, 0x02})
        protocol.OnByte(byte);
    status = model.ProgramLoad().Status();
    EXPECT_EQ(status.loads, 2);
    EXPECT_EQ(status.records, 1);
    EXPECT_EQ(status.bytes, 2);
    // Reset leaves program load even in the middle of a record.
    protocol.Reset();
    EXPECT_FALSE(model.ProgramLoad().Status().loading);
}

TEST(ProgramLoad, SwitchesReachTheLoadOnThePty)
{
    BoardSim board;
    HostPort host;
    std::string error;
    ASSERT_TRUE(board.Start(&error)) << error;
    ASSERT_TRUE(host.Open(board.DevicePath()));
    Switches sw;
    sw.wrongChecksumAtRecord = 0;
    sw.silenceFromRecord = 1;
    board.SetSwitches(sw);
    EXPECT_EQ(board.GetSwitches().silenceFromRecord, 1);
    EXPECT_EQ(host.ExchangeAll({0xFF, 3}), (std::vector<int>{0x55, 0x55}));
    // The count and address go unanswered, so they are sent in one go. The data byte then draws
    // the sum 1 + 0x40 + 0x00 + 5 = 0x46, altered by XOR 0xA5 at record 0.
    ASSERT_TRUE(host.Send({1, 0x40, 0x00}));
    EXPECT_EQ(host.Exchange(0x05), (0x46 ^ 0xA5));
    ASSERT_TRUE(host.Send({1, 0x40, 0x01}));
    // From record 1 on, the board answers nothing, not even the closing 0xFF, and stores none of
    // the silenced record's data.
    EXPECT_EQ(host.ExchangeAll({0x06, 0xFF}, kQuietMs), (std::vector<int>{kNone, kNone}));
    EXPECT_EQ(board.Peek(0x4000), 5);
    EXPECT_EQ(board.Peek(0x4001), 0);
    const ProgramLoadStatus status = board.ProgramLoad();
    EXPECT_TRUE(status.loading);
    // The status still shows one record, so the silenced record is not counted.
    EXPECT_EQ(status.records, 1);
}

}  // namespace
}  // namespace boardsim
