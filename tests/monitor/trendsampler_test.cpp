// What trending reads and when: address entry, and the sampling decision of the timer and of the
// loop per way of sampling, with the link's state and the other users of the board.
#include "monitor/trendsampler.h"
#include "tests/monitor/boardoperations.h"
#include "tests/support/countingpoll.h"
#include "tests/support/linkfixture.h"

#include <gtest/gtest.h>

namespace {

// Each test gets one sampler on the fixture's link with a counting poll. Byte 100 of the simulated
// board holds 42, so a read of B100 gives "42" until a test pokes another value.
class TrendSamplerTest : public LinkTest {
protected:
    TrendSamplerTest()
    {
        // The board type must be set before any Enter, because acceptance depends on which names
        // the board maps. For example, X30 is accepted on board 49 below but refused on board 0.
        sampler.mBoardType = 49;  // K7363
        board.Poke(100, 42);
    }

    // Enter writes the normalised text back into its argument, so a copy is passed. The typed
    // address labels a failing assertion.
    void Accept(const QString& address)
    {
        QString text = address;
        ASSERT_TRUE(sampler.Enter(text)) << address.toStdString();
    }

    // Decodes everything written to the port so far into board operations, such as "R100" for one
    // read of byte 100. Tests compare sizes before and after a step to count that step's reads.
    QStringList Reads() const { return BoardOperations::From(Written()); }

    // Declared before the sampler, which takes its address in its initialiser; members are built
    // in declaration order.
    CountingPoll poll;
    TrendSampler sampler{link, &poll};
};

// Board codes are picked by index: 1 gives 49 and 14 gives 68, while 0, 15 and -1 all give 0.
// Intervals are listed by index, and index 0 means continuous (0 ms), so SetInterval(1) below
// selects a 100 ms timer.
TEST_F(TrendSamplerTest, BoardListAndIntervals)
{
    EXPECT_EQ(TrendSampler::BoardCode(0), 0);
    EXPECT_EQ(TrendSampler::BoardCode(1), 49);
    EXPECT_EQ(TrendSampler::BoardCode(14), 68);
    EXPECT_EQ(TrendSampler::BoardCode(15), 0);
    EXPECT_EQ(TrendSampler::BoardCode(-1), 0);
    QStringList texts;
    QList<int> ms;
    for (const TrendSampler::Interval& i : TrendSampler::Intervals()) {
        texts << i.text;
        ms << i.ms;
    }
    EXPECT_EQ(texts, (QStringList{"Continuous", "100 msec", "500 msec", "1 sec", "10 sec", "60 sec"}));
    EXPECT_EQ(ms, (QList<int>{0, 100, 500, 1000, 10000, 60000}));
}

// A bit number above 7 is clamped to 7, so "b100.9" and "b100.8" both become "B100.7". A byte or
// word name only changes case.
TEST_F(TrendSamplerTest, AddressTextIsNormalisedBeforeTheCheck)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"b100.9", "B100.7"}, {"b100.8", "B100.7"}, {"B100.7", "B100.7"}, {"w2", "W2"},
        {"b100", "B100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrendSampler::Normalized(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown)) << c.typed;
}

// A successful Enter rewrites the text, puts it at the head of the history and sets the address
// that will be read.
TEST_F(TrendSamplerTest, AcceptedAddressGoesToTheTopOfTheHistory)
{
    QString text = QStringLiteral("b100.9");
    ASSERT_TRUE(sampler.Enter(text));
    EXPECT_EQ(text, QStringLiteral("B100.7"));
    EXPECT_EQ(sampler.History(), QStringList{"B100.7"});
    EXPECT_EQ(sampler.mTrendAddress, QStringLiteral("B100.7"));

    // An input name is read at its byte.
    text = QStringLiteral("x30");
    ASSERT_TRUE(sampler.Enter(text));
    EXPECT_EQ(sampler.History(), (QStringList{"X30", "B100.7"}));
    // The history keeps the name as typed, upper-cased, while the address read is the byte that
    // name maps to.
    EXPECT_EQ(sampler.mTrendAddress, QStringLiteral("B49"));

    // Refused: the history and the address read stay.
    const QString read = sampler.mTrendAddress;
    // The refused texts are an unknown prefix, quoted text, a lone quote, a hex byte the board
    // lacks, and names the board does not map.
    for (const char* refused : {"Q12", "\"B100\"", "\"", "1FH", "X0", "Y10", "A0", "D254"}) {
        text = QString::fromLatin1(refused);
        EXPECT_FALSE(sampler.Enter(text)) << refused;
        EXPECT_EQ(sampler.History(), (QStringList{"X30", "B100.7"}));
        EXPECT_EQ(sampler.mTrendAddress, read);
    }

    // Picked from the history: checked, not added.
    EXPECT_TRUE(sampler.Pick(QStringLiteral("B100.7")));
    EXPECT_EQ(sampler.mTrendAddress, QStringLiteral("B100.7"));
    // Pick accepts an entry already in the history without adding it again, so the count stays 2.
    EXPECT_EQ(sampler.History().size(), 2);

    // A hexadecimal address whose byte the board has.
    text = QStringLiteral("2fh");
    // The hex form keeps its H suffix rather than being rewritten as a B name.
    ASSERT_TRUE(sampler.Enter(text));
    EXPECT_EQ(sampler.mTrendAddress, QStringLiteral("2FH"));
}

// With no address yet, the loop pass reports no read but still returns an empty sample. TimerTick
// likewise returns an empty string rather than no value, and nothing is sent.
TEST_F(TrendSamplerTest, NoBoardReadBeforeAnAddressIsAccepted)
{
    Online();
    sampler.acquire = true;
    sampler.SetMode(TrendSampler::TimeInterval);
    const TrendSampler::Pass pass = sampler.LoopPass();
    EXPECT_FALSE(pass.read);
    ASSERT_TRUE(pass.sample.has_value());
    EXPECT_TRUE(pass.sample->isEmpty());
    EXPECT_EQ(sampler.TimerTick(), std::optional<QString>(QString()));
    EXPECT_TRUE(Written().empty());

    // Once B100 is accepted, the next loop pass reads byte 100 once and returns the poked 42.
    Accept(QStringLiteral("B100"));
    EXPECT_EQ(sampler.LoopPass().sample, std::optional<QString>(QStringLiteral("42")));
    EXPECT_EQ(Reads(), QStringList{"R100"});
}

// The link reads a name the board does not map, and a text of no address, as its catch-all byte
// 32: trending refuses them and reads nothing.
TEST_F(TrendSamplerTest, NamesTheBoardDoesNotHaveAreRefusedAndNothingIsRead)
{
    // The same name can pass on one board and fail on another; X30 is accepted on board 49 in the
    // earlier test but refused here on board 0.
    const struct {
        int board;
        const char* name;
    } cases[] = {{49, "X0"}, {49, "Y10"}, {51, "X21"}, {49, "I151"}, {0, "X30"}, {49, "A0"}, {49, "T0"}, {49, "D254"}};
    Online();
    // A value in byte 32 would surface as a sample if any of these names were read.
    board.Poke(32, 99);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " on " << c.board);
        // Clearing the port's record per case keeps the final empty check to this case's sampler.
        port.ClearWritten();
        // Each case uses a fresh sampler with an empty history and no address, so no address from
        // an earlier case can be read.
        TrendSampler fresh(link, &poll);
        fresh.mBoardType = c.board;
        fresh.acquire = true;
        fresh.SetMode(TrendSampler::TimeInterval);
        QString text = QString::fromLatin1(c.name);
        EXPECT_FALSE(fresh.Enter(text));
        EXPECT_TRUE(fresh.History().isEmpty());
        EXPECT_FALSE(fresh.LoopPass().read);
        EXPECT_EQ(fresh.TimerTick(), std::optional<QString>(QString()));
        EXPECT_TRUE(Written().empty());
    }
}

// A read that fails (here a wrong echo, with no communication error) gives no sample: the good
// reads on either side of it are the only ones recorded.
TEST_F(TrendSamplerTest, AReadThatFailsIsNoSample)
{
    const struct {
        const char* name;
        TrendSampler::Mode mode;
        int interval;
        QStringList samples;
    } cases[] = {
        {"continuous", TrendSampler::TimeInterval, 0, {"42", "42"}},
        {"change of state", TrendSampler::ChangeOfState, 0, {"42"}},
        {"100 msec", TrendSampler::TimeInterval, 1, {"42", "42"}},
    };
    // Each case brings the link online itself and closes it at the end, so no case inherits
    // another's link state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Online();
        TrendSampler fresh(link, &poll);
        fresh.mBoardType = 49;
        QString text = QStringLiteral("B100");
        ASSERT_TRUE(fresh.Enter(text));
        fresh.acquire = true;
        fresh.SetMode(c.mode);
        // Index 0 leaves the timer off, so sampling runs through LoopPass. Index 1 gives a 100 ms
        // timer, so sampling runs through TimerTick.
        fresh.SetInterval(c.interval);
        QStringList samples;
        int reads = 0;
        // Samples through whichever path TimerMs selects. A timer tick always counts as a read,
        // while a loop pass counts only when it reports one.
        const auto sample = [&] {
            std::optional<QString> value;
            if (fresh.TimerMs() != 0) {
                value = fresh.TimerTick();
                ++reads;
            } else {
                const TrendSampler::Pass pass = fresh.LoopPass();
                value = pass.sample;
                reads += pass.read ? 1 : 0;
            }
            if (value)
                samples << *value;
        };
        sample();
        board.wrongEchoAt = {board.received};  // the echo of the next read's address
        sample();
        // The bad echo fails the read without setting CommError, so the third read still goes out.
        EXPECT_FALSE(link.CommError);
        board.wrongEchoAt.clear();
        sample();
        EXPECT_EQ(reads, 3);
        // Change of state records 42 only once. The first read adds 42, the second fails, and the
        // third reads 42 again, which equals the last value and is not added.
        EXPECT_EQ(samples, c.samples);
        EXPECT_EQ(Reads().filter(QStringLiteral("R100")).size(), 2);
        link.CloseRSComm();
    }
}

TEST_F(TrendSamplerTest, SamplingDecisionPerWayOfSampling)
{
    Online();
    Accept(QStringLiteral("B100"));
    const struct {
        const char* name;
        TrendSampler::Mode mode;
        int interval;
        bool acquire;
        bool online;
        bool commError;
        int timerMs;
        bool timerSamples;
        bool loopReads;
    } cases[] = {
        {"change of state", TrendSampler::ChangeOfState, 3, true, true, false, 0, true, true},
        {"continuous", TrendSampler::TimeInterval, 0, true, true, false, 0, true, true},
        {"100 msec", TrendSampler::TimeInterval, 1, true, true, false, 100, true, false},
        {"60 sec", TrendSampler::TimeInterval, 5, true, true, false, 60000, true, false},
        {"no interval chosen", TrendSampler::TimeInterval, -1, true, true, false, 0, true, true},
        {"acquire off", TrendSampler::TimeInterval, 0, false, true, false, 0, false, false},
        {"off-line", TrendSampler::TimeInterval, 0, true, false, false, 0, false, false},
        {"communication error", TrendSampler::TimeInterval, 1, true, true, true, 100, false, false},
    };
    for (const auto& c : cases) {
        sampler.SetMode(c.mode);
        sampler.SetInterval(c.interval);
        sampler.acquire = c.acquire;
        link.OnlineMode = c.online;
        link.CommError = c.commError;
        // TimerMs is non-zero only for a time interval with index 1 or more: index 1 gives 100 and
        // index 5 gives 60000. Continuous, no interval (-1) and change of state give 0. The
        // communication-error case still reports 100, because TimerMs does not look at the link.
        EXPECT_EQ(sampler.TimerMs(), c.timerMs) << c.name;
        qsizetype reads = Reads().size();
        // A tick samples whenever acquiring is on, the link is online and there is no
        // communication error, whatever the timer setting; each sample costs exactly one read.
        EXPECT_EQ(sampler.TimerTick().has_value(), c.timerSamples) << c.name;
        EXPECT_EQ(Reads().size() - reads, c.timerSamples ? 1 : 0) << c.name;
        reads = Reads().size();
        // Forgetting the last value makes change of state treat the value it reads as new, so
        // every read pass also returns a sample.
        sampler.sLastValue.clear();
        const TrendSampler::Pass pass = sampler.LoopPass();
        // The loop reads only when the timer is off and sampling is allowed. With a timer running,
        // acquisition off, the link off-line or a communication error, it reads nothing.
        EXPECT_EQ(pass.read, c.loopReads) << c.name;
        EXPECT_EQ(pass.sample.has_value(), c.loopReads) << c.name;
        EXPECT_EQ(Reads().size() - reads, c.loopReads ? 1 : 0) << c.name;
    }
}

// No SetMode here: the fixture's sampler runs in the mode it starts with.
TEST_F(TrendSamplerTest, ChangeOfStateAddsOnlyChangedValues)
{
    Online();
    Accept(QStringLiteral("B100"));
    sampler.acquire = true;
    QStringList added;
    auto pass = [&] {
        const TrendSampler::Pass p = sampler.LoopPass();
        EXPECT_TRUE(p.read);
        if (p.sample)
            added << *p.sample;
    };
    pass();
    pass();
    board.Poke(100, 43);
    pass();
    pass();
    board.Poke(100, 42);
    pass();
    EXPECT_EQ(added, (QStringList{"42", "43", "42"}));
    // Every pass reads once, making five reads, but repeats are skipped. The values read are 42,
    // 42, 43, 43, 42, and the added ones are 42, 43, 42.
    EXPECT_EQ(Reads().size(), 5);
}

TEST_F(TrendSamplerTest, NothingIsReadWhileBoardWorkHoldsThePoll)
{
    Online();
    Accept(QStringLiteral("B100"));
    sampler.acquire = true;
    sampler.SetMode(TrendSampler::TimeInterval);
    // While board work holds the poll, BoardFree is false. Both paths then return no value at all,
    // unlike the empty string given when no address is set.
    poll.SuspendPoll();
    EXPECT_FALSE(sampler.BoardFree());
    EXPECT_FALSE(sampler.TimerTick().has_value());
    EXPECT_FALSE(sampler.LoopPass().read);
    EXPECT_TRUE(Written().empty());
    poll.ResumePoll();
    // After ResumePoll the next tick reads once.
    EXPECT_TRUE(sampler.TimerTick().has_value());
    EXPECT_EQ(Reads(), QStringList{"R100"});
}

TEST_F(TrendSamplerTest, NothingIsReadWhileAnotherOperationHasTheLink)
{
    Online();
    Accept(QStringLiteral("B100"));
    sampler.acquire = true;
    sampler.SetMode(TrendSampler::TimeInterval);
    // Another read's communication-error box is open; the timer fires under it.
    board.silent = true;
    bool freeUnderTheBox = true;
    // Starts with a value, so finding it empty afterwards shows the tick ran under the box and
    // returned nothing.
    std::optional<QString> tick = QStringLiteral("unset");
    size_t writtenUnderTheBox = 0;
    // The callback runs while the silent board's read shows its error box. Its results are checked
    // only after the read returns.
    boxes.WhileShown([&] {
        const size_t before = Written().size();
        freeUnderTheBox = sampler.BoardFree();
        tick = sampler.TimerTick();
        writtenUnderTheBox = Written().size() - before;
    });
    // The answer is queued before the read of B7 that raises the box.
    boxes.Answer(BoxAnswer::Cancel);
    link.RSRead(QStringLiteral("B7"));
    EXPECT_FALSE(freeUnderTheBox);
    EXPECT_FALSE(tick.has_value());
    EXPECT_EQ(writtenUnderTheBox, 0u);
}

}  // namespace
