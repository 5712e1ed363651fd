// The progress window's PLS jobs over the scripted port, with the simulated board's PLS model at the far end.
#include "pls/plsfilereader.h"
#include "tests/pls/plsjobsetup.h"
#include "tests/support/plsfixture.h"

#include <array>
#include <map>
#include <functional>

namespace {

using boardsim::PlsFamily;
using boardsim::PlsParameter;
using boardsim::PlsRecallStep;
using boardsim::PlsWindow;
using Setpoint = PLSRecord::Setpoint;
using List = PLSRecord::SetpointList;

// The 512 family's configuration line, shared by most downloads below.
const QByteArray k512Line = "16360301210000502005030001002500%\r\n";
// Enables 1, strobe 12, stop location 100, stop error 5, width 20, window 50 to 300, speeds 100 and 2500, 16 channels.
const QList<int> kConfig512 = {1, 12, 100, 0, 5, 20, 50, 0, 44, 1, 50, 0, 44, 1, 100, 0, 196, 9, 16, 0, 0, 0, 0, 0};
// The start of the upload's failure text; the error number and name follow it.
const QString kRecallFailed = QStringLiteral("Unable to Upload Configuration and       \r\nTiming Channel Setpoints from PLS.\r\n\r\n");

// Two octal digits for a channel index: ch 15 gives 1*10+7 = "17", the CH17 the job texts show for
// channel 15.
QByteArray Octal2(int ch)
{
    return QByteArray::number(ch / 8 * 10 + ch % 8).rightJustified(2, '0');
}

// A channel file of the 512 layout: a header line per slot with its label and the lines given.
QByteArray Chl512(const std::map<int, QByteArray>& labels, const std::map<int, QByteArray>& lines, int slotCount = 32)
{
    // The header gives a scale of 360 and an offset of 000.
    QByteArray text = ":360\r\n:000\r\n";
    for (int ch = 0; ch < slotCount; ++ch) {
        // Labels are written here as given, unpadded; the reader accepts them in that form.
        text += ":" + Octal2(ch) + "1:00:00:00" + (labels.count(ch) ? labels.at(ch) : QByteArray()) + "\r\n";
        if (lines.count(ch))
            text += lines.at(ch);
    }
    // The "%" line ends the file after every slot.
    return text + "%\r\n";
}

class PLSJobsTest : public PlsTest {
protected:
    void SetUp() override
    {
        Online();
        // Each byte the host writes first calls setup.Note, then is answered by the board model.
        port.SetResponder([this](int byte) {
            setup.Note();
            return board.OnByte(byte);
        });
        setup.Register(link, boxes);
    }

    // Splits 24 values into the board's 4 configuration blocks of 6: index 18, the channel count,
    // becomes block 3's first value.
    void BoardConfig(const QList<int>& sent)
    {
        for (int block = 0; block < 4; ++block) {
            std::array<std::uint8_t, 6> values{};
            for (int i = 0; i < 6; ++i)
                values[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sent[block * 6 + i]);
            Pls().SetConfigBlock(block, values);
        }
    }

    void Run(int mode)
    {
        // The written bytes, steps and setpoint texts are cleared, so each check sees only this
        // job.
        port.ClearWritten();
        setup.steps.clear();
        setup.setpoints.clear();
        setup.window.ShowWaitDisplay(mode);
        // A final Note after the job records its last state.
        setup.Note();
    }

    // The shell's upload: the files first, for the labels, then the job.
    void Upload()
    {
        ASSERT_TRUE(PLSFileReader::ReadPLSFileData(setup.gCurrentKpfFile, setup.gPLS, boxes));
        Run(frmWaitDisplay::PLSUpload);
    }

    // True when any recall command (0xFF followed by 9) was written; the i + 1 bound keeps an
    // empty or one-byte buffer in range.
    bool SentRecall() const
    {
        const auto& w = port.Written();
        for (std::size_t i = 0; i + 1 < w.size(); ++i) {
            if (w[i] == 0xFF && w[i + 1] == 9)
                return true;
        }
        return false;
    }

    PLSJobSetup setup{install};
};

TEST_F(PLSJobsTest, JobsAreRegisteredUnderTheirModes)
{
    for (int mode : {frmWaitDisplay::PLSUpload, frmWaitDisplay::PLSDownload, frmWaitDisplay::PLSClearAll})
        EXPECT_TRUE(setup.window.HasJob(mode)) << mode;
}

TEST_F(PLSJobsTest, UploadOfA512BoardBuildsBothFileTextsAndKeepsTheLabels)
{
    setup.WriteProgram('>', k512Line, Chl512({{0, "Press"}, {16, "Spare"}, {31, "Last"}}, {{16, "|001002\r\n"}}));
    Pls().SetFamily(PlsFamily::k512);
    BoardConfig(kConfig512);
    Pls().Write(PlsParameter::Offset, 12);
    Pls().AddWindow(0, 30, 90);
    Pls().AddWindow(15, 300, 20);
    // Channel 16 lies beyond the 16 channels in use and is not read.
    Pls().AddWindow(16, 5, 10);  // beyond the channels in use: not read

    Upload();

    const PLSRecord& pls = setup.gPLS;
    // The configuration line is rebuilt from the board's values, so it differs from the file's
    // line where those values differ.
    EXPECT_EQ(pls.PcfText, QStringLiteral("16360101210000502005030001002500%"));
    // The offset line comes from the board's offset of 12, not from the file's 000.
    QString chl = QStringLiteral(":360\r\n:012\r\n");
    const char* labels[32] = {"Press"};
    labels[16] = "Spare";
    labels[31] = "Last";
    for (int ch = 0; ch < 32; ++ch) {
        chl += QLatin1Char(':') + QString::fromLatin1(Octal2(ch)) + QStringLiteral("1:00:00:00")
            + QString::fromLatin1(labels[ch] ? labels[ch] : "").leftJustified(21) + QStringLiteral("\r\n");
        if (ch == 0)
            chl += QStringLiteral("|030090\r\n");
        if (ch == 15)
            chl += QStringLiteral("|300020\r\n");
    }
    EXPECT_EQ(pls.ChlText, chl + QStringLiteral("%"));
    EXPECT_EQ(pls.Channel[15], (List{Setpoint{20, 300}}));
    EXPECT_EQ(pls.Channel[1], PLSRecord::EmptyChannel());
    // Channel 16 was not read, so it keeps the file's pair 1 to 2.
    EXPECT_EQ(pls.Channel[16], (List{Setpoint{2, 1}}));  // as the file had it
    EXPECT_EQ(pls.Offset, 12);

    // One configuration step plus one step for each of the 16 channels makes 17.
    ASSERT_EQ(setup.steps.size(), 17);
    EXPECT_EQ(setup.steps.front(), QStringLiteral("Uploading PLS Configuration, Please Standby ..."));
    EXPECT_EQ(setup.steps[1], QStringLiteral("Uploading Channel CH0 Data, Please Standby ..."));
    // Channel 15 is shown as CH17 in octal.
    EXPECT_EQ(setup.steps.back(), QStringLiteral("Uploading Channel CH17 Data, Please Standby ..."));
    EXPECT_EQ(setup.setpoints.back(), QStringLiteral("Recalling CH17 Setpoint: 0"));
    // The progress bar counts channels: 16 of 16.
    EXPECT_EQ(setup.window.pbrWaitDisplay->maximum(), 16);
    EXPECT_EQ(setup.window.pbrWaitDisplay->value(), 16);
    EXPECT_TRUE(setup.completed);
    EXPECT_EQ(setup.gPLSSaved, pls);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PLSJobsTest, UploadOfA4096BoardReportingFourChannelsReadsEight)
{
    setup.WriteProgram('E', std::nullopt, std::nullopt);
    Pls().SetFamily(PlsFamily::k4096);
    QList<int> config(24, 0);
    // The board reports 4 channels, but a 4096 board is read as 8 (NumChannels below).
    config[18] = 4;
    config[0] = 9;  // program 9 is capped at 7
    BoardConfig(config);
    Pls().Write(PlsParameter::Scale, 4096);
    Pls().AddWindow(7, 100, 3000);
    Upload();

    const PLSRecord& pls = setup.gPLS;
    EXPECT_EQ(pls.NumChannels, 8);
    // The configuration line is rebuilt from the board's values.
    EXPECT_EQ(pls.PcfText, QStringLiteral("0840967") + QString(40, QLatin1Char('0')) + QStringLiteral("%"));
    EXPECT_TRUE(pls.ChlText.startsWith(QStringLiteral(":4096\r\n:0000\r\n:001:000:000:000")));
    // The 4096 layout writes all 64 slots.
    EXPECT_EQ(pls.ChlText.count(QStringLiteral("1:000:000:000")), 64);
    // Channel 7's slot (":071") holds its window as ON 100, OFF 3000, and the next slot is ":101",
    // octal for channel 8.
    EXPECT_TRUE(pls.ChlText.contains(QStringLiteral(":071:000:000:000                     \r\n|01003000\r\n:101")));
    EXPECT_EQ(setup.window.pbrWaitDisplay->maximum(), 8);
    EXPECT_EQ(setup.steps.back(), QStringLiteral("Uploading Channel CH7 Data, Please Standby ..."));
    EXPECT_TRUE(setup.completed);
}

TEST_F(PLSJobsTest, UploadTakesTheTimingWindowsBoardOnlyWhenItIsVisibleAndNoUploadIsAsked)
{
    setup.WriteProgram('E', std::nullopt, std::nullopt);  // 4096 family: 64 slots
    setup.gTargetboardIndex = 62;                        // 512 family: 32 slots
    // The 32-slot layout is chosen only when the timing board is visible and no upload mode is
    // set; every other case keeps the file's 64 slots.
    const struct {
        bool visible;
        bool inUploadMode;
        int slotCount;
    } cases[] = {{false, false, 64}, {true, false, 32}, {true, true, 64}, {false, true, 64}};
    for (const auto& c : cases) {
        setup.timingVisible = c.visible;
        link.InUploadMode = c.inUploadMode;
        Upload();
        EXPECT_EQ(setup.gPLS.ChlText.count(c.slotCount == 32 ? QStringLiteral("1:00:00:00") : QStringLiteral("1:000:000:000")), c.slotCount)
            << c.visible << c.inUploadMode;
        EXPECT_TRUE(setup.completed);
    }
}

TEST_F(PLSJobsTest, UploadStartedOffLineOnlyTakesTheCopy)
{
    setup.WriteProgram('E', std::nullopt, std::nullopt);
    // These marks show that the off-line upload changes neither field.
    setup.gPLS.NumChannels = 5;
    setup.gPLS.ChlText = QStringLiteral("old");
    link.CloseRSComm();
    port.ClearWritten();
    Run(frmWaitDisplay::PLSUpload);
    EXPECT_TRUE(port.Written().empty());
    EXPECT_EQ(setup.gPLSSaved, setup.gPLS);
    EXPECT_EQ(setup.gPLS.ChlText, QStringLiteral("old"));
    EXPECT_FALSE(setup.completed);
    // Off line is no failure: no box, no error on the link.
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(link.CommError);
}

TEST_F(PLSJobsTest, GarbageFromTheBoardEndsTheUploadInItsErrorBox)
{
    const struct {
        const char* name;
        char board;
        std::function<void(boardsim::PlsBoard&, QList<int>&)> arrange;  // the board and its configuration
        // Whether a recall command is sent before the failure; only the bad position is found
        // while reading a channel.
        bool channelsRead;
    } cases[] = {
        {"enables 12", '>', [](boardsim::PlsBoard&, QList<int>& c) { c = kConfig512; c[0] = 12; }, false},
        {"100 channels", 'E', [](boardsim::PlsBoard&, QList<int>& c) { c[18] = 100; }, false},
        {"65 channels on a 4096 board", 'E', [](boardsim::PlsBoard&, QList<int>& c) { c[18] = 65; }, false},
        {"99 channels on a 4096 board", 'E', [](boardsim::PlsBoard&, QList<int>& c) { c[18] = 99; }, false},
        {"33 channels on the 512 board that reads its count", '@',
         [](boardsim::PlsBoard&, QList<int>& c) {
             c = kConfig512;
             c[18] = 33;
         },
         false},
        {"stop location 65380", '>', [](boardsim::PlsBoard&, QList<int>& c) { c = kConfig512; c[3] = 255; }, false},
        {"offset 40000", 'E', [](boardsim::PlsBoard& pls, QList<int>&) { pls.Write(PlsParameter::Offset, 40000); }, false},
        {"scale 1000 on a 512 board", '>', [](boardsim::PlsBoard& pls, QList<int>&) { pls.Write(PlsParameter::Scale, 1000); }, false},
        {"a position of 1000 on a 512 board", '>',
         [](boardsim::PlsBoard& pls, QList<int>& c) {
             c = kConfig512;
             // The script gives channel 2 a position past a 512 board's range.
             pls.SetRecallScript(2, {PlsRecallStep{1, 0xE8, 3}, PlsRecallStep{0, 0xE9, 3}});
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        link.CommError = false;
        // Scale and offset are reset each case, because some cases write them.
        Pls().Write(PlsParameter::Scale, 360);
        Pls().Write(PlsParameter::Offset, 0);
        Pls().SetFamily(c.board == 'E' ? PlsFamily::k4096 : PlsFamily::k512);
        QList<int> config(24, 0);
        c.arrange(Pls(), config);
        BoardConfig(config);
        // The files are written after the board is arranged, with the board letter for each case.
        setup.WriteProgram(c.board, std::nullopt, std::nullopt);
        Upload();
        ExpectBox(QStringLiteral("PLS Recall"), kRecallFailed + QStringLiteral("Error Number = 6\r\n\r\nOverflow"), BoxIcon::Warning);
        EXPECT_EQ(setup.window.mMsg, boxes.Last().text);
        EXPECT_TRUE(link.CommError);
        EXPECT_FALSE(setup.completed);
        // The channel text never gets its "%" ending.
        EXPECT_FALSE(setup.gPLS.ChlText.endsWith(QLatin1Char('%')));
        EXPECT_EQ(SentRecall(), c.channelsRead);
    }
}

TEST_F(PLSJobsTest, DownloadProgramsEveryChannelFromTheFiles)
{
    setup.WriteProgram('>', k512Line,
                       Chl512({}, {{0, "|030090\r\n|200250\r\n"}, {1, "|060030\r\n|120090\r\n"}, {3, "|010020\r\n|050050\r\n|100200\r\n"}}));
    Pls().SetFamily(PlsFamily::k512);
    Pls().AddWindow(2, 5, 6);
    Pls().AddWindow(3, 7, 8);
    // The board starts with scale 1000; the download writes the file's 360.
    Pls().Write(PlsParameter::Scale, 1000);
    Run(frmWaitDisplay::PLSDownload);

    const auto config = Pls().Config();
    // The four configuration blocks hold the values the download sent from the file's line.
    EXPECT_EQ(QList<int>(config.begin(), config.end()),
              (QList<int>{3, 12, 100, 0, 5, 20, 50, 0, 44, 1, 50, 0, 44, 1, 100, 0, 196, 9, 16, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Pls().Read(PlsParameter::Scale), 360);
    EXPECT_EQ(Pls().Windows(0), (std::vector<PlsWindow>{{30, 90}, {200, 250}}));
    EXPECT_EQ(Pls().Windows(1), (std::vector<PlsWindow>{{60, 30}, {120, 90}}));
    EXPECT_TRUE(Pls().Windows(2).empty());  // an empty channel is cleared
    // A pair with ON equal to OFF clears the channel and skips the pairs after it.
    EXPECT_TRUE(Pls().Windows(3).empty());
    // Setpoint 1 is the ON-equal-OFF pair 050050; the pair after it is never programmed.
    EXPECT_TRUE(setup.setpoints.contains(QStringLiteral("Programming CH3 Setpoint: 1")));
    EXPECT_FALSE(setup.setpoints.contains(QStringLiteral("Programming CH3 Setpoint: 2")));
    // The steps run to channel 15, shown as CH17.
    EXPECT_EQ(setup.steps.back(), QStringLiteral("Downloading Channel CH17 Data, Please Standby ..."));
    // The bar ends at 16, the channel count.
    EXPECT_EQ(setup.window.pbrWaitDisplay->value(), 16);
    EXPECT_TRUE(setup.completed);
    EXPECT_EQ(setup.gPLSSaved, setup.gPLS);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PLSJobsTest, ARefusedSetpointIsReportedAndTheDownloadGoesOn)
{
    // Channel 9 (CH11) has a pair at position 400, which the board refuses at scale 360, then a
    // good pair.
    setup.WriteProgram('>', k512Line, Chl512({}, {{9, "|400010\r\n|020030\r\n"}}));
    boxes.Answer(BoxAnswer::Ok);
    boxes.Answer(BoxAnswer::Ok);
    Run(frmWaitDisplay::PLSDownload);
    // Each refusal shows two boxes: the link's, then the job's.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("PLS Single Setpoint"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("PLS Channel Download"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Unable to Successfully Program Setpoint for Channel CH11."));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Warning);
    // The pair after the refused one is still programmed, and the download completes.
    EXPECT_EQ(Pls().Windows(9), (std::vector<PlsWindow>{{20, 30}}));
    EXPECT_TRUE(setup.completed);
}

// CH11 held other windows; the board refuses some of the file's pairs for it. The channel ends
// with the file's accepted pairs only, and each refusal has its box.
struct RefusedPairCase {
    // The name gtest prints for each case.
    const char* name;
    QByteArray lines;         // CH11's pairs in the file (scale 360: a position of 400 is refused)
    bool boardRefusesFirst;   // the board refuses the first pair, its clear included
    // The titles of the boxes expected, in the order shown.
    std::vector<QString> titles;
    // Channel 9's windows on the board after the download.
    std::vector<PlsWindow> after;
};

// Prints only the case's name in gtest's failure messages.
void PrintTo(const RefusedPairCase& c, std::ostream* os)
{
    *os << c.name;
}

class PLSRefusedPairTest : public PLSJobsTest, public ::testing::WithParamInterface<RefusedPairCase> {};

TEST_P(PLSRefusedPairTest, TheChannelKeepsNoOldWindow)
{
    const RefusedPairCase& c = GetParam();
    setup.WriteProgram('>', k512Line, Chl512({}, {{9, c.lines}}));
    // Two old windows, which the download must remove whatever it refuses.
    Pls().AddWindow(9, 100, 150);
    Pls().AddWindow(9, 300, 320);
    if (c.boardRefusesFirst) {
        boardsim::PlsFaults refuse;
        refuse.refuseArgument = 9;  // the channel number, the first argument of its commands
        refuse.refuseArgumentAt = 0;
        Pls().SetFaults(refuse);
        // The faults are lifted while the refusal box is shown, so the pairs after the first are
        // accepted.
        boxes.WhileShown([this] { Pls().SetFaults({}); });
    }
    // One Ok answer queued for each expected box.
    for (std::size_t k = 0; k < c.titles.size(); ++k)
        boxes.Answer(BoxAnswer::Ok);
    Run(frmWaitDisplay::PLSDownload);
    // The number of boxes equals the number of titles.
    ASSERT_EQ(boxes.Boxes().size(), c.titles.size());
    for (std::size_t k = 0; k < c.titles.size(); ++k)
        EXPECT_EQ(boxes.Boxes()[k].title, c.titles[k]) << k;
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Unable to Successfully Program Setpoint for Channel CH11."));
    EXPECT_EQ(Pls().Windows(9), c.after);
    EXPECT_TRUE(setup.completed);
}

// The box the link shows for a refused setpoint.
const QString kLinkRefusal = QStringLiteral("PLS Single Setpoint");
// The box the job shows for the channel.
const QString kJobRefusal = QStringLiteral("PLS Channel Download");

INSTANTIATE_TEST_SUITE_P(
    WhichPair, PLSRefusedPairTest,
    ::testing::Values(
        RefusedPairCase{"First", "|400010\r\n|020030\r\n|200250\r\n", false, {kLinkRefusal, kJobRefusal},
                        {{20, 30}, {200, 250}}},
        RefusedPairCase{"Second", "|020030\r\n|400010\r\n|200250\r\n", false, {kLinkRefusal, kJobRefusal},
                        {{20, 30}, {200, 250}}},
        RefusedPairCase{"Every", "|400010\r\n|020500\r\n", false,
                        {kLinkRefusal, kJobRefusal, kLinkRefusal, kJobRefusal}, {}},
        RefusedPairCase{"FirstWithItsClearByTheBoard", "|020030\r\n|200250\r\n", true, {kJobRefusal}, {{200, 250}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PLSJobsTest, DownloadStopsWithoutTheCopyWhenAChannelHasNoList)
{
    // Channels 0 to 4 only, of 16 in use.
    setup.WriteProgram('>', k512Line, Chl512({}, {{4, "|001002\r\n"}}, 5));
    setup.gPLSSaved.ChlText = QStringLiteral("before");
    boxes.Answer(BoxAnswer::Ok);
    Run(frmWaitDisplay::PLSDownload);
    // Channel 5 has no list, so the job stops with error 9, Subscript out of range.
    ExpectBox(QStringLiteral("PLS Channel Write"), QStringLiteral("Error Number = 9\r\n\r\nSubscript out of range"), BoxIcon::Information);
    // Channel 4 was programmed before the stop.
    EXPECT_EQ(Pls().Windows(4), (std::vector<PlsWindow>{{1, 2}}));
    EXPECT_EQ(setup.steps.back(), QStringLiteral("Downloading Channel CH5 Data, Please Standby ..."));
    // The copy is not taken when the job stops.
    EXPECT_EQ(setup.gPLSSaved.ChlText, QStringLiteral("before"));
    EXPECT_FALSE(setup.completed);
}

TEST_F(PLSJobsTest, ARefusedConfigurationIsReportedBeforeAnyChannel)
{
    // Strobe preset 999 is no byte: the link refuses the block before the board hears it.
    setup.WriteProgram('>', "16360399910000502005030001002500%\r\n", std::nullopt);
    boxes.Answer(BoxAnswer::Ok);
    Run(frmWaitDisplay::PLSDownload);
    ExpectBox(QStringLiteral("PLS Config Download"), QStringLiteral("Unable to Successfully Download the PLS Configuration"),
              BoxIcon::Warning);
    // The link refuses the block before writing anything, so the board receives nothing.
    EXPECT_TRUE(port.Written().empty());
    EXPECT_EQ(setup.gPLSSaved, setup.gPLS);
    EXPECT_FALSE(setup.completed);
}

TEST_F(PLSJobsTest, DownloadOfAProgramForAnotherBoardSendsNothing)
{
    // A board letter of '1' names another board: the download sends nothing, shows no box and
    // leaves the copy.
    setup.WriteProgram('1', k512Line, Chl512({}, {}));
    setup.gPLSSaved.NumChannels = 3;
    Run(frmWaitDisplay::PLSDownload);
    EXPECT_TRUE(port.Written().empty());
    EXPECT_EQ(setup.gPLSSaved.NumChannels, 3);
    EXPECT_FALSE(setup.completed);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PLSJobsTest, ClearAllClearsTheSavedChannelCountAndReadsEachBack)
{
    for (int ch = 0; ch < 5; ++ch)
        Pls().AddWindow(ch, 10, 20);
    // The saved copy's count of 4 limits the clear to channels 0 to 3.
    setup.gPLSSaved.NumChannels = 4;
    setup.gPLS.Channel[4] = List{Setpoint{1, 2}};
    setup.gPLS.Channel[0] = List{Setpoint{20, 10}};
    const PLSRecord saved = setup.gPLSSaved;
    Run(frmWaitDisplay::PLSClearAll);
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_TRUE(Pls().Windows(ch).empty()) << ch;
        // Each cleared channel is read back empty into the record.
        EXPECT_EQ(setup.gPLS.Channel[ch], PLSRecord::EmptyChannel()) << ch;
    }
    EXPECT_EQ(Pls().Windows(4).size(), 1u);
    // Channel 4, beyond the count, keeps its window and its record entry.
    EXPECT_EQ(setup.gPLS.Channel[4], (List{Setpoint{1, 2}}));
    EXPECT_EQ(setup.steps.back(), QStringLiteral("Clearing Channel CH3 Data, Please Standby ..."));
    EXPECT_EQ(setup.window.pbrWaitDisplay->maximum(), 4);
    // The clear leaves the saved copy as it was.
    EXPECT_EQ(setup.gPLSSaved, saved);
    EXPECT_TRUE(setup.completed);
}

}  // namespace
