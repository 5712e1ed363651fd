// The simulated board as a PLS: its state, and its command bytes through the protocol.
#include "tools/boardsim/boardmodel.h"
#include "tools/boardsim/modes.h"
#include "tools/boardsim/plsboard.h"
#include "tools/boardsim/protocol.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace boardsim {
namespace {

// The board's reply is optional; a missing one is recorded as this value so it fits in a vector of
// ints.
constexpr int kNone = -1;  // no reply
constexpr std::int64_t kNsPerSecond = 1'000'000'000;

using Bytes = std::vector<int>;

class PlsState : public ::testing::Test {
protected:
    // The board reads time only through the lambda below, so tests move time by changing now.
    std::int64_t now = 5 * kNsPerSecond;
    // The clock captures this, so a test must not outlive the fixture.
    PlsBoard pls{[this] { return now; }};
};

TEST_F(PlsState, PositionMovesAtTheRpmAndReadsLessTheOffset)
{
    EXPECT_TRUE(pls.Write(PlsParameter::Scale, 360));
    // Position advances Scale * Rpm / 60 counts a second, here 360. So after 0.5 s it reads 180.
    EXPECT_TRUE(pls.Write(PlsParameter::Rpm, 60));  // one turn a second
    EXPECT_EQ(pls.Read(PlsParameter::Position), 0);
    now += kNsPerSecond / 2;
    EXPECT_EQ(pls.Read(PlsParameter::Position), 180);
    now += kNsPerSecond;
    // After 1.5 s it has run 540 counts; 540 mod 360 = 180.
    EXPECT_EQ(pls.Read(PlsParameter::Position), 180);  // a whole turn later

    EXPECT_TRUE(pls.Write(PlsParameter::Offset, 30));
    // Reads subtract the offset: 180 - 30 = 150.
    EXPECT_EQ(pls.Read(PlsParameter::Position), 150);
    EXPECT_TRUE(pls.Write(PlsParameter::Offset, 200));
    // 180 - 200 = -20, which reads as -20 + 360 = 340.
    EXPECT_EQ(pls.Read(PlsParameter::Position), 340);  // wraps below 0

    // With Rpm 0 time no longer moves the position, which keeps the 340 reached so far.
    EXPECT_TRUE(pls.Write(PlsParameter::Rpm, 0));
    now += kNsPerSecond / 4;
    EXPECT_EQ(pls.Read(PlsParameter::Position), 340);  // stopped
}

TEST_F(PlsState, WritingThePositionMovesTheResolverNotTheOffset)
{
    pls.Write(PlsParameter::Offset, 10);
    EXPECT_TRUE(pls.Write(PlsParameter::Position, 100));
    // The resolver is set so that the reading, less the offset of 10, is exactly 100; the offset
    // stays at 10.
    EXPECT_EQ(pls.Read(PlsParameter::Position), 100);
    EXPECT_EQ(pls.Read(PlsParameter::Offset), 10);
}

TEST_F(PlsState, ScaleOfZeroAndValuesPastSixteenBitsAreRefused)
{
    EXPECT_FALSE(pls.Write(PlsParameter::Scale, 0));
    EXPECT_FALSE(pls.Write(PlsParameter::Offset, 65536));
    EXPECT_FALSE(pls.Write(PlsParameter::Rpm, -1));
    // Each refused write leaves its value unchanged; the scale is still at the 360 the board
    // starts with.
    EXPECT_EQ(pls.Read(PlsParameter::Scale), 360);
    EXPECT_TRUE(pls.Write(PlsParameter::Scale, 65535));
    // With a scale of 65535 the highest position is 65534, one below the scale.
    EXPECT_TRUE(pls.Write(PlsParameter::Position, 65534));
    EXPECT_EQ(pls.Read(PlsParameter::Position), 65534);
}

struct ReadBackCase {
    const char* name;
    PlsFamily family;
    std::vector<int> expected;  // the 19 values read back from a download of 1, 2, ... 24
};

void PrintTo(const ReadBackCase& c, std::ostream* os)
{
    *os << c.name;
}

// Reuses the PlsState fixture, clock included, for each family in the table below.
class PlsReadBack : public PlsState, public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(PlsReadBack, ConfigurationReadMapsTheDownloadedValues)
{
    pls.SetFamily(GetParam().family);
    for (int block = 0; block < 4; ++block) {
        // Block b gets b * 6 + 1 upward, so the four blocks together hold 1 to 24.
        std::array<std::uint8_t, PlsBoard::kConfigBlockValues> values{};
        std::iota(values.begin(), values.end(), static_cast<std::uint8_t>(block * 6 + 1));
        ASSERT_TRUE(pls.SetConfigBlock(block, values));
    }
    const auto read = pls.ConfigReadBack();
    EXPECT_EQ(std::vector<int>(read.begin(), read.end()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pls, PlsReadBack,
    ::testing::Values(
        // NumChannels, PLSProgram, SpeedComp 0-7; nothing else.
        ReadBackCase{"family4096", PlsFamily::k4096, {19, 1, 2, 3, 4, 5, 7, 8, 9, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Speed thresholds, enables, channels, stop location, stop error, signal width, the
        // compensation window, four unused, strobe preset.
        ReadBackCase{"family512", PlsFamily::k512, {15, 16, 17, 18, 1, 19, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlsState, RecallStepsThroughThePointsInPositionOrderRoundAndRound)
{
    // Windows are added out of order; recall must still walk them by position.
    ASSERT_TRUE(pls.AddWindow(5, 100, 200));
    ASSERT_TRUE(pls.AddWindow(5, 10, 50));
    std::vector<std::vector<int>> steps;
    for (int i = 0; i < 5; ++i) {
        const PlsRecallStep s = pls.NextRecallStep(5);
        steps.push_back({s.state, s.high * 256 + s.low});
    }
    // Each window gives an on point at its start and an off point at its end: on 10, off 50, on
    // 100, off 200, then back to the first.
    EXPECT_EQ(steps, (std::vector<std::vector<int>>{{1, 10}, {0, 50}, {1, 100}, {0, 200}, {1, 10}}));

    // A change starts the recall over.
    pls.NextRecallStep(5);
    // This window wraps from 300 to 5, so the first point in position order is its off point at 5.
    ASSERT_TRUE(pls.AddWindow(5, 300, 5));
    const PlsRecallStep first = pls.NextRecallStep(5);
    EXPECT_EQ(first.state, PlsBoard::kRecallOff);
    EXPECT_EQ(first.low, 5);
}

TEST_F(PlsState, EmptyOrMissingChannelRecallsTheEndMarker)
{
    // 0 and 63 are valid but empty channels, and 64 is past the last one; all three recall the
    // 0xFF end marker in every byte.
    for (int channel : {0, 63, 64}) {
        const PlsRecallStep s = pls.NextRecallStep(channel);
        EXPECT_EQ((std::vector<int>{s.state, s.low, s.high}), (std::vector<int>{0xFF, 0xFF, 0xFF})) << channel;
    }
    pls.AddWindow(2, 1, 2);
    EXPECT_TRUE(pls.ClearChannel(2));
    EXPECT_EQ(pls.NextRecallStep(2).state, PlsBoard::kRecallEnd);
}

TEST_F(PlsState, WindowsOutsideTheCycleOrChannelsAreRefused)
{
    // Channel 64 is out of range, and a start or end of 360 is past a 360-count cycle. A window
    // from 359 to 0 that wraps is allowed.
    EXPECT_FALSE(pls.AddWindow(64, 1, 2));
    EXPECT_FALSE(pls.AddWindow(0, 360, 2));
    EXPECT_FALSE(pls.AddWindow(0, 2, 360));
    EXPECT_FALSE(pls.ClearChannel(-1));
    EXPECT_TRUE(pls.AddWindow(0, 359, 0));
    EXPECT_EQ(pls.Windows(0), (std::vector<PlsWindow>{{359, 0}}));
}

TEST_F(PlsState, PulseTrainReplacesTheChannelWithRegularWindows)
{
    pls.AddWindow(3, 1, 2);
    // The pulses are 10 on and 20 off from 350, a 30-count period, so 360 / 30 = 12 windows.
    // Window 11 starts at (350 + 11 * 30) mod 360 = 320.
    ASSERT_TRUE(pls.SetPulseTrain(3, 350, 10, 20));
    const std::vector<PlsWindow> windows = pls.Windows(3);
    ASSERT_EQ(windows.size(), 12u);
    EXPECT_EQ(windows[0], (PlsWindow{350, 0}));  // across the end of the cycle
    EXPECT_EQ(windows[1], (PlsWindow{20, 30}));
    EXPECT_EQ(windows[11], (PlsWindow{320, 330}));

    // Refused for a zero on or off length, for a start at the scale, or for 255 + 255 = 510 > 360.
    // None of them touch the 12 windows already there.
    EXPECT_FALSE(pls.SetPulseTrain(3, 0, 0, 20));
    EXPECT_FALSE(pls.SetPulseTrain(3, 0, 20, 0));
    EXPECT_FALSE(pls.SetPulseTrain(3, 360, 10, 20));
    EXPECT_FALSE(pls.SetPulseTrain(3, 0, 255, 255));  // longer than the cycle
    EXPECT_EQ(pls.Windows(3).size(), 12u);
}

TEST_F(PlsState, ReadyAfterTheGivenBusyPollsOrNever)
{
    // busyPolls = 2 means the first two polls after StartBusy report busy and the third reports
    // ready.
    pls.SetFaults({.busyPolls = 2});
    pls.StartBusy();
    EXPECT_EQ((std::vector<bool>{pls.PollReady(), pls.PollReady(), pls.PollReady()}),
              (std::vector<bool>{false, false, true}));
    // StartBusy restarts the count, so the next poll is busy again.
    pls.StartBusy();
    EXPECT_FALSE(pls.PollReady());

    pls.SetFaults({.neverReady = true});
    pls.StartBusy();
    for (int i = 0; i < 100; ++i)
        ASSERT_FALSE(pls.PollReady());
}

// The PLS commands byte by byte, as the host sends them.
struct CommandCase {
    const char* name;
    Bytes host;
    Bytes replies;
    // No fault unless the case sets one.
    PlsFaults faults = {};
};

// Each host byte lines up with its reply, and kNone marks silence. Two-byte values go low byte
// first: ReadScale's 0x68 0x01 is 360, and ReadPosition's 0x2C 0x01 is the 300 written at the
// start of each case. 0x38 0x55 after a command polls for ready, and a refusal is answered 0x00. A
// 0xFF inside a command's arguments is data, not attention.
const CommandCase kCommands[] = {
    {"ReadScale", {0xFF, 24, 0x55, 0x55}, {0x55, 0x55, 0x68, 0x01}},
    {"ReadPositionTwiceNeedsTwoHandshakes", {0xFF, 72, 0x55, 0x55, 0x55, 0xFF, 72, 0x55, 0x55},
     {0x55, 0x55, 0x2C, 0x01, kNone, 0x55, 0x55, 0x2C, 0x01}},
    {"SetpointThenReady", {0xFF, 27, 5, 10, 0, 44, 1, 1, 0x38, 0x55, 0x55},
     {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x00, 0x55}},
    {"BusyThenReady", {0xFF, 27, 5, 0, 0, 0, 0, 0, 0x38, 0x55, 0x38, 0x55, 0x55},
     {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x00, 0x55}, PlsFaults{.busyPolls = 1}},
    {"GivingUpOnReadyThenAttention", {0xFF, 42, 1, 0, 0x38, 0x55, 0xFF, 40, 0x55, 0x55},
     {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x01, 0x00}, PlsFaults{.neverReady = true}},
    {"SetpointPastTheScaleRefusedAtItsLastByte", {0xFF, 27, 5, 0x68, 0x01, 0, 0, 1, 0x38},
     {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x00, kNone}},
    {"UnknownActionRefused", {0xFF, 27, 5, 1, 0, 2, 0, 7}, {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x00}},
    {"Channel255IsDataAndRefused", {0xFF, 27, 0xFF, 0, 0, 0, 0, 0, 0xFF, 24},
     {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x00, 0x55, 0x55}},
    {"ConfigValue255IsData", {0xFF, 59, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x38, 0x55, 0x55},
     {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x00, 0x55}},
    {"RefusedCommand", {0xFF, 12, 0x55, 0xFF, 24}, {0x55, 0x00, kNone, 0x55, 0x55}, PlsFaults{.refuseCommand = 12}},
    {"RefusedChannelByte", {0xFF, 27, 3, 0, 0xFF, 9, 4}, {0x55, 0x55, 0x00, kNone, 0x55, 0x55, 0x55},
     PlsFaults{.refuseArgument = 3}},
    {"RefusalOnlyAtItsPosition", {0xFF, 27, 1, 3, 0, 0, 0, 0}, {0x55, 0x55, 0x55, 0x00, kNone, kNone, kNone, kNone},
     PlsFaults{.refuseArgument = 3, .refuseArgumentAt = 1}},
    {"RecallOfAnEmptyChannel", {0xFF, 9, 4, 0x55, 0x55, 0x55}, {0x55, 0x55, 0x55, 0xFF, 0xFF, 0xFF}},
    {"RecallOfAMissingChannelRefused", {0xFF, 9, 64, 0x55}, {0x55, 0x55, 0x00, kNone}},
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlsCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(PlsCommands, Replies)
{
    const CommandCase& c = GetParam();
    BoardModel model;
    Protocol protocol;
    InstallModes(protocol, model);
    // Gives the position cases a known value: 300 = 0x012C.
    model.Pls().Write(PlsParameter::Position, 300);
    model.Pls().SetFaults(c.faults);

    Bytes replies;
    for (int byte : c.host) {
        // Bytes go in one at a time, as they would arrive on the port.
        const auto reply = protocol.OnByte(static_cast<std::uint8_t>(byte));
        replies.push_back(reply ? *reply : kNone);
    }
    EXPECT_EQ(replies, c.replies);
}

INSTANTIATE_TEST_SUITE_P(Bytes, PlsCommands, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlsProtocol, CommandsChangeTheBoard)
{
    BoardModel model;
    Protocol protocol;
    InstallModes(protocol, model);
    const auto send = [&](const Bytes& bytes) {
        for (int b : bytes)
            protocol.OnByte(static_cast<std::uint8_t>(b));
    };
    const Bytes ready = {0x38, 0x55, 0x55};
    const auto command = [&](Bytes bytes) {
        bytes.insert(bytes.end(), ready.begin(), ready.end());
        send(bytes);
    };
    PlsBoard& pls = model.Pls();

    // Scale bytes are low then high: 0x00 0x10 = 4096. The offset's 0x34 0x02 = 564.
    command({0xFF, 26, 0x00, 0x10});  // scale 4096
    command({0xFF, 42, 0x34, 0x02});  // offset 564
    // Channel 7, start 100 0 and end 200 0 (each low byte first), action 1, adds the window 100 to
    // 200.
    command({0xFF, 27, 7, 100, 0, 200, 0, 1});
    // With a 4096 scale, pulses every 30 counts make 4096 / 30 = 136 windows; window 1 runs 30 to
    // 40.
    command({0xFF, 43, 8, 0, 0, 10, 20, 0});  // on 10, off 20 from 0
    // These six values land at configuration bytes 6 to 11, as checked below.
    command({0xFF, 75, 1, 2, 3, 4, 5, 6});
    EXPECT_EQ(pls.Read(PlsParameter::Scale), 4096);
    EXPECT_EQ(pls.Read(PlsParameter::Offset), 564);
    EXPECT_EQ(pls.Windows(7), (std::vector<PlsWindow>{{100, 200}}));
    EXPECT_EQ(pls.Windows(8).size(), 4096u / 30);
    EXPECT_EQ(pls.Windows(8)[1], (PlsWindow{30, 40}));
    const auto config = pls.Config();
    EXPECT_EQ(std::vector<int>(config.begin() + 6, config.begin() + 12), (Bytes{1, 2, 3, 4, 5, 6}));

    // The same setpoint command with all zeros empties channel 7.
    command({0xFF, 27, 7, 0, 0, 0, 0, 0});
    EXPECT_TRUE(pls.Windows(7).empty());
}

}  // namespace
}  // namespace boardsim
