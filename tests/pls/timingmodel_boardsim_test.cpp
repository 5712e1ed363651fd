// The PLS timing window's logic through the real serial port against the simulated board on a pty,
// with the board's byte log.
#include "tests/pls/timingfixture.h"
#include "tests/support/channelcommands.h"

#include "tools/boardsim/boardsim.h"
#include "tools/boardsim/plsboard.h"

#include <algorithm>

namespace {

using boardsim::PlsParameter;
using boardsim::PlsWindow;
using Focus = TimingModel::Focus;
using Setpoint = PLSRecord::Setpoint;
using List = PLSRecord::SetpointList;

// The mode byte of every transaction the host began.
std::vector<int> Modes(const std::vector<std::uint8_t>& bytes)
{
    // A mode byte is the first non-attention byte after an attention byte, so a run of attention
    // bytes such as attention, attention, 88 yields 88 once. The bound i + 1 < size keeps the
    // look-ahead inside the log.
    std::vector<int> modes;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == kAttention && bytes[i + 1] != kAttention)
            modes.push_back(bytes[i + 1]);
    }
    return modes;
}

// The search restarts one byte past each match's start, so overlapping occurrences are all
// counted.
long Runs(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& run)
{
    long count = 0;
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), run.begin(), run.end())) != bytes.end(); ++at)
        ++count;
    return count;
}

// A 4096-family board of eight channels, on-line, the set-up and a first round done, stopped.
class TimingBoardTest : public TimingSimTest {
protected:
    // Config block 0 starts with PLS program 2 and block 3 with eight channels, the
    // configuration's value 18 (3 × 6 + 0). Channel 3 gets two windows and channels 5 and 6 one
    // each. The first pass must leave board choice and reset off and the other groups on; the log
    // is cleared so that each test sees only its own bytes.
    void SetUp() override
    {
        TimingSimTest::SetUp();
        std::array<std::uint8_t, 6> first{};
        first[0] = 2;  // PLS program
        sim.Pls().SetConfigBlock(0, first);
        std::array<std::uint8_t, 6> last{};
        last[0] = 8;  // channels, value 18
        sim.Pls().SetConfigBlock(3, last);
        sim.Pls().AddWindow(3, 10, 50);
        sim.Pls().AddWindow(3, 100, 200);
        sim.Pls().AddWindow(5, 10, 50);
        sim.Pls().AddWindow(6, 10, 50);
        rig->Open('E');
        rig->RunPass();
        ASSERT_EQ(rig->Observe(), (TimingRig::Groups{false, true, true, false, true}));
        sim.ClearLog();
    }

    // The grid row of pair `k` of channel `ch`.
    int RowOf(int ch, int k) const
    {
        // Grid labels are octal, so channel ch is written ch / 8 * 10 + ch % 8, giving "CH5" for 5
        // and "CH11" for 9. Pair k sits k rows below the labelled row, and -1 means the channel
        // was not listed.
        const SetpointGrid& grid = rig->model.Grid();
        for (int row = 1; row < grid.RowCount(); ++row) {
            if (grid.Cell(row, 0) == QStringLiteral("CH") + QString::number(ch / 8 * 10 + ch % 8))
                return row + k;
        }
        return -1;
    }

    boardsim::PlsBoard& Pls() { return sim.Pls(); }
};

TEST_F(TimingBoardTest, ThePositionIsReadUpTo50RpmAndNotAbove)
{
    // At 50 rpm the pass holds one more transaction than at 51, and the position panel shows a
    // read value instead of the fixed "Position: 888".
    Pls().Write(PlsParameter::Rpm, 50);
    rig->RunPass();
    EXPECT_EQ(Modes(HostBytes()), (std::vector<int>{88, 88, 72, 40}));
    EXPECT_TRUE(rig->Panel(1).startsWith(QStringLiteral("Position:  ")));
    EXPECT_NE(rig->Panel(1), QStringLiteral("Position: 888"));
    EXPECT_EQ(rig->Panel(0), QStringLiteral("RPM: 50"));

    Pls().Write(PlsParameter::Rpm, 51);
    sim.ClearLog();
    rig->RunPass();
    EXPECT_EQ(Modes(HostBytes()), (std::vector<int>{88, 88, 40}));
    EXPECT_EQ(rig->Panel(1), QStringLiteral("Position: 888"));
    EXPECT_EQ(rig->Panel(2), QStringLiteral("Offset:  0"));
}

// Answering No to the confirmation sends nothing and resets the offset box to "0".
TEST_F(TimingBoardTest, SetOffsetAnsweredNoSendsNothing)
{
    ASSERT_TRUE(rig->TypeTmg(0, QStringLiteral("30")));
    boxes.Answer(BoxAnswer::No);
    rig->model.cmdSetOffset_Click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Set Offset"));
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("You are about to Change the Resolver Offset.\r\n\r\nDo you wish to continue?"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Question);
    EXPECT_EQ(boxes.Last().buttons, BoxButtons::YesNoCancel);
    EXPECT_EQ(rig->Tmg(0), QStringLiteral("0"));
    EXPECT_TRUE(HostBytes().empty());
}

// The board is at 100 and the user types 30, so the offset written is 100 − 30 = 70. Afterwards
// the position reads 30, and every poll suspension has been matched by a resume.
TEST_F(TimingBoardTest, SetOffsetMakesThePresentPositionReadAsTyped)
{
    Pls().Write(PlsParameter::Position, 100);
    ASSERT_TRUE(rig->TypeTmg(0, QStringLiteral("30")));
    boxes.Answer(BoxAnswer::Yes);
    rig->model.cmdSetOffset_Click();
    EXPECT_EQ(Pls().Read(PlsParameter::Position), 30);
    EXPECT_EQ(Pls().Read(PlsParameter::Offset), 70);
    EXPECT_EQ(rig->Observe(), (TimingRig::Groups{false, true, true, false, true}));
    EXPECT_EQ(rig->Tmg(0), QStringLiteral("0"));
    EXPECT_EQ(rig->poll.held, 0);
}

TEST_F(TimingBoardTest, ARefusedOffsetIsReportedAndTheGroupsOpenAgain)
{
    Pls().Write(PlsParameter::Position, 100);
    boardsim::Switches refuse;
    refuse.plsRefuseArgument = 70;  // the new offset's low byte
    SetSwitches(refuse);
    ASSERT_TRUE(rig->TypeTmg(0, QStringLiteral("30")));
    boxes.Answer(BoxAnswer::Yes);
    // The first answer goes to the confirmation and the second to the critical refusal box.
    boxes.Answer(BoxAnswer::Ok);
    rig->model.cmdSetOffset_Click();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Resolver Offset"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Unable to Successfully Set the Resolver Offset"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
    EXPECT_EQ(boxes.Last().buttons, BoxButtons::Ok);
    EXPECT_EQ(Pls().Read(PlsParameter::Offset), 0);
    EXPECT_EQ(rig->Tmg(0), QStringLiteral("0"));
    EXPECT_EQ(rig->Observe(), (TimingRig::Groups{false, true, true, false, true}));
}

// The board starts turning at 1200 rpm before any pass sees it. The click still confirms, then
// gets a second "Set Offset" box instead of sending the offset. The groups close to editing only,
// the offset box shows "-", and another pass, now seeing the speed, keeps them that way.
TEST_F(TimingBoardTest, AnOffsetAskedForAsTheMachineStartsIsNotWritten)
{
    ASSERT_TRUE(rig->TypeTmg(0, QStringLiteral("30")));
    Pls().Write(PlsParameter::Rpm, 1200);  // the window has not seen it yet
    boxes.Answer(BoxAnswer::Yes);
    boxes.Answer(BoxAnswer::Ok);
    rig->model.cmdSetOffset_Click();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Set Offset"));
    EXPECT_EQ(Runs(HostBytes(), {kAttention, 42}), 0);
    EXPECT_EQ(Pls().Read(PlsParameter::Offset), 0);
    const TimingRig::Groups turning{false, false, false, false, true};
    EXPECT_EQ(rig->Observe(), turning);
    EXPECT_EQ(rig->Tmg(0), QStringLiteral("-"));
    rig->RunPass();
    EXPECT_EQ(rig->Observe(), turning);
}

TEST_F(TimingBoardTest, ClearChannelNamesCH05AndRetriesARefusal)
{
    boardsim::Switches refuse;
    refuse.plsRefuseArgument = 5;  // the channel byte
    SetSwitches(refuse);
    ASSERT_TRUE(rig->TypeTmg(1, QStringLiteral("5")));
    boxes.Answer(BoxAnswer::Yes);
    // Retry answers the refusal box. The WhileShown hook lifts the refusal while that box is up,
    // so the retried command goes through.
    boxes.Answer(BoxAnswer::Retry);
    boxes.WhileShown([this] {
        if (boxes.Last().text == QStringLiteral("Unable to Clear Channel"))
            SetSwitches({});
    });
    rig->model.cmdClearChan_Click();
    // The hook is removed so that boxes in later steps do not change the switches.
    boxes.WhileShown({});
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("Clear Channel"));
    EXPECT_EQ(boxes.Boxes()[0].text,
              QStringLiteral("You are about to Clear Channel CH05.\r\n\r\nDo you wish to continue?"));
    EXPECT_EQ(boxes.Boxes()[0].icon, BoxIcon::Question);
    EXPECT_EQ(boxes.Boxes()[0].buttons, BoxButtons::YesNoCancel);
    EXPECT_EQ(boxes.Boxes()[1].title, QStringLiteral("Clear Channel"));
    EXPECT_EQ(boxes.Boxes()[1].icon, BoxIcon::Question);
    EXPECT_EQ(boxes.Boxes()[1].buttons, BoxButtons::RetryCancel);
    // Two runs name channel 5: the refused command and its retry.
    EXPECT_EQ(Runs(HostBytes(), {kAttention, kSetpointCommand, 5}), 2);
    EXPECT_TRUE(Pls().Windows(5).empty());
    EXPECT_EQ(rig->ctx.gPLS.Channel[5], PLSRecord::EmptyChannel());
    EXPECT_EQ(rig->model.Grid().Cell(RowOf(5, 0), 1), QStringLiteral("****"));
    EXPECT_EQ(rig->Tmg(1), QStringLiteral("5"));
    EXPECT_EQ(rig->Tmg(2), QStringLiteral("0"));
}

TEST_F(TimingBoardTest, AdjustClearsTheChannelAndSendsEveryWindowAgain)
{
    // Entering the ON cell of pair 1 of channel 3 puts that pair's number, 1, into box 5.
    rig->model.fgPLSChannels_EnterCell(RowOf(3, 1), 1);
    ASSERT_EQ(rig->Tmg(5), QStringLiteral("1"));
    ASSERT_TRUE(rig->TypeTmg(2, QStringLiteral("120")));
    ASSERT_TRUE(rig->TypeTmg(3, QStringLiteral("180")));
    rig->model.cmdAdjustSetpoint_Click();
    EXPECT_TRUE(boxes.Boxes().empty());
    // Adjust clears the channel, with 0 in the last field, and then sends every window again with
    // 1 there, pair 1 now 120 to 180, leaving the board with 10–50 and 120–180.
    EXPECT_EQ(ChannelCommands(HostBytes(), 3),
              (std::vector<ChannelCommand>{{3, 0, 0, 0}, {3, 10, 50, 1}, {3, 120, 180, 1}}));
    EXPECT_EQ(Pls().Windows(3), (std::vector<PlsWindow>{{10, 50}, {120, 180}}));
    EXPECT_EQ(rig->Tmg(5), QStringLiteral("1"));
    EXPECT_EQ(rig->Tmg(2), QStringLiteral("120"));
    EXPECT_EQ(rig->Tmg(3), QStringLiteral("180"));
    EXPECT_EQ(rig->model.Grid().Cell(RowOf(3, 1), 1), QStringLiteral("120"));
    EXPECT_TRUE(rig->Observe().editing);
    EXPECT_EQ(rig->poll.held, 0);
}

TEST_F(TimingBoardTest, AdjustSendsNoEmptyPair)
{
    // The record of channel 6 gets an extra empty pair after its window, which the board does not
    // have.
    rig->ctx.gPLS.Channel[6]->append(Setpoint{0, 0});
    rig->model.fgPLSChannels_EnterCell(RowOf(6, 0), 1);
    ASSERT_TRUE(rig->TypeTmg(2, QStringLiteral("20")));
    ASSERT_TRUE(rig->TypeTmg(3, QStringLiteral("60")));
    rig->model.cmdAdjustSetpoint_Click();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(ChannelCommands(HostBytes(), 6), (std::vector<ChannelCommand>{{6, 0, 0, 0}, {6, 20, 60, 1}}));
    EXPECT_EQ(Pls().Windows(6), (std::vector<PlsWindow>{{20, 60}}));
}

// After the list is replaced, box 5 still holds 1 while only pair 0 remains, so adjust sends
// nothing and the board keeps both windows.
TEST_F(TimingBoardTest, AdjustOfASetpointTheChannelNoLongerHasSendsNothing)
{
    rig->model.fgPLSChannels_EnterCell(RowOf(3, 1), 1);
    ASSERT_TRUE(rig->TypeTmg(2, QStringLiteral("120")));
    rig->ctx.gPLS.Channel[3] = List{Setpoint{50, 10}};  // read again elsewhere
    rig->model.cmdAdjustSetpoint_Click();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(HostBytes().empty());
    EXPECT_EQ(Pls().Windows(3), (std::vector<PlsWindow>{{10, 50}, {100, 200}}));
}

// ON 40 with the pair's OFF of 200 overlaps pair 0 (10 to 50), so the overlap box comes up first.
// Then OFF 40 equals ON 40, which gets a separate box with a different title. Neither press
// reaches the board.
TEST_F(TimingBoardTest, AdjustRefusesAnOverlapAndAnEmptyWindowBeforeSending)
{
    rig->model.fgPLSChannels_EnterCell(RowOf(3, 1), 1);
    ASSERT_TRUE(rig->TypeTmg(2, QStringLiteral("40")));
    boxes.Answer(BoxAnswer::Ok);
    rig->model.cmdAdjustSetpoint_Click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Adjust Setpoint"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Setpoint overlap with existing setpoint."));
    ASSERT_TRUE(rig->TypeTmg(3, QStringLiteral("40")));
    boxes.Answer(BoxAnswer::Ok);
    rig->model.cmdAdjustSetpoint_Click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Setpoint Adjust"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ON Setpoint cannot Equal OFF Setpoint"));
    EXPECT_TRUE(HostBytes().empty());
}

TEST_F(TimingBoardTest, AdjustReportsARefusedClear)
{
    rig->model.fgPLSChannels_EnterCell(RowOf(3, 1), 1);
    ASSERT_TRUE(rig->TypeTmg(2, QStringLiteral("120")));
    boardsim::Switches refuse;
    // 3 is the channel byte, so the clearing command that starts the adjust is refused.
    refuse.plsRefuseArgument = 3;
    SetSwitches(refuse);
    boxes.Answer(BoxAnswer::Ok);
    boxes.Answer(BoxAnswer::Ok);  // the read-back of a refusing board
    rig->model.cmdAdjustSetpoint_Click();
    // Only the first box is pinned; how many follow from the read-back is left open.
    ASSERT_GE(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("Setpoint Adjust"));
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Unable to Successfully Program Setpoint for Channel CH3."));
    EXPECT_EQ(boxes.Boxes()[0].icon, BoxIcon::Warning);
    EXPECT_EQ(Pls().Windows(3), (std::vector<PlsWindow>{{10, 50}, {100, 200}}));
}

// The channel to add to, whether its record ends with an empty pair, the commands expected for it
// and the board's windows afterwards.
struct AddCase {
    const char* name;
    int channel;
    bool endsInEmptyPair;
    std::vector<ChannelCommand> sent;
    std::vector<PlsWindow> after;
};

class TimingAddTest : public TimingBoardTest, public ::testing::WithParamInterface<AddCase> {};

// ON 300 and OFF 330 are added. Only a channel with no window is cleared first; a record ending
// with an empty pair still has a window and is not cleared. Box 5 returns to 0, and the record
// keeps as many pairs as the board has windows, so the empty pair of the third case is gone.
TEST_P(TimingAddTest, AnEmptyChannelIsClearedFirst)
{
    const AddCase& c = GetParam();
    if (c.endsInEmptyPair)
        rig->ctx.gPLS.Channel[static_cast<std::size_t>(c.channel)]->append(Setpoint{0, 0});
    ASSERT_TRUE(rig->TypeTmg(1, QString::number(c.channel)));
    ASSERT_TRUE(rig->TypeTmg(2, QStringLiteral("300")));
    ASSERT_TRUE(rig->TypeTmg(3, QStringLiteral("330")));
    rig->model.cmdAddSetpoint_Click();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(ChannelCommands(HostBytes(), c.channel), c.sent);
    EXPECT_EQ(Pls().Windows(c.channel), c.after);
    EXPECT_EQ(rig->Tmg(5), QStringLiteral("0"));
    EXPECT_EQ(rig->ctx.gPLS.Channel[static_cast<std::size_t>(c.channel)]->size(), static_cast<qsizetype>(c.after.size()));
}

INSTANTIATE_TEST_SUITE_P(Channels, TimingAddTest,
                         ::testing::Values(AddCase{"Empty", 4, false, {{4, 0, 0, 0}, {4, 300, 330, 1}}, {{300, 330}}},
                                           AddCase{"WithWindows", 3, false, {{3, 300, 330, 1}},
                                                   {{10, 50}, {100, 200}, {300, 330}}},
                                           AddCase{"EndingInAnEmptyPair", 6, true, {{6, 300, 330, 1}},
                                                   {{10, 50}, {300, 330}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Box 5 offers the setpoint numbers of the channel's list as the command leaves it.
TEST_F(TimingBoardTest, AfterACommandBox5ReachesTheLastWindowOfTheChannel)
{
    Pls().AddWindow(2, 40, 80);  // behind the window's back
    Pls().AddWindow(2, 120, 160);
    // Channel 6 now ends with an empty pair, which the adjust case expects to be dropped.
    rig->ctx.gPLS.Channel[6]->append(Setpoint{0, 0});
    // The cases run one after another on the same rig. maximumBefore and maximumAfter are box 5's
    // maximum, the highest setpoint number it offers for the channel typed into box 1.
    const struct {
        const char* name;
        int channel;
        void (TimingModel::*click)();
        bool asks;
        int maximumBefore;
        int maximumAfter;
    } cases[] = {
        {"recall of two windows the window did not know", 2, &TimingModel::cmdRecallChan_Click, false, 0, 1},
        {"clear of a channel of two windows", 3, &TimingModel::cmdClearChan_Click, true, 1, 0},
        {"adjust that leaves out an empty pair", 6, &TimingModel::cmdAdjustSetpoint_Click, false, 1, 0},
        {"add to a channel of one window", 5, &TimingModel::cmdAddSetpoint_Click, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(rig->TypeTmg(1, QString::number(c.channel)));
        ASSERT_EQ(rig->model.Controls().txtTmg[5].maximum, c.maximumBefore);
        ASSERT_TRUE(rig->TypeTmg(2, QStringLiteral("300")));
        ASSERT_TRUE(rig->TypeTmg(3, QStringLiteral("330")));
        if (c.asks)
            boxes.Answer(BoxAnswer::Yes);
        (rig->model.*c.click)();
        EXPECT_EQ(boxes.Boxes().size(), c.asks ? 1u : 0u);
        // Cleared so that each case counts only its own boxes.
        boxes.Clear();
        EXPECT_EQ(rig->Tmg(1), QString::number(c.channel));
        EXPECT_EQ(rig->model.Controls().txtTmg[5].maximum, c.maximumAfter);
    }
}

TEST_F(TimingBoardTest, AResetSendsTheFourBlocksAndTheScaleThenUploads)
{
    // Typing program 5 and running a pass turns the reset button on.
    ASSERT_TRUE(rig->TypeCfg(1, QStringLiteral("5")));
    rig->RunPass();
    ASSERT_TRUE(rig->model.Controls().cmdResetPLSConfig);
    sim.ClearLog();
    rig->model.cmdResetPLSConfig_Click();
    const std::vector<int> modes = Modes(HostBytes());
    ASSERT_GE(modes.size(), 6u);
    // The first six transactions of the reset, in order: the four configuration blocks, then the
    // scale factor's, then more.
    EXPECT_EQ(std::vector<int>(modes.begin(), modes.begin() + 6), (std::vector<int>{59, 75, 91, 107, 26, 12}));
    EXPECT_EQ(Pls().Config()[0], 5);
    // The first upload happened in the fixture's first pass and the second after the reset, as the
    // refused reset below leaves the count at 1.
    EXPECT_EQ(rig->uploads, 2);
    EXPECT_EQ(rig->ctx.gPLSSaved.PLSProgram, 5);
    EXPECT_TRUE(boxes.Boxes().empty());
    rig->RunPass();
    EXPECT_EQ(rig->Observe(), (TimingRig::Groups{false, true, true, false, true}));
}

TEST_F(TimingBoardTest, ARefusedResetOffersRetryAndCancelEndsIt)
{
    ASSERT_TRUE(rig->TypeCfg(1, QStringLiteral("5")));
    rig->RunPass();
    boardsim::Switches refuse;
    // The Ok answers the "Set-up" box that follows the cancel.
    refuse.plsRefuseArgument = 5;  // the PLS program, first value of the first block
    SetSwitches(refuse);
    boxes.Answer(BoxAnswer::Retry);
    boxes.Answer(BoxAnswer::Cancel);
    boxes.Answer(BoxAnswer::Ok);  // box 0 shows "---" when the configuration opens again
    // What the window shows when the logic has it show its controls, and under the "Set-up" box.
    std::array<QString, 10> shown{};
    // The show hook copies the configuration boxes each time the logic shows its controls, and the
    // WhileShown hook keeps the copy current when the "Set-up" box is up. This checks what the
    // user sees under that box, not just the final texts.
    rig->model.SetShowHook([&] {
        for (int i = 0; i < 10; ++i)
            shown[static_cast<std::size_t>(i)] = rig->Cfg(i);
    });
    std::array<QString, 10> underTheBox{};
    boxes.WhileShown([&] {
        if (boxes.Last().title == QStringLiteral("Set-up"))
            underTheBox = shown;
    });
    rig->model.cmdResetPLSConfig_Click();
    boxes.WhileShown({});
    rig->model.SetShowHook({});
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(underTheBox[static_cast<std::size_t>(i)], QStringLiteral("---")) << i;
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    for (int k : {0, 1}) {
        EXPECT_EQ(boxes.Boxes()[static_cast<std::size_t>(k)].title, QStringLiteral("PLS Config Download"));
        EXPECT_EQ(boxes.Boxes()[static_cast<std::size_t>(k)].text,
                  QStringLiteral("Unable to Reset PLS Configuration Parameters"));
    }
    EXPECT_EQ(boxes.Boxes()[2].title, QStringLiteral("Set-up"));
    // The reset's first transaction went out twice, once per try, and the fifth, which follows the
    // four blocks in the sequence above, never did. The board keeps program 2 and no upload is
    // added.
    EXPECT_EQ(Runs(HostBytes(), {kAttention, 59}), 2);
    EXPECT_EQ(Runs(HostBytes(), {kAttention, 26}), 0);
    EXPECT_EQ(Pls().Config()[0], 2);
    EXPECT_EQ(rig->uploads, 1);
    EXPECT_EQ(rig->Cfg(5), QStringLiteral("---"));
    EXPECT_EQ(rig->poll.held, 0);
}

TEST_F(TimingBoardTest, AfterACancelledResetTheResetSendsOnlyWhatTheBoxesShow)
{
    ASSERT_TRUE(rig->TypeCfg(1, QStringLiteral("5")));
    rig->RunPass();
    boardsim::Switches refuse;
    refuse.plsRefuseArgument = 5;  // the PLS program, first value of the first block
    SetSwitches(refuse);
    boxes.Answer(BoxAnswer::Cancel);
    boxes.Answer(BoxAnswer::Ok);  // box 0 shows "---" when the configuration opens again
    rig->model.cmdResetPLSConfig_Click();
    SetSwitches({});
    ASSERT_EQ(rig->Cfg(1), QStringLiteral("---"));
    // The user gives the scale factor a number again; boxes 1 to 9 still show "---" while the
    // record keeps program 5.
    ASSERT_TRUE(rig->TypeCfg(0, QStringLiteral("360")));
    rig->RunPass();
    ASSERT_TRUE(rig->model.Controls().cmdResetPLSConfig);
    boxes.Clear();

    // Each press refuses the first box that shows no value and takes the focus there; no press
    // puts a value into a box, and the board hears nothing until every box was typed.
    const char* typed[] = {"360", "3", "10", "11", "12", "13", "14", "15", "16", "17"};
    for (int last = 1; last <= 9; ++last) {
        SCOPED_TRACE(last);
        for (int press = 0; press < 2; ++press) {
            sim.ClearLog();
            boxes.Answer(BoxAnswer::Ok);
            rig->model.cmdResetPLSConfig_Click();
            EXPECT_TRUE(HostBytes().empty());
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Last().title, QStringLiteral("Set-up"));
            EXPECT_EQ(rig->model.CurrentFocus(), (Focus{Focus::Kind::CfgBox, last}));
            boxes.Clear();
            for (int i = last; i <= 9; ++i)
                EXPECT_EQ(rig->Cfg(i), QStringLiteral("---")) << i;
        }
        // Esc in the box brings back what it showed, not a number.
        EXPECT_TRUE(rig->model.txtPLS_CFG_KeyPress(last, TimingModel::kKeyEsc));
        EXPECT_EQ(rig->Cfg(last), QStringLiteral("---"));
        // Typing the box gives it a number, so the next round's refusal moves on to box last + 1.
        ASSERT_TRUE(rig->TypeCfg(last, QLatin1String(typed[last])));
    }
    // Eighteen refused presses have left the board at program 2.
    EXPECT_EQ(Pls().Config()[0], 2);

    // Every box typed: the reset sends what they show, which the board then gives back.
    rig->RunPass();
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        sim.ClearLog();
        rig->model.cmdResetPLSConfig_Click();
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(Pls().Config()[0], 3);
        for (int i = 0; i <= 9; ++i)
            EXPECT_EQ(rig->Cfg(i), QLatin1String(typed[i])) << i;
        // Speed compensation k comes from box k + 2, so 10 + k is the text typed there.
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(rig->ctx.gPLS.SpeedComp[static_cast<std::size_t>(k)], 10 + k) << k;
        // Sent once: the configuration is the board's now, and the button is off.
        if (press == 1) {
            EXPECT_TRUE(HostBytes().empty());
        }
        rig->RunPass();
        EXPECT_FALSE(rig->model.Controls().cmdResetPLSConfig);
    }
}

TEST_F(TimingBoardTest, ClearAllRunsTheProgressWindowsJob)
{
    // Yes confirms, after which the progress window's clear-all job runs once through the hook the
    // rig registered.
    boxes.Answer(BoxAnswer::Yes);
    rig->model.cmdClearAll_Click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Clear ALL"));
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("You are about to Clear ALL PLS Channels.    \r\n\r\nDo you wish to continue?"));
    EXPECT_EQ(rig->clearAlls, 1);
    EXPECT_TRUE(Pls().Windows(3).empty());
    for (int ch = 0; ch < 8; ++ch)
        EXPECT_EQ(rig->model.Grid().Cell(RowOf(ch, 0), 1), QStringLiteral("****")) << ch;
}

// The board has window 40–80 on channel 2, which the record lacks. Recall stores it as
// Setpoint{80, 40}, puts its ON in box 2 and hides the recall label afterwards.
TEST_F(TimingBoardTest, RecallAndPulseTrainReadTheChannelBack)
{
    Pls().AddWindow(2, 40, 80);  // behind the window's back
    ASSERT_TRUE(rig->TypeTmg(1, QStringLiteral("2")));
    rig->model.cmdRecallChan_Click();
    EXPECT_EQ(rig->ctx.gPLS.Channel[2], (List{Setpoint{80, 40}}));
    EXPECT_EQ(rig->Tmg(2), QStringLiteral("40"));
    EXPECT_FALSE(rig->model.Controls().lblSetpointRecallVisible);

    ASSERT_TRUE(rig->TypeTmg(2, QStringLiteral("30")));
    ASSERT_TRUE(rig->TypeTmg(3, QStringLiteral("60")));
    ASSERT_TRUE(rig->TypeTmg(4, QStringLiteral("10")));
    rig->model.cmdPulseTrain_Click();
    EXPECT_TRUE(boxes.Boxes().empty());
    // At scale 360, windows of 30 + 60 = 90 fit 4 times, and box 5's maximum of 3 is the last of
    // pairs 0 to 3.
    EXPECT_EQ(rig->ctx.gPLS.Channel[2]->size(), 4);  // 360 / (30 + 60)
    // The refresh reads the configuration again; the boxes keep what the train was sent with.
    for (const auto& [box, text] : {std::pair{1, "2"}, {2, "30"}, {3, "60"}, {4, "10"}})
        EXPECT_EQ(rig->Tmg(box), QLatin1String(text)) << box;
    EXPECT_EQ(rig->model.Controls().txtTmg[5].maximum, 3);

    // A train that does not divide the scale: the link's box, then the window's.
    ASSERT_TRUE(rig->TypeTmg(1, QStringLiteral("2")));
    ASSERT_TRUE(rig->TypeTmg(2, QStringLiteral("25")));
    ASSERT_TRUE(rig->TypeTmg(3, QStringLiteral("60")));
    ASSERT_TRUE(rig->TypeTmg(4, QStringLiteral("10")));
    boxes.Answer(BoxAnswer::Ok);
    boxes.Answer(BoxAnswer::Ok);
    rig->model.cmdPulseTrain_Click();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Pulse Train"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Unable to Successfully Program Pulse Train for Channel CH2."));
    EXPECT_TRUE(rig->Observe().editing);
}

// The channels that the host's recall, setpoint and pulse-train commands named.
std::vector<int> NamedChannels(const std::vector<std::uint8_t>& bytes)
{
    // A channel is the byte after one of these three command codes when the code follows an
    // attention byte; i + 2 < size keeps that byte inside the log.
    constexpr std::uint8_t kRecallCommand = 9;
    std::vector<int> channels;
    for (std::size_t i = 0; i + 2 < bytes.size(); ++i) {
        const std::uint8_t command = bytes[i + 1];
        if (bytes[i] == kAttention
            && (command == kRecallCommand || command == kSetpointCommand || command == kPulseTrainCommand))
            channels.push_back(bytes[i + 2]);
    }
    return channels;
}

// Every channel command pressed twice on CH05, the monitor reading between the presses: the
// second press sends the channel and the values the user typed before the first, or is refused.
struct TwiceCase {
    const char* name;
    void (TimingModel::*click)();
    std::vector<std::pair<int, const char*>> typed;  // channel box and its text
    std::uint8_t command;                            // of the commands compared
    std::vector<ChannelCommand> sent;                // by the first press, and by the second
    const char* refusal = nullptr;                   // the title of the second press's refusal
};

// Lets gtest print a failing case by its name instead of by its bytes.
void PrintTo(const TwiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimingTwiceTest : public TimingBoardTest, public ::testing::WithParamInterface<TwiceCase> {};

// The boxes are typed once, and each press runs on what they then show. A pass runs after each
// press, so the monitor's reads fall between the two presses; after it the editing group must be
// open again, with every poll suspension resumed and box 1 still reading 5.
TEST_P(TimingTwiceTest, TheSecondPressSendsWhatWasTypedOrIsRefused)
{
    const TwiceCase& c = GetParam();
    for (const auto& [box, text] : c.typed)
        ASSERT_TRUE(rig->TypeTmg(box, QLatin1String(text))) << box;
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press == 0 ? "first press" : "second press");
        const bool refused = press == 1 && c.refusal;
        // Clear Channel asks first, so a Yes is queued for each of its presses.
        if (c.click == &TimingModel::cmdClearChan_Click)
            boxes.Answer(BoxAnswer::Yes);
        if (refused)
            boxes.Answer(BoxAnswer::Ok);
        sim.ClearLog();
        (rig->model.*c.click)();
        const std::vector<std::uint8_t> bytes = HostBytes();
        if (refused) {
            EXPECT_EQ(boxes.Last().title, QLatin1String(c.refusal));
            EXPECT_TRUE(bytes.empty());
        } else {
            EXPECT_EQ(ChannelCommands(bytes, 5, c.command), c.sent);
            // Every press that is not refused names at least one channel, even Recall, whose
            // expected setpoint commands are none.
            EXPECT_FALSE(NamedChannels(bytes).empty());
        }
        for (int channel : NamedChannels(bytes))
            EXPECT_EQ(channel, 5);
        EXPECT_EQ(rig->Tmg(1), QStringLiteral("5"));
        EXPECT_EQ(rig->poll.held, 0);
        boxes.Clear();
        rig->RunPass();
        ASSERT_TRUE(rig->Observe().editing);
    }
}

// The pulse-train command carries box 4's 10 first and packs OFF and ON as 60 × 256 + 30 = 15390.
// Adding 300–330 a second time is refused, with "Add Setpoint" as the box title. Adjust with box 5
// at 0 replaces channel 5's only window, and Recall sends no setpoint command.
INSTANTIATE_TEST_SUITE_P(
    ChannelCommands, TimingTwiceTest,
    ::testing::Values(
        TwiceCase{"PulseTrain", &TimingModel::cmdPulseTrain_Click, {{1, "5"}, {2, "30"}, {3, "60"}, {4, "10"}},
                  kPulseTrainCommand, {{5, 10, 60 * 256 + 30, 0}}},
        TwiceCase{"AddSetpoint", &TimingModel::cmdAddSetpoint_Click, {{1, "5"}, {2, "300"}, {3, "330"}},
                  kSetpointCommand, {{5, 300, 330, 1}}, "Add Setpoint"},
        TwiceCase{"AdjustSetpoint", &TimingModel::cmdAdjustSetpoint_Click, {{1, "5"}, {5, "0"}, {2, "300"}, {3, "330"}},
                  kSetpointCommand, {{5, 0, 0, 0}, {5, 300, 330, 1}}},
        TwiceCase{"ClearChannel", &TimingModel::cmdClearChan_Click, {{1, "5"}}, kSetpointCommand, {{5, 0, 0, 0}}},
        TwiceCase{"RecallChannel", &TimingModel::cmdRecallChan_Click, {{1, "5"}}, kSetpointCommand, {}}),
    [](const auto& info) { return std::string(info.param.name); });


// A command clicked while the focus is still in the channel or setpoint box the user just typed
// in: leaving the box shows that channel's or pair's window in ON and OFF, so the click sends
// nothing; the second click sends what the boxes then show (and, where the user typed the window
// again, that).
struct LeftByClickCase {
    const char* name;
    void (TimingModel::*click)();
    std::vector<std::pair<int, const char*>> before;  // typed, each box left
    std::pair<int, const char*> left;                 // typed, the focus still in it
    std::pair<const char*, const char*> shown;        // ON and OFF after the dropped click
    std::vector<std::pair<int, const char*>> again;   // typed before the second click
    int channel;
    std::uint8_t command;
    std::vector<ChannelCommand> sent;  // by the second click
};

void PrintTo(const LeftByClickCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimingLeftByClickTest : public TimingBoardTest, public ::testing::WithParamInterface<LeftByClickCase> {};

// The focus goes into the box and its text is set without leaving it. The click's focus change
// then fills ON and OFF from the channel or pair just typed, and that click sends nothing and
// shows no box.
TEST_P(TimingLeftByClickTest, TheClickSendsNothingAndTheSecondSendsWhatIsShown)
{
    const LeftByClickCase& c = GetParam();
    for (const auto& [box, text] : c.before)
        ASSERT_TRUE(rig->TypeTmg(box, QLatin1String(text))) << box;
    ASSERT_TRUE(rig->model.FocusTo({Focus::Kind::TmgBox, c.left.first}));
    rig->model.SetTmgText(c.left.first, QLatin1String(c.left.second));
    sim.ClearLog();
    (rig->model.*c.click)();
    EXPECT_TRUE(HostBytes().empty());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(rig->Tmg(2), QLatin1String(c.shown.first));
    EXPECT_EQ(rig->Tmg(3), QLatin1String(c.shown.second));
    EXPECT_EQ(rig->poll.held, 0);

    for (const auto& [box, text] : c.again)
        ASSERT_TRUE(rig->TypeTmg(box, QLatin1String(text))) << box;
    // Clear Channel's confirmation is answered only for the second click, the first having sent
    // nothing.
    if (c.click == &TimingModel::cmdClearChan_Click)
        boxes.Answer(BoxAnswer::Yes);
    (rig->model.*c.click)();
    const std::vector<std::uint8_t> bytes = HostBytes();
    EXPECT_EQ(ChannelCommands(bytes, c.channel, c.command), c.sent);
    for (int named : NamedChannels(bytes))
        EXPECT_EQ(named, c.channel);
}

// In every case the dropped click shows the window of the channel or pair typed last: 10–50 for
// channels 5 and 6, and 100–200 for pair 1 of channel 3. The add case types 300–330 again before
// its second click, so that window is added. The pulse train is sent with OFF 50 and ON 10 packed
// as 50 × 256 + 10.
INSTANTIATE_TEST_SUITE_P(
    ChannelCommands, TimingLeftByClickTest,
    ::testing::Values(
        LeftByClickCase{"AdjustAfterANewChannel", &TimingModel::cmdAdjustSetpoint_Click, {{2, "15"}, {3, "25"}},
                        {1, "6"}, {"10", "50"}, {}, 6, kSetpointCommand, {{6, 0, 0, 0}, {6, 10, 50, 1}}},
        LeftByClickCase{"AdjustAfterANewSetpointNumber", &TimingModel::cmdAdjustSetpoint_Click,
                        {{1, "3"}, {2, "250"}, {3, "300"}}, {5, "1"}, {"100", "200"}, {}, 3, kSetpointCommand,
                        {{3, 0, 0, 0}, {3, 10, 50, 1}, {3, 100, 200, 1}}},
        LeftByClickCase{"AddAfterANewChannel", &TimingModel::cmdAddSetpoint_Click, {{2, "300"}, {3, "330"}},
                        {1, "5"}, {"10", "50"}, {{2, "300"}, {3, "330"}}, 5, kSetpointCommand, {{5, 300, 330, 1}}},
        LeftByClickCase{"PulseTrainAfterANewChannel", &TimingModel::cmdPulseTrain_Click,
                        {{2, "30"}, {3, "60"}, {4, "10"}}, {1, "5"}, {"10", "50"}, {}, 5, kPulseTrainCommand,
                        {{5, 10, 50 * 256 + 10, 0}}},
        LeftByClickCase{"ClearChannelAfterANewChannel", &TimingModel::cmdClearChan_Click, {{2, "15"}, {3, "25"}},
                        {1, "6"}, {"10", "50"}, {}, 6, kSetpointCommand, {{6, 0, 0, 0}}},
        LeftByClickCase{"ClearChannelAfterANewSetpointNumber", &TimingModel::cmdClearChan_Click,
                        {{1, "3"}, {2, "250"}, {3, "300"}}, {5, "1"}, {"100", "200"}, {}, 3, kSetpointCommand,
                        {{3, 0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Tabbing through the channel and setpoint boxes without typing leaves ON and OFF as typed, and
// Adjust, pressed twice, sends them.
TEST_F(TimingBoardTest, BoxesTabbedThroughKeepTheWindowTyped)
{
    ASSERT_TRUE(rig->TypeTmg(1, QStringLiteral("5")));
    ASSERT_TRUE(rig->TypeTmg(2, QStringLiteral("15")));
    ASSERT_TRUE(rig->TypeTmg(3, QStringLiteral("25")));
    // The focus enters box 1 and then box 5 and leaves each without a change of text, so ON and
    // OFF keep 15 and 25, unlike the cases where the text was set.
    for (int box : {1, 5}) {
        SCOPED_TRACE(box);
        ASSERT_TRUE(rig->model.FocusTo({Focus::Kind::TmgBox, box}));
        ASSERT_TRUE(rig->model.FocusTo({Focus::Kind::Default}));
        EXPECT_EQ(rig->Tmg(2), QStringLiteral("15"));
        EXPECT_EQ(rig->Tmg(3), QStringLiteral("25"));
    }
    // Both presses send the same clear of channel 5 and then window 15–25.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        sim.ClearLog();
        rig->model.cmdAdjustSetpoint_Click();
        EXPECT_EQ(ChannelCommands(HostBytes(), 5, kSetpointCommand),
                  (std::vector<ChannelCommand>{{5, 0, 0, 0}, {5, 15, 25, 1}}));
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

}  // namespace
