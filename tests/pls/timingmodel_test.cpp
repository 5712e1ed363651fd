// The PLS timing window's logic over the scripted port, with the simulated board's PLS model (or
// a script of replies) at the far end.
#include "tests/pls/timingfixture.h"

#include "link/boardtable.h"
#include "link/utilities.h"
#include "platform/numericsetupfield.h"

#include <algorithm>

namespace {

using Groups = TimingRig::Groups;
using Focus = TimingModel::Focus;
using Setpoint = PLSRecord::Setpoint;
using List = PLSRecord::SetpointList;

// Setpoint keeps the off value at index 0 and the on value at index 1, so Pair takes them in on,
// off order and swaps them; the tests later read the ON box against front()[1].
Setpoint Pair(int on, int off)
{
    return Setpoint{static_cast<qint16>(off), static_cast<qint16>(on)};
}

// kSetup is the title of the range box a refused configuration box shows, and kResolver the title
// of the one a refused timing box shows, including the channel box.
const QString kSetup = QStringLiteral("Set-up");
const QString kResolver = QStringLiteral("Resolver Offset");

// ---- Board list, activation and closing ----

TEST_F(TimingTest, APlcProgramSelectsTheFourThousandFamily)
{
    rig.Open('3');  // a PLC board
    const TimingControls& c = rig.model.Controls();
    // The PLC program puts the list on entry 5 and the index at 69, shows family frames 0 and 1,
    // hides frames 5 to 7, and moves the reset control to 6840.
    EXPECT_EQ(c.cboTargetBoard, 5);
    EXPECT_EQ(rig.ctx.gTargetboardIndex, 69);
    EXPECT_TRUE(c.fraTmg[0].visible);
    EXPECT_TRUE(c.fraTmg[1].visible);
    for (int frame : {5, 6, 7})
        EXPECT_FALSE(c.fraTmg[static_cast<std::size_t>(frame)].visible) << frame;
    EXPECT_EQ(c.resetTop, 6840);

    // The program's project file is missing: code 68, the same entry.
    rig.model.Form_Unload();
    rig.browser.file = QStringLiteral("Gone.kpf");
    // The index is set to 55 first, so the check below shows that activation writes 69 again
    // rather than leaving the old value in place.
    rig.ctx.gTargetboardIndex = 55;
    rig.model.Form_Activate();
    EXPECT_EQ(rig.model.Controls().cboTargetBoard, 5);
    EXPECT_EQ(rig.ctx.gTargetboardIndex, 69);
}

TEST_F(TimingTest, ChangingTheBoardOffLineSwapsTheFamilyFrames)
{
    // Off-line, choosing list entry 0 swaps the frames: 0 and 1 hide, 5 to 7 show, and the reset
    // control moves to 7860.
    Board4096(8);
    rig.Open('E');
    rig.RunPass();
    rig.model.cboTargetBoard_Click(0);  // "K7316"
    const TimingControls& c = rig.model.Controls();
    EXPECT_FALSE(c.fraTmg[0].visible);
    EXPECT_FALSE(c.fraTmg[1].visible);
    for (int frame : {5, 6, 7})
        EXPECT_TRUE(c.fraTmg[static_cast<std::size_t>(frame)].visible) << frame;
    EXPECT_EQ(c.resetTop, 7860);
    // Entry 0 of the timing board table is "K7316", and choosing it sets the index to 55.
    EXPECT_EQ(rig.ctx.gTargetboardIndex, 55);
    EXPECT_EQ(BoardTable::TimingBoards()[0].text, QStringLiteral("K7316"));

    // On-line the list is locked.
    GoOnline();
    rig.RunPass();
    // An on-line click on entry 5 is ignored: the list stays on entry 0 and the index stays at 55.
    rig.model.cboTargetBoard_Click(5);
    EXPECT_EQ(rig.model.Controls().cboTargetBoard, 0);
    EXPECT_EQ(rig.ctx.gTargetboardIndex, 55);
}

TEST_F(TimingTest, ThirtyTwoChannelsOpenForTheR6316OnlyWithTheConfiguration)
{
    Pls().SetFamily(boardsim::PlsFamily::k512);
    rig.Open('@');  // code 64, "R6316"
    EXPECT_EQ(rig.model.Controls().cboTargetBoard, 4);
    EXPECT_TRUE(rig.model.Controls().fraTmg[5].visible);
    // The second R6 channel option stays disabled off-line and on-line while turning, and is
    // enabled only once the board reads RPM 0.
    EXPECT_FALSE(rig.model.Controls().optR6PlsChan[1].enabled);
    rig.RunPass();
    GoOnline();
    Pls().Write(boardsim::PlsParameter::Rpm, 1200);
    rig.RunPass();
    EXPECT_FALSE(rig.model.Controls().optR6PlsChan[1].enabled);
    Pls().Write(boardsim::PlsParameter::Rpm, 0);
    rig.RunPass();
    EXPECT_TRUE(rig.model.Controls().optR6PlsChan[1].enabled);
    EXPECT_TRUE(rig.model.Controls().optR6PlsChan[0].enabled);
}

TEST_F(TimingTest, ReopeningEmptiesTheRecordAndTakesTheBrowsersBoardAgain)
{
    rig.Open('E');
    // Non-default values go in first, so the checks can tell which activation keeps them and which
    // clears them.
    rig.ctx.gPLS.NumChannels = 12;
    rig.ctx.gPLSUploadComplete = true;
    rig.model.Form_Activate();  // a later activation keeps both
    EXPECT_EQ(rig.ctx.gPLS.NumChannels, 12);
    rig.model.Form_Unload();
    EXPECT_FALSE(rig.model.Running());
    // After Form_Unload the monitor is not running, and a step reports Ended instead of touching
    // the port.
    EXPECT_EQ(rig.model.RunPLSMonitorStep(), TimingModel::StepResult::Ended);
    rig.model.Form_Load();
    rig.Open('?');  // code 63, "R6313"
    // Form_Load followed by opening returns the whole record to its default, takes the browser's
    // board (63, entry 3) and leaves the upload flag as it was.
    EXPECT_EQ(rig.ctx.gPLS, PLSRecord{});
    EXPECT_EQ(rig.ctx.gTargetboardIndex, 63);
    EXPECT_EQ(rig.model.Controls().cboTargetBoard, 3);
    EXPECT_TRUE(rig.ctx.gPLSUploadComplete);
}

// ---- The monitor's passes and the changed-configuration interlock ----

enum class Act {
    None,
    GoOnline,
    GoOffline,
    Rpm0,
    Rpm1200,
    ChangeProgram,
    RestoreProgram,
    Reset,
    LinkFails,
    ShellUploaded,
    Reopen,
    TypeInOnBox,
    SetOffsetWhileTurning,
    StartsUnderTheOffsetQuestion,
};

// One step of a sequence: the action, the five control groups expected after the pass, and the
// upload count expected by then.
struct Pass {
    Act act;
    Groups expected;
    // Uploads counted since the window opened, not per pass, so a sequence repeats the same number
    // until another upload happens.
    int uploads;
    const char* onBox = nullptr;  // what channel box 2 shows after the pass, where it matters
};

struct InterlockCase {
    const char* name;
    std::vector<Pass> passes;
};

// Groups are compared field by field in the order boardChoice, config, offset, reset, editing;
// off-line only the board choice is open.
constexpr Groups kOffline{true, false, false, false, false};
// Stopped on-line, the configuration, the offset and editing are open, and the reset stays closed.
constexpr Groups kStopped{false, true, true, false, true};
// Turning, only editing stays open.
constexpr Groups kTurning{false, false, false, false, true};
// A configuration that differs from the board's opens the reset, keeps the configuration open and
// locks the offset and editing.
constexpr Groups kChanged{false, true, false, true, false};
// Every group closed: the configuration changed and the machine turns, so even the reset stays
// off.
constexpr Groups kLocked{false, false, false, false, false};

// Every sequence starts from the same window: 8 channels, program 2, opened on the 'E' board, with
// the link still off-line.
class TimingInterlockTest : public TimingTest, public ::testing::WithParamInterface<InterlockCase> {
protected:
    void SetUp() override
    {
        // Program 2 is the board's, so ChangeProgram's "5" makes the configuration differ and
        // RestoreProgram's "2" makes it match again.
        Board4096(8, 2);
        rig.Open('E');
    }

    void Do(Act act)
    {
        switch (act) {
        case Act::None: break;
        case Act::GoOnline: GoOnline(); break;
        case Act::Rpm0: Pls().Write(boardsim::PlsParameter::Rpm, 0); break;
        case Act::Rpm1200: Pls().Write(boardsim::PlsParameter::Rpm, 1200); break;
        // Typing into program box 1 has to be accepted, or the rest of the sequence would test
        // nothing.
        case Act::ChangeProgram: ASSERT_TRUE(rig.TypeCfg(1, QStringLiteral("5"))); break;
        case Act::RestoreProgram: ASSERT_TRUE(rig.TypeCfg(1, QStringLiteral("2"))); break;
        case Act::Reset: rig.model.cmdResetPLSConfig_Click(); break;
        case Act::LinkFails:
            // A silent board makes the next exchange fail, and the Cancel answers the box that
            // failure raises.
            board.silent = true;
            boxes.Answer(BoxAnswer::Cancel);
            break;
        case Act::ShellUploaded:
            // The shell puts the link on-line, uploads and sets the flag.
            GoOnline();
            // The job's upload is not added to rig.uploads, which is why ShellUploadIsNotRepeated
            // still expects 0 after it.
            rig.jobs->UploadPLSConfiguration(rig.wait);
            rig.ctx.gPLSUploadComplete = true;
            break;
        case Act::GoOffline:
            // As View > Offline Data does.
            rig.ctx.gRSComm.OnlineMode = false;
            Utilities::UpdateCommMode(rig.ctx.gRSComm, port, nullptr);
            break;
        case Act::Reopen:
            // The window closed and opened again while the link stays as it is.
            rig.model.Form_Unload();
            rig.model.Form_Load();
            rig.Open('E');
            break;
        case Act::TypeInOnBox:
            // The user is typing into the ON box and has not left it.
            ASSERT_TRUE(rig.model.FocusTo({Focus::Kind::TmgBox, 2}));
            rig.model.SetTmgText(2, QStringLiteral("25"));
            break;
        case Act::SetOffsetWhileTurning:
            // The offset open while the machine turns, as a window opened on-line and turning had
            // it; the user sets the offset.
            rig.model.UnlockOffsetControls();
            rig.model.SetTmgText(0, QStringLiteral("10"));
            boxes.Answer(BoxAnswer::Yes);
            boxes.Answer(BoxAnswer::Ok);
            SetOffsetWritesNothing();
            break;
        case Act::StartsUnderTheOffsetQuestion:
            // The user sets the offset of a standing machine, which starts while the question is open.
            ASSERT_TRUE(rig.TypeTmg(0, QStringLiteral("10")));
            // The hook runs while a box is shown and starts the machine only under the Set Offset
            // question. It is removed after the command, so later boxes leave the RPM alone.
            boxes.WhileShown([this] {
                if (boxes.Last().title == QStringLiteral("Set Offset") && boxes.Last().icon == BoxIcon::Question)
                    Pls().Write(boardsim::PlsParameter::Rpm, 1200);
            });
            boxes.Answer(BoxAnswer::Yes);
            boxes.Answer(BoxAnswer::Ok);
            SetOffsetWritesNothing();
            boxes.WhileShown({});
            break;
        }
    }

    // Set Offset answered Yes with the machine turning: a box says so, nothing is written, and
    // the offset and the configuration close at once.
    void SetOffsetWritesNothing()
    {
        // Clearing the port and the boxes first makes the search and the count below cover only
        // this one click.
        port.ClearWritten();
        boxes.Clear();
        rig.model.cmdSetOffset_Click();
        // The test only looks for this byte pair anywhere in what was written; finding it would
        // mean the offset reached the board.
        const std::vector<std::uint8_t> setOffset{0xFF, 42};
        EXPECT_EQ(std::search(port.Written().begin(), port.Written().end(), setOffset.begin(), setOffset.end()),
                  port.Written().end());
        // Two boxes: the Set Offset question answered Yes, then the warning answered Ok.
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Set Offset"));
        EXPECT_EQ(boxes.Last().text, QStringLiteral("The machine is turning. The Resolver Offset was not changed."));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Warning);
        EXPECT_EQ(rig.Observe(), kTurning);
        // The offset box goes back to "-" while the panel still reads RPM 1200, so the offset is
        // closed at once, not on a later pass.
        EXPECT_EQ(rig.Tmg(0), QStringLiteral("-"));
        EXPECT_EQ(rig.Panel(0), QStringLiteral("RPM: 1200"));
    }
};

TEST_P(TimingInterlockTest, PassAfterPass)
{
    const std::vector<Pass>& passes = GetParam().passes;
    // Passes run in order on one window, so each expectation depends on every action before it.
    for (std::size_t i = 0; i < passes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "pass " << i);
        Do(passes[i].act);
        rig.RunPass();
        const Groups seen = rig.Observe();
        EXPECT_EQ(seen.boardChoice, passes[i].expected.boardChoice);
        EXPECT_EQ(seen.config, passes[i].expected.config);
        EXPECT_EQ(seen.offset, passes[i].expected.offset);
        EXPECT_EQ(seen.reset, passes[i].expected.reset);
        EXPECT_EQ(seen.editing, passes[i].expected.editing);
        EXPECT_EQ(rig.uploads, passes[i].uploads);
        // After every pass nothing may still hold the board; a count above 0 would make later
        // monitor steps skip.
        EXPECT_EQ(rig.poll.held, 0);
        // onBox is checked only where it is set, here to show whether text typed in box 2 survives
        // going off-line.
        if (passes[i].onBox) {
            EXPECT_EQ(rig.Tmg(2), QLatin1String(passes[i].onBox));
        }
    }
}

// Each case name becomes the test's suffix through the name generator at the end.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TimingInterlockTest,
    ::testing::Values(
        InterlockCase{"OnLineUploadsOnce", {{Act::None, kOffline, 0}, {Act::GoOnline, kStopped, 1}, {Act::None, kStopped, 1}}},
        InterlockCase{"TurningClosesStoppingOpens",
                      {{Act::GoOnline, kStopped, 1}, {Act::Rpm1200, kTurning, 1}, {Act::None, kTurning, 1},
                       {Act::Rpm0, kStopped, 1}}},
        InterlockCase{"TurningFromTheStart", {{Act::Rpm1200, kOffline, 0}, {Act::GoOnline, kTurning, 1}}},
        InterlockCase{"ChangedProgramLocksEditingUntilTypedBack",
                      {{Act::GoOnline, kStopped, 1}, {Act::ChangeProgram, kChanged, 1}, {Act::None, kChanged, 1},
                       {Act::RestoreProgram, kStopped, 1}}},
        InterlockCase{"ResetSendsTheChangeAndUploadsAgain",
                      {{Act::GoOnline, kStopped, 1}, {Act::ChangeProgram, kChanged, 1}, {Act::Reset, kStopped, 2},
                       {Act::None, kStopped, 2}}},
        InterlockCase{"ChangedWhileTurningKeepsTheResetOff",
                      {{Act::GoOnline, kStopped, 1}, {Act::ChangeProgram, kChanged, 1}, {Act::Rpm1200, kLocked, 1}}},
        InterlockCase{"LinkFailureGoesOffLine",
                      {{Act::GoOnline, kStopped, 1}, {Act::LinkFails, kOffline, 1}, {Act::None, kOffline, 1}}},
        InterlockCase{"ShellUploadIsNotRepeated", {{Act::None, kOffline, 0}, {Act::ShellUploaded, kStopped, 0}}},
        InterlockCase{"OpenedOnLineWhileTurningKeepsTheOffsetLocked",
                      {{Act::GoOnline, kStopped, 1}, {Act::Rpm1200, kTurning, 1}, {Act::Reopen, kTurning, 2},
                       {Act::None, kTurning, 2}, {Act::Rpm0, kStopped, 2}}},
        InterlockCase{"SetOffsetWhileTurningWritesNothing",
                      {{Act::GoOnline, kStopped, 1}, {Act::Rpm1200, kTurning, 1},
                       {Act::SetOffsetWhileTurning, kTurning, 1}, {Act::None, kTurning, 1}, {Act::Rpm0, kStopped, 1}}},
        InterlockCase{"MachineStartsUnderTheOffsetQuestion",
                      {{Act::GoOnline, kStopped, 1}, {Act::StartsUnderTheOffsetQuestion, kTurning, 1},
                       {Act::None, kTurning, 1}, {Act::Rpm0, kStopped, 1}}},
        InterlockCase{"GoingOffLineInABoxChecksNothingTheWindowWrote",
                      {{Act::GoOnline, kStopped, 1}, {Act::TypeInOnBox, kStopped, 1, "25"},
                       {Act::GoOffline, kOffline, 1, "-"}, {Act::GoOnline, kStopped, 2}}},
        InterlockCase{"ALinkFailureInABoxChecksNothingTheWindowWrote",
                      {{Act::GoOnline, kStopped, 1}, {Act::TypeInOnBox, kStopped, 1, "25"},
                       {Act::LinkFails, kOffline, 1, "-"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimingTest, GoingOnLineRunsTheSetUpWithOneUploadAndThePanels)
{
    Board4096(8, 2);
    // The simulated board gets offset 12 and one window on channel 1 before opening, so the set-up
    // has something to read.
    Pls().Write(boardsim::PlsParameter::Offset, 12);
    Pls().AddWindow(1, 30, 90);
    rig.Open('E');
    rig.RunPass();
    // Off-line the panels and boxes show dashes and the status is disabled.
    EXPECT_EQ(rig.Panel(0), QStringLiteral("RPM: -"));
    EXPECT_EQ(rig.Panel(3), QStringLiteral("Scale: -"));
    EXPECT_EQ(rig.Cfg(0), QStringLiteral("-"));
    EXPECT_EQ(rig.Tmg(5), QStringLiteral("-"));
    EXPECT_FALSE(rig.model.Controls().statusEnabled);

    GoOnline();
    rig.RunPass();
    // Going on-line runs exactly one upload; the first-pass flag is set and the upload flag is
    // not.
    EXPECT_EQ(rig.uploads, 1);
    EXPECT_TRUE(rig.ctx.gFirstPassOnline);
    EXPECT_FALSE(rig.ctx.gPLSUploadComplete);
    EXPECT_TRUE(rig.model.Controls().statusEnabled);
    EXPECT_EQ(rig.Panel(0), QStringLiteral("RPM: 0"));
    EXPECT_EQ(rig.Panel(2), QStringLiteral("Offset:  12"));
    EXPECT_EQ(rig.Panel(3), QStringLiteral("Scale: 360"));
    EXPECT_EQ(rig.Cfg(0), QStringLiteral("360"));
    EXPECT_EQ(rig.Cfg(1), QStringLiteral("2"));
    EXPECT_TRUE(rig.model.Controls().optPlsChan[0].checked);
    EXPECT_EQ(rig.ctx.gPLS.Channel[1], (List{Pair(30, 90)}));
    EXPECT_EQ(rig.model.Grid().Cell(3, 0), QStringLiteral("CH1"));
    EXPECT_EQ(rig.model.Grid().Cell(3, 1), QStringLiteral("30"));
    // The set-up moved the grid to row 1 (CH0's empty pair) and gave it the focus, then cmdDefault.
    EXPECT_EQ(rig.model.Controls().gridRow, 1);
    EXPECT_EQ(rig.Tmg(1), QStringLiteral("0"));
    EXPECT_EQ(rig.Tmg(0), QStringLiteral("0"));  // the stop edge opened the offset
    // The ON box's maximum is the scale factor minus one: 360 gives 359.
    EXPECT_EQ(rig.model.Controls().txtTmg[2].maximum, 359);
    EXPECT_EQ(rig.model.TakeFocusRequest()->kind, Focus::Kind::Default);

    // The machine runs: the offset box shows "-", the position is not read.
    Pls().Write(boardsim::PlsParameter::Rpm, 1200);
    rig.RunPass();
    EXPECT_EQ(rig.Panel(0), QStringLiteral("RPM: 1200"));
    EXPECT_EQ(rig.Panel(1), QStringLiteral("Position: 888"));
    EXPECT_EQ(rig.Tmg(0), QStringLiteral("-"));
}

TEST_F(TimingTest, ALinkFailureShowsTheOffLineStateOnce)
{
    Board4096(8);
    OnlineStopped();
    // Any focus request left over from opening is taken here, so the request checked below can
    // only come from the failure.
    rig.model.TakeFocusRequest();
    board.silent = true;
    boxes.Answer(BoxAnswer::Cancel);
    rig.RunPass();
    EXPECT_FALSE(rig.ctx.gRSComm.OnlineMode);
    EXPECT_FALSE(rig.ctx.gFirstPassOnline);
    EXPECT_FALSE(rig.ctx.gPLSUploadComplete);
    EXPECT_EQ(rig.Panel(0), QStringLiteral("RPM: -"));
    // The failure asks for focus once; the next pass finds the window already off-line and asks
    // for nothing.
    ASSERT_TRUE(rig.model.TakeFocusRequest());
    rig.RunPass();
    EXPECT_FALSE(rig.model.TakeFocusRequest());  // not shown again
    // Off-line the monitor step reports Idle.
    EXPECT_EQ(rig.model.RunPLSMonitorStep(), TimingModel::StepResult::Idle);
}

TEST_F(TimingTest, TheShellsUploadIsNotRepeatedAndItsFlagIsCleared)
{
    Board4096(8);
    rig.Open('E');
    rig.RunPass();
    GoOnline();
    rig.jobs->UploadPLSConfiguration(rig.wait);
    rig.ctx.gPLSUploadComplete = true;
    rig.RunPass();
    // The window's pass sees the shell's upload, does not upload again, and clears the shell's
    // flag.
    EXPECT_EQ(rig.uploads, 0);
    EXPECT_FALSE(rig.ctx.gPLSUploadComplete);
    EXPECT_TRUE(rig.ctx.gFirstPassOnline);
}

TEST_F(TimingTest, AFailedUploadLeavesEditingLockedAndGoesOffLine)
{
    Board4096(8);
    rig.Open('E');
    rig.RunPass();
    GoOnline();
    board.silent = true;
    boxes.Answer(BoxAnswer::Cancel);
    rig.RunPass();
    // The failed upload still counts, and the first-pass flag stays false, so editing never opens.
    EXPECT_EQ(rig.uploads, 1);
    EXPECT_FALSE(rig.ctx.gFirstPassOnline);
    EXPECT_FALSE(rig.Observe().editing);
    rig.RunPass();
    // On the next pass the failure has taken the window fully off-line.
    EXPECT_EQ(rig.Observe(), kOffline);
}

TEST_F(TimingTest, StepsWaitWhileOtherWorkHoldsTheBoard)
{
    Board4096(8);
    OnlineStopped();
    port.ClearWritten();
    rig.poll.held = 1;  // a command or a job of another window
    // While another holder has the board, the step reports Skipped instead of reading.
    EXPECT_EQ(rig.model.RunPLSMonitorStep(), TimingModel::StepResult::Skipped);
    rig.poll.held = 0;
    // Inside a box of one of the window's own commands the step stays away too.
    boxes.WhileShown([&] {
        EXPECT_EQ(rig.model.RunPLSMonitorStep(), TimingModel::StepResult::Skipped);
        EXPECT_GT(rig.poll.held, 0);
    });
    // No is the answer to Clear All's question; the box is shown while the window's own command
    // holds the board, and the step inside it skips.
    boxes.Answer(BoxAnswer::No);
    rig.model.cmdClearAll_Click();
    boxes.WhileShown({});
    // The No answer writes nothing to the port, and the hold is released once the command returns.
    EXPECT_TRUE(port.Written().empty());
    EXPECT_EQ(rig.poll.held, 0);
    EXPECT_EQ(rig.model.RunPLSMonitorStep(), TimingModel::StepResult::Read);
}

TEST_F(TimingTest, ALoopThatReadsAgainStartsItsRoundOverAndSeesTheMachineStart)
{
    Board4096(8);
    OnlineStopped();
    ASSERT_EQ(rig.Observe(), kStopped);
    // The round's RPM read is done when another window's loop takes over; the machine starts.
    ASSERT_EQ(rig.model.RunPLSMonitorStep(), TimingModel::StepResult::Read);
    ASSERT_FALSE(rig.model.BetweenPasses());
    Pls().Write(boardsim::PlsParameter::Rpm, 1200);
    rig.model.RunPLSMonitorHeldStep();  // on-line: nothing to do without the board
    // Resuming starts the round over, so the next pass reads the RPM again and sees 1200, not the
    // stopped value read before.
    rig.model.ResumePLSMonitor();
    rig.RunPass();
    EXPECT_EQ(rig.Observe(), kTurning);
    EXPECT_EQ(rig.Panel(0), QStringLiteral("RPM: 1200"));
}

TEST_F(TimingTest, AnArrowWaitsForTheCheckOfTheBoxTheFocusLeaves)
{
    // 16 channels at scale 360, program 1: the channel box steps up to 17, the program box to 3.
    Board4096(16, 1);
    OnlineStopped();
    boxes.Clear();
    // Each case: the box left holding a refused text, the title of that box's range message, which
    // arrow is pressed, and the text the arrow's box must keep.
    const struct {
        const char* name;
        Focus left;         // the box holding a text it refuses
        const char* title;  // of its range box
        bool cfgArrow;      // the arrow pressed: of program box 1, else of channel box 1
        const char* shown;  // the arrow's box keeps its text
    } cases[] = {
        {"program box's arrow", {Focus::Kind::TmgBox, 2}, "Resolver Offset", true, "1"},
        {"channel box's arrow", {Focus::Kind::CfgBox, 0}, "Set-up", false, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The channel box is put back to 7 at the start of each case, so the arrow's effect shows
        // against a known text.
        rig.model.SetTmgText(1, QStringLiteral("7"));
        ASSERT_TRUE(rig.model.FocusTo(c.left));
        if (c.left.kind == Focus::Kind::CfgBox)
            rig.model.SetCfgText(c.left.index, QStringLiteral("99999"));
        else
            rig.model.SetTmgText(c.left.index, QStringLiteral("99999"));
        // The Ok answers the range box the refused text raises when the arrow asks to leave the
        // box.
        boxes.Answer(BoxAnswer::Ok);
        if (c.cfgArrow)
            rig.model.StepCfgBox(1, 1);
        else
            rig.model.StepTmgBox(1, 1);
        // Only the range box appears; focus stays on the refused box, the arrow's box keeps its
        // text and the program is unchanged.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, QLatin1String(c.title));
        EXPECT_EQ(rig.model.CurrentFocus(), c.left);
        EXPECT_EQ(c.cfgArrow ? rig.Cfg(1) : rig.Tmg(1), QLatin1String(c.shown));
        EXPECT_EQ(rig.ctx.gPLS.PLSProgram, 1);
        boxes.Clear();
        // Moving focus to Default before the next case clears the refused state.
        ASSERT_TRUE(rig.model.FocusTo({Focus::Kind::Default}));
    }
    // With nothing refused the arrows step and the boxes are checked.
    rig.model.StepTmgBox(1, 1);
    // The channel box steps in octal: 7 up one is "10".
    EXPECT_EQ(rig.Tmg(1), QStringLiteral("10"));
    rig.model.StepCfgBox(1, 1);
    EXPECT_EQ(rig.Cfg(1), QStringLiteral("2"));
    EXPECT_EQ(rig.ctx.gPLS.PLSProgram, 2);
}

// ---- Configuration boxes ----

// The 4096 family on-line with its configuration open (8 channels, scale 360, program 2).
class TimingConfigTest : public TimingTest {
protected:
    // Every configuration test starts on-line and stopped, with the configuration group open and
    // no box left from the set-up.
    void SetUp() override
    {
        Board4096(8, 2);
        OnlineStopped();
        ASSERT_EQ(rig.Observe(), kStopped);
        boxes.Clear();
    }

    // A refusal shows exactly one box: the given title, the range text for min and max, an
    // information icon and an Ok button. The box list is then cleared.
    void ExpectRefused(const QString& title, int min, int max)
    {
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, title);
        EXPECT_EQ(boxes.Last().text, NumericSetupField::RangeMessage(min, max));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        EXPECT_EQ(boxes.Last().buttons, BoxButtons::Ok);
        boxes.Clear();
    }
};

struct ValueCase {
    const char* typed;
    std::optional<int> stored;  // nullopt: refused
};

TEST_F(TimingConfigTest, TheValueRuleOfTheBoxes)
{
    // The typed text is trimmed at the ends. Halves go to the even neighbour (2.5 to 2, 3.5 to 4),
    // exponents are read (1e3 is 1000), and text with an inner space, trailing letters, an empty
    // text or 40000 (above the 2 to 4096 range) is refused.
    const ValueCase cases[] = {{"12abc", std::nullopt}, {"2.5", 2},   {"3.5", 4},    {" 1 2 ", std::nullopt},
                               {"1e3", 1000},           {"40000", std::nullopt}, {" 360 ", 360}, {"", std::nullopt}};
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const qint16 before = rig.ctx.gPLS.ScaleFactor;
        // Only a refusal raises a box, so only then is an Ok answer queued.
        if (!c.stored)
            boxes.Answer(BoxAnswer::Ok);
        const bool accepted = rig.TypeCfg(0, QString::fromLatin1(c.typed));
        EXPECT_EQ(accepted, c.stored.has_value());
        if (c.stored) {
            EXPECT_EQ(rig.ctx.gPLS.ScaleFactor, *c.stored);
            EXPECT_TRUE(boxes.Boxes().empty());
        } else {
            ExpectRefused(kSetup, 2, 4096);
            EXPECT_EQ(rig.ctx.gPLS.ScaleFactor, before);
            EXPECT_EQ(rig.Cfg(0), QString::number(before));  // the number the box held when it got the focus
            EXPECT_EQ(rig.model.TakeFocusRequest(), (Focus{Focus::Kind::CfgBox, 0}));
        }
        // Moving focus to the grid ends the edit, so each case begins from a box that gets the
        // focus again.
        rig.model.FocusTo({Focus::Kind::Grid});
    }
}

TEST_F(TimingConfigTest, SixteenChannelsRefuseAScaleOf2048)
{
    // Option 1 is 16 channels. The scale maximum drops to 2047, the program maximum to 3, and the
    // channel box maximum to octal 17, that is channel 15.
    rig.model.optPlsChan_Click(1);
    EXPECT_EQ(rig.ctx.gPLS.NumChannels, 16);
    EXPECT_EQ(rig.model.Controls().txtPLS_CFG[0].maximum, 2047);
    EXPECT_EQ(rig.model.Controls().txtPLS_CFG[1].maximum, 3);
    EXPECT_EQ(rig.model.Controls().txtTmg[1].maximum, 17);
    boxes.Answer(BoxAnswer::Ok);
    EXPECT_FALSE(rig.TypeCfg(0, QStringLiteral("2048")));
    ExpectRefused(kSetup, 2, 2047);
    // 2047 is accepted at 16 channels. Being between 1024 and 2047, it disables options 2 and 3
    // and keeps option 1 checked.
    EXPECT_TRUE(rig.TypeCfg(0, QStringLiteral("2047")));
    // 1024 to 2047 leave 8 and 16 channels.
    EXPECT_FALSE(rig.model.Controls().optPlsChan[2].enabled);
    EXPECT_FALSE(rig.model.Controls().optPlsChan[3].enabled);
    EXPECT_TRUE(rig.model.Controls().optPlsChan[1].checked);
}

TEST_F(TimingConfigTest, SixtyFourChannelsCapTheScaleAt511AndTheProgramAt0)
{
    // Program 7 is set first, so the cap to 0 at 64 channels shows in the box and in the record.
    ASSERT_TRUE(rig.TypeCfg(1, QStringLiteral("7")));
    rig.model.optPlsChan_Click(3);
    const TimingControls& c = rig.model.Controls();
    EXPECT_EQ(rig.ctx.gPLS.NumChannels, 64);
    EXPECT_EQ(c.txtPLS_CFG[0].maximum, 511);
    // Octal 77 is channel 63, the last of 64.
    EXPECT_EQ(c.txtTmg[1].maximum, 77);
    EXPECT_EQ(c.txtPLS_CFG[1].maximum, 0);
    EXPECT_EQ(rig.Cfg(1), QStringLiteral("0"));
    EXPECT_EQ(rig.ctx.gPLS.PLSProgram, 0);
    EXPECT_EQ(rig.Tmg(1), QStringLiteral("0"));
    // Lowering the program to 0 raises no box.
    EXPECT_TRUE(boxes.Boxes().empty());
    // A scale factor above the new maximum comes down to it.
    rig.model.optPlsChan_Click(0);
    ASSERT_TRUE(rig.TypeCfg(0, QStringLiteral("1000")));
    rig.model.optPlsChan_Click(2);
    EXPECT_EQ(rig.Cfg(0), QStringLiteral("1000"));
    EXPECT_FALSE(c.optPlsChan[3].enabled);  // 512 to 1023 leaves 64 channels out
}

TEST_F(TimingConfigTest, AScaleOf2048OrMoreLeavesOnlyEightChannels)
{
    // At 16 channels 1500 is within 2047. The change to 8 channels then opens the range up to
    // 4096, so 3000 can be typed.
    rig.model.optPlsChan_Click(1);
    ASSERT_TRUE(rig.TypeCfg(0, QStringLiteral("1500")));
    rig.model.optPlsChan_Click(0);
    ASSERT_TRUE(rig.TypeCfg(0, QStringLiteral("3000")));
    const TimingControls& c = rig.model.Controls();
    EXPECT_TRUE(c.optPlsChan[0].checked);
    EXPECT_TRUE(c.optPlsChan[0].enabled);
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(c.optPlsChan[static_cast<std::size_t>(k)].enabled) << k;
    EXPECT_EQ(rig.ctx.gPLS.ScaleFactor, 3000);
    // The offset, ON, OFF and fourth timing boxes all take the scale factor minus one: 3000 gives
    // 2999.
    for (int t : {0, 2, 3, 4})
        EXPECT_EQ(c.txtTmg[static_cast<std::size_t>(t)].maximum, 2999) << t;
    // Coming back below 512 opens them all again.
    ASSERT_TRUE(rig.TypeCfg(0, QStringLiteral("400")));
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(c.optPlsChan[static_cast<std::size_t>(k)].enabled) << k;
}

TEST_F(TimingConfigTest, EscRestoresAndASecondEscLeaves)
{
    // Box 2 gets the focus while it holds "0", which Esc later restores.
    rig.model.txtPLS_CFG_GotFocus(2);
    rig.model.SetCfgText(2, QStringLiteral("99"));
    // The key handler returns true for Esc and Enter and false for the digit; the digit also
    // clears the Esc state.
    EXPECT_TRUE(rig.model.txtPLS_CFG_KeyPress(2, TimingModel::kKeyEsc));
    EXPECT_EQ(rig.Cfg(2), QStringLiteral("0"));
    EXPECT_TRUE(rig.model.EscToggle());
    rig.model.SetCfgText(2, QStringLiteral("300"));
    EXPECT_FALSE(rig.model.txtPLS_CFG_KeyPress(2, '3'));
    EXPECT_FALSE(rig.model.EscToggle());
    EXPECT_TRUE(rig.model.txtPLS_CFG_KeyPress(2, TimingModel::kKeyEsc));
    // Two Escs in a row restore the box, then leave it for the Default focus, without any range
    // check.
    EXPECT_TRUE(rig.model.txtPLS_CFG_KeyPress(2, TimingModel::kKeyEsc));
    EXPECT_EQ(rig.model.CurrentFocus().kind, Focus::Kind::Default);
    EXPECT_TRUE(boxes.Boxes().empty());
    // Enter checks on the way to the next control.
    rig.model.txtPLS_CFG_GotFocus(2);
    rig.model.SetCfgText(2, QStringLiteral("300"));
    boxes.Answer(BoxAnswer::Ok);
    // 300 is outside box 2's 0 to 255 range, so Enter raises the range box and the focus stays on
    // box 2.
    EXPECT_TRUE(rig.model.txtPLS_CFG_KeyPress(2, TimingModel::kKeyEnter));
    ExpectRefused(kSetup, 0, 255);
    EXPECT_EQ(rig.model.CurrentFocus(), (Focus{Focus::Kind::CfgBox, 2}));
}

TEST_F(TimingConfigTest, TheUpDownStepsWithinTheRange)
{
    // The program steps from 2 to 3 at once in the record. A step of 10 from 3 stops at the
    // maximum 7.
    rig.model.txtPLS_CFG_GotFocus(1);
    rig.model.StepCfgBox(1, 1);
    EXPECT_EQ(rig.Cfg(1), QStringLiteral("3"));
    EXPECT_EQ(rig.ctx.gPLS.PLSProgram, 3);
    rig.model.StepCfgBox(1, 10);
    EXPECT_EQ(rig.Cfg(1), QStringLiteral("7"));
    EXPECT_EQ(rig.model.CurrentFocus().kind, Focus::Kind::Default);
}

TEST_F(TimingConfigTest, PLSConfigChangedComparesTheConfigurationOnly)
{
    // Offset, channel lists, channel lines and the text copy are changed here, and none of them
    // counts as a configuration change.
    const PLSRecord saved = rig.ctx.gPLSSaved;
    PLSRecord same = saved;
    same.Offset = 99;
    same.Channel[3] = List{Pair(1, 2)};
    same.ChanLine[0] = QStringLiteral(":001:00:00:00X");
    same.PcfText = QStringLiteral("x");
    EXPECT_FALSE(TimingModel::PLSConfigChanged(same, saved));
    // Each lambda raises one configuration field by one, and each alone must be reported as a
    // change.
    const std::vector<std::function<void(PLSRecord&)>> changes = {
        [](PLSRecord& r) { ++r.ScaleFactor; },       [](PLSRecord& r) { ++r.NumChannels; },
        [](PLSRecord& r) { ++r.PLSProgram; },         [](PLSRecord& r) { ++r.SpeedComp[7]; },
        [](PLSRecord& r) { ++r.StrobePreset; },       [](PLSRecord& r) { ++r.CfgEnables; },
        [](PLSRecord& r) { ++r.StopLocation; },       [](PLSRecord& r) { ++r.StopError; },
        [](PLSRecord& r) { ++r.SignalWidth; },        [](PLSRecord& r) { ++r.CompWinOn; },
        [](PLSRecord& r) { ++r.CompWinOff; },         [](PLSRecord& r) { ++r.LowSpeedThreshold; },
        [](PLSRecord& r) { ++r.HighSpeedThreshold; },
    };
    for (std::size_t k = 0; k < changes.size(); ++k) {
        PLSRecord changed = saved;
        changes[k](changed);
        EXPECT_TRUE(TimingModel::PLSConfigChanged(changed, saved)) << k;
    }
}

TEST_F(TimingConfigTest, ACancelledResetShowsDashesAndTheOpeningCheckComplains)
{
    // Program 5 differs from the board's 2, so the pass opens the reset.
    ASSERT_TRUE(rig.TypeCfg(1, QStringLiteral("5")));
    rig.RunPass();
    ASSERT_TRUE(rig.model.Controls().cmdResetPLSConfig);
    // The board refuses the first configuration block's first value.
    board.wrongEchoAt.insert(2);
    boxes.Answer(BoxAnswer::Cancel);
    boxes.Answer(BoxAnswer::Ok);
    // The received count restarts at 0, so the refusal at 2 counts from this click's exchange.
    board.received = 0;
    rig.model.cmdResetPLSConfig_Click();
    // Cancel answers the Retry/Cancel box of the failed download, and Ok answers the Set-up range
    // box the opening check raises afterwards.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("PLS Config Download"));
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Unable to Reset PLS Configuration Parameters"));
    EXPECT_EQ(boxes.Boxes()[0].icon, BoxIcon::Question);
    EXPECT_EQ(boxes.Boxes()[0].buttons, BoxButtons::RetryCancel);
    EXPECT_EQ(boxes.Boxes()[1].title, kSetup);
    EXPECT_EQ(boxes.Boxes()[1].text, NumericSetupField::RangeMessage(2, 4096));
    // Box 0 never had the focus: the refusal leaves its "---", no number nobody saw.
    for (int i = 0; i <= 9; ++i)
        EXPECT_EQ(rig.Cfg(i), QStringLiteral("---")) << i;
    EXPECT_TRUE(rig.model.Controls().optPlsChan[0].checked);
    // The failed reset does not upload again.
    EXPECT_EQ(rig.uploads, 1);
}

// A board whose channel count is none of the options: the window shows "8 Channels", also when
// it reads the configuration again, and the reset sends that count.
class TimingOddCountTest : public TimingTest, public ::testing::WithParamInterface<int> {};

TEST_P(TimingOddCountTest, TheResetSendsTheCountShown)
{
    // The board reports 0 or 12 channels, and program 2.
    Board4096(GetParam(), 2);
    OnlineStopped();
    // The window shows the program again, as after a transfer of the shell.
    rig.model.DisplayPLSChannels();
    ASSERT_TRUE(rig.model.Controls().optPlsChan[0].checked);
    // Program 1 differs from the board's 2, which opens the reset.
    ASSERT_TRUE(rig.TypeCfg(1, QStringLiteral("1")));
    rig.RunPass();
    ASSERT_TRUE(rig.model.Controls().cmdResetPLSConfig);
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        port.ClearWritten();
        rig.model.cmdResetPLSConfig_Click();
        // The second press comes after a pass has closed the reset, and it writes nothing.
        if (press == 1) {
            EXPECT_TRUE(port.Written().empty());
        }
        // Both presses leave the simulated board with 8 at entry 18 and the typed program 1 at
        // entry 0.
        EXPECT_EQ(Pls().Config()[18], 8);
        EXPECT_EQ(Pls().Config()[0], 1);
        EXPECT_TRUE(rig.model.Controls().optPlsChan[0].checked);
        EXPECT_EQ(rig.ctx.gPLS.NumChannels, 8);
        rig.RunPass();
        EXPECT_FALSE(rig.model.Controls().cmdResetPLSConfig);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Counts, TimingOddCountTest, ::testing::Values(0, 12));

// The 512 family's check boxes, on-line and stopped, for a board whose compensation is on.
TEST_F(TimingTest, UncheckingBrakeWearCompensationResetsItsBoxes)
{
    Pls().SetFamily(boardsim::PlsFamily::k512);
    // Entries are one value each, and a number above 255 takes two entries, low value first.
    std::array<int, 24> config{};
    config[0] = 3;     // both features on
    config[1] = 12;    // strobe preset
    config[2] = 100;   // stop location
    config[4] = 5;     // stopping error
    config[5] = 20;    // signal width
    config[6] = 50;    // window on
    config[8] = 44;    // window off 300
    // 44 + 1 × 256 gives the 300 above.
    config[9] = 1;
    config[14] = 100;  // low speed
    config[16] = 196;  // high speed 2500
    // 196 + 9 × 256 gives 2500.
    config[17] = 9;
    BoardConfig(config);
    // The '>' board is opened on-line and stopped with this configuration, and the compensation
    // check box starts checked.
    OnlineStopped('>');
    const TimingControls& c = rig.model.Controls();
    ASSERT_TRUE(c.chkR6BWComp.checked);
    EXPECT_EQ(rig.Cfg(12), QStringLiteral("100"));
    EXPECT_EQ(rig.Cfg(16), QStringLiteral("300"));
    // The window-off box's maximum comes from the scale factor, one below it.
    EXPECT_EQ(c.txtPLS_CFG[16].maximum, 359);
    EXPECT_TRUE(c.txtPLS_CFG[12].enabled);
    EXPECT_TRUE(c.optR6PlsChan[0].checked);
    EXPECT_FALSE(c.optR6PlsChan[1].enabled);

    // Unchecking takes value 1 off the enables (3 to 2). The compensation fields go to 0, except
    // the window off, which goes to its maximum 359.
    rig.model.chkR6BWComp_Click(false);
    EXPECT_EQ(rig.ctx.gPLS.CfgEnables, 2);
    EXPECT_EQ(rig.ctx.gPLS.StopLocation, 0);
    EXPECT_EQ(rig.ctx.gPLS.StopError, 0);
    EXPECT_EQ(rig.ctx.gPLS.SignalWidth, 0);
    EXPECT_EQ(rig.ctx.gPLS.CompWinOn, 0);
    EXPECT_EQ(rig.ctx.gPLS.CompWinOff, 359);
    for (int i = 12; i <= 16; ++i)
        EXPECT_FALSE(c.txtPLS_CFG[static_cast<std::size_t>(i)].enabled) << i;
    // The label for enabled compensation goes out with the boxes.
    EXPECT_FALSE(c.lblBWCompEnabled[0]);
    rig.model.chkR6SpdWinEn_Click(false);
    // Unchecking the speed window takes value 2 off, leaving 0, and clears the high speed
    // threshold.
    EXPECT_EQ(rig.ctx.gPLS.CfgEnables, 0);
    EXPECT_EQ(rig.ctx.gPLS.HighSpeedThreshold, 0);
    // Checking compensation again sets only value 1 and reopens its boxes with no box shown.
    rig.model.chkR6BWComp_Click(true);
    EXPECT_EQ(rig.ctx.gPLS.CfgEnables, 1);
    EXPECT_TRUE(c.txtPLS_CFG[14].enabled);
    EXPECT_TRUE(boxes.Boxes().empty());

    // The 512 scale factor brings the boxes that hold positions under it.
    ASSERT_TRUE(rig.TypeCfg(10, QStringLiteral("200")));
    // Scale 200 caps the positions at 199: the window off drops from 359 to 199 in the box and the
    // record, and timing box 4 follows.
    EXPECT_EQ(c.txtPLS_CFG[16].maximum, 199);
    EXPECT_EQ(rig.Cfg(16), QStringLiteral("199"));
    EXPECT_EQ(rig.ctx.gPLS.CompWinOff, 199);
    EXPECT_EQ(c.txtTmg[4].maximum, 199);
}

// ---- Channel boxes and the grid's keys ----

class TimingChannelTest : public TimingTest {
protected:
    void SetUp() override
    {
        // 64 channels. Channel 7 gets three windows and channel 8 one; the rest are left to the
        // board's defaults.
        Board4096(64);
        Pls().AddWindow(7, 10, 50);
        Pls().AddWindow(7, 100, 200);
        Pls().AddWindow(7, 250, 300);
        Pls().AddWindow(8, 5, 15);
        OnlineStopped();
        boxes.Clear();
    }
};

// typed is empty when the case steps with the arrows from startAt by steps; shown is the box text
// and channel the decimal channel it selects.
struct OctalCase {
    const char* name;
    const char* typed;  // or empty for the arrows
    int startAt;
    int steps;
    const char* shown;
    int channel;
};

TEST_F(TimingChannelTest, TheChannelBoxTakesOctalDigitsOnly)
{
    // Digits are compared as the box shows them: "10" is channel 8, "20" channel 16 and "77"
    // channel 63.
    const OctalCase cases[] = {
        {"9 is 7", "9", 0, 0, "7", 7},          {"18 is 20", "18", 0, 0, "20", 16},
        {"8 is 10", "8", 0, 0, "10", 8},        {"up from 7", "", 7, 1, "10", 8},
        {"down from 10", "", 10, -1, "7", 7},   {"77 stays", "77", 0, 0, "77", 63},
    };
    for (const OctalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-empty text is typed and checked; an empty one starts the box at startAt and
        // presses the arrow.
        if (*c.typed) {
            ASSERT_TRUE(rig.TypeTmg(1, QString::fromLatin1(c.typed)));
        } else {
            rig.model.SetTmgText(1, QString::number(c.startAt));
            rig.model.StepTmgBox(1, c.steps);
        }
        EXPECT_EQ(rig.Tmg(1), QString::fromLatin1(c.shown));
        EXPECT_EQ(rig.Tmg(5), QStringLiteral("0"));
        const auto& list = rig.ctx.gPLS.Channel[static_cast<std::size_t>(c.channel)];
        ASSERT_TRUE(list.has_value());
        // The setpoint box's maximum is the list length minus one, and it resets to 0 on each
        // channel change.
        EXPECT_EQ(rig.model.Controls().txtTmg[5].maximum, list->size() - 1);
        // An empty pair shows "0" in the ON box; otherwise the box shows the first window's on
        // value.
        EXPECT_EQ(rig.Tmg(2), list->front() == Pair(0, 0) ? QStringLiteral("0") : QString::number(list->front()[1]));
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(rig.Tmg(2), QStringLiteral("0"));  // CH77 is empty

    // Eight channels: 8 is beyond the last channel.
    rig.model.optPlsChan_Click(0);
    boxes.Answer(BoxAnswer::Ok);
    // At eight channels the channel box range is 0 to 7, so "8" is refused under the offset box's
    // title.
    EXPECT_FALSE(rig.TypeTmg(1, QStringLiteral("8")));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, kResolver);
    EXPECT_EQ(boxes.Last().text, NumericSetupField::RangeMessage(0, 7));
}

TEST_F(TimingChannelTest, TheSetpointBoxShowsThatWindowOfTheChannel)
{
    // Channel 7 has three windows, so the setpoint box allows 0 to 2.
    ASSERT_TRUE(rig.TypeTmg(1, QStringLiteral("7")));
    EXPECT_EQ(rig.model.Controls().txtTmg[5].maximum, 2);
    ASSERT_TRUE(rig.TypeTmg(5, QStringLiteral("2")));
    EXPECT_EQ(rig.Tmg(2), QStringLiteral("250"));
    EXPECT_EQ(rig.Tmg(3), QStringLiteral("300"));
    boxes.Answer(BoxAnswer::Ok);
    // Setpoint 3 is refused, and the box keeps 2.
    EXPECT_FALSE(rig.TypeTmg(5, QStringLiteral("3")));
    EXPECT_EQ(boxes.Last().text, NumericSetupField::RangeMessage(0, 2));
    EXPECT_EQ(rig.Tmg(5), QStringLiteral("2"));
    // A channel without a list: empty boxes and a single setpoint number.
    rig.ctx.gPLS.Channel[9].reset();
    ASSERT_TRUE(rig.TypeTmg(1, QStringLiteral("11")));
    EXPECT_EQ(rig.Tmg(2), QString());
    EXPECT_EQ(rig.Tmg(3), QString());
    EXPECT_EQ(rig.model.Controls().txtTmg[5].maximum, 0);
}

TEST_F(TimingChannelTest, TheOffsetBoxRangeFollowsTheScaleFactor)
{
    // The box gets focus holding "0", which is what the refusal puts back.
    rig.model.txtTmg_GotFocus(0);
    rig.model.SetTmgText(0, QStringLiteral("360"));
    boxes.Answer(BoxAnswer::Ok);
    EXPECT_FALSE(rig.model.FocusTo({Focus::Kind::Grid}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, kResolver);
    // At scale 360 the offset allows 0 to 359, so 360 is refused and FocusTo returns false.
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Only a Number Between 0 and 359 can be Entered"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    EXPECT_EQ(rig.Tmg(0), QStringLiteral("0"));
    // Focus rewrites the box's number plainly.
    rig.model.SetTmgText(4, QStringLiteral("007"));
    rig.model.txtTmg_GotFocus(4);
    EXPECT_EQ(rig.Tmg(4), QStringLiteral("7"));
    // Text that is not a number becomes "0" when the box gets focus.
    rig.model.SetTmgText(4, QStringLiteral("x"));
    rig.model.txtTmg_GotFocus(4);
    EXPECT_EQ(rig.Tmg(4), QStringLiteral("0"));
}

TEST_F(TimingChannelTest, ChoosingARowLoadsItsWindow)
{
    const SetpointGrid& grid = rig.model.Grid();
    int row = 1;
    // Rows are searched from row 1 for the CH7 label; each channel's row shows its first window.
    while (row < grid.RowCount() && grid.Cell(row, 0) != QStringLiteral("CH7"))
        ++row;
    ASSERT_LT(row, grid.RowCount());
    // The row after the label row is the channel's second window, 100 to 200.
    rig.model.fgPLSChannels_EnterCell(row + 1, 1);
    EXPECT_EQ(rig.Tmg(1), QStringLiteral("7"));
    EXPECT_EQ(rig.Tmg(5), QStringLiteral("1"));
    EXPECT_EQ(rig.Tmg(2), QStringLiteral("100"));
    EXPECT_EQ(rig.Tmg(3), QStringLiteral("200"));
    rig.model.fgPLSChannels_EnterCell(row + 3, 0);  // the empty row after CH07: its last window
    EXPECT_EQ(rig.Tmg(5), QStringLiteral("2"));
    EXPECT_EQ(rig.Tmg(2), QStringLiteral("250"));
    rig.model.fgPLSChannels_EnterCell(row + 4, 0);  // CH10
    EXPECT_EQ(rig.Tmg(1), QStringLiteral("10"));
    EXPECT_EQ(rig.Tmg(2), QStringLiteral("5"));
}

TEST_F(TimingChannelTest, KeysInTheGrid)
{
    // Entering row 1 selects CH0, and the focus request is taken so that only the key's request
    // remains.
    rig.model.fgPLSChannels_EnterCell(1, 1);
    rig.model.TakeFocusRequest();
    // A digit in the grid starts the ON box with that digit and asks for focus there with the
    // caret at the end.
    rig.model.fgPLSChannels_KeyPress('7');
    EXPECT_EQ(rig.Tmg(2), QStringLiteral("7"));
    const std::optional<Focus> focus = rig.model.TakeFocusRequest();
    ASSERT_TRUE(focus);
    EXPECT_EQ(*focus, (Focus{Focus::Kind::TmgBox, 2}));
    EXPECT_TRUE(focus->caretAtEnd);

    // A letter only resets the Esc state.
    rig.model.fgPLSChannels_KeyPress(TimingModel::kKeyEsc);
    EXPECT_TRUE(rig.model.EscToggle());
    EXPECT_EQ(rig.Tmg(2), QStringLiteral("0"));  // CH00's stored window: the empty pair
    rig.model.SetTmgText(2, QStringLiteral("7"));
    // A letter changes no box and asks for no focus.
    rig.model.fgPLSChannels_KeyPress('a');
    EXPECT_FALSE(rig.model.EscToggle());
    EXPECT_EQ(rig.Tmg(2), QStringLiteral("7"));
    EXPECT_FALSE(rig.model.TakeFocusRequest());

    // Esc brings back the stored window; a second Esc leaves the grid.
    ASSERT_TRUE(rig.TypeTmg(1, QStringLiteral("7")));
    // Setpoint 1 is chosen by hand, and its boxes get texts that differ from the stored 100 and
    // 200.
    rig.model.SetTmgText(5, QStringLiteral("1"));
    rig.model.SetTmgText(2, QStringLiteral("111"));
    rig.model.SetTmgText(3, QStringLiteral("222"));
    rig.model.FocusTo({Focus::Kind::Grid});
    rig.model.fgPLSChannels_KeyPress(TimingModel::kKeyEsc);
    EXPECT_EQ(rig.Tmg(2), QStringLiteral("100"));
    EXPECT_EQ(rig.Tmg(3), QStringLiteral("200"));
    // The second Esc leaves the grid for the Default focus, with no box shown.
    rig.model.fgPLSChannels_KeyPress(TimingModel::kKeyEsc);
    EXPECT_EQ(rig.model.CurrentFocus().kind, Focus::Kind::Default);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// ---- Scripted replies: what a board may say that the simulated board never does ----

// A configuration read, then the scale factor and the offset, as the board answers them.
std::vector<int> ConfigReplies(const std::array<int, 19>& c, int scale, int offset = 0)
{
    // Two leading 0x55 values, the 19 configuration values, then four entries for each of the
    // scale and the offset, the two 0x55 values and the number split low, high; 360 becomes 104,
    // 1.
    std::vector<int> replies = {0x55, 0x55};
    replies.insert(replies.end(), c.begin(), c.end());
    for (int value : {scale, offset}) {
        replies.insert(replies.end(), {0x55, 0x55, value % 256, value / 256});
    }
    return replies;
}

TEST_F(TimingTest, AScaleOfZeroLeavesNoInvertedRange)
{
    // No simulated board is set up; the scripted replies alone answer the reads.
    rig.Open('E');
    GoOnline();
    std::array<int, 19> c{};
    // Entry 0 carries the channel count, 8 here.
    c[0] = 8;
    Script(ConfigReplies(c, 0));
    rig.model.DisplayPLSChannels();
    EXPECT_EQ(rig.Panel(3), QStringLiteral("Scale: 0"));
    EXPECT_EQ(rig.ctx.gPLS.ScaleFactor, 0);
    // A scale of 0 makes every position box's maximum 0 rather than minus one.
    for (int t : {0, 2, 3, 4})
        EXPECT_EQ(rig.model.Controls().txtTmg[static_cast<std::size_t>(t)].maximum, 0) << t;
    EXPECT_TRUE(boxes.Boxes().empty());

    // 65535 does not fit the record: the scale factor stays as it was.
    Script(ConfigReplies(c, 65535));
    rig.model.DisplayPLSChannels();
    EXPECT_EQ(rig.ctx.gPLS.ScaleFactor, 0);
    EXPECT_EQ(rig.Panel(3), QStringLiteral("Scale: 0"));
}

TEST_F(TimingTest, RpmGarbageCountsAsATurningMachine)
{
    Board4096(8);
    OnlineStopped();
    ASSERT_EQ(rig.Observe(), kStopped);
    // 0xFF, 0xFF is 255 + 255 × 256, that is 65535; 0x68, 0x01 is 104 + 256, that is 360.
    Script({0x55, 0x55, 0xFF, 0xFF,     // RPM 65535
            0x55, 0x55, 0xFF, 0xFF,     // again
            0x55, 0x55, 0x68, 0x01});   // offset 360
    rig.RunPass();
    EXPECT_EQ(rig.Panel(0), QStringLiteral("RPM: 65535"));
    EXPECT_EQ(rig.Panel(1), QStringLiteral("Position: 888"));
    EXPECT_EQ(rig.Panel(2), QStringLiteral("Offset:  360"));
    // Any non-zero RPM, garbage included, closes the groups as for a turning machine.
    EXPECT_EQ(rig.Observe(), kTurning);
    EXPECT_FALSE(rig.model.MachineStopped());
}

struct ChannelCountCase {
    const char* name;
    char board;
    // The entry that carries the count differs by board: 0 for 'E' and 5 for '@'.
    int at;     // the configuration value that carries the channel count
    int count;
    int shown;  // the count of the option the window shows
    const char* last;  // the last channel listed
};

// Each case gives a board, where its count sits, the count sent, the count the window must keep
// and the last channel label the grid must show.
class TimingChannelCountTest : public TimingTest, public ::testing::WithParamInterface<ChannelCountCase> {};

// A board reporting more channels than a record holds: the window shows the option that count
// falls to and keeps that option's count, also when it reads the configuration again; the grid
// lists those channels and no channel command reaches past them.
TEST_P(TimingChannelCountTest, AnOverlargeCountBecomesTheOptionShown)
{
    const ChannelCountCase& p = GetParam();
    // Only the 'E' board uses the 4096 family here; any other board letter uses the 512 family.
    Pls().SetFamily(p.board == 'E' ? boardsim::PlsFamily::k4096 : boardsim::PlsFamily::k512);
    rig.Open(p.board);
    GoOnline();
    // Every channel gets a list, so a grid or channel command that went past the shown count would
    // find a window to show.
    for (auto& channel : rig.ctx.gPLS.Channel)
        channel = List{Pair(1, 2)};
    std::array<int, 19> c{};
    // All other configuration entries stay 0, and the scale is 360.
    c[static_cast<std::size_t>(p.at)] = p.count;
    // The first reading chooses the option, the second finds it chosen.
    for (int reading = 0; reading < 2; ++reading) {
        SCOPED_TRACE(reading);
        Script(ConfigReplies(c, 360));
        rig.model.DisplayPLSChannels();
        EXPECT_EQ(rig.ctx.gPLS.NumChannels, p.shown);
    }
    const SetpointGrid& grid = rig.model.Grid();
    int listed = 0;
    int lastRow = 0;
    // Row 1 onwards is scanned, counting the rows labelled CH.
    for (int row = 1; row < grid.RowCount(); ++row) {
        if (grid.Cell(row, 0).startsWith(QStringLiteral("CH"))) {
            ++listed;
            lastRow = row;
        }
    }
    EXPECT_EQ(listed, p.shown);
    EXPECT_EQ(grid.Cell(lastRow, 0), QLatin1String(p.last));
    // Entering the last channel's row puts its label in the channel box, so the box shows a
    // channel within the shown count.
    rig.model.fgPLSChannels_EnterCell(lastRow, 1);
    EXPECT_EQ(QStringLiteral("CH") + rig.Tmg(1), QLatin1String(p.last));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// 200 and 255 on 'E' fall to 8 channels, last CH7. 255 on '@' falls to 32, whose last channel is
// octal 37, that is 31.
INSTANTIATE_TEST_SUITE_P(Boards, TimingChannelCountTest,
                         ::testing::Values(ChannelCountCase{"Wide200", 'E', 0, 200, 8, "CH7"},
                                           ChannelCountCase{"Wide255", 'E', 0, 255, 8, "CH7"},
                                           ChannelCountCase{"R6316With255", '@', 5, 255, 32, "CH37"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
