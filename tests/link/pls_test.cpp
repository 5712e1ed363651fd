// The PLS command set on the scripted port, against the simulated board's protocol or a script.
#include "tests/support/plsfixture.h"

#include "tools/boardsim/plsboard.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <numeric>

namespace {

using Bytes = std::vector<int>;
using boardsim::PlsParameter;
using boardsim::PlsWindow;

const QString kCommErrorTitle = QStringLiteral("WARNING - Communication Error!");
const QString kReadyText = QStringLiteral("Cannot Determine PLS READY Mode Within Target Board.");

// Joins the byte lists in order, giving the full sequence the link is expected to write.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A parameter read of the code: handshake, then two clocking bytes.
Bytes Read(int code)
{
    return {0xFF, code, 0x55, 0x55};
}

// The ready wait when the board is ready at once.
const Bytes kReady = {0x38, 0x55, 0x55};

// Gives the configuration values 1 to kPlsConfigValues. Each value's place in the written bytes
// then shows which slot it came from.
QList<int> CountingConfig()
{
    QList<int> values(RSComm::kPlsConfigValues);
    std::iota(values.begin(), values.end(), 1);
    return values;
}


// One parameter read. It holds the link method to call, the command code expected after the
// attention byte, the board parameter and value preloaded, and the text the read must return.
struct ParameterCase {
    const char* name;
    QString (RSComm::*read)();
    int code;
    PlsParameter parameter;
    int value;
    const char* text;
};

// Makes test output show the case name instead of the struct's bytes.
void PrintTo(const ParameterCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlsParameterTest : public PlsTest, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(PlsParameterTest, ReadSendsItsCodeAndClocksLowThenHigh)
{
    const ParameterCase& c = GetParam();
    // The scale is written before the parameter under test, so in the scale case the second write
    // wins.
    Pls().Write(PlsParameter::Scale, 65535);
    Pls().Write(c.parameter, c.value);
    Online();
    EXPECT_EQ((link.*c.read)(), QString::fromLatin1(c.text));
    EXPECT_EQ(Written(), Read(c.code));
    // A parameter read leaves the link in mode 0, whereas a configuration upload leaves it in mode
    // 8.
    EXPECT_EQ(link.CurrentMode(), 0);
    EXPECT_FALSE(link.CommError);
}

// Value 65535 in the last case puts 0xFF in both reply bytes. The read must not treat either of
// them as an attention byte.
INSTANTIATE_TEST_SUITE_P(
    Link, PlsParameterTest,
    ::testing::Values(ParameterCase{"scale", &RSComm::PLSScaleFactor, 24, PlsParameter::Scale, 360, " 360"},
                      ParameterCase{"offset", &RSComm::PLSOffset, 40, PlsParameter::Offset, 0x168, " 360"},
                      ParameterCase{"position", &RSComm::PLSPos, 72, PlsParameter::Position, 4660, " 4660"},
                      ParameterCase{"rpm_ff_in_reply", &RSComm::PLSRpm, 88, PlsParameter::Rpm, 65535, " 65535"}),
    [](const auto& info) { return std::string(info.param.name); });

// A silent board and a cancelled box give -9999 and set CommError. With CommError set, the next
// read fails without writing a byte or showing a second box.
TEST_F(PlsTest, FailedReadGivesMinus9999AndTheNextSendsNothing)
{
    Online();
    board.silent = true;
    boxes.Answer(BoxAnswer::Cancel);
    EXPECT_EQ(link.PLSOffset(), QStringLiteral("-9999"));
    EXPECT_TRUE(link.CommError);
    port.ClearWritten();
    EXPECT_EQ(link.PLSPos(), QStringLiteral("-9999"));
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(PlsTest, ReplyToAReSentAttentionByteIsNoPartOfTheValue)
{
    Pls().Write(PlsParameter::Offset, 300);
    Online();
    board.ignoreAt = {2};  // the first clocking byte is lost; the board clocks on the re-sent 0xFF
    EXPECT_EQ(link.PLSOffset(), QStringLiteral("-9999"));
    // This failure sets no CommError and shows no box. The following read then succeeds, so the
    // link has recovered.
    EXPECT_FALSE(link.CommError);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(link.PLSOffset(), QStringLiteral(" 300"));
}

// After the scale read, the command carries the channel, the ON and OFF points as low then high
// bytes, and a final 1. Here 300 = 1 * 256 + 44, and each command ends with the ready wait.
TEST_F(PlsTest, SingleSetpointProgramsOnAndOffAfterReadingTheScale)
{
    Online();
    EXPECT_TRUE(link.SingleSetpoint(5, 10, 300));
    EXPECT_EQ(Written(), Cat({Read(24), {0xFF, 27, 5, 10, 0, 44, 1, 1}, kReady}));
    EXPECT_EQ(Pls().Windows(5), (std::vector<PlsWindow>{{10, 300}}));
    EXPECT_EQ(link.CurrentMode(), 0);

    port.ClearWritten();
    // With the wrap flag set, a clear (final byte 0) goes first. The setpoint follows with ON 359
    // sent as 0x67, 1 (1 * 256 + 103), and each command is followed by its own ready wait.
    EXPECT_TRUE(link.SingleSetpoint(5, 359, 0, true));
    EXPECT_EQ(Written(), Cat({Read(24), {0xFF, 27, 5, 0, 0, 0, 0, 0}, kReady, {0xFF, 27, 5, 0x67, 1, 0, 0, 1}, kReady}));
    EXPECT_EQ(Pls().Windows(5), (std::vector<PlsWindow>{{359, 0}}));
}

TEST_F(PlsTest, SetpointPastTheScaleIsRefusedWithItsBox)
{
    // With the board's scale at 360, an ON of 360 or an OFF of 361 is refused. The box names the
    // offending value, only the scale read goes out, and the channel stays empty.
    for (auto [on, off, named] : {std::tuple{360, 10, 360}, std::tuple{10, 361, 361}}) {
        Online();
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        EXPECT_FALSE(link.SingleSetpoint(5, on, off, true));
        ExpectBox(QStringLiteral("PLS Single Setpoint"),
                  QStringLiteral("Setpoint setting %1 is greater than scale factor.\r\n\r\nChannel can not be programmed.")
                      .arg(named),
                  BoxIcon::Warning);
        EXPECT_EQ(Written(), Read(24));
        EXPECT_TRUE(Pls().Windows(5).empty());
    }
}

// The board refuses the clear sent ahead of a wrapped setpoint. The setpoint itself is never sent,
// and there is no box or CommError.
TEST_F(PlsTest, RefusedClearFailsTheSetpointBeforeItIsSent)
{
    Online();
    boardsim::PlsFaults faults;
    faults.refuseArgument = 0;
    faults.refuseArgumentAt = 5;  // the clear's action byte
    Pls().SetFaults(faults);
    EXPECT_FALSE(link.SingleSetpoint(5, 10, 20, true));
    EXPECT_EQ(Written(), Cat({Read(24), {0xFF, 27, 5, 0, 0, 0, 0, 0}}));
    EXPECT_FALSE(link.CommError);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Channels above 255 or below 0, points and offsets outside 0 to 65535, a configuration value
// above 255 or below 0, a list one short, or a scale outside 0 to 65535: each fails before any
// byte is written.
TEST_F(PlsTest, ArgumentsOutOfRangeFailWithNothingSent)
{
    QList<int> config300 = CountingConfig();
    config300[7] = 300;
    QList<int> configNegative = CountingConfig();
    configNegative[23] = -1;
    const struct {
        const char* name;
        std::function<bool(RSComm&)> call;
    } cases[] = {
        {"setpoint channel 256", [](RSComm& l) { return l.SingleSetpoint(256, 1, 2); }},
        {"setpoint channel -1", [](RSComm& l) { return l.SingleSetpoint(-1, 1, 2); }},
        {"setpoint on -5", [](RSComm& l) { return l.SingleSetpoint(0, -5, 2); }},
        {"setpoint off 65536", [](RSComm& l) { return l.SingleSetpoint(0, 1, 65536); }},
        {"pulse start 70000", [](RSComm& l) { return l.PulseTrain(0, 10, 20, 70000); }},
        {"pulse on -10", [](RSComm& l) { return l.PulseTrain(0, -10, 20, 0); }},
        {"pulse channel 300", [](RSComm& l) { return l.PulseTrain(300, 10, 20, 0); }},
        {"clear channel 256", [](RSComm& l) { return l.ClearPLSChan(256); }},
        {"recall channel 1000", [](RSComm& l) { return l.RecallChannel(1000); }},
        {"offset -1", [](RSComm& l) { return l.SetPLSOffset(-1); }},
        {"offset 65536", [](RSComm& l) { return l.SetPLSOffset(65536); }},
        {"config 300", [&](RSComm& l) { return l.PLSConfigDownload(config300, 360); }},
        {"config -1", [&](RSComm& l) { return l.PLSConfigDownload(configNegative, 360); }},
        {"config short", [](RSComm& l) { return l.PLSConfigDownload(CountingConfig().mid(1), 360); }},
        {"config scale 65536", [](RSComm& l) { return l.PLSConfigDownload(CountingConfig(), 65536); }},
        {"config scale -1", [](RSComm& l) { return l.PLSConfigDownload(CountingConfig(), -1); }},
    };
    Online();
    for (const auto& c : cases) {
        EXPECT_FALSE(c.call(link)) << c.name;
        EXPECT_TRUE(Written().empty()) << c.name;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(link.CommError);
    // Slot 7 is still zero on the board, so the configuration holding 300 never reached it.
    EXPECT_EQ(Pls().Config()[7], 0);
}

TEST_F(PlsTest, PulseTrainSendsStartAndBothDivisions)
{
    Online();
    EXPECT_TRUE(link.PulseTrain(5, 10, 20, 0));
    // L = 20 * 256 + 10: the ON division in its low byte.
    EXPECT_EQ(Written(), Cat({Read(24), {0xFF, 43, 5, 0, 0, 10, 20, 0}, kReady}));
    // 10 + 20 = 30 goes twelve times into 360, giving twelve windows on the channel.
    EXPECT_EQ(Pls().Windows(5).size(), 12u);

    port.ClearWritten();
    EXPECT_TRUE(link.PulseTrain(6, 255, 105, 359));  // 255 is accepted
    // Start 359 goes as 0x67, 1. The divisions 255 and 105 add up to exactly 360.
    EXPECT_EQ(Written(), Cat({Read(24), {0xFF, 43, 6, 0x67, 1, 255, 105, 0}, kReady}));
}

struct PulseRefusal {
    int on;
    int off;
    int start;
    const char* reason;
};

TEST_F(PlsTest, PulseTrainChecksInOrderAndShowsItsBox)
{
    // The checks run in this order: a zero division, a sum that does not go evenly into 360, a
    // division above 255, then a start above 359. Each case breaks one check while earlier checks
    // pass, and start 999 proves that the earlier refusal wins.
    const PulseRefusal cases[] = {
        {0, 20, 0, "ON Division and OFF Division Must be Greater Than 0."},
        {20, 0, 999, "ON Division and OFF Division Must be Greater Than 0."},
        {7, 14, 999, "ON Division Plus OFF Division\r\nMust be a Multiple of 360."},
        {256, 104, 999, "ON Division or OFF Division Must be Less Than 255."},
        {104, 256, 0, "ON Division or OFF Division Must be Less Than 255."},
        {10, 20, 360, "Start Position Must Not Be Greater Than 359."},
    };
    for (const PulseRefusal& c : cases) {
        Online();
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        EXPECT_FALSE(link.PulseTrain(5, c.on, c.off, c.start));
        ExpectBox(QStringLiteral("PLS Pulse Train"),
                  QString::fromLatin1(c.reason) + QStringLiteral("\r\n\r\nPLS Channel will not be Programmed."),
                  BoxIcon::Warning);
        // Only the scale read is written before any refusal.
        EXPECT_EQ(Written(), Read(24)) << c.reason;
    }
}

TEST_F(PlsTest, PulseTrainTheBoardRefusesShowsTheProgrammingError)
{
    Online();
    boardsim::PlsFaults faults;
    // The board refuses the value 5, here the channel. That gives the programming-error box, with
    // an Information icon, and no CommError.
    faults.refuseArgument = 5;
    Pls().SetFaults(faults);
    boxes.Answer(BoxAnswer::Ok);
    EXPECT_FALSE(link.PulseTrain(5, 10, 20, 0));
    ExpectBox(QStringLiteral("PLS Pulse Train"),
              QStringLiteral("Error Encountered while Programming Pulse Train.\r\n\r\nPLS Channel will not be Programmed."),
              BoxIcon::Information);
    EXPECT_FALSE(link.CommError);
}

TEST_F(PlsTest, CancelledCommunicationBoxIsTheOnlyBox)
{
    // Each command goes deaf after its scale read and its handshake.
    const std::function<void(RSComm&)> commands[] = {
        [](RSComm& l) { EXPECT_FALSE(l.PulseTrain(5, 10, 20, 0)); },
        [](RSComm& l) { EXPECT_FALSE(l.SingleSetpoint(5, 10, 20)); },
    };
    for (const auto& command : commands) {
        // CommError and the protocol are reset for each command. Otherwise the first command's
        // failure would make the second fail at once without any box.
        link.CommError = false;
        board.protocol.Reset();
        Online();
        // From byte 6 on, after the 4-byte scale read and the 2-byte handshake, the board stops
        // answering.
        DeafFrom(6);
        boxes.Clear();
        boxes.Answer(BoxAnswer::Cancel);
        command(link);
        // Cancelling the communication box leaves only that box; the command shows no box of its
        // own.
        ExpectBox(kCommErrorTitle,
                  QStringLiteral("Cannot Communicate with Target Board.\rVerify RS-232 Cable is Connected Between\r"
                                 "COMM Port and PROG Port."),
                  BoxIcon::Critical, BoxButtons::RetryCancel);
        EXPECT_TRUE(link.CommError);
        board.ignoreAt.clear();
    }
}

TEST_F(PlsTest, ClearSendsTheChannelWithActionZero)
{
    Pls().AddWindow(9, 1, 2);
    Online();
    EXPECT_TRUE(link.ClearPLSChan(9));
    // A clear needs no scale read, so it starts straight with its command.
    EXPECT_EQ(Written(), Cat({{0xFF, 27, 9, 0, 0, 0, 0, 0}, kReady}));
    EXPECT_TRUE(Pls().Windows(9).empty());
}

TEST_F(PlsTest, RecallStepsThroughTheChannelsPoints)
{
    Pls().AddWindow(4, 100, 200);
    Pls().AddWindow(4, 10, 300);
    Online();
    std::vector<std::pair<int, int>> steps;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(link.RecallChannel(4));
        steps.emplace_back(link.ChannelRecallState(), link.ChannelRecallPos());
    }
    // Each recall returns the next point in position order, with state 1 for an ON point and 0 for
    // an OFF point. After the last point, the recall starts again at the first.
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 10}, {1, 100}, {0, 200}, {0, 300}, {1, 10}}));
    const Bytes written = Written();
    // Every recall writes six bytes: the attention byte, code 9, the channel and three polls.
    ASSERT_EQ(written.size(), 5 * 6u);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 6), (Bytes{0xFF, 9, 4, 0x55, 0x55, 0x55}));
    EXPECT_EQ(link.CurrentMode(), 0);
}

TEST_F(PlsTest, RecallPastThePositionRangeIsTheEndOfTheChannel)
{
    Online();
    // An empty channel: 0xFF in all three bytes.
    EXPECT_TRUE(link.RecallChannel(7));
    // State 2 means the channel has no more points, and its position is 0.
    EXPECT_EQ(link.ChannelRecallState(), 2);
    EXPECT_EQ(link.ChannelRecallPos(), 0);

    // The scripted replies are three acknowledgements, a state, and the low and high bytes of the
    // position. High byte 16 still gives a position, 16 * 256 + 0x20 = 4128. High byte 17 reads as
    // the end of the channel.
    for (auto [high, state, position] : {std::tuple{16, 1, 16 * 256 + 0x20}, std::tuple{17, 2, 0}}) {
        Script({0x55, 0x55, 0x55, 1, 0x20, high});
        EXPECT_TRUE(link.RecallChannel(7));
        EXPECT_EQ(link.ChannelRecallState(), state) << high;
        EXPECT_EQ(link.ChannelRecallPos(), position) << high;
    }
}

TEST_F(PlsTest, FailedRecallLeavesStateAndPositionZero)
{
    Pls().AddWindow(4, 100, 200);
    Online();
    ASSERT_TRUE(link.RecallChannel(4));
    ASSERT_EQ(link.ChannelRecallPos(), 100);

    // After a good recall at 100, a refused channel resets the state and position to 0 rather than
    // keeping them, and sets no CommError.
    Script({0x55, 0x55, 0x00});  // channel refused
    EXPECT_FALSE(link.RecallChannel(4));
    EXPECT_EQ(link.ChannelRecallState(), 0);
    EXPECT_EQ(link.ChannelRecallPos(), 0);
    EXPECT_FALSE(link.CommError);

    // A reply that stops before the high byte also resets both to 0. Once its box is cancelled,
    // CommError is set.
    Script({0x55, 0x55, 0x55, 1, 100});  // silent before the high byte
    boxes.Answer(BoxAnswer::Cancel);
    EXPECT_FALSE(link.RecallChannel(4));
    EXPECT_EQ(link.ChannelRecallState(), 0);
    EXPECT_EQ(link.ChannelRecallPos(), 0);
    EXPECT_TRUE(link.CommError);
}

// A scale, offset and position preloaded on the board, the position wanted, and the offset the
// link must send. Each newOffset equals offset + position - desired, brought into the range of the
// scale. For example, 10 + 100 - 360 = -250, and adding 360 gives 110.
struct OffsetCase {
    const char* name;
    int scale;
    int offset;
    int position;
    int desired;
    int newOffset;
};

void PrintTo(const OffsetCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlsOffsetTest : public PlsTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(PlsOffsetTest, NewOffsetMakesThePositionReadAsWanted)
{
    const OffsetCase& c = GetParam();
    Pls().Write(PlsParameter::Scale, c.scale);
    Pls().Write(PlsParameter::Offset, c.offset);
    Pls().Write(PlsParameter::Position, c.position);
    Online();
    EXPECT_TRUE(link.SetPLSOffset(c.desired));
    // The link reads the offset, the position and the scale in that order. It then sends code 42
    // with the new offset as low then high byte.
    EXPECT_EQ(Written(), Cat({Read(40), Read(72), Read(24), {0xFF, 42, c.newOffset % 256, c.newOffset / 256}, kReady}));
    EXPECT_EQ(Pls().Read(PlsParameter::Offset), c.newOffset);
    // After the new offset, the board reports the wanted position taken modulo the scale. For a
    // wanted 360, that is 0.
    EXPECT_EQ(Pls().Read(PlsParameter::Position), c.desired % c.scale);
}

INSTANTIATE_TEST_SUITE_P(Link, PlsOffsetTest,
                         ::testing::Values(OffsetCase{"simple", 360, 10, 100, 50, 60},
                                           OffsetCase{"equal_to_scale", 360, 10, 100, 360, 110},
                                           OffsetCase{"zero", 360, 0, 0, 0, 0},
                                           OffsetCase{"widest_scale", 65535, 65000, 65534, 0, 64999}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlsTest, OffsetPastTheScaleIsRefusedWithItsBox)
{
    Online();
    boxes.Answer(BoxAnswer::Ok);
    // 361 is refused only after all three reads. The box names the scale that was read, and no
    // offset is sent.
    EXPECT_FALSE(link.SetPLSOffset(361));
    ExpectBox(QStringLiteral("Set PLS Offset"),
              QStringLiteral("Desired Position cannot be greater than Scale Factor of 360.\r\n\r\n"
                             "PLS Offset will not be Programmed."),
              BoxIcon::Warning);
    EXPECT_EQ(Written(), Cat({Read(40), Read(72), Read(24)}));
}

TEST_F(PlsTest, OffsetStopsSilentlyOnAScaleBelowOneOrAFailedRead)
{
    Online();
    // offset 10, position 100, scale 0
    Script({0x55, 0x55, 10, 0, 0x55, 0x55, 100, 0, 0x55, 0x55, 0, 0});
    // A scale of 0 ends the call after the three reads with no box, so nothing is sent.
    EXPECT_FALSE(link.SetPLSOffset(0));
    EXPECT_EQ(Written(), Cat({Read(40), Read(72), Read(24)}));
    EXPECT_TRUE(boxes.Boxes().empty());

    // The position read's handshake meets a silent board: nothing is read or written after it.
    port.ClearWritten();
    Script({0x55, 0x55, 10, 0});
    boxes.Answer(BoxAnswer::Cancel);
    EXPECT_FALSE(link.SetPLSOffset(0));
    // The attention byte of the position read goes out three times unanswered before the box
    // appears.
    EXPECT_EQ(Written(), Cat({Read(40), {0xFF, 0xFF, 0xFF}}));
    EXPECT_TRUE(link.CommError);
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    // A reply to a re-sent attention byte fails the read without CommError; nothing is written.
    link.CommError = false;
    port.ClearWritten();
    // The position read's first clocking byte gets no reply. The board then answers the re-sent
    // attention byte.
    Script({0x55, 0x55, 10, 0, 0x55, 0x55, kNoReply, 0x55, 100});
    EXPECT_FALSE(link.SetPLSOffset(0));
    EXPECT_EQ(Written(), Cat({Read(40), {0xFF, 72, 0x55, 0xFF}}));
    EXPECT_FALSE(link.CommError);
    // The box count is still one, the box from the earlier silent board.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(PlsTest, ConfigurationGoesInFourBlocksThenTheScale)
{
    Online();
    EXPECT_TRUE(link.PLSConfigDownload(CountingConfig(), 4096));
    // The 24 values go in four commands of six, codes 59, 75, 91 and 107, each followed by the
    // ready wait. Last comes code 26 with the scale 4096, sent as 0 and 16 (16 * 256).
    EXPECT_EQ(Written(), Cat({{0xFF, 59, 1, 2, 3, 4, 5, 6}, kReady, {0xFF, 75, 7, 8, 9, 10, 11, 12}, kReady,
                              {0xFF, 91, 13, 14, 15, 16, 17, 18}, kReady, {0xFF, 107, 19, 20, 21, 22, 23, 24}, kReady,
                              {0xFF, 26, 0, 16}, kReady}));
    const auto config = Pls().Config();
    EXPECT_EQ(QList<int>(config.begin(), config.end()), CountingConfig());
    EXPECT_EQ(Pls().Read(PlsParameter::Scale), 4096);
}

TEST_F(PlsTest, FirstRefusedBlockEndsTheDownload)
{
    Online();
    boardsim::PlsFaults faults;
    faults.refuseArgument = 13;  // first value of block 2
    Pls().SetFaults(faults);
    EXPECT_FALSE(link.PLSConfigDownload(CountingConfig(), 4096));
    // Writing stops at the refused value 13. The scale is never sent and stays at the board's 360,
    // and there is no box.
    EXPECT_EQ(Written(), Cat({{0xFF, 59, 1, 2, 3, 4, 5, 6}, kReady, {0xFF, 75, 7, 8, 9, 10, 11, 12}, kReady,
                              {0xFF, 91, 13}}));
    EXPECT_EQ(Pls().Read(PlsParameter::Scale), 360);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PlsTest, UploadClocksNineteenValuesAndKeepsTheLastGoodOnFailure)
{
    Pls().SetFamily(boardsim::PlsFamily::k512);
    Online();
    ASSERT_TRUE(link.PLSConfigDownload(CountingConfig(), 360));
    port.ClearWritten();
    board.received = 0;
    // On a k512-family board, these are the values the upload must return after the counting
    // download. The list has kPlsConfigReadValues entries.
    const QList<int> expected = {15, 16, 17, 18, 1, 19, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 2};
    EXPECT_EQ(link.PLSConfigUpload(), expected);
    Bytes polls(RSComm::kPlsConfigReadValues, 0x55);
    // An upload is the attention byte, code 12, and one poll for each value.
    EXPECT_EQ(Written(), Cat({{0xFF, 12}, polls}));
    EXPECT_EQ(link.CurrentMode(), 8);

    // The third value is lost and the board clocks on the re-sent attention byte.
    Pls().SetConfigBlock(0, {9, 9, 9, 9, 9, 9});
    board.received = 0;
    board.ignoreAt = {4};
    boxes.Answer(BoxAnswer::Ok);
    EXPECT_EQ(link.PLSConfigUpload(), expected);
    ExpectBox(QStringLiteral("PLS Upload"), QStringLiteral("Not able to Upload Configuration from PLS."), BoxIcon::Warning);
    EXPECT_FALSE(link.CommError);

    // After a cancelled communication-error box, no box of its own.
    boxes.Clear();
    board.silent = true;
    boxes.Answer(BoxAnswer::Cancel);
    // With the box cancelled on a silent board, the upload still returns the kept values, and the
    // upload's own box is not shown.
    EXPECT_EQ(link.PLSConfigUpload(), expected);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, kCommErrorTitle);
}

TEST_F(PlsTest, BusyBoardIsPolledUntilReady)
{
    boardsim::PlsFaults faults;
    faults.busyPolls = 3;
    Pls().SetFaults(faults);
    Online();
    EXPECT_TRUE(link.ClearPLSChan(1));
    // Each of the three busy answers costs a query and a status poll, and the ready wait follows
    // them.
    EXPECT_EQ(Written(), Cat({{0xFF, 27, 1, 0, 0, 0, 0, 0}, {0x38, 0x55, 0x38, 0x55, 0x38, 0x55}, kReady}));
}

TEST_F(PlsTest, GarbageFromTheBoardDuringTheReadyWaitIsPolledAgain)
{
    Online();
    // Ack of the command, then 0x12 to a query, 0x77 to a status, then ready.
    Script({0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x12, 0x55, 0x77, 0x55, 0x00, 0xFF});
    EXPECT_TRUE(link.ClearPLSChan(1));
    EXPECT_EQ(Written(), Cat({{0xFF, 27, 1, 0, 0, 0, 0, 0}, {0x38, 0x38, 0x55}, kReady}));
    EXPECT_FALSE(link.CommError);
}

TEST_F(PlsTest, NeverReadyBoardGetsTheReadyBoxAfterThreeSecondsThenTwoPerRetry)
{
    boardsim::PlsFaults faults;
    faults.neverReady = true;
    Pls().SetFaults(faults);
    Online();
    std::vector<qint64> shownAt;
    bool busyWhileShown = true;
    QString readWhileShown;
    size_t sentBefore = 0;
    // Runs each time the ready box is shown. It records when, checks that the link reports busy,
    // and tries a read that must not write anything.
    boxes.WhileShown([&] {
        shownAt.push_back(clock.NowMs());
        busyWhileShown = busyWhileShown && link.IsBusy();
        sentBefore = port.Written().size();
        // The background poll's keep-alive read may fire under the box: it must not reach the wire.
        readWhileShown = link.PLSOffset();
        EXPECT_EQ(port.Written().size(), sentBefore);
    });
    boxes.Answer(BoxAnswer::Retry);
    boxes.Answer(BoxAnswer::Cancel);

    EXPECT_FALSE(link.ClearPLSChan(1));

    ASSERT_EQ(shownAt.size(), 2u);
    const Bytes written = Written();
    const auto firstQuery = std::find(written.begin(), written.end(), 0x38) - written.begin();
    // The wait's start is taken from the time of the first query byte written.
    const qint64 waitStart = port.WriteTimes()[static_cast<size_t>(firstQuery)] - 1;  // less the byte's own time
    // The first box comes 3000 to 3004 ms into the wait, and the Retry box 2000 to 2004 ms after
    // it.
    EXPECT_GE(shownAt[0] - waitStart, 3000);
    EXPECT_LT(shownAt[0] - waitStart, 3005);
    EXPECT_GE(shownAt[1] - shownAt[0], 2000);
    EXPECT_LT(shownAt[1] - shownAt[0], 2005);
    EXPECT_EQ(boxes.Last().title, kCommErrorTitle);
    EXPECT_EQ(boxes.Last().text, kReadyText);
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
    EXPECT_EQ(boxes.Last().buttons, BoxButtons::RetryCancel);
    EXPECT_TRUE(busyWhileShown);
    EXPECT_EQ(readWhileShown, QStringLiteral("-9999"));
    EXPECT_TRUE(link.CommError);
    // After the cancel, the link reports not busy and CommError is set.
    EXPECT_FALSE(link.IsBusy());
}

TEST_F(PlsTest, WithCommErrorSetEveryCommandFailsAtOnce)
{
    Online();
    link.CommError = true;
    EXPECT_EQ(link.PLSScaleFactor(), QStringLiteral("-9999"));
    EXPECT_EQ(link.PLSOffset(), QStringLiteral("-9999"));
    EXPECT_EQ(link.PLSPos(), QStringLiteral("-9999"));
    EXPECT_EQ(link.PLSRpm(), QStringLiteral("-9999"));
    EXPECT_FALSE(link.SingleSetpoint(1, 1, 2, true));
    EXPECT_FALSE(link.PulseTrain(1, 10, 20, 0));
    EXPECT_FALSE(link.ClearPLSChan(1));
    EXPECT_FALSE(link.RecallChannel(1));
    EXPECT_EQ(link.ChannelRecallState(), 0);
    EXPECT_FALSE(link.SetPLSOffset(1));
    EXPECT_FALSE(link.PLSConfigDownload(CountingConfig(), 360));
    // The upload returns kPlsConfigReadValues zeros, and no command writes a byte or shows a box.
    EXPECT_EQ(link.PLSConfigUpload(), QList<int>(RSComm::kPlsConfigReadValues, 0));
    EXPECT_TRUE(Written().empty());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PlsTest, AMemoryReadAfterAPlsCommandRedoesItsHandshake)
{
    board.Poke(100, 7);
    Online();
    // A memory read is done first, so the PLS command comes between two reads.
    link.RSRead(QStringLiteral("B100"));
    link.PLSRpm();
    port.ClearWritten();
    EXPECT_EQ(link.RSRead(QStringLiteral("B100")), QStringLiteral("7"));
    // The second memory read starts again from the attention byte, with code 1 and its address
    // bytes 0 and 100.
    EXPECT_EQ(Written(), (Bytes{0xFF, 1, 0, 100}));
}

}  // namespace
