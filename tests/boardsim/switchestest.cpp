#include "tools/boardsim/boardsim.h"

#include "tests/boardsim/hostport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <unistd.h>

namespace boardsim {
namespace {

constexpr int kQuietMs = 100;  // how long a missing reply is waited for
constexpr int kNone = -1;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class BoardSwitches : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(board.Start(&error)) << error;
        ASSERT_TRUE(host.Open(board.DevicePath()));
        board.Poke(0x1234, 0xAB);
    }

    void Set(Switches sw) { board.SetSwitches(sw); }

    BoardSim board;
    HostPort host;
};

TEST_F(BoardSwitches, SilentBoardIgnoresInputEntirely)
{
    Switches sw;
    sw.silenceFromByte = 3;
    Set(sw);
    EXPECT_EQ(host.ExchangeAll({0xFF, 0x01, 0x12}), (std::vector<int>{0x55, 0x55, 0x12}));
    EXPECT_EQ(host.ExchangeAll({0x34, 0xFF}, kQuietMs), (std::vector<int>{kNone, kNone}));
    while (board.HostBytes().size() < 5)  // a busy machine may not have handed them over yet
        usleep(1000);

    // Back to life: had the ignored bytes been taken, 0x56 would start a new transaction.
    board.Poke(0x1256, 0x77);
    Set(Switches{});
    EXPECT_EQ(host.Exchange(0x56), 0x77);
    EXPECT_EQ(board.HostBytes(), (std::vector<std::uint8_t>{0xFF, 0x01, 0x12, 0x34, 0xFF, 0x56}));
}

TEST_F(BoardSwitches, WrongEchoAltersOnlyTheReply)
{
    ASSERT_EQ(host.ExchangeAll({0xFF, 0x02}), (std::vector<int>{0x55, 0x55}));
    board.ResetCounters();
    Switches sw;
    sw.wrongEchoAtByte = 2;  // the data byte of the first write after the reset
    sw.wrongEchoesAt = {7};  // and the address low byte of the third
    Set(sw);

    const std::vector<int> replies = host.ExchangeAll({0x12, 0x34, 0x56, 0x12, 0x35, 0x57, 0x12, 0x36, 0x58});
    ASSERT_EQ(replies.size(), 9u);
    EXPECT_NE(replies[2], 0x56);
    EXPECT_NE(replies[7], 0x36);
    EXPECT_NE(replies[2], kNone);
    EXPECT_NE(replies[7], kNone);
    EXPECT_EQ(board.Log().back().byte, 0x58);
    EXPECT_EQ((std::vector<int>{replies[0], replies[1], replies[3], replies[4], replies[5], replies[6], replies[8]}),
              (std::vector<int>{0x12, 0x34, 0x12, 0x35, 0x57, 0x12, 0x58}));
    EXPECT_EQ(board.Peek(0x1234), 0x56);
    EXPECT_EQ(board.Peek(0x1235), 0x57);
    EXPECT_EQ(board.Peek(0x1236), 0x58);
}

TEST_F(BoardSwitches, RefusedModeLeavesBoardIdle)
{
    Switches sw;
    sw.refuseModeAtByte = 1;
    Set(sw);
    EXPECT_EQ(host.ExchangeAll({0xFF, 0x01}), (std::vector<int>{0x55, 0x00}));
    EXPECT_EQ(host.ExchangeAll({0x12}, kQuietMs), (std::vector<int>{kNone}));
    EXPECT_EQ(host.ExchangeAll({0xFF, 0x01, 0x12, 0x34}), (std::vector<int>{0x55, 0x55, 0x12, 0xAB}));
}

TEST_F(BoardSwitches, ReplyDelayHoldsEveryReply)
{
    Switches sw;
    sw.replyDelayMs = 40;
    Set(sw);
    const auto start = Clock::now();
    EXPECT_EQ(host.ExchangeAll({0xFF, 0x01}), (std::vector<int>{0x55, 0x55}));
    EXPECT_GE(SecondsSince(start), 0.080);
}

TEST_F(BoardSwitches, LateReplyHoldsBackTheReplyToOneByte)
{
    Switches sw;
    sw.lateReplyAtByte = 2;
    sw.lateReplyMs = 200;
    Set(sw);
    ASSERT_EQ(host.ExchangeAll({0xFF, 0x01}), (std::vector<int>{0x55, 0x55}));
    const auto start = Clock::now();
    EXPECT_EQ(host.Exchange(0x12), 0x12);
    EXPECT_GE(SecondsSince(start), 0.200);
    EXPECT_EQ(host.Exchange(0x34), 0xAB);
}

// Wire time: one byte is ten bit times each way. A reply never leaves before the byte times of
// its exchange allow; how much later the machine lets it go is the benchmark's business.
double ByteSeconds(int baud)
{
    return 10.0 / baud;
}

TEST_F(BoardSwitches, ExchangesOneByOneTakeTwoByteTimesEach)
{
    constexpr int kBaud = 9600;
    constexpr int kExchanges = 20;
    Switches sw;
    sw.baud = kBaud;
    Set(sw);
    std::vector<std::uint8_t> bytes = {0xFF, 0x01};
    while (bytes.size() < kExchanges) {
        bytes.push_back(0x12);
        bytes.push_back(0x34);
    }
    const auto start = Clock::now();
    const std::vector<int> replies = host.ExchangeAll(bytes);
    EXPECT_GE(SecondsSince(start), kExchanges * 2 * ByteSeconds(kBaud));
    EXPECT_EQ(replies.back(), 0xAB);
}

TEST_F(BoardSwitches, BurstTakesOneByteTimeMoreThanItsBytes)
{
    constexpr int kBaud = 2400;
    Switches sw;
    sw.baud = kBaud;
    Set(sw);
    ASSERT_EQ(host.ExchangeAll({0xFF, 0x01}), (std::vector<int>{0x55, 0x55}));

    const std::vector<std::uint8_t> burst = {0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34};
    const auto start = Clock::now();
    ASSERT_TRUE(host.Send(burst));
    for (std::size_t i = 0; i < burst.size(); ++i)
        ASSERT_TRUE(host.Receive(HostPort::kReplyMs)) << i;
    EXPECT_GE(SecondsSince(start), (burst.size() + 1) * ByteSeconds(kBaud));
}

}  // namespace
}  // namespace boardsim
