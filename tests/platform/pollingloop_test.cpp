// The polling loop of the monitoring windows: steps from the event loop, one loop only.
#include "platform/pollingloop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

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

// Loops of the polling windows in one nest, named by a letter: each counts its steps and the
// first passes it was told of, and reads for a window of an MDI area.
class PollingNestTest : public ::testing::Test {
protected:
    struct Counted {
        PollingLoop loop;
        QMdiSubWindow* window = nullptr;
        int steps = 0;
        int heldSteps = 0;
    };

    PollingNestTest()
    {
        area_.resize(600, 400);
        area_.show();
        for (char name : {'a', 'b', 'c'}) {
            Counted& c = loops_[name];
            auto* content = new QWidget;
            c.window = area_.addSubWindow(content);
            c.window->setAttribute(Qt::WA_DeleteOnClose, false);
            c.window->hide();
            c.loop.SetWindow(content);
            c.loop.SetNest(&nest_);
            c.loop.SetStep([&c] {
                ++c.steps;
                return Next::Now;
            });
            c.loop.SetResume([this, name] { resumed_ += name; });
        }
    }

    Counted& Loop(char name) { return loops_.at(name); }

    // "a+" activates window a (starting its loop, or making it read again), "a-" closes it; after
    // each, the loop that reads takes a couple of steps.
    void Do(const std::string& op)
    {
        Counted& c = Loop(op[0]);
        if (op[1] == '+') {
            // Closing the frame closed its content too.
            c.window->widget()->show();
            c.window->show();
            area_.setActiveSubWindow(c.window);
            c.loop.Start();
        } else {
            // As a window closes: its loop stops, then its frame goes.
            c.loop.Stop();
            c.window->close();
        }
        for (auto& named : loops_) {
            const Counted& other = named.second;
            if (other.loop.Reading()) {
                const int steps = other.steps;
                RunUntil([&] { return other.steps >= steps + 2; });
            }
        }
    }

    QMdiArea area_;
    PollingNest nest_;
    std::map<char, Counted> loops_;
    std::string resumed_;
};

TEST_F(PollingNestTest, TheLoopActivatedLastReadsAndTheOneBeforeReadsAgainWhenItClosesAndIsActive)
{
    const struct {
        std::vector<std::string> ops;
        char reading;
        const char* resumed;  // the loops told of a first pass, in order
    } cases[] = {
        {{"a+"}, 'a', ""},
        {{"a+", "a+"}, 'a', ""},                          // activated again while it reads: nothing changes
        {{"a+", "b+"}, 'b', ""},                          // the later window's loop holds the earlier one
        {{"a+", "b+", "b-"}, 'a', "a"},                   // it closes: the earlier one reads again, from a first pass
        {{"a+", "b+", "a+"}, 'a', "a"},                   // the held window activated again reads again
        {{"a+", "b+", "a-"}, 'b', ""},                    // a held window closing changes nothing for the others
        {{"a+", "b+", "c+", "b-"}, 'c', ""},
        {{"a+", "b+", "c+", "c-", "b-"}, 'a', "ba"},
        {{"a+", "b+", "a+", "a-"}, 'b', "ab"},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& op : c.ops)
            trace += op + " ";
        SCOPED_TRACE(trace);
        for (auto& [name, counted] : loops_) {
            counted.loop.Stop();
            counted.window->close();
        }
        resumed_.clear();
        for (const std::string& op : c.ops)
            Do(op);
        EXPECT_EQ(resumed_, c.resumed);
        EXPECT_EQ(nest_.ReadingLoop(), &Loop(c.reading).loop);
        // The window that reads is the active one, also when the reading was handed back to it.
        RunUntil([&] { return area_.activeSubWindow() == Loop(c.reading).window; });
        EXPECT_EQ(area_.activeSubWindow(), Loop(c.reading).window);
        std::map<char, int> before;
        for (auto& [name, counted] : loops_)
            before[name] = counted.steps;
        Counted& reader = Loop(c.reading);
        RunUntil([&] { return reader.steps >= before[c.reading] + 5; });
        for (auto& [name, counted] : loops_) {
            EXPECT_EQ(counted.loop.Reading(), name == c.reading) << name;
            if (name == c.reading)
                EXPECT_GE(counted.steps, before[name] + 5) << name;
            else
                EXPECT_EQ(counted.steps, before[name]) << name;
        }
    }
}

TEST_F(PollingNestTest, AHeldLoopTakesOnlyItsHeldStepsUntilItReadsAgain)
{
    Counted& a = Loop('a');
    a.loop.SetHeldStep([&a] { ++a.heldSteps; });
    Do("a+");
    Do("b+");
    const int steps = a.steps;
    RunUntil([&] { return a.heldSteps >= 3; });
    EXPECT_GE(a.heldSteps, 3);
    EXPECT_EQ(a.steps, steps);
    Do("b-");
    const int held = a.heldSteps;
    RunUntil([&] { return a.steps >= steps + 5; });
    EXPECT_GE(a.steps, steps + 5);
    EXPECT_EQ(a.heldSteps, held);
}

}  // namespace
