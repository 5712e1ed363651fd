// The PLS jobs through the real serial port against the simulated board on a pty.
#include "pls/plsfilereader.h"
#include "pls/plsrecall.h"
#include "tests/pls/plsjobsetup.h"
#include "tests/support/channelcommands.h"
#include "tests/support/plssimfixture.h"

#include "tools/boardsim/plsboard.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace {

using boardsim::PlsFamily;
using boardsim::PlsWindow;
using Setpoint = PLSRecord::Setpoint;
using List = PLSRecord::SetpointList;

// The command byte that, after kAttention, asks the board for one channel's windows; the searches
// below add a channel number to find where the recall of that channel begins.
constexpr std::uint8_t kRecallCommand = 9;
// Passed as plsRefuseCommand, so the simulated board refuses the command that carries the first
// configuration block.
constexpr int kFirstConfigBlock = 59;

// Writes a channel index as two octal digits, the form the channel file and the job's texts use:
// ch 9 gives 9/8=1 and 9%8=1, so 1*10+1 = "11", and ch 5 gives "05".
QByteArray Octal2(int ch)
{
    return QByteArray::number(ch / 8 * 10 + ch % 8).rightJustified(2, '0');
}

// A program of either family as the upload writes it: labels filled to 21 characters, pairs in
// ON order, a window across the cycle's end. `crossing`: CH01 holds ON 60 OFF 30 and ON 120 OFF 90,
// two windows across each other that the board cannot give back as they were sent.
struct Program {
    // The board letter handed to WriteProgram: '>' for the 512 family, 'E' for the 4096 family.
    char board;
    // The family the simulator is switched to before the download, so that it answers in this
    // program's layout.
    PlsFamily family;
    // The configuration file's single line, ending in "%" and CRLF.
    QByteArray pcf;
    // The channel file text, built slot by slot below.
    QByteArray chl;
};

// Builds the channel file as the upload writes it back, so the download-then-upload test can
// compare texts byte for byte: the wide layout uses 64 slots and 4-digit positions, the narrow one
// 32 slots and 3 digits.
Program MakeProgram(bool wide, bool crossing = false)
{
    const int slotCount = wide ? 64 : 32;
    const int digits = wide ? 4 : 3;
    const QByteArray fixed = wide ? "1:000:000:000" : "1:00:00:00";
    // Pads a position with leading zeros to the layout's width: in the narrow layout, 30 gives
    // "030".
    const auto pos = [digits](int p) { return QByteArray::number(p).rightJustified(digits, '0'); };
    // Channel 0 has two plain pairs, 5 has a window across the cycle's end (ON 300, OFF 20), 15
    // has nearly the whole cycle, and 1 has plain or crossing pairs.
    const std::map<int, QList<std::pair<int, int>>> pairs = {
        {0, {{30, 90}, {200, 250}}}, {5, {{300, 20}}}, {15, {{1, 359}}},
        {1, crossing ? QList<std::pair<int, int>>{{60, 30}, {120, 90}} : QList<std::pair<int, int>>{{100, 110}, {120, 130}}}};
    // The header gives the scale (360) and an offset of 0 in the layout's width.
    QByteArray chl = ":" + pos(360) + "\r\n:" + pos(0) + "\r\n";
    for (int ch = 0; ch < slotCount; ++ch) {
        // Only three slots carry a label, but every label, empty ones included, is padded to 21
        // characters as the upload writes it.
        const QByteArray label = ch == 0 ? "Press" : ch == 5 ? "Brake wear" : ch == slotCount - 1 ? "Last" : "";
        chl += ":" + Octal2(ch) + fixed + label.leftJustified(21) + "\r\n";
        if (pairs.count(ch)) {
            // Each pair becomes a "|" line of ON then OFF: channel 0's first pair in the narrow
            // layout is "|030090".
            for (const auto& [on, off] : pairs.at(ch))
                chl += "|" + pos(on) + pos(off) + "\r\n";
        }
    }
    // The "%" line ends the channel file.
    chl += "%\r\n";
    if (wide)
        return {'E', PlsFamily::k4096, "16036030100200300400500600702550000000000000000%\r\n", chl};
    return {'>', PlsFamily::k512, "16360301210000502005030001002500%\r\n", chl};
}

// Returns the offset of the first occurrence of run in bytes, or -1 when it does not occur; an
// empty run matches at offset 0.
long Find(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& run)
{
    const auto at = std::search(bytes.begin(), bytes.end(), run.begin(), run.end());
    return at == bytes.end() ? -1 : static_cast<long>(at - bytes.begin());
}

// Runs the jobs against the simulated board; each test arranges the board and the files, runs one
// job, then checks the bytes sent, the boxes shown and the record.
class PLSJobsSimTest : public PlsBoardSimTest {
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs first; Register then connects the job setup to its link
        // and box recorder.
        PlsBoardSimTest::SetUp();
        setup.Register(link, boxes);
    }

    void Run(int mode)
    {
        // The log is cleared first, so the host bytes examined after the job are only this run's.
        sim.ClearLog();
        setup.window.ShowWaitDisplay(mode);
    }

    // The shell's upload: the program's files first, then the job.
    void Upload()
    {
        // The files are read into gPLS before the job; the upload keeps their labels, and a
        // channel that is not read keeps the file's pairs.
        ASSERT_TRUE(PLSFileReader::ReadPLSFileData(setup.gCurrentKpfFile, setup.gPLS, boxes));
        Run(frmWaitDisplay::PLSUpload);
    }

    PLSJobSetup setup{install};
};

TEST_F(PLSJobsSimTest, ADownloadedProgramUploadsBackAsItsOwnFiles)
{
    // Both families go through the same round trip, the scoped trace naming which one failed.
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "4096 family" : "512 family");
        const Program program = MakeProgram(wide);
        sim.Pls().SetFamily(program.family);
        setup.WriteProgram(program.board, program.pcf, program.chl);

        Run(frmWaitDisplay::PLSDownload);
        ASSERT_TRUE(setup.completed);
        // The window across the cycle's end is kept as the single window it was sent as.
        EXPECT_EQ(sim.Pls().Windows(5), (std::vector<PlsWindow>{{300, 20}}));
        EXPECT_EQ(setup.gPLSSaved, setup.gPLS);

        Upload();
        ASSERT_TRUE(setup.completed);
        // The record's texts lack the final CRLF that the files end with, hence the appended line
        // break.
        EXPECT_EQ(setup.gPLS.PcfText.toLatin1() + "\r\n", program.pcf);
        EXPECT_EQ(setup.gPLS.ChlText.toLatin1() + "\r\n", program.chl);
        // The record keeps a pair with OFF first: ON 300, OFF 20 becomes {20, 300}.
        EXPECT_EQ(setup.gPLS.Channel[5], (List{Setpoint{20, 300}}));
        EXPECT_EQ(setup.gPLSSaved, setup.gPLS);
        // A full round trip shows no box.
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

TEST_F(PLSJobsSimTest, TheFirstPairOfAChannelClearsItBeforeItIsProgrammed)
{
    for (bool wide : {false, true}) {
        // With crossing set, channel 1 holds ON 60 OFF 30 and ON 120 OFF 90.
        const Program program = MakeProgram(wide, true);
        setup.WriteProgram(program.board, program.pcf, program.chl);
        Run(frmWaitDisplay::PLSDownload);
        EXPECT_TRUE(setup.completed);
        // The first command for channel 1 has zero positions and clears the channel; the two pairs
        // follow in file order.
        EXPECT_EQ(ChannelCommands(HostBytes(), 1),
                  (std::vector<ChannelCommand>{{1, 0, 0, 0}, {1, 60, 30, 1}, {1, 120, 90, 1}}));
        // The board ends with the windows in the order they were sent.
        EXPECT_EQ(sim.Pls().Windows(1), (std::vector<PlsWindow>{{60, 30}, {120, 90}}));
    }
}

TEST_F(PLSJobsSimTest, ARefusedConfigurationBlockStopsBeforeAnyChannel)
{
    // The narrow program is built twice, once for each text.
    setup.WriteProgram('>', MakeProgram(false).pcf, MakeProgram(false).chl);
    // A marker in the saved copy shows whether the job took its copy.
    setup.gPLSSaved.ChlText = QStringLiteral("before");

    // The board refuses the block's command: the link's handshake box, then nothing more.
    boardsim::Switches s;
    s.plsRefuseCommand = kFirstConfigBlock;
    SetSwitches(s);
    // Cancel answers the link's handshake box, and the download goes no further.
    boxes.Answer(BoxAnswer::Cancel);
    Run(frmWaitDisplay::PLSDownload);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("WARNING - Communication Error!"));
    // No setpoint command appears in the host bytes, so no channel was touched.
    EXPECT_EQ(Find(HostBytes(), {kAttention, kSetpointCommand}), -1);
    EXPECT_EQ(setup.gPLSSaved.ChlText, QStringLiteral("before"));
    EXPECT_FALSE(setup.completed);

    // The board refuses a value of the block: the job's own box, and the copy.
    link.OpenRSComm(port);
    ASSERT_TRUE(link.OnlineMode);
    boxes.Clear();
    s = {};
    s.plsRefuseArgument = 3;  // CfgEnables, the block's first value
    SetSwitches(s);
    boxes.Answer(BoxAnswer::Ok);
    Run(frmWaitDisplay::PLSDownload);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("PLS Config Download"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Unable to Successfully Download the PLS Configuration"));
    EXPECT_EQ(Find(HostBytes(), {kAttention, kSetpointCommand}), -1);
    // Unlike the refused command, the refused value still leaves the saved copy taken.
    EXPECT_EQ(setup.gPLSSaved, setup.gPLS);
    EXPECT_FALSE(setup.completed);
}

TEST_F(PLSJobsSimTest, ARefusedClearOfAnEmptyChannelEndsTheDownloadInTheSetpointBox)
{
    const Program program = MakeProgram(false);  // channel 4 has no window in the file
    setup.WriteProgram(program.board, program.pcf, program.chl);
    // The board holds a window in channel 4 that the file lacks, so the download must clear it.
    sim.Pls().AddWindow(4, 10, 20);
    setup.gPLSSaved.ChlText = QStringLiteral("before");
    boardsim::Switches s;
    s.plsRefuseArgument = 4;  // no value of the configuration block is 4
    // Argument 4 at position 0 is channel 4's number in the channel commands, so only that
    // channel's clear is refused.
    s.plsRefuseArgumentAt = 0;
    SetSwitches(s);
    boxes.Answer(BoxAnswer::Ok);
    Run(frmWaitDisplay::PLSDownload);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("PLS Channel Download"));
    // The message shows the channel number in octal without a leading zero.
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Unable to Successfully Program Setpoint for Channel CH4."));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Warning);
    // The refused clear leaves the board's old window in place.
    EXPECT_EQ(sim.Pls().Windows(4), (std::vector<PlsWindow>{{10, 20}}));
    EXPECT_GE(Find(HostBytes(), {kAttention, kSetpointCommand, 4}), 0);   // the clear asked for
    EXPECT_EQ(Find(HostBytes(), {kAttention, kSetpointCommand, 5}), -1);  // the job ends there
    EXPECT_EQ(setup.gPLSSaved.ChlText, QStringLiteral("before"));
    EXPECT_FALSE(setup.completed);
    // A refusal by the board is reported in the job's box and not marked as a communication error.
    EXPECT_FALSE(link.CommError);
}

TEST_F(PLSJobsSimTest, AFailedReadSendsNoByte)
{
    // The channel file's only slot line is one the reader rejects, so the job stops in the
    // reader's box.
    setup.WriteProgram('>', MakeProgram(false).pcf, ":360\r\n:000\r\n:801:00:00:00\r\n%\r\n");
    sim.Pls().AddWindow(0, 10, 20);
    setup.gPLSSaved.NumChannels = 7;
    boxes.Answer(BoxAnswer::Ok);
    Run(frmWaitDisplay::PLSDownload);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("ReadPLSFileData()"));
    // The read fails before the link is used: nothing reaches the board.
    EXPECT_TRUE(HostBytes().empty());
    EXPECT_EQ(sim.Pls().Windows(0).size(), 1u);
    // The marked saved copy is untouched.
    EXPECT_EQ(setup.gPLSSaved.NumChannels, 7);
    EXPECT_FALSE(setup.completed);
}

TEST_F(PLSJobsSimTest, ClearAllRefusedAtChannel3)
{
    // Six channels start with a window on the board and in the record.
    for (int ch = 0; ch < 6; ++ch)
        sim.Pls().AddWindow(ch, 10, 20);
    // The saved copy's channel count of 16 sets how many channels the clear walks through.
    setup.gPLSSaved.NumChannels = 16;
    for (int ch = 0; ch < 6; ++ch)
        setup.gPLS.Channel[ch] = List{Setpoint{20, 10}};
    boardsim::Switches s;
    s.plsRefuseArgument = 3;
    // Refusing argument 3 at position 0 stops the clear at channel 3.
    s.plsRefuseArgumentAt = 0;
    SetSwitches(s);
    boxes.Answer(BoxAnswer::Ok);
    Run(frmWaitDisplay::PLSClearAll);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Clear Channel"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Unable to Clear Channel"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    for (int ch = 0; ch < 6; ++ch) {
        // Channels 0 to 2 are cleared both on the board and in the record; 3 to 5 keep their
        // window.
        EXPECT_EQ(sim.Pls().Windows(ch).empty(), ch < 3) << ch;
        EXPECT_EQ(setup.gPLS.Channel[ch], (ch < 3 ? PLSRecord::EmptyChannel() : List{Setpoint{20, 10}})) << ch;
    }
    // The label still names the channel that was refused.
    EXPECT_EQ(setup.window.lblWaitDisplay->text(), QStringLiteral("Clearing Channel CH3 Data, Please Standby ..."));
    EXPECT_FALSE(setup.completed);
}

TEST_F(PLSJobsSimTest, AnUploadIsCompleteOnlyWhenItReachesItsEnd)
{
    setup.WriteProgram('E', "08036000000000000000000000000000000000000000000%\r\n", std::nullopt);
    // Resets each of the 8 channels to one window from 10*ch+1 to 10*ch+5: channel 3 gets 31 to
    // 35, held in the record as {35, 31}.
    const auto windows = [this] {
        for (int ch = 0; ch < 8; ++ch) {
            sim.Pls().ClearChannel(ch);
            sim.Pls().AddWindow(ch, 10 * ch + 1, 10 * ch + 5);
        }
    };
    sim.Pls().SetConfigBlock(3, {8, 0, 0, 0, 0, 0});  // 8 channels

    // A whole upload, whose bytes tell where channel 4 begins.
    windows();
    // The counters restart before the measured upload, whose host-byte offset of channel 4's
    // recall later feeds silenceFromByte.
    sim.ResetCounters();
    Upload();
    ASSERT_TRUE(setup.completed);
    EXPECT_TRUE(setup.gPLS.ChlText.endsWith(QLatin1Char('%')));
    // Where the recall of channel 4 begins among the bytes of a whole upload.
    const long channel4 = Find(HostBytes(), {kAttention, kRecallCommand, 4});
    ASSERT_GT(channel4, 0);

    // Silence from channel 4 on.
    windows();
    // The record is emptied so that what the upload reads can be told apart from earlier results.
    setup.gPLS = PLSRecord{};
    boardsim::Switches s;
    // The board falls silent from the byte where channel 4's recall began.
    s.silenceFromByte = channel4;
    SetSwitches(s);
    boxes.Answer(BoxAnswer::Cancel);
    Upload();
    EXPECT_FALSE(setup.completed);
    EXPECT_TRUE(link.CommError);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("WARNING - Communication Error!"));
    // Channel 3 was read before the silence, so it holds its window.
    EXPECT_EQ(setup.gPLS.Channel[3], (List{Setpoint{35, 31}}));
    EXPECT_EQ(setup.gPLS.Channel[4], PLSRecord::EmptyChannel());  // as the files gave it
    // Without the "%" ending, the channel text shows the upload did not reach its end.
    EXPECT_FALSE(setup.gPLS.ChlText.endsWith(QLatin1Char('%')));
    EXPECT_EQ(setup.gPLSSaved.Channel[3], PLSRecord::EmptyChannel());  // the copy taken at the start

    // The board refuses to give back channel 4.
    windows();
    setup.gPLS = PLSRecord{};
    s = {};
    s.plsRefuseArgument = 4;
    s.plsRefuseArgumentAt = 0;
    SetSwitches(s);
    // The silence left a communication error and a closed link; both are reset before the next
    // case.
    link.CommError = false;
    link.OpenRSComm(port);
    boxes.Clear();
    boxes.Answer(BoxAnswer::Ok);
    Upload();
    EXPECT_FALSE(setup.completed);
    EXPECT_FALSE(link.CommError);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Channel Recall"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Unable to Recall Channel CH4"));
    // After the refused recall, no recall is sent for channel 5.
    EXPECT_EQ(Find(HostBytes(), {kAttention, kRecallCommand, 5}), -1);
    EXPECT_FALSE(setup.gPLS.ChlText.endsWith(QLatin1Char('%')));
    EXPECT_EQ(setup.gPLSSaved.Channel[3], PLSRecord::EmptyChannel());  // the copy taken at the start

    // Started off-line.
    SetSwitches({});
    link.CommError = false;
    // With the link closed, the upload sends nothing and only takes its copy.
    link.CloseRSComm();
    boxes.Clear();
    Upload();
    EXPECT_FALSE(setup.completed);
    EXPECT_TRUE(HostBytes().empty());
    EXPECT_EQ(setup.gPLSSaved, setup.gPLS);
}

TEST_F(PLSJobsSimTest, ABoardReportingEnables12EndsInTheRecallBox)
{
    setup.WriteProgram('>', MakeProgram(false).pcf, MakeProgram(false).chl);
    sim.Pls().SetFamily(PlsFamily::k512);
    // Block 0's first value 12 is the enables value the upload rejects with error 6, Overflow,
    // before any channel is read.
    sim.Pls().SetConfigBlock(0, {12, 1, 0, 0, 0, 0});
    sim.Pls().AddWindow(0, 10, 20);
    boxes.Answer(BoxAnswer::Ok);
    Upload();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("PLS Recall"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Unable to Upload Configuration and       \r\nTiming Channel Setpoints from PLS."
                                                "\r\n\r\nError Number = 6\r\n\r\nOverflow"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Warning);
    EXPECT_EQ(Find(HostBytes(), {kAttention, kRecallCommand}), -1);
    // Unlike a refusal, this failure marks the link with a communication error.
    EXPECT_TRUE(link.CommError);
    EXPECT_FALSE(setup.completed);
}

TEST_F(PLSJobsSimTest, ScriptedRecallsOfABoardThatNeverRepeatsOrEndsEarly)
{
    using boardsim::PlsRecallStep;
    // The recall reads positions against a scale of 4096.
    setup.gPLS.ScaleFactor = 4096;
    // Never the first ON point again: the recall stops at its bound.
    sim.Pls().SetRecallScript(2, {{1, 0xA0, 0x0F}, {0, 0xA1, 0x0F}, {1, 10, 0}, {0, 20, 0}}, 2);
    // Two pairs, then a state that ends the points.
    sim.Pls().SetRecallScript(3, {{1, 100, 0}, {0, 200, 0}, {1, 10, 0}, {0, 50, 0}, {2, 0, 0}});
    // The recall is called directly on the link, without the progress window.
    PLSRecall::RecallPLSChannel(link, boxes, setup.gPLS, 3, nullptr);
    EXPECT_EQ(setup.gPLS.Channel[3], (List{Setpoint{0, 0}, Setpoint{50, 10}, Setpoint{200, 100}}));
    PLSRecall::RecallPLSChannel(link, boxes, setup.gPLS, 2, nullptr);
    ASSERT_TRUE(setup.gPLS.Channel[2]);
    // The recall stops at kMaxPairs pairs for channel 2.
    EXPECT_EQ(setup.gPLS.Channel[2]->size(), PLSRecall::kMaxPairs);
    EXPECT_EQ(setup.gPLS.Channel[2]->back(), (Setpoint{4001, 4000}));
    // Neither scripted recall shows a box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
