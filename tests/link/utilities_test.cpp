// The shared procedures and on-line switching.
#include "link/programfiles.h"
#include "link/shellhooks.h"
#include "link/utilities.h"
#include "platform/qtserialport.h"
#include "platform/steadyclock.h"
#include "tests/support/linkfixture.h"
#include "tests/support/simboard.h"
#include "tools/boardsim/boardsim.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>

namespace {

using Bytes = std::vector<int>;

// The main window as the link's procedures see it.
struct RecordingShell : ShellHooks {
    // Starts with a text no mode writes, so a test can tell whether the panel was set at all.
    QString panel = QStringLiteral("(untouched)");
    // Holds the last bool passed, as 0 or 1. It stays -1 until UpdateCommMode sets it.
    int onlineChecked = -1;   // -1: never set
    int offlineChecked = -1;
    QString folder;
    QString selected;

    void SetModePanelText(const QString& text) override { panel = text; }
    void SetViewOnlineChecked(bool checked) override { onlineChecked = checked; }
    void SetViewOfflineChecked(bool checked) override { offlineChecked = checked; }
    QString BrowserFolder() const override { return folder; }
    QString BrowserSelectedFileName() const override { return selected; }

    // On-line means the panel reads ONLINE, the on-line item is checked and the off-line item is
    // not; off-line is the mirror image.
    void ExpectShows(bool online) const
    {
        EXPECT_EQ(panel, online ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE"));
        EXPECT_EQ(onlineChecked, online ? 1 : 0);
        EXPECT_EQ(offlineChecked, online ? 0 : 1);
    }
};

// The board code is the first character of the project file's first field, as its byte value. With
// no file, an empty file, an empty first field or only blanks it is 68 ('D'). Leading blank lines
// are skipped ("\r\n\r\n:" gives ':'), quotes and spaces around the field are dropped ("C" gives
// 67), and a byte above 0x7F keeps its value (0xE9). A NUL first byte gives 0.
TEST(Utilities, GetBoardCodeReadsTheProjectFileOfAnyCompanionFile)
{
    const struct {
        const char* projectName;  // nullptr: no project file
        QByteArray content;
        int code;
    } cases[] = {
        {"Press.KPF", "8\r\n", 56},
        {"Press.kpf", "8\r\n", 56},
        {"Press.Kpf", "E", 69},
        {nullptr, "", 68},
        {"Press.KPF", "", 68},
        {"Press.KPF", "  \"C\",x\r\n", 67},
        {"Press.KPF", "\r\n\r\n:\r\n", 58},
        {"Press.KPF", ",8\r\n", 68},          // an empty first field holds no board code
        {"Press.KPF", "   \r\n", 68},
        {"Press.KPF", QByteArray("\x00\x01\xfe", 3), 0},
        {"Press.KPF", QByteArray("\xe9\r\n"), 0xE9},
        {"Press.KPF", "E" + QByteArray(8 * 1024 * 1024, 'x'), 69},
    };
    for (const auto& c : cases) {
        TempInstall dir;
        if (c.projectName)
            dir.Write(QString::fromLatin1(c.projectName), c.content);
        dir.Write(QStringLiteral("Press.hex"), ":00000001FF\r\n");
        EXPECT_EQ(Utilities::GetBoardCode(dir.PathOf(QStringLiteral("Press.hex"))), c.code)
            << (c.projectName ? c.projectName : "(none)") << " " << c.content.left(12).toStdString();
        // The same lookup works from a path with no extension.
        EXPECT_EQ(Utilities::GetBoardCode(dir.PathOf(QStringLiteral("Press"))), c.code);
    }
}

// A folder named like the project file counts as no project file, as does an empty path: both give
// 'D'.
TEST(Utilities, GetBoardCodeOfAFolderNamedLikeAProjectFile)
{
    TempInstall dir;
    ASSERT_TRUE(QDir(dir.Root()).mkdir(QStringLiteral("Press.kpf")));
    EXPECT_EQ(Utilities::GetBoardCode(dir.PathOf(QStringLiteral("Press.hex"))), 68);
    EXPECT_EQ(Utilities::GetBoardCode(QString()), 68);
}

// With both Press.kpf and Press.KPF present, GetBoardCode and ProgramFiles::Beside both settle on
// Press.KPF for every spelling given, so the shell and the link read the same file.
TEST(Utilities, TheShellAndTheLinkTakeOneOfTwoSpellingsOfTheProjectFile)
{
    TempInstall dir;
    dir.Write(QStringLiteral("Press.kpf"), "E\r\n");
    dir.Write(QStringLiteral("Press.KPF"), "8\r\n");
    dir.Write(QStringLiteral("Press.hex"), ":00000001FF\r\n");
    for (const char* path : {"Press.kpf", "Press.KPF", "Press.hex", "press.HEX"}) {
        const QString given = dir.PathOf(QString::fromLatin1(path));
        EXPECT_EQ(Utilities::GetBoardCode(given), '8') << path;
        const ProgramFiles files = ProgramFiles::Beside(given);
        EXPECT_EQ(files.project, dir.PathOf(QStringLiteral("Press.KPF"))) << path;
        QString field;
        ASSERT_TRUE(ProgramFiles::ReadProjectField(files.project, &field).ok);
        EXPECT_EQ(field, QStringLiteral("8")) << path;
    }
}

// Only the part after the last dot is replaced ("a.b.kpf" becomes "a.b.hex"). A name with no
// extension gets one added.
TEST(Utilities, ChangeFileExt)
{
    TempInstall dir;
    const QString root = dir.Root();
    EXPECT_EQ(Utilities::ChangeFileExt(root + QStringLiteral("/Press.kpf"), QStringLiteral("ldt")), root + QStringLiteral("/Press.ldt"));
    EXPECT_EQ(Utilities::ChangeFileExt(root + QStringLiteral("/Press"), QStringLiteral("rev")), root + QStringLiteral("/Press.rev"));
    EXPECT_EQ(Utilities::ChangeFileExt(root + QStringLiteral("/a.b.kpf"), QStringLiteral("hex")), root + QStringLiteral("/a.b.hex"));
    EXPECT_EQ(Utilities::ChangeFileExt(QStringLiteral("/Press.kpf"), QStringLiteral("lcf")), QStringLiteral("/Press.lcf"));
}

// Folder and file are joined with one slash: an empty selection leaves the folder with a trailing
// slash, and "/" is not doubled. A null shell gives an empty string.
TEST(Utilities, GetSelectedFileJoinsTheBrowsersFolderAndFile)
{
    RecordingShell shell;
    shell.folder = QStringLiteral("/work/programs");
    shell.selected = QStringLiteral("Press.kpf");
    EXPECT_EQ(Utilities::GetSelectedFile(&shell), QStringLiteral("/work/programs/Press.kpf"));
    shell.selected.clear();
    EXPECT_EQ(Utilities::GetSelectedFile(&shell), QStringLiteral("/work/programs/"));
    shell.folder = QStringLiteral("/");
    EXPECT_EQ(Utilities::GetSelectedFile(&shell), QStringLiteral("/"));
    shell.selected = QStringLiteral("Press.kpf");
    EXPECT_EQ(Utilities::GetSelectedFile(&shell), QStringLiteral("/Press.kpf"));
    EXPECT_EQ(Utilities::GetSelectedFile(nullptr), QString());
}

// The frame, not the client area, is centred on the form's own screen, with integer halves
// rounding down. SelectAllText must accept a null box without failing.
TEST(Utilities, CenterFormAndSelectAllText)
{
    QWidget form;
    form.resize(300, 120);
    Utilities::CenterForm(&form);
    const QRect screen = form.screen()->geometry();
    EXPECT_EQ(form.frameGeometry().center().x(), screen.center().x());
    EXPECT_EQ(form.pos(), QPoint(screen.x() + (screen.width() - form.frameGeometry().width()) / 2,
                                 screen.y() + (screen.height() - form.frameGeometry().height()) / 2));

    QLineEdit box(QStringLiteral("B100.3"));
    box.setCursorPosition(2);
    Utilities::SelectAllText(&box);
    EXPECT_EQ(box.selectionStart(), 0);
    EXPECT_EQ(box.selectedText(), QStringLiteral("B100.3"));
    Utilities::SelectAllText(static_cast<QLineEdit*>(nullptr));
}

// The width counts the sign: -5 at width 3 is "-05". When the width is at most the length of the
// number, including a negative width, the number is left as it is. Every result must parse back to
// the same value.
TEST(Utilities, ZeroPadReadsBackAsTheSameNumber)
{
    const struct {
        qint16 value;
        qint16 width;
        const char* text;
    } cases[] = {
        {7, 3, "007"}, {1234, 2, "1234"}, {0, 0, "0"}, {0, 2, "00"}, {-5, 3, "-05"},
        {-5, 1, "-5"}, {-32768, 8, "-0032768"}, {32767, -3, "32767"},
    };
    for (const auto& c : cases) {
        const QString text = Utilities::ZeroPad(c.value, c.width);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.value << " " << c.width;
        EXPECT_EQ(text.toInt(), c.value) << c.text;
    }
}

// Mode 1 gives 16 characters, the high part then the low part, each as 8 bits. Other modes give
// only the low 8. For example 70000 = 0x11170: the high part 0x111 keeps its low byte 0x11,
// "00010001", and the low byte 0x70 gives "01110000".
TEST(Utilities, ToBinaryString)
{
    const struct {
        qint32 value;
        qint16 mode;
        const char* bits;
    } cases[] = {
        {5, 0, "00000101"},
        {261, 1, "0000000100000101"},
        {0, 1, "0000000000000000"},
        {255, -1, "11111111"},
        {65535, 1, "1111111111111111"},
        {70000, 1, "0001000101110000"},  // only the low 8 bits of the high part
        {-1, 1, "0000000000000000"},     // negative parts show as zeros
        {-256, 0, "00000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utilities::ToBinaryString(c.value, c.mode), QString::fromLatin1(c.bits)) << c.value << " " << c.mode;
}

class UpdateCommModeTest : public LinkTest {
protected:
    // The fixture's shell receives the display updates, so each test can check what the window
    // would show.
    void Update() { Utilities::UpdateCommMode(link, port, &shell); }

    RecordingShell shell;
};

// A communication error overrides OnlineMode. The link goes off-line and the display follows, but
// the port stays open, nothing is sent, and CommError stays set for the caller.
TEST_F(UpdateCommModeTest, CommErrorTakesTheLinkOffLineAndLeavesThePortAlone)
{
    Online();
    link.CommError = true;
    Update();
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(Written().empty());
    EXPECT_TRUE(link.CommError);
    shell.ExpectShows(false);
}

// Going on-line opens the port and sends 0xFF as a ping. Calling again while on-line reopens the
// port (two opens) and pings once more.
TEST_F(UpdateCommModeTest, GoingOnLineOpensThePortAndPingsTheBoard)
{
    link.OnlineMode = true;
    Update();
    EXPECT_TRUE(link.OnlineMode);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(Written(), (Bytes{0xFF}));
    shell.ExpectShows(true);

    // Again while on-line: the port is opened afresh and the board pinged again.
    Update();
    EXPECT_EQ(port.Opens(), 2);
    EXPECT_EQ(Written(), (Bytes{0xFF, 0xFF}));
    shell.ExpectShows(true);
}

// Going off-line sends the attention byte 0xFF before closing. With the port already closed
// nothing is sent, but the panel is still rewritten.
TEST_F(UpdateCommModeTest, GoingOffLineSendsTheAttentionByteAndClosesThePort)
{
    Online();
    link.OnlineMode = false;
    Update();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(Written(), (Bytes{0xFF}));
    shell.ExpectShows(false);

    // Already closed: nothing on the wire, the display still follows.
    shell.panel.clear();
    Update();
    EXPECT_EQ(Written(), (Bytes{0xFF}));
    shell.ExpectShows(false);
}

// A board that never answers raises the communication-error box. The link then drops to off-line
// with CommError set, and the display shows off-line.
TEST_F(UpdateCommModeTest, ASilentBoardLeavesTheDisplayOffLine)
{
    board.silent = true;
    boxes.Answer(BoxAnswer::Cancel);
    link.OnlineMode = true;
    Update();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("WARNING - Communication Error!"));
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_TRUE(link.CommError);
    shell.ExpectShows(false);
}

// A null shell is allowed: the port and the mode still change, only the display updates are
// skipped.
TEST_F(UpdateCommModeTest, WithoutAShellOnlyThePortFollows)
{
    link.OnlineMode = true;
    Utilities::UpdateCommMode(link, port, nullptr);
    EXPECT_TRUE(link.OnlineMode);
    EXPECT_EQ(Written(), (Bytes{0xFF}));
    link.OnlineMode = false;
    Utilities::UpdateCommMode(link, port, nullptr);
    EXPECT_FALSE(port.IsOpen());
}

// Runs against the board simulator over a real serial port. The configuration file names port 7 at
// 19200, and the simulator's link is placed at support/COM7, where the port looks for it. The
// simulator sees one 0xFF on going on-line and another on going off-line.
TEST(UpdateCommModeBoardSim, GoingOnLinePingsTheSimulatedBoard)
{
    boardsim::BoardSim sim;
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    TempInstall install;
    install.Write(QStringLiteral("support/RSPort.cfg"), "7, 19200 \r\n");
    ASSERT_TRUE(sim.MakeLink(install.PathOf(QStringLiteral("support/COM7")).toStdString(), &error)) << error;
    SteadyClock clock;
    ScriptedBoxes boxes;
    QtSerialPort port{install.Folder()};
    RSComm link{clock, boxes, install.Folder(), SimBoard::Timeouts()};
    RecordingShell shell;

    link.OnlineMode = true;
    Utilities::UpdateCommMode(link, port, &shell);
    EXPECT_TRUE(link.OnlineMode);
    EXPECT_EQ(port.Settings(), QStringLiteral("19200,n,8,1"));
    EXPECT_EQ(sim.HostBytes(), (std::vector<std::uint8_t>{0xFF}));
    shell.ExpectShows(true);

    link.OnlineMode = false;
    Utilities::UpdateCommMode(link, port, &shell);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(sim.HostBytes(), (std::vector<std::uint8_t>{0xFF, 0xFF}));
    shell.ExpectShows(false);
}

}  // namespace
