// The PLS command set through the real serial port class against the simulated board on a pty.
#include "tests/support/plssimfixture.h"

#include "tools/boardsim/plsboard.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using boardsim::PlsParameter;
using boardsim::PlsWindow;
using Step = PlsBoardSimTest::Step;


TEST_F(PlsBoardSimTest, ProgramRecallWindowByWindowAndClearAChannel)
{
    ASSERT_TRUE(link.SingleSetpoint(10, 200, 250, true));
    ASSERT_TRUE(link.SingleSetpoint(10, 30, 90));
    ASSERT_TRUE(link.SingleSetpoint(10, 340, 5));  // across the end of the cycle
    EXPECT_EQ(sim.Pls().Windows(10), (std::vector<PlsWindow>{{200, 250}, {30, 90}, {340, 5}}));

    EXPECT_EQ(RecallAround(10), (std::vector<Step>{{0, 5}, {1, 30}, {0, 90}, {1, 200}, {0, 250}, {1, 340}, {0, 5}, {1, 30}}));

    ASSERT_TRUE(link.ClearPLSChan(10));
    EXPECT_TRUE(sim.Pls().Windows(10).empty());
    EXPECT_EQ(RecallAround(10), (std::vector<Step>{{2, 0}}));
    EXPECT_FALSE(link.CommError);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PlsBoardSimTest, PulseTrainFillsTheChannel)
{
    ASSERT_TRUE(link.PulseTrain(3, 10, 20, 5));
    const std::vector<PlsWindow> windows = sim.Pls().Windows(3);
    ASSERT_EQ(windows.size(), 12u);
    EXPECT_EQ(windows.front(), (PlsWindow{5, 15}));
    EXPECT_EQ(windows.back(), (PlsWindow{335, 345}));
    const std::vector<Step> steps = RecallAround(3, 30);
    EXPECT_EQ(steps.size(), 25u);
    EXPECT_EQ(steps[1], (Step{0, 15}));
}

TEST_F(PlsBoardSimTest, SetTheOffsetAndReadThePositionBack)
{
    sim.Pls().Write(PlsParameter::Offset, 10);
    sim.Pls().Write(PlsParameter::Position, 100);
    ASSERT_TRUE(link.SetPLSOffset(50));
    EXPECT_EQ(link.PLSPos(), QStringLiteral(" 50"));
    EXPECT_EQ(link.PLSOffset(), QStringLiteral(" 60"));
    EXPECT_EQ(link.PLSScaleFactor(), QStringLiteral(" 360"));

    // Turning: at 1 RPM over 36000 positions, 0.6 positions a millisecond, a turn a minute. The
    // board takes each reading somewhere inside its exchange, so the positions moved between the
    // two lie between what the time strictly between the exchanges and the time around both allow.
    sim.Pls().Write(PlsParameter::Scale, 36000);
    sim.Pls().Write(PlsParameter::Rpm, 1);
    EXPECT_EQ(link.PLSRpm(), QStringLiteral(" 1"));
    QElapsedTimer timer;
    timer.start();
    const int before = link.PLSPos().toInt();
    const double firstEnd = timer.nsecsElapsed() / 1e6;
    QThread::msleep(100);
    const double secondStart = timer.nsecsElapsed() / 1e6;
    const int after = link.PLSPos().toInt();
    const double secondEnd = timer.nsecsElapsed() / 1e6;
    const int moved = (after - before + 36000) % 36000;
    EXPECT_GE(moved, std::floor(0.6 * (secondStart - firstEnd)) - 1);
    EXPECT_LE(moved, std::ceil(0.6 * secondEnd) + 1);
}

TEST_F(PlsBoardSimTest, ConfigurationDownloadedComesBackUploaded)
{
    sim.Pls().SetFamily(boardsim::PlsFamily::k512);
    // Enables 3, strobe preset 12, stop location 100, stop error 5, signal width 20, compensation
    // window 50 to 300 (twice), speed thresholds 100 and 2500, 16 channels.
    const QList<int> sent = {3, 12, 100, 0, 5, 20, 50, 0, 44, 1, 50, 0, 44, 1, 100, 0, 196, 9, 16, 0, 0, 0, 0, 0};
    ASSERT_TRUE(link.PLSConfigDownload(sent, 360));
    // The board's layout: thresholds, enables, channels, stop location, stop error, signal width,
    // the window, four unused, strobe preset.
    const QList<int> read = {100, 0, 196, 9, 3, 16, 100, 0, 5, 20, 50, 0, 44, 1, 0, 0, 0, 0, 12};
    EXPECT_EQ(link.PLSConfigUpload(), read);
    EXPECT_EQ(link.PLSScaleFactor(), QStringLiteral(" 360"));

    sim.Pls().SetFamily(boardsim::PlsFamily::k4096);
    const QList<int> sent4096 = {3, 10, 20, 30, 40, 0, 50, 60, 70, 255, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0};
    ASSERT_TRUE(link.PLSConfigDownload(sent4096, 4096));
    const QList<int> read4096 = {16, 3, 10, 20, 30, 40, 50, 60, 70, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(link.PLSConfigUpload(), read4096);
    EXPECT_EQ(link.PLSScaleFactor(), QStringLiteral(" 4096"));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PlsBoardSimTest, BusyBoardIsPolledUntilReady)
{
    boardsim::Switches s;
    s.plsBusyPolls = 5;
    SetSwitches(s);
    EXPECT_TRUE(link.ClearPLSChan(1));
    EXPECT_EQ(Count(0x38), 6);
}

TEST_F(PlsBoardSimTest, NeverReadyBoardEndsInTheReadyBox)
{
    boardsim::Switches s;
    s.plsNeverReady = true;
    SetSwitches(s);
    boxes.Answer(BoxAnswer::Retry);
    boxes.Answer(BoxAnswer::Cancel);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(link.ClearPLSChan(1));
    const LinkTimeouts t = SimBoard::Timeouts();
    EXPECT_GE(timer.elapsed(), t.plsReadyMs + t.plsReadyRetryMs - 2);  // both clocks count whole milliseconds
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Cannot Determine PLS READY Mode Within Target Board."));
    EXPECT_TRUE(link.CommError);
}

TEST_F(PlsBoardSimTest, RefusedChannelFailsQuietly)
{
    boardsim::Switches s;
    s.plsRefuseArgument = 3;
    SetSwitches(s);
    EXPECT_FALSE(link.ClearPLSChan(3));
    EXPECT_FALSE(link.RecallChannel(3));
    EXPECT_TRUE(link.ClearPLSChan(4));
    EXPECT_FALSE(link.CommError);
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
