// The shell's transfer commands end to end: the main window, the program's routes and windows, the
// real serial port class and the simulated board. Program files come from GNU objcopy.
#include "link/boardtable.h"
#include "link/dataimage.h"
#include "link/frmdataxfr.h"
#include "shell/frmnewfile.h"
#include "shell/programcopy.h"
#include "tests/support/codefilemaker.h"
#include "tests/support/filecalls.h"
#include "tests/support/nextmodal.h"
#include "tests/support/routesfixture.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/smalldisk.h"
#include "tools/boardsim/plsboard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>

#include <unistd.h>

namespace {

constexpr int kProgramAddress = 0x2000;
constexpr int kProgramBytes = 1024;
const QByteArray kRevision = "PRESS0013?01\r\n";
const QByteArray kConfiguration = "F" + QByteArray(34, '0') + "2004" "1" "000%\r\n";
const QString kCommError = QStringLiteral("WARNING - Communication Error!");
// Eight channels of the 4096 family, scale 360.
const QByteArray kCamConfiguration = "08036000000000000000000000000000000000000000000%\r\n";

QByteArray Blob()
{
    QByteArray blob(kProgramBytes, 0);
    for (int i = 0; i < kProgramBytes; ++i)
        blob[i] = static_cast<char>((i * 7 + 3) % 251);
    return blob;
}

class ShellTransferTest : public SimRoutesTest {
protected:
    void SetUp() override
    {
        SimRoutesTest::SetUp();
        if (HasFatalFailure())
            return;
        install.Write(QStringLiteral("prog/Press.kpf"), "8,Press\r\n");
        install.Write(QStringLiteral("prog/Press.rev"), kRevision);
        install.Write(QStringLiteral("prog/Press.lcf"), kConfiguration);
        install.Write(QStringLiteral("prog/Cam.kpf"), "E,Cam\r\n");
        install.Write(QStringLiteral("prog/Cam.PCF"), kCamConfiguration);
        context.gCurrentKpfFile = Path("Press.kpf");
        Browser();
        ASSERT_EQ(routes.BrowserSelectedFileName(), QStringLiteral("Press.kpf"));
    }

    QString Path(const char* name) const { return install.PathOf(QStringLiteral("prog/") + QLatin1String(name)); }
    QByteArray File(const char* name) const { return install.Read(QStringLiteral("prog/") + QLatin1String(name)); }
    bool Exists(const char* name) const { return install.Exists(QStringLiteral("prog/") + QLatin1String(name)); }
    QStringList Titles() const
    {
        QStringList titles;
        for (const auto& box : boxes.Boxes())
            titles << box.title;
        return titles;
    }
    // Back as the command leaves it: the poll running again, the browser's program current.
    void ExpectClosed(const char* program)
    {
        EXPECT_FALSE(main.Poll().PollSuspended());
        EXPECT_EQ(context.gCurrentKpfFile, Path(program));
        EXPECT_FALSE(context.gRSComm.InUploadMode);
    }

    // Eight channels in the board, channel c switching ON at 10c + 1 and OFF at 10c + 5.
    void CamBoard()
    {
        sim.Pls().SetFamily(boardsim::PlsFamily::k4096);
        sim.Pls().SetConfigBlock(3, {8, 0, 0, 0, 0, 0});
        for (int ch = 0; ch < 8; ++ch) {
            sim.Pls().ClearChannel(ch);
            sim.Pls().AddWindow(ch, 10 * ch + 1, 10 * ch + 5);
        }
    }
    void SelectCam()
    {
        routes.RefreshFileList(Path("Cam.kpf"));
        ASSERT_EQ(context.gCurrentKpfFile, Path("Cam.kpf"));
    }
};

// ---- Programs -----------------------------------------------------------------------------

class ShellProgramTransferTest : public ShellTransferTest {
protected:
    void SetUp() override
    {
        if (!maker_.Available())
            GTEST_SKIP() << "objcopy not installed";
        ShellTransferTest::SetUp();
        if (HasFatalFailure())
            return;
        install.Write(QStringLiteral("prog/blob.bin"), Blob());
        const QString error = maker_.Make(Path("blob.bin"), Path("Press.hex"), kProgramAddress);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    CodeFileMaker maker_;
};

TEST_F(ShellProgramTransferTest, AProgramGoesToTheBoardAndComesBackAsANewProgram)
{
    boxes.Answer(BoxAnswer::Yes);
    boxes.Answer(BoxAnswer::Ok);
    main.Toolbar1_ButtonClick(9);  // Program: the browser's program to the board
    ASSERT_EQ(Titles().size(), 2);
    EXPECT_TRUE(Titles().front().startsWith(QStringLiteral("Program Download - [")));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Program Download Complete!"));
    const QByteArray blob = Blob();
    for (int i = 0; i < kProgramBytes; ++i)
        ASSERT_EQ(sim.Peek(kProgramAddress + i), static_cast<unsigned char>(blob[i])) << i;
    EXPECT_EQ(sim.Peek(8190), 5);
    ExpectClosed("Press.kpf");
    EXPECT_TRUE(context.gRSComm.OnlineMode);

    // File > Upload PLC/PLS Program: a new program named in the new program dialog.
    boxes.Clear();
    NextModal<frmNewFile>::Act([](frmNewFile* dialog) {
        EXPECT_EQ(dialog->NewFileMode(), 1);
        dialog->cboNew()->setCurrentIndex(BoardTable::NewProgramRow('8'));
        dialog->txtNew()->setText(QStringLiteral("COPY"));
        dialog->cmdOk_Click();
    });
    boxes.Answer(BoxAnswer::Yes);
    boxes.Answer(BoxAnswer::Ok);
    main.Action(QStringLiteral("mnuFileUploadProgram"))->trigger();
    EXPECT_EQ(Titles().front(), QStringLiteral("Program Upload [COPY]"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Program Upload Complete!"));
    EXPECT_EQ(File("COPY.KPF"), "8\r\n");
    EXPECT_EQ(File("COPY.rev"), kRevision);
    EXPECT_EQ(File("COPY.lcf"), kConfiguration);
    EXPECT_TRUE(File("COPY.hex").startsWith(":10200000"));
    ExpectClosed("COPY.KPF");
    EXPECT_EQ(routes.BrowserSelectedFileName(), QStringLiteral("COPY.KPF"));
}

TEST_F(ShellProgramTransferTest, ADownloadThatFailsStillBringsThePollAndTheBrowserBack)
{
    boardsim::Switches s;
    s.wrongChecksumAtRecord = 5;
    sim.SetSwitches(s);
    routes.RefreshFileList(Path("Press.kpf"));
    context.gCurrentKpfFile = QStringLiteral("elsewhere");
    services.fileDialogs.Choose(Path("Press.kpf"));
    boxes.Answer(BoxAnswer::Yes);
    boxes.Answer(BoxAnswer::Ok);
    main.mnuFileDownloadProgram_Click();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Checksum Error, Program Download Halted!"));
    EXPECT_GT(sim.ProgramLoad().records, 0);
    EXPECT_FALSE(context.gRSComm.OnlineMode);
    EXPECT_FALSE(context.gRSComm.InProgramMode);
    ExpectClosed("Press.kpf");
}

// An upload into the name of a program already on disk: the dialog's replace question answered
// Yes, then the upload's own question and the board. The old program stays whole until the
// upload has its files, which then take its place; its files of other extensions go. A folder
// that fills while the upload's question is open keeps the old program, and one box says so; a
// read-only folder stops the upload in the dialog, before the board is read. An old file that
// cannot be removed stays, and the box that says the upload is complete names it. A Save As onto
// the program that was cut short earlier is finished before the upload asks its question.
enum class Folder { Free, Full, ReadOnly, OldFileStays, CutShort };

struct Replacement {
    const char* name;
    int board;                       // chosen in the new program dialog
    std::vector<BoxAnswer> answers;  // after the replace question
    long silenceFrom;                // -1: the board answers
    bool offLine;                    // the port cannot be opened
    QStringList after;               // the program's files afterwards; empty: the old ones as they were
    Folder folder = Folder::Free;
};

void PrintTo(const Replacement& c, std::ostream* os)
{
    *os << c.name;
}

const Replacement kReplacements[] = {
    {"UploadDeclined", '8', {BoxAnswer::No}, -1, false, {}},
    {"UploadFails", '8', {BoxAnswer::Yes, BoxAnswer::Cancel, BoxAnswer::Ok}, 200, false, {}},  // in the code
    {"BoardOffLine", '8', {BoxAnswer::Yes, BoxAnswer::Ok, BoxAnswer::Ok}, -1, true, {}},
    {"Uploaded", '8', {BoxAnswer::Yes, BoxAnswer::Ok}, -1, false, {"OLD.KPF", "OLD.hex", "OLD.lcf", "OLD.rev"}},
    {"PLSUploadDeclined", 'E', {BoxAnswer::No}, -1, false, {}},
    {"PLSUploadFails", 'E', {BoxAnswer::Yes, BoxAnswer::Cancel}, 0, false, {}},
    {"PLSUploaded", 'E', {BoxAnswer::Yes}, -1, false, {"OLD.CHL", "OLD.KPF", "OLD.PCF"}},
    {"UploadIntoAFullFolder", '8', {BoxAnswer::Yes, BoxAnswer::Ok}, -1, false, {}, Folder::Full},
    {"UploadIntoAReadOnlyFolder", '8', {BoxAnswer::Ok}, -1, false, {}, Folder::ReadOnly},
    {"PLSUploadIntoAFullFolder", 'E', {BoxAnswer::Yes, BoxAnswer::Ok}, -1, false, {}, Folder::Full},
    {"PLSUploadIntoAReadOnlyFolder", 'E', {BoxAnswer::Ok}, -1, false, {}, Folder::ReadOnly},
    {"UploadBesideAnOldFileThatCannotGo", '8', {BoxAnswer::Yes, BoxAnswer::Ok}, -1, false,
     {"OLD.KPF", "OLD.hex", "OLD.lcf", "OLD.nam", "OLD.rev"}, Folder::OldFileStays},
    {"UploadIntoAProgramASaveAsLeftHalfDone", '8', {BoxAnswer::Ok, BoxAnswer::Yes, BoxAnswer::Ok}, -1, false,
     {"OLD.KPF", "OLD.hex", "OLD.lcf", "OLD.rev"}, Folder::CutShort},
};

class ReplacementTest : public ShellTransferTest, public ::testing::WithParamInterface<Replacement> {};

TEST_P(ReplacementTest, TheOldProgramStaysWholeUntilTheUploadHasItsFiles)
{
    const Replacement& c = GetParam();
    if (c.folder == Folder::ReadOnly && ::geteuid() == 0)
        GTEST_SKIP() << "as root, a read-only folder is written all the same";
    const std::vector<std::pair<QString, QByteArray>> old = {
        {"OLD.KPF", "D\r\n"}, {"OLD.LIN", "init\r\n"},        {"OLD.hex", ":00000001FF\r\n"},
        {"OLD.lcf", "lcf\r\n"}, {"OLD.nam", "B100,Speed\r\n"}, {"OLD.rev", "OLDREV00\r\n"},
    };
    for (const auto& [name, bytes] : old)
        install.Write(QStringLiteral("prog/") + name, bytes);
    const QStringList others =
        install.Names(QStringLiteral("prog")).filter(QRegularExpression(QStringLiteral("^(?!OLD\\.)")));
    // Board "8": its identity, configuration and a program in its window.
    const QByteArray ident = "PRESS001\x3F\x01";
    for (int i = 0; i < ident.size(); ++i)
        sim.Poke(0xEFF0 + i, static_cast<std::uint8_t>(ident[i]));
    for (const auto& [address, value] : {std::pair{8190, 5}, {8189, 4}, {8188, 5}})
        sim.Poke(address, static_cast<std::uint8_t>(value));
    for (int a = 0x2000; a < 0x4000; ++a)
        sim.Poke(a, static_cast<std::uint8_t>(a * 7 + 3));
    CamBoard();
    if (c.folder == Folder::CutShort) {
        // Press saved as OLD, killed once its journal is written (its new files, then the
        // journal's two file calls), before any file of OLD changed.
        const QString folder = install.PathOf(QStringLiteral("prog"));
        const ProgramFileSet press(folder, QStringLiteral("Press"));
        const int call = static_cast<int>(press.FileNames().size()) + 3;
        ASSERT_TRUE(KilledAtFileCall::Run(call, [&press, folder] {
            ScriptedBoxes none;
            (void)ProgramCopy(none, nullptr, {}).Run(press, folder, QStringLiteral("OLD"), QString());
        }));
    }
    if (c.silenceFrom >= 0) {
        boardsim::Switches s;
        s.silenceFromByte = c.silenceFrom;
        sim.ResetCounters();
        sim.SetSwitches(s);
    }
    if (c.offLine) {
        QFile::remove(install.PathOf(QStringLiteral("support/COM1")));
        QFile::link(QStringLiteral("/dev/quorvia-no-such-device"), install.PathOf(QStringLiteral("support/COM1")));
    }

    NextModal<frmNewFile>::Act([&c](frmNewFile* dialog) {
        dialog->cboNew()->setCurrentIndex(BoardTable::NewProgramRow(c.board));
        dialog->txtNew()->setText(QStringLiteral("OLD"));
        dialog->cmdOk_Click();
        if (dialog->isVisible())
            dialog->cmdCancel_Click();  // the dialog refused the folder
    });
    boxes.Answer(BoxAnswer::Yes);  // replace OLD.KPF
    for (BoxAnswer answer : c.answers)
        boxes.Answer(answer);
    // The folder changes while the upload's question is open. "Complete!" is said only with the
    // new program in place.
    std::optional<SmallDisk::Scope> full;
    const QString folder = install.PathOf(QStringLiteral("prog"));
    QByteArray codeAtComplete;
    boxes.WhileShown([&] {
        if (boxes.Boxes().size() == 2 && c.folder == Folder::Full)
            full.emplace(1024);  // room for the port's lock file, not for the program
        if (boxes.Boxes().size() == 1 && c.folder == Folder::ReadOnly)
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (boxes.Last().text.startsWith(QStringLiteral("Program Upload Complete!")))
            codeAtComplete = File("OLD.hex");
    });
    std::optional<FailingFileCalls> stuck;
    if (c.folder == Folder::OldFileStays)
        stuck.emplace(QStringLiteral("OLD.nam"), false);
    main.Action(QStringLiteral("mnuFileUploadProgram"))->trigger();
    stuck.reset();
    full.reset();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(boxes.Boxes().size(), c.answers.size() + 1) << Titles().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("Create Tavlin File"));
    if (c.folder == Folder::ReadOnly) {
        EXPECT_EQ(boxes.Last().title, QStringLiteral("New File"));
        EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = ")));
    } else {
        const size_t question = c.folder == Folder::CutShort ? 2 : 1;
        EXPECT_EQ(boxes.Boxes()[question].title,
                  c.board == 'E' ? QStringLiteral("PLS Upload [OLD]") : QStringLiteral("Program Upload [OLD]"));
    }
    if (c.folder == Folder::CutShort) {
        EXPECT_EQ(boxes.Boxes()[1].title, QStringLiteral("Tavlin Program"));
        EXPECT_EQ(boxes.Boxes()[1].text, QStringLiteral("The replacing of the program OLD was cut short. It has been "
                                                         "finished: OLD.KPF, OLD.lcf, OLD.rev are the new files."));
    }
    if (c.folder == Folder::Full) {
        // One box, under the job's title: the program named, the old one kept.
        EXPECT_EQ(boxes.Last().title, c.board == 'E' ? QStringLiteral("PLS Upload") : QStringLiteral("Program Upload"));
        EXPECT_TRUE(boxes.Last().text.contains(QDir::toNativeSeparators(Path("OLD.KPF"))))
            << boxes.Last().text.toStdString();
        EXPECT_TRUE(boxes.Last().text.endsWith(QStringLiteral("The old program was kept.")));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
    }
    if (c.folder == Folder::OldFileStays) {
        EXPECT_EQ(boxes.Last().text,
                  QStringLiteral("Program Upload Complete!\r\n\r\nThe old file %1 could not be removed and stays beside "
                                 "the new program: Input/output error (Error Number = %2).")
                      .arg(QDir::toNativeSeparators(Path("OLD.nam")))
                      .arg(EIO));
    }
    if (c.board == '8' && !c.after.isEmpty())
        EXPECT_TRUE(codeAtComplete.startsWith(":10200000030A11181F262D343B424950575E656C\r\n"));
    else
        EXPECT_TRUE(codeAtComplete.isNull());

    QStringList names = install.Names(QStringLiteral("prog"));
    for (const QString& other : others)
        names.removeOne(other);
    if (c.after.isEmpty()) {
        QStringList oldNames;
        for (const auto& [name, bytes] : old) {
            oldNames << name;
            EXPECT_EQ(install.Read(QStringLiteral("prog/") + name), bytes) << name.toStdString();
        }
        EXPECT_EQ(names, oldNames);
    } else {
        EXPECT_EQ(names, c.after);
        EXPECT_EQ(File("OLD.KPF"), QByteArray(1, static_cast<char>(c.board)) + "\r\n");
        if (c.board == '8') {
            EXPECT_EQ(File("OLD.rev"), kRevision);
            EXPECT_EQ(File("OLD.lcf"), kConfiguration);
            EXPECT_TRUE(File("OLD.hex").startsWith(":10200000030A11181F262D343B424950575E656C\r\n"));
        } else {
            EXPECT_TRUE(File("OLD.PCF").startsWith("08"));
            EXPECT_TRUE(File("OLD.CHL").contains("\r\n|00310035\r\n"));
        }
    }
    // A dialog that named no program leaves the current one as it was.
    const char* current = c.folder == Folder::ReadOnly ? "Press.kpf" : "OLD.KPF";
    ExpectClosed(current);
    EXPECT_EQ(routes.BrowserSelectedFileName(), QLatin1String(current));
}

INSTANTIATE_TEST_SUITE_P(Transfer, ReplacementTest, ::testing::ValuesIn(kReplacements),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Board data ---------------------------------------------------------------------------

TEST_F(ShellTransferTest, BoardDataGoesBothWaysThroughTheDataRangeDialog)
{
    const BoardTable::DataWindow window = BoardTable::DataWindowOf('8');
    for (int a = window.standardFirst; a <= window.standardLast; ++a)
        sim.Poke(a, static_cast<std::uint8_t>((a * 13 + 5) % 256));
    const auto okStandard = [] {
        NextModal<frmDataXfr>::Act([](frmDataXfr* dialog) { dialog->cmdOk_Click(); });
    };
    okStandard();
    boxes.Answer(BoxAnswer::Yes);
    main.Toolbar1_ButtonClick(10);  // Upload: the board's data into the program's image file
    EXPECT_EQ(Titles(), QStringList{"Data Upload [Press]"});
    DataImage image;
    ASSERT_TRUE(DataImage::Read(Path("Press.ldt"), &image).ok);
    for (int a = window.standardFirst; a <= window.standardLast; ++a)
        ASSERT_EQ(image.Byte(a - window.first), (a * 13 + 5) % 256) << a;
    EXPECT_EQ(context.transfer.gBoardCode, '8');
    EXPECT_EQ(context.transfer.gXfrMode, 2);
    ExpectClosed("Press.kpf");

    for (int a = window.standardFirst; a <= window.standardLast; ++a)
        sim.Poke(a, 0);
    okStandard();
    boxes.Answer(BoxAnswer::Yes);
    main.Toolbar1_ButtonClick(11);  // Download: the image back into the board
    EXPECT_EQ(Titles().back(), QStringLiteral("Data Download [Press]"));
    for (int a = window.standardFirst; a <= window.standardLast; ++a) {
        if (!window.DownloadSkips(a)) {
            ASSERT_EQ(sim.Peek(a), (a * 13 + 5) % 256) << a;
        }
    }
    ExpectClosed("Press.kpf");
}

TEST_F(ShellTransferTest, ADataFileGoesIntoConsecutiveVariablesFromTheStartTyped)
{
    install.Write(QStringLiteral("data/values.txt"), "11, 22\r\n33\r\n");
    for (int a = 100; a <= 103; ++a)
        sim.Poke(a, 0xEE);
    services.fileDialogs.Choose(install.PathOf(QStringLiteral("data/values.txt")));
    services.textInput.Answer(QStringLiteral("b100"));
    main.Action(QStringLiteral("mnuFileDownloadFile"))->trigger();
    EXPECT_TRUE(boxes.Boxes().empty()) << Titles().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sim.Peek(100), 11);
    EXPECT_EQ(sim.Peek(101), 22);
    EXPECT_EQ(sim.Peek(102), 33);
    EXPECT_EQ(sim.Peek(103), 0xEE);
    EXPECT_TRUE(context.gRSComm.OnlineMode);
    EXPECT_FALSE(main.Poll().PollSuspended());
}

// ---- PLS ----------------------------------------------------------------------------------

TEST_F(ShellTransferTest, APLSUploadWritesBothFilesAndTheDownloadSendsThemBack)
{
    CamBoard();
    SelectCam();
    boxes.Answer(BoxAnswer::Yes);
    main.Toolbar1_ButtonClick(10);  // Upload: for a PLS program the PLS upload
    ASSERT_EQ(Titles(), QStringList{"PLS Upload [Cam]"});
    const QByteArray pcf = File("Cam.PCF");
    const QByteArray chl = File("Cam.CHL");
    EXPECT_EQ(pcf, context.gPLS.PcfText.toLatin1() + "\r\n");
    EXPECT_EQ(chl, context.gPLS.ChlText.toLatin1() + "\r\n");
    EXPECT_TRUE(pcf.startsWith("08"));  // eight channels
    EXPECT_TRUE(chl.contains("\r\n|00310035\r\n"));
    EXPECT_TRUE(chl.endsWith("%\r\n"));
    EXPECT_EQ(install.Names(QStringLiteral("prog")).filter(QStringLiteral("Cam.")).size(), 3);
    EXPECT_FALSE(context.gPLSUploadComplete);  // the timing window is not open
    ExpectClosed("Cam.kpf");

    // The files go back to a board that has lost its channels.
    for (int ch = 0; ch < 8; ++ch)
        sim.Pls().ClearChannel(ch);
    boxes.Answer(BoxAnswer::Yes);
    main.Toolbar1_ButtonClick(11);  // Download: for a PLS program the PLS download
    EXPECT_EQ(Titles().back(), QStringLiteral("PLS Download [Cam]"));
    for (int ch = 0; ch < 8; ++ch)
        EXPECT_EQ(sim.Pls().Windows(ch), (std::vector<boardsim::PlsWindow>{{10 * ch + 1, 10 * ch + 5}})) << ch;
    EXPECT_EQ(routes.channelRefreshes, 0);
    EXPECT_FALSE(main.Poll().PollSuspended());

    // Read back once more, the files come out the same.
    boxes.Answer(BoxAnswer::Yes);
    main.Toolbar1_ButtonClick(10);
    EXPECT_EQ(File("Cam.PCF"), pcf);
    EXPECT_EQ(File("Cam.CHL"), chl);
}

TEST_F(ShellTransferTest, WithTheTimingWindowOpenTheWindowIsRefreshedFromTheBoard)
{
    CamBoard();
    SelectCam();
    routes.timingVisible = true;
    context.gTargetboardIndex = 69;  // the timing window's board
    boxes.Answer(BoxAnswer::Yes);
    routes.UploadFromPLS(false);
    EXPECT_EQ(routes.channelRefreshes, 1);
    EXPECT_TRUE(context.gPLSUploadComplete);

    // A download reads the board back for the window once the window has been on-line.
    for (bool firstPass : {false, true}) {
        context.gFirstPassOnline = firstPass;
        boxes.Answer(BoxAnswer::Yes);
        routes.DownloadToPLS(false);
        EXPECT_EQ(routes.channelRefreshes, firstPass ? 2 : 1);
    }
    EXPECT_EQ(context.gPLS.Channel[3], (PLSRecord::SetpointList{PLSRecord::Setpoint{35, 31}}));
}

TEST_F(ShellTransferTest, NoPLSFileIsWrittenOffLineAfterAFailedReadOrForAControllerProgram)
{
    CamBoard();
    install.Write(QStringLiteral("prog/Cam.CHL"), "old channels\r\n");
    SelectCam();

    // Off-line: the board does not answer and the user gives up.
    boardsim::Switches silent;
    silent.silenceFromByte = 0;
    sim.SetSwitches(silent);
    boxes.Answer(BoxAnswer::Yes);
    boxes.Answer(BoxAnswer::Cancel);
    routes.UploadFromPLS(false);
    EXPECT_EQ(Titles(), (QStringList{"PLS Upload [Cam]", kCommError}));
    EXPECT_EQ(File("Cam.PCF"), kCamConfiguration);
    EXPECT_EQ(File("Cam.CHL"), "old channels\r\n");
    ExpectClosed("Cam.kpf");

    // The program's own files cannot be read: no upload, nothing replaced.
    sim.SetSwitches({});
    sim.ResetCounters();
    install.Write(QStringLiteral("prog/Cam.CHL"), ":0360\r\n:0000\r\n:801:000:000:000\r\n%\r\n");
    boxes.Clear();
    boxes.Answer(BoxAnswer::Yes);
    boxes.Answer(BoxAnswer::Ok);
    routes.UploadFromPLS(false);
    EXPECT_EQ(Titles(), (QStringList{"PLS Upload [Cam]", "ReadPLSFileData()"}));
    EXPECT_EQ(File("Cam.PCF"), kCamConfiguration);
    EXPECT_EQ(File("Cam.CHL"), ":0360\r\n:0000\r\n:801:000:000:000\r\n%\r\n");
    EXPECT_TRUE(context.gRSComm.OnlineMode);

    // The board will not give back channel 3, or reports more channels than its family has: no
    // file of the program is replaced.
    const QByteArray oldChannels = ":0360\r\n:0000\r\n:001:000:000:000Old\r\n|00100020\r\n%\r\n";
    install.Write(QStringLiteral("prog/Cam.CHL"), oldChannels);
    const struct {
        const char* what;
        std::function<void()> arrange;
        const char* box;
    } refusals[] = {
        {"channel 3 refused",
         [this] {
             boardsim::Switches s;
             s.plsRefuseArgument = 3;
             s.plsRefuseArgumentAt = 0;
             sim.SetSwitches(s);
         },
         "Channel Recall"},
        {"65 channels", [this] { sim.Pls().SetConfigBlock(3, {65, 0, 0, 0, 0, 0}); }, "PLS Recall"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        CamBoard();
        c.arrange();
        boxes.Clear();
        boxes.Answer(BoxAnswer::Yes);
        boxes.Answer(BoxAnswer::Ok);
        routes.UploadFromPLS(false);
        EXPECT_EQ(Titles(), (QStringList{"PLS Upload [Cam]", QLatin1String(c.box)}));
        EXPECT_EQ(File("Cam.PCF"), kCamConfiguration);
        EXPECT_EQ(File("Cam.CHL"), oldChannels);
        ExpectClosed("Cam.kpf");
        sim.SetSwitches({});
    }

    // File > Upload from PLS on a controller program: refused before a byte is sent.
    sim.ClearLog();
    boxes.Clear();
    services.fileDialogs.Choose(Path("Press.kpf"));
    boxes.Answer(BoxAnswer::Ok);
    main.Action(QStringLiteral("mnuFileUploadFromPLS"))->trigger();
    EXPECT_EQ(Titles(), QStringList{"PLS Upload"});
    EXPECT_TRUE(sim.HostBytes().empty());
    EXPECT_FALSE(Exists("Press.PCF"));
    EXPECT_FALSE(Exists("Press.CHL"));
}

}  // namespace
