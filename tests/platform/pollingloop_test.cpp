// The polling loop of the monitoring windows: steps from the event loop, one loop only.
#include "platform/pollingloop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Next = PollingLoop::Next;

// Runs the event loop until `done` or a generous time has passed.
template <typename Done>
void RunUntil(Done done, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(PollingLoopTest, StepsRunFromTheEventLoopUntilStopped)
{
    PollingLoop loop;
    int steps = 0;
    loop.SetStep([&] {
        ++steps;
        return Next::Now;
    });
    loop.Start();
    EXPECT_EQ(steps, 0);  // nothing before the event loop runs
    RunUntil([&] { return steps >= 5; });
    EXPECT_GE(steps, 5);
    loop.Stop();
    const int stopped = steps;
    QTest::qWait(100);
    EXPECT_EQ(steps, stopped);
    EXPECT_FALSE(loop.Running());
}

TEST(PollingLoopTest, APassThatReadNothingWaitsBeforeTheNext)
{
    PollingLoop loop;
    QElapsedTimer timer;
    QList<qint64> times;
    loop.SetStep([&] {
        times << timer.elapsed();
        return Next::Wait;
    });
    timer.start();
    loop.Start();
    RunUntil([&] { return times.size() >= 4; });
    ASSERT_GE(times.size(), 4);
    for (int i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], PollingLoop::kWaitMs - 5) << i;
}

TEST(PollingLoopTest, AStepIsSkippedWhileTheBoardMayNotBeRead)
{
    PollingLoop loop;
    int steps = 0;
    bool free = false;
    loop.SetStep([&] {
        ++steps;
        return Next::Now;
    });
    loop.SetMayRead([&] { return free; });
    loop.Start();
    RunUntil([&] { return loop.Skipped() >= 3; });
    EXPECT_GE(loop.Skipped(), 3);
    EXPECT_EQ(steps, 0);
    free = true;
    RunUntil([&] { return steps >= 3; });
    EXPECT_GE(steps, 3);
}

TEST(PollingLoopTest, StartingARunningLoopAddsNoSecondOne)
{
    PollingLoop loop;
    int depth = 0;
    int deepest = 0;
    int steps = 0;
    loop.SetStep([&] {
        ++depth;
        ++steps;
        deepest = qMax(deepest, depth);
        if (steps == 2) {
            // A box open inside the step: the window is activated again and events run.
            loop.Stop();
            loop.Start();
            loop.Start();
            QTest::qWait(120);
        }
        --depth;
        return Next::Now;
    });
    loop.Start();
    loop.Start();
    RunUntil([&] { return steps >= 6; });
    EXPECT_EQ(deepest, 1);
    EXPECT_TRUE(loop.Running());
    loop.Stop();
}

TEST(PollingLoopTest, StoppedInsideAStepItTakesNoFurtherStep)
{
    PollingLoop loop;
    int steps = 0;
    loop.SetStep([&] {
        ++steps;
        loop.Stop();  // the window closed while the step ran
        return Next::Now;
    });
    loop.Start();
    RunUntil([&] { return steps >= 1; });
    QTest::qWait(100);
    EXPECT_EQ(steps, 1);
}

TEST(PollingLoopTest, ALoopDestroyedDuringItsStepIsLeftAlone)
{
    auto loop = std::make_unique<PollingLoop>();
    bool stepped = false;
    loop->SetStep([&] {
        stepped = true;
        loop.reset();
        return Next::Now;
    });
    loop->Start();
    RunUntil([&] { return stepped; });
    EXPECT_TRUE(stepped);
    EXPECT_EQ(loop, nullptr);
}

}  // namespace
