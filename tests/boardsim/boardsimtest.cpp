/*
 * Runs BoardSim on a real pty and drives it through HostPort the way a serial program would. Each
 * fixture test starts the board, opens its device path, and pokes 0xAB at 0x1234 for the read
 * cases to find. The tests cover the handshake and read and write transactions and their log,
 * bytes sent in a burst, closing and reopening the host side, a restart with new switches, and a
 * Stop during a delayed reply. The link tests check that the symlink made by MakeLink follows the
 * board across restarts and goes away with it.
 */
#include "tools/boardsim/boardsim.h"

#include "tests/boardsim/hostport.h"
#include "tests/boardsim/scratchdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <unistd.h>

namespace boardsim {
namespace {

// Short enough to keep tests quick where silence is the expected answer, unlike
// HostPort::kReplyMs.
constexpr int kQuietMs = 100;  // how long a missing reply is waited for

// readlink does not NUL-terminate, so the string is cut to the returned length. A path that is
// missing or not a link gives an empty string.
std::string LinkTarget(const std::string& path)
{
    char buf[4096];
    const ssize_t n = readlink(path.c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

class BoardSimPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(board.Start(&error)) << error;
        ASSERT_TRUE(host.Open(board.DevicePath())) << board.DevicePath();
        board.Poke(0x1234, 0xAB);
    }

    BoardSim board;
    HostPort host;
};

TEST_F(BoardSimPty, HandshakeReadWriteAreLoggedInOrder)
{
    // 0xFF and mode 0x01 each draw 0x55. The high address byte is echoed, and the low byte is
    // answered with memory at 0x1234, which is the 0xAB poked in SetUp.
    EXPECT_EQ(host.ExchangeAll({0xFF, 0x01, 0x12, 0x34}), (std::vector<int>{0x55, 0x55, 0x12, 0xAB}));
    // In write mode the board echoes all three bytes, then stores 0x99 at 0x2030.
    EXPECT_EQ(host.ExchangeAll({0xFF, 0x02, 0x20, 0x30, 0x99}), (std::vector<int>{0x55, 0x55, 0x20, 0x30, 0x99}));
    EXPECT_EQ(board.Peek(0x2030), 0x99);

    const std::vector<std::uint8_t> sent = {0xFF, 0x01, 0x12, 0x34, 0xFF, 0x02, 0x20, 0x30, 0x99};
    const std::vector<std::uint8_t> answered = {0x55, 0x55, 0x12, 0xAB, 0x55, 0x55, 0x20, 0x30, 0x99};
    const std::vector<LogEntry> log = board.Log();
    // Each host byte is logged, then its reply, so nine bytes make eighteen entries in alternating
    // order.
    ASSERT_EQ(log.size(), 2 * sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_TRUE(log[2 * i].fromHost);
        EXPECT_EQ(log[2 * i].byte, sent[i]) << i;
        EXPECT_FALSE(log[2 * i + 1].fromHost);
        EXPECT_EQ(log[2 * i + 1].byte, answered[i]) << i;
    }
    // HostBytes holds only the host's side of the log, in arrival order.
    EXPECT_EQ(board.HostBytes(), sent);

    board.ClearLog();
    EXPECT_TRUE(board.Log().empty());
}

TEST_F(BoardSimPty, BytesSentInOneGoAreAnsweredInOrder)
{
    // All six bytes go in one write. After the first read the board stays in read mode, so 0x12
    // 0x34 is a second read that again draws 0x12 and 0xAB.
    ASSERT_TRUE(host.Send({0xFF, 0x01, 0x12, 0x34, 0x12, 0x34}));
    std::vector<int> replies;
    for (int i = 0; i < 6; ++i) {
        const auto r = host.Receive(HostPort::kReplyMs);
        replies.push_back(r ? *r : -1);
    }
    EXPECT_EQ(replies, (std::vector<int>{0x55, 0x55, 0x12, 0xAB, 0x12, 0xAB}));
}

TEST_F(BoardSimPty, HostCanCloseAndReopenThePort)
{
    ASSERT_EQ(host.ExchangeAll({0xFF, 0x01}), (std::vector<int>{0x55, 0x55}));
    for (int round = 0; round < 2; ++round) {
        host.Close();
        ASSERT_TRUE(host.Open(board.DevicePath()));
        // The board never sees the port close, so it is still in read mode.
        EXPECT_EQ(host.ExchangeAll({0x12, 0x34}), (std::vector<int>{0x12, 0xAB})) << round;
    }
}

TEST_F(BoardSimPty, RestartComesBackIdleWithFreshCountersAndSameMemory)
{
    ASSERT_EQ(host.ExchangeAll({0xFF, 0x01}), (std::vector<int>{0x55, 0x55}));
    board.Stop();
    EXPECT_TRUE(board.DevicePath().empty());

    Switches sw;
    sw.wrongEchoAtByte = 1;  // only hits if Start counts from 0 again
    board.SetSwitches(sw);
    std::string error;
    ASSERT_TRUE(board.Start(&error)) << error;
    ASSERT_TRUE(host.Open(board.DevicePath()));

    // An idle board answers only attention, so 0x12 goes unanswered and is reported as -1 after
    // kQuietMs. It is also byte 0 of the new count.
    EXPECT_EQ(host.ExchangeAll({0x12}, kQuietMs), (std::vector<int>{-1}));  // idle again
    // 0xFF is byte 1, so wrongEchoAtByte alters its reply, yet the board still takes it as
    // attention.
    const auto altered = host.Exchange(0xFF);
    ASSERT_TRUE(altered);
    EXPECT_NE(*altered, 0x55);
    EXPECT_EQ(host.ExchangeAll({0x01, 0x12, 0x34}), (std::vector<int>{0x55, 0x12, 0xAB}));
}

TEST_F(BoardSimPty, StopInterruptsAPendingReply)
{
    Switches sw;
    sw.replyDelayMs = std::numeric_limits<int>::max();  // 24 days: a Stop that waited would hang here
    board.SetSwitches(sw);
    ASSERT_TRUE(host.Send({0xFF}));
    // Polls every millisecond until the board has logged the byte, so the Stop below happens while
    // the reply is pending.
    while (board.HostBytes().empty())  // the board has the byte and waits to answer it
        usleep(1000);
    board.Stop();
    EXPECT_EQ(board.Log().size(), 1u);  // the byte, and no reply
}

TEST(BoardSimLink, LinkFollowsTheBoardAndIsRemovedWithIt)
{
    ScratchDir dir;
    const std::string link = dir.Path("board");
    // The old link points elsewhere, so MakeLink must replace an existing symlink rather than fail
    // on it.
    ASSERT_EQ(symlink("/dev/null", link.c_str()), 0);
    {
        BoardSim board;
        std::string error;
        ASSERT_TRUE(board.Start(&error)) << error;
        ASSERT_TRUE(board.MakeLink(link, &error)) << error;  // replaces the old link
        EXPECT_EQ(LinkTarget(link), board.DevicePath());

        HostPort host;
        ASSERT_TRUE(host.Open(link));
        EXPECT_EQ(host.Exchange(0xFF), 0x55);
        host.Close();

        board.Stop();
        // The restart opens a new pty; the link must be pointed at its path again.
        ASSERT_TRUE(board.Start(&error)) << error;
        EXPECT_EQ(LinkTarget(link), board.DevicePath());
        ASSERT_TRUE(host.Open(link));
        EXPECT_EQ(host.Exchange(0xFF), 0x55);
    }
    // access follows the link, so this alone would also pass for a dangling link; the empty
    // LinkTarget shows the link itself is gone.
    EXPECT_NE(access(link.c_str(), F_OK), 0);
    EXPECT_TRUE(LinkTarget(link).empty());
}

TEST(BoardSimLink, RefusesToReplaceARegularFile)
{
    ScratchDir dir;
    const std::string path = dir.Path("precious");
    std::ofstream(path) << "keep";
    BoardSim board;
    std::string error;
    ASSERT_TRUE(board.Start(&error)) << error;
    // MakeLink fails on a regular file, sets an error, and the file keeps its content.
    EXPECT_FALSE(board.MakeLink(path, &error));
    EXPECT_FALSE(error.empty());
    std::string content;
    std::ifstream(path) >> content;
    EXPECT_EQ(content, "keep");
}

}  // namespace
}  // namespace boardsim
