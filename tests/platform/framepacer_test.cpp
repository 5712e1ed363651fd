// Work for the screen paced by its frames.
#include "platform/framepacer.h"
#include "tests/support/eventturns.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Handles events until the pacer's frame has come; a pacer whose frame never comes fails.
void UntilDone(const FramePacer& pacer)
{
    // Due() is true while work waits for a frame. Until ends once it turns false, and its false
    // result means the frame never came.
    if (!EventTurns().Until([&] { return !pacer.Due(); }))
        ADD_FAILURE() << "the frame did not come";
}

// Five Requests before a frame make a single run. No Request runs the work itself.
TEST(FramePacerTest, WorkAskedForRunsOnceAtTheNextFrame)
{
    int runs = 0;
    FramePacer pacer([&] { ++runs; });
    for (int i = 0; i < 5; ++i)
        pacer.Request();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(pacer.Due());
    UntilDone(pacer);
    EXPECT_EQ(runs, 1);
}

// The work is requested at every turn of the event loop until it has run ten times. A false result
// from Next ends the loop early, and the ASSERT then fails.
TEST(FramePacerTest, AskedForAtEveryTurnItRunsNoMoreOftenThanEveryOtherFrameOfTheScreen)
{
    int runs = 0;
    FramePacer pacer([&] { ++runs; });
    QElapsedTimer clock;
    clock.start();
    EventTurns turns;
    do
        pacer.Request();
    while (runs < 10 && turns.Next());
    ASSERT_EQ(runs, 10);
    // frameMs is a double because the refresh rate is floating point.
    const double frameMs = 1000 / QGuiApplication::primaryScreen()->refreshRate();
    // Runs at most every other frame give runs ≤ elapsed / (2·frameMs) + 1. At 60 Hz (frameMs ≈
    // 16.7), ten runs need at least about 300 ms.
    EXPECT_LE(runs, clock.elapsed() / (2 * frameMs) + 1);
}

// Flush with nothing due runs nothing. After a Request it runs the work at once and clears Due. A
// later Request still waits for its frame.
TEST(FramePacerTest, FlushRunsDueWorkAtOnceAndOnlyThen)
{
    int runs = 0;
    FramePacer pacer([&] { ++runs; });
    pacer.Flush();
    EXPECT_EQ(runs, 0);
    pacer.Request();
    pacer.Flush();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(pacer.Due());
    // Nothing is left for the frame.
    pacer.Request();
    UntilDone(pacer);
    EXPECT_EQ(runs, 2);
}

// Both pacers must run in the same turn. The event queued by first's work is handled only after
// second has run, so it sees secondRuns == 1.
TEST(FramePacerTest, PacersDueAtOneFrameRunAtOneTurnOfTheEventLoop)
{
    int firstRuns = 0, secondRuns = 0;
    int secondRunsWhenTheNextEventCame = -1;
    FramePacer second([&] { ++secondRuns; });
    // What the first posts (as a repaint is posted) comes after the second has run.
    FramePacer first([&] {
        ++firstRuns;
        QMetaObject::invokeMethod(
            qApp, [&] { secondRunsWhenTheNextEventCame = secondRuns; }, Qt::QueuedConnection);
    });
    first.Request();
    second.Request();
    UntilDone(second);
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);
    ASSERT_TRUE(EventTurns().Until([&] { return secondRunsWhenTheNextEventCame >= 0; }));
    EXPECT_EQ(secondRunsWhenTheNextEventCame, 1);
}

// A pacer destroyed with a Request pending never runs its work. Otherwise runs would reach 101.
TEST(FramePacerTest, APacerGoneBeforeItsFrameIsForgotten)
{
    int runs = 0;
    FramePacer stays([&] { ++runs; });
    {
        FramePacer goes([&] { runs += 100; });
        goes.Request();
    }
    stays.Request();
    UntilDone(stays);
    EXPECT_EQ(runs, 1);
}

}  // namespace
