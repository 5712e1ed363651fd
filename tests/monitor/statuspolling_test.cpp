// The status table's refresh run by the polling loop, as its window wires it.
#include "link/utilities.h"
#include "tests/monitor/statustablefixture.h"
#include "tests/support/linkfixture.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class StatusPolling : public LinkTest {
protected:
    StatusPolling()
    {
        loop.SetStep([this] { return table.refresh.Step(); });
        // The board is left alone while another operation has the link or the poll is held off.
        loop.SetMayRead([this] { return !link.IsBusy() && suspensions == 0; });
        table.refresh.UpdateCommMode = [this] { Utilities::UpdateCommMode(link, port, nullptr); };
        table.SetAddresses(2, {"B100", "W40"});
        board.Poke(100, 200);
    }

    template <typename Done>
    static void RunUntil(Done done, int ms = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    StatusTable table{link, boxes};
    PollingLoop loop;
    int suspensions = 0;
};

TEST_F(StatusPolling, TheLoopKeepsTheVisibleRowsFresh)
{
    Online();
    loop.Start();
    RunUntil([this] { return table.Cell(2, 2) == QStringLiteral("200"); });
    EXPECT_EQ(table.Cell(2, 2), QStringLiteral("200"));
    board.Poke(100, 201);
    RunUntil([this] { return table.Cell(2, 2) == QStringLiteral("201"); });
    EXPECT_EQ(table.Cell(2, 2), QStringLiteral("201"));
    EXPECT_EQ(table.Values(3), (QStringList{"0", "0", "00000000", "00000000"}));
    loop.Stop();
}

TEST_F(StatusPolling, NoStepWhileThePollIsHeldOff)
{
    Online();
    suspensions = 1;
    loop.Start();
    RunUntil([this] { return loop.Skipped() >= 3; });
    EXPECT_GE(loop.Skipped(), 3);
    EXPECT_EQ(loop.Steps(), 0);
    EXPECT_TRUE(Written().empty());
    suspensions = 0;
    RunUntil([this] { return table.Cell(2, 2) == QStringLiteral("200"); });
    EXPECT_EQ(table.Cell(2, 2), QStringLiteral("200"));
}

TEST_F(StatusPolling, NoStepWhileAnotherOperationHoldsTheLink)
{
    Online();
    loop.Start();
    RunUntil([this] { return table.Cell(2, 2) == QStringLiteral("200"); });
    // Another operation's communication box stays open while events run.
    board.silent = true;
    size_t writtenWhileOpen = 0;
    int stepsWhileOpen = 0;
    int skippedWhileOpen = 0;
    boxes.WhileShown([&] {
        const int steps = loop.Steps();
        const int skipped = loop.Skipped();
        writtenWhileOpen = Written().size();
        QTest::qWait(300);
        writtenWhileOpen = Written().size() - writtenWhileOpen;
        stepsWhileOpen = loop.Steps() - steps;
        skippedWhileOpen = loop.Skipped() - skipped;
    });
    boxes.Answer(BoxAnswer::Cancel);
    link.FaultCode();  // the background poll's read, between two steps of the loop
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(writtenWhileOpen, 0u);
    EXPECT_EQ(stepsWhileOpen, 0);
    EXPECT_GT(skippedWhileOpen, 0);
    RunUntil([this] { return !link.OnlineMode; });
    EXPECT_FALSE(link.OnlineMode);  // the next pass took the link off-line
    loop.Stop();
}

}  // namespace
