// Reading one channel's setpoints back from the board, step by step over the scripted port.
#include "pls/plsrecall.h"
#include "tests/support/plsfixture.h"

#include <QLabel>
#include <QStringList>

namespace {

using Setpoint = PLSRecord::Setpoint;
using List = PLSRecord::SetpointList;

// Channels are numbered in octal on screen, so channel 9 is 1 × 8 + 1 and shows as CH11 in the
// status text and in the refusal box.
constexpr int kChannel = 9;  // CH11
// The host writes six bytes for each step it asks for, so the tests count steps taken as
// Written().size() / 6.
constexpr int kBytesPerStep = 6;

// One reply from the board: a state byte, where the cases use 1 for an ON point and 0 for an OFF
// point, and a 16-bit position.
struct Step {
    int state;
    int position;
};
constexpr Step kEnd{0xFF, 0xFFFF};  // a position byte above 16 ends the channel's points

// Flattens steps into the scripted replies, six bytes per step, with the position low byte first;
// for example {1, 300} becomes 0x55, 0x55, 0x55, 1, 0x2C, 0x01.
std::vector<int> Steps(const std::vector<Step>& steps)
{
    std::vector<int> replies;
    for (const Step& s : steps) {
        // attention, recall command and channel acknowledged, then state and position
        for (int b : {0x55, 0x55, 0x55, s.state, s.position & 0xFF, (s.position >> 8) & 0xFF})
            replies.push_back(b);
    }
    return replies;
}

// The status text the recall puts in the label while it reads setpoint n of CH11, numbered from 0.
QString Shown(int n)
{
    return QStringLiteral("Recalling CH11 Setpoint: %1").arg(n);
}

class PLSRecallTest : public PlsTest {
protected:
    // Online() comes first so the recall finds the link on-line, and the host-byte hook calls Note
    // so that every status text shown during the exchange is caught, not just the last one.
    void SetUp() override
    {
        Online();
        onHostByte = [this] { Note(); };
    }

    // The scale factor is set on the record before each recall because it changes the outcome: a
    // first ON equal to it yields the empty channel. Note runs once more afterwards to catch the
    // text left in the label when the recall returns.
    void Recall(qint16 scale)
    {
        pls.ScaleFactor = scale;
        PLSRecall::RecallPLSChannel(link, boxes, pls, kChannel, &status);
        Note();
    }

    // The status texts in the order they were shown.
    void Note()
    {
        // Only a change of text is recorded, so the many host bytes sent while one setpoint is
        // shown add it just once.
        if (!status.text().isEmpty() && (shown.isEmpty() || shown.back() != status.text()))
            shown << status.text();
    }

    PLSRecord pls;
    QLabel status;
    QStringList shown;
};

// Traced for "two windows": ON 100 and OFF 200, then ON 10 and OFF 50, then ON 100 again. The host
// also reads step 6, its OFF, and stops before step 7, writing 6 × 6 = 36 bytes. Setpoint stores
// OFF first, so the pairs sorted by ON are {50, 10} then {200, 100}. In the cases where an end
// marker follows two pairs with neither ON at 0, an empty pair {0, 0} is added and sorts first.
TEST_F(PLSRecallTest, PairsAreCollectedUntilTheFirstOnPointComesBackAndSortedByOn)
{
    const struct {
        const char* name;
        qint16 scale;
        std::vector<Step> steps;
        List list;
        QStringList shown;
        // The number of steps the host asked for before it stopped, checked through the byte
        // count.
        int stepsTaken;
    } cases[] = {
        {"two windows", 360, {{1, 100}, {0, 200}, {1, 10}, {0, 50}, {1, 100}, {0, 200}, {1, 10}},
         {Setpoint{50, 10}, Setpoint{200, 100}}, {Shown(0), Shown(1)}, 6},
        {"a window across the cycle's end", 360, {{0, 20}, {1, 300}, {0, 20}, {1, 300}, {0, 20}},
         {Setpoint{20, 300}}, {Shown(0)}, 5},
        {"an empty channel", 360, {kEnd}, {Setpoint{0, 0}}, {Shown(0)}, 1},
        {"points that end after two pairs", 360, {{1, 100}, {0, 200}, {1, 10}, {0, 50}, kEnd},
         {Setpoint{0, 0}, Setpoint{50, 10}, Setpoint{200, 100}}, {Shown(0), Shown(1), Shown(2)}, 5},
        {"points from ON 0 that end after two pairs", 360, {{1, 0}, {0, 200}, {1, 10}, {0, 50}, kEnd},
         {Setpoint{200, 0}, Setpoint{50, 10}}, {Shown(0), Shown(1)}, 5},
        {"a state other than 0 or 1 in range", 360, {{1, 30}, {0, 40}, {3, 5}}, {Setpoint{0, 0}, Setpoint{40, 30}},
         {Shown(0), Shown(1)}, 3},
        // No pair is stored when the first ON equals the scale factor: the empty channel instead.
        {"scale factor 0", 0, {{1, 0}, {0, 5}, {1, 0}, {0, 5}}, {Setpoint{0, 0}}, {Shown(0)}, 2},
        {"a point at the scale factor", 360, {{1, 360}, {0, 5}, {1, 360}}, {Setpoint{0, 0}}, {Shown(0)}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        status.clear();
        port.ClearWritten();
        // The channel is reset to no list so that whatever list the case finds was put there by
        // this recall alone.
        pls.Channel[kChannel].reset();
        Script(Steps(c.steps));
        Recall(c.scale);
        EXPECT_EQ(pls.Channel[kChannel], c.list);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(static_cast<int>(Written().size()), c.stepsTaken * kBytesPerStep);
        EXPECT_FALSE(link.CommError);
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

// The third reply byte is 0x00 instead of 0x55, so the board refuses the channel at the start of a
// step, either before any pair or after one complete pair.
TEST_F(PLSRecallTest, AStepTheBoardRefusesEmptiesTheChannelWithItsBox)
{
    for (int pairsBefore : {0, 1}) {
        SCOPED_TRACE(pairsBefore);
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        shown.clear();
        // The channel starts with a list so the test can see the refusal replace it with the empty
        // channel, rather than leave it as it was.
        pls.Channel[kChannel] = List{Setpoint{1, 2}, Setpoint{3, 4}};
        std::vector<int> replies = pairsBefore ? Steps({{1, 100}, {0, 200}}) : std::vector<int>{};
        replies.insert(replies.end(), {0x55, 0x55, 0x00});  // the channel refused
        Script(replies);
        Recall(360);
        ExpectBox(QStringLiteral("Channel Recall"), QStringLiteral("Unable to Recall Channel CH11"), BoxIcon::Information);
        EXPECT_EQ(pls.Channel[kChannel], PLSRecord::EmptyChannel());
        EXPECT_EQ(shown.back(), Shown(0));
        EXPECT_FALSE(link.CommError);
    }
}

// The script runs dry after two steps; answering Cancel to the communication warning ends the
// recall, and the pair already read is not kept.
TEST_F(PLSRecallTest, ACommunicationErrorLeavesTheChannelAsItWas)
{
    boxes.Answer(BoxAnswer::Cancel);
    pls.Channel[kChannel] = List{Setpoint{90, 30}};
    Script(Steps({{1, 100}, {0, 200}}));  // then silence
    Recall(360);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("WARNING - Communication Error!"));
    EXPECT_TRUE(link.CommError);
    EXPECT_EQ(pls.Channel[kChannel], (List{Setpoint{90, 30}}));
}

// The first ON, 4000, stays below the scale of 4096 and never returns, so only the pair limit
// stops the reads. Each pair takes two steps, so the host writes 2 × kMaxPairs × 6 bytes, and the
// last status shows setpoint 2048 because the numbering starts at 0.
TEST_F(PLSRecallTest, ABoardThatNeverRepeatsItsFirstOnStopsAt2049Pairs)
{
    std::vector<Step> steps = {{1, 4000}, {0, 4001}};
    for (int k = 0; k < 2100; ++k) {
        steps.push_back({1, 10 + k % 7});
        steps.push_back({0, 20 + k % 7});
    }
    Script(Steps(steps));
    Recall(4096);
    ASSERT_TRUE(pls.Channel[kChannel]);
    const List& list = *pls.Channel[kChannel];
    ASSERT_EQ(list.size(), PLSRecall::kMaxPairs);
    // The later ONs cycle through 10 to 16, so the smallest is 10 and comes first, and the first
    // pair, with ON 4000, sorts last.
    EXPECT_EQ(list.front()[PLSRecord::kOn], 10);
    EXPECT_EQ(list.back(), (Setpoint{4001, 4000}));
    for (qsizetype i = 1; i < list.size(); ++i)
        EXPECT_LE(list[i - 1][PLSRecord::kOn], list[i][PLSRecord::kOn]);
    EXPECT_EQ(static_cast<int>(Written().size()), 2 * PLSRecall::kMaxPairs * kBytesPerStep);
    EXPECT_EQ(shown.back(), Shown(2048));
}

// -1 and 64 fall on either side of the record's 64 channels. No byte is written, and the record
// still equals a default one.
TEST_F(PLSRecallTest, AChannelOutsideTheBoardIsNotRead)
{
    for (int channel : {-1, 64}) {
        PLSRecall::RecallPLSChannel(link, boxes, pls, channel, &status);
        EXPECT_TRUE(Written().empty()) << channel;
    }
    EXPECT_EQ(pls, PLSRecord{});
}

}  // namespace
