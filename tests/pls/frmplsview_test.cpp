// The PLS file view, offscreen, opened through its route as the program browser opens it.
#include "tests/pls/timingfixture.h"

#include "platform/twips.h"
#include "pls/frmplsview.h"
#include "pls/plsfiletext.h"
#include "shell/routes.h"
#include "tests/support/layoutchecks.h"
#include "tests/support/nextmodal.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

using Setpoint = PLSRecord::Setpoint;

// What the offscreen view showed, copied out inside the modal callback before OK closes it.
struct Seen {
    // -2 means the callback never ran; the view itself reports -1 when it shows no frame, as the
    // kpf case expects.
    int frame = -2;
    QString title;
    QStringList values;         // the value labels of the frame shown
    QStringList captions;
    QList<QStringList> rows;    // the grid's rows, none for the header
    QStringList header;
};

// Each test owns a Routes built on the rig context, plus a per-test install tree for the program
// files.
class PLSViewTest : public TimingTest {
protected:
    // The routes member is built before this body runs, so the context receives the address of a
    // constructed object.
    PLSViewTest() { rig.ctx.routes = &routes; }

    // prog/Cam with its project file for the board character and the PLS files given.
    void WriteProgram(char board, const QByteArray& pcf, const QByteArray& chl, const QString& chlName = QStringLiteral("Cam.CHL"))
    {
        // The first byte of the kpf picks the board family: in these tests '>' gives the 512
        // tables and title R6383, and 'E' gives the 4096 ones and R6933.
        install.Write(QStringLiteral("prog/Cam.kpf"), QByteArray(1, board) + ",Cam\r\n");
        // Empty contents leave the file unwritten, so a test can show a file that does not exist.
        if (!pcf.isEmpty())
            install.Write(QStringLiteral("prog/Cam.PCF"), pcf);
        if (!chl.isEmpty())
            install.Write(QStringLiteral("prog/") + chlName, chl);
        rig.ctx.gCurrentKpfFile = install.PathOf(QStringLiteral("prog/Cam.kpf"));
    }

    Seen Show(const QString& relative)
    {
        Seen seen;
        // The callback is queued before ShowPLSView so that it acts on the view that call opens.
        // It reads everything, then clicks OK so that ShowPLSView can return and seen comes back
        // filled.
        NextModal<frmPLSView>::Act([&seen](frmPLSView* view) {
            seen.frame = view->ShownFrame();
            seen.title = view->windowTitle();
            // The value labels form one list: the 4096 frame uses indices below kFirst512Value,
            // and the 512 frame uses those from it up to kValueLabels.
            const int first = seen.frame == 1 ? PLSViewContent::kFirst512Value : 0;
            const int last = seen.frame == 1 ? frmPLSView::kValueLabels : PLSViewContent::kFirst512Value;
            // The channel-file frame has no value labels, so only the grid is read for it.
            if (seen.frame == 0 || seen.frame == 1) {
                for (int k = first; k < last; ++k)
                    seen.values << view->lblPCFValue(k)->text();
                for (QLabel* caption : view->lblPCFText(seen.frame))
                    seen.captions << caption->text();
            }
            QTableWidget* grid = view->fgPLSChannels();
            for (int col = 0; col < grid->columnCount(); ++col)
                seen.header << grid->horizontalHeaderItem(col)->text();
            for (int row = 0; row < grid->rowCount(); ++row) {
                QStringList cells;
                for (int col = 0; col < grid->columnCount(); ++col)
                    cells << (grid->item(row, col) ? grid->item(row, col)->text() : QString());
                seen.rows << cells;
            }
            view->cmdOk()->click();
        });
        routes.ShowPLSView(install.PathOf(relative));
        return seen;
    }

    Routes routes{rig.ctx};
};

// A single CRLF-ended 512-layout PCF line; only CfgEnables varies between the label cases.
QByteArray Pcf512(qint16 enables)
{
    PLSRecord r;
    r.NumChannels = 16;
    r.ScaleFactor = 360;
    r.CfgEnables = enables;
    r.StrobePreset = 12;
    r.StopLocation = 100;
    r.StopError = 5;
    r.SignalWidth = 20;
    r.CompWinOn = 50;
    r.CompWinOff = 300;
    r.LowSpeedThreshold = 100;
    r.HighSpeedThreshold = 2500;
    return PLSFileText::PcfLine(r, PLSFileText::Layout::k512)->toLatin1() + "\r\n";
}

// A 4096-family channel file: eight channels without labels, CH01 with two windows.
QByteArray Chl4096()
{
    QByteArray chl = ":0360\r\n:0000\r\n";
    for (int ch = 0; ch < 8; ++ch) {
        // Channel lines carry no text after their fields, so each grid label ends at " CHn - ".
        chl += ":0" + QByteArray::number(ch) + "1:000:000:000\r\n";
        // The two | lines after CH01 become its windows, which the grid shows as 30 to 90 and 200
        // to 250.
        if (ch == 1)
            chl += "|00300090\r\n|02000250\r\n";
    }
    return chl + "%\r\n";
}

// One feature-bit case: a test name, the CfgEnables value and the eight labels expected after the
// first three.
struct LabelCase {
    const char* name;
    qint16 enables;
    QStringList values;
};

class PLSViewLabelTest : public PLSViewTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(PLSViewLabelTest, The512TableFollowsTheFeatureBits)
{
    WriteProgram('>', Pcf512(GetParam().enables), QByteArray());
    const Seen seen = Show(QStringLiteral("prog/Cam.PCF"));
    EXPECT_EQ(seen.frame, 1);
    EXPECT_EQ(seen.title, QStringLiteral("Cam - R6383(PLS)"));
    // The first three labels (channel count, scale factor and strobe preset) show the record's
    // values whatever the bits.
    EXPECT_EQ(seen.values, QStringList({"16", "360", "12"}) + GetParam().values);
    EXPECT_EQ(seen.captions,
              QStringList({"Number of PLS Channels:", "Scale Factor:", "Remote Display Strobe Preset (2.5msec TB):",
                           "CH00 Brake Wear Compnesation Enabled (y/n):", "Desired Stop Locaton:",
                           "Allowed Stopping Error:", "CH00 Timing Signal Width:", "Compensation Enable Window:",
                           "CH17 Speed Window Enabled (y/n):", "Low Speed Threshold:", "High Speed Threshold:"}));
    // A well-formed file raises no message box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Bit 1 shows the brake-wear fields with the record's values and the speed thresholds as 0000 RPM.
// Bit 2 does the reverse, with the brake-wear fields falling back to zeros and a width of 1. Each
// case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Bits, PLSViewLabelTest,
    ::testing::Values(
        LabelCase{"BrakeWear", 1, {"Yes", "100", "+-5", "20", "50-300", "No", "0000 RPM", "0000 RPM"}},
        LabelCase{"SpeedWindow", 2, {"No", "000", "+-0", "1", "000-000", "Yes", "100 RPM", "2500 RPM"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PLSViewTest, The4096ConfigurationTable)
{
    PLSRecord r;
    r.NumChannels = 32;
    r.ScaleFactor = 1000;
    r.PLSProgram = 1;
    r.SpeedComp = {1, 2, 3, 4, 5, 6, 7, 255};
    WriteProgram('E', PLSFileText::PcfLine(r, PLSFileText::Layout::k4096)->toLatin1() + "\r\n", QByteArray());
    const Seen seen = Show(QStringLiteral("prog/Cam.PCF"));
    EXPECT_EQ(seen.frame, 0);
    // Channel count, scale factor and PLS program come first, then the eight speed compensation
    // values in order.
    EXPECT_EQ(seen.values, (QStringList{"32", "1000", "1", "1", "2", "3", "4", "5", "6", "7", "255"}));
    // The eight speed compensation captions run from CH00 to CH07.
    EXPECT_EQ(seen.captions.mid(2, 3),
              (QStringList{"PLS Program:", "Speed Compensation (advance):", "CH00 (msec):"}));
    EXPECT_EQ(seen.captions.last(), QStringLiteral("CH07 (msec):"));
}

TEST_F(PLSViewTest, EveryConfigurationLineStandsInsideItsFrame)
{
    PLSRecord r;
    r.NumChannels = 8;
    r.ScaleFactor = 4096;
    // Both families are checked against the same record, with the kpf and PCF rewritten on each
    // pass.
    for (const auto& [board, layout] :
         {std::pair{'E', PLSFileText::Layout::k4096}, std::pair{'>', PLSFileText::Layout::k512}}) {
        WriteProgram(board, PLSFileText::PcfLine(r, layout)->toLatin1() + "\r\n", QByteArray());
        QStringList misplaced;
        int underOk = -1;
        NextModal<frmPLSView>::Act([&](frmPLSView* view) {
            misplaced = LayoutChecks::Misplaced(view);
            // QRect::bottom() is top + height - 1, hence the + 1 to measure the empty band below
            // OK.
            underOk = view->height() - (view->cmdOk()->geometry().bottom() + 1);
            view->cmdOk()->click();
        });
        routes.ShowPLSView(install.PathOf(QStringLiteral("prog/Cam.PCF")));
        EXPECT_TRUE(misplaced.isEmpty()) << board << ": " << misplaced.join(QLatin1Char('\n')).toStdString();
        // The window's height counts its title bar: less room under OK than the inside alone leaves.
        EXPECT_GE(underOk, 0) << board;
        // 855 - 375 is 480 twips, which is 32 pixels at 96 dpi.
        EXPECT_LT(underOk, Twips::ToPixelsY(855 - 375)) << board;
    }
}

TEST_F(PLSViewTest, EightChannelsOfA4096ChannelFile)
{
    WriteProgram('E', QByteArray(), Chl4096());
    const Seen seen = Show(QStringLiteral("prog/Cam.CHL"));
    EXPECT_EQ(seen.frame, 2);
    EXPECT_EQ(seen.title, QStringLiteral("Cam - R6933(PLS)"));
    EXPECT_EQ(seen.header, (QStringList{"CHANNEL NUMBER:", "ON POS", "Off POS"}));
    ASSERT_GE(seen.rows.size(), 17);
    // Each channel takes one row per window, or one row of **** when it has none, followed by a
    // blank row; CH1's two windows push CH7 down to row 15.
    EXPECT_EQ(seen.rows[0], (QStringList{" CH0 - ", "****", "****"}));
    EXPECT_EQ(seen.rows[1], (QStringList{"", "", ""}));
    EXPECT_EQ(seen.rows[2], (QStringList{" CH1 - ", "30", "90"}));
    EXPECT_EQ(seen.rows[3], (QStringList{"", "200", "250"}));
    EXPECT_EQ(seen.rows[4], (QStringList{"", "", ""}));
    EXPECT_EQ(seen.rows[15], (QStringList{" CH7 - ", "****", "****"}));
    // The grid has more rows than eight channels need, and every row after CH7's blank row stays
    // empty.
    for (int row = 16; row < seen.rows.size(); ++row)
        EXPECT_EQ(seen.rows[row], (QStringList{"", "", ""})) << row;
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PLSViewTest, LabelsFromTheHeaderLinesAndOctalChannelNumbers)
{
    PLSRecord r;
    r.NumChannels = 64;
    r.Channel[8] = PLSRecord::EmptyChannel();
    r.ChanLine[8] = QStringLiteral(":101:00:00:00Press  ");
    r.ChanLine[63] = QStringLiteral(":771:000:000:000Last");
    r.Channel[63] = PLSRecord::SetpointList{Setpoint{20, 10}};
    // ChannelRows gives one leading row and then two per channel, so channel 8 starts at 1 + 8 * 2
    // = 17. Channel numbers are printed in octal, 8 as CH10 and 63 as CH77. Each number is
    // followed by the text after the fields of its channel line, with trailing spaces kept.
    const QList<PLSViewContent::Row> rows512 = PLSViewContent::ChannelRows(r, 62, 0);
    EXPECT_EQ(rows512[1 + 8 * 2][0], QStringLiteral(" CH10 - Press  "));
    const QList<PLSViewContent::Row> rows4096 = PLSViewContent::ChannelRows(r, 69, 0);
    // 64 channels give 1 + 64 * 2 = 129 rows.
    EXPECT_EQ(rows4096.size(), 1 + 64 * 2);
    EXPECT_EQ(rows4096[1 + 63 * 2][0], QStringLiteral(" CH77 - Last"));
    EXPECT_EQ(rows4096[1 + 63 * 2][1], QStringLiteral("10"));
    // A channel count of 0 still lists channel 0.
    r.NumChannels = 0;
    // Three rows: the leading row plus channel 0's two rows.
    EXPECT_EQ(PLSViewContent::ChannelRows(r, 69, 0).size(), 3);
}

TEST_F(PLSViewTest, ALowerCaseExtensionIsFound)
{
    WriteProgram('E', QByteArray(), Chl4096(), QStringLiteral("Cam.chl"));
    const Seen seen = Show(QStringLiteral("prog/Cam.chl"));
    EXPECT_EQ(seen.frame, 2);
    EXPECT_EQ(seen.rows[2], (QStringList{" CH1 - ", "30", "90"}));
    // Any other file of the program shows no frame.
    const Seen other = Show(QStringLiteral("prog/Cam.kpf"));
    // The result is -1, not the -2 sentinel: the view opened but showed no frame.
    EXPECT_EQ(other.frame, -1);
}

TEST_F(PLSViewTest, AMalformedChannelFileGivesOneBox)
{
    WriteProgram('E', QByteArray(), ":0360\r\n:0000\r\n:001:000:000:000\r\n|0030\r\n:991:000:000:000\r\n%\r\n");
    // The answer is set before Show, so the box closes without a user and the view still opens.
    boxes.Answer(BoxAnswer::Ok);
    const Seen seen = Show(QStringLiteral("prog/Cam.CHL"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // One box titled ReadPLSFileData() covers the whole file, and the grid is still shown
    // afterwards.
    EXPECT_EQ(boxes.Last().title, QStringLiteral("ReadPLSFileData()"));
    EXPECT_EQ(seen.frame, 2);
}

TEST_F(PLSViewTest, AMissingProjectFileShowsTheDefaultsInThe512Table)
{
    rig.ctx.gCurrentKpfFile = install.PathOf(QStringLiteral("prog/None.kpf"));
    const Seen pcf = Show(QStringLiteral("prog/None.PCF"));
    EXPECT_EQ(pcf.frame, 1);
    // With no project file, the 512 table shows its defaults: 8 channels, scale 360, and both
    // features off.
    EXPECT_EQ(pcf.values, (QStringList{"8", "360", "0", "No", "000", "+-0", "1", "000-000", "No", "0000 RPM", "0000 RPM"}));
    const Seen chl = Show(QStringLiteral("prog/None.CHL"));
    ASSERT_GE(chl.rows.size(), 16);
    EXPECT_EQ(chl.rows[0], (QStringList{" CH0 - ", "****", "****"}));
    // Eight channels without windows take two rows each, so CH7 sits at row 14 and row 15 is its
    // blank row.
    EXPECT_EQ(chl.rows[14], (QStringList{" CH7 - ", "****", "****"}));
    EXPECT_EQ(chl.rows[15], (QStringList{"", "", ""}));
    for (int row = 16; row < chl.rows.size(); ++row)
        EXPECT_EQ(chl.rows[row], (QStringList{"", "", ""})) << row;
}

TEST_F(PLSViewTest, TheTimingWindowsRecordIsLeftAlone)
{
    // Sets up the fixture's timing state: a 4096 board with eight channels and a window on channel
    // 2, online and stopped.
    Board4096(8);
    Pls().AddWindow(2, 40, 80);
    OnlineStopped();
    // The snapshots are taken after the window is added, so the comparisons below show that
    // showing a channel file leaves gPLS and gPLSSaved unchanged.
    const PLSRecord pls = rig.ctx.gPLS;
    const PLSRecord saved = rig.ctx.gPLSSaved;
    ASSERT_TRUE(pls.Channel[2].has_value());
    WriteProgram('E', QByteArray(), Chl4096());
    const Seen seen = Show(QStringLiteral("prog/Cam.CHL"));
    EXPECT_EQ(seen.rows[2], (QStringList{" CH1 - ", "30", "90"}));
    EXPECT_EQ(rig.ctx.gPLS, pls);
    EXPECT_EQ(rig.ctx.gPLSSaved, saved);
    // A timing pass after the view closes must still give the same observed groups.
    rig.RunPass();
    EXPECT_EQ(rig.Observe(), (TimingRig::Groups{false, true, true, false, true}));
}

}  // namespace
