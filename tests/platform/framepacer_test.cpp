// Work for the screen paced by its frames.
#include "platform/framepacer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Handles events until the pacer's frame has come.
void UntilDone(const FramePacer& pacer)
{
    while (pacer.Due())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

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

TEST(FramePacerTest, AskedForAtEveryTurnItRunsNoMoreOftenThanEveryOtherFrameOfTheScreen)
{
    int runs = 0;
    FramePacer pacer([&] { ++runs; });
    QElapsedTimer clock;
    clock.start();
    while (runs < 10) {
        pacer.Request();
        QCoreApplication::processEvents();
    }
    const double frameMs = 1000 / QGuiApplication::primaryScreen()->refreshRate();
    EXPECT_LE(runs, clock.elapsed() / (2 * frameMs) + 1);
}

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
    while (secondRunsWhenTheNextEventCame < 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(secondRunsWhenTheNextEventCame, 1);
}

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
