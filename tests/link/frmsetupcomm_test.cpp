// The comm-port window and the two settings files it writes.
#include "link/commsettings.h"
#include "link/frmsetupcomm.h"
#include "platform/numericsetupfield.h"
#include "tests/support/filecalls.h"
#include "tests/support/linkfixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using Bytes = std::vector<int>;

TEST_F(LinkTest, PortSettingsWrittenByHand)
{
    // Each case is a hand-written settings file and the port and speed it must read as. The cases
    // show the rules: blanks, tabs and a line end in place of the comma are accepted; 250 is held
    // to 99; 3.9 reads as 3. A zero or negative port, a fractional speed, letters, binary bytes or
    // an empty line give both defaults, 1 and 9600. Only the first line counts, even with
    // megabytes after it.
    const struct {
        QByteArray content;
        int port;
        int speed;
    } cases[] = {
        {"3, 19200 \r\n", 3, 19200},
        {"3,19200", 3, 19200},
        {"\t 5\t,\t19200\t\r", 5, 19200},
        {"12\r19200\r", 12, 19200},
        {"  7  ,  9600  \n", 7, 9600},
        {"250,19200\r\n", 99, 19200},
        {"0,4800\r\n", 1, 9600},
        {"-3,19200.5\r\n", 1, 9600},
        {"3.9,19200\r\n", 3, 19200},
        {"abc,def\r\n", 1, 9600},
        {"\r\n", 1, 9600},
        {QByteArray("\x00\xff\x13", 3), 1, 9600},
        {"8,19200\r\n" + QByteArray(4 * 1024 * 1024, 'z'), 8, 19200},
    };
    // One CommSettings object reads every case, so each read must see the file as it is at that
    // moment rather than a value kept from an earlier read.
    CommSettings settings(link, port, boxes, install.Folder());
    for (const auto& c : cases) {
        install.Write(QStringLiteral("Support/RSPort.cfg"), c.content);
        const CommSettings::Values values = settings.CurrentSettings();
        // Only the first 20 bytes go into the failure message, so the 4 MB case stays readable.
        EXPECT_EQ(values.port, c.port) << c.content.left(20).toStdString();
        EXPECT_EQ(values.speed, c.speed) << c.content.left(20).toStdString();
    }
    // No file and an empty file give the defaults.
    QFile::remove(install.PathOf(QStringLiteral("Support/RSPort.cfg")));
    EXPECT_EQ(settings.CurrentSettings().port, 1);
    install.Write(QStringLiteral("Support/RSPort.cfg"), "");
    EXPECT_EQ(settings.CurrentSettings().speed, 9600);
}

// The window shows the port and speed that the link then opens, however the file is laid out.
TEST_F(LinkTest, TheWindowAndTheLinkReadOnePortFromTheSettingsFile)
{
    // Each layout is read both by the window's settings reader and by the link as it opens the
    // port, and both must arrive at the same port and speed. Thousands of leading line ends or
    // blanks must be skipped before the first value.
    const struct {
        const char* name;
        QByteArray content;
        int port;
        int speed;
    } cases[] = {
        {"line ends first", QByteArray(5000, '\n') + "5,19200\r\n", 5, 19200},
        {"blanks first", QByteArray(5000, ' ') + "6,19200\r\n", 6, 19200},
        {"long tail", "8,19200\r\n" + QByteArray(64 * 1024, 'z'), 8, 19200},
        {"blanks only", "  \r\n", 1, 9600},
        {"line ends only", "\r\n\r\n", 1, 9600},
        {"two lines", "3\r\n19200\r\n", 3, 19200},
    };
    CommSettings settings(link, port, boxes, install.Folder());
    for (const auto& c : cases) {
        install.Write(QStringLiteral("Support/RSPort.cfg"), c.content);
        const CommSettings::Values shown = settings.CurrentSettings();
        EXPECT_EQ(shown.port, c.port) << c.name;
        EXPECT_EQ(shown.speed, c.speed) << c.name;
        link.OpenRSComm(port);
        EXPECT_EQ(port.PortNumber(), c.port) << c.name;
        EXPECT_EQ(port.Settings(), QStringLiteral("%1,n,8,1").arg(c.speed)) << c.name;
        EXPECT_EQ(install.Read(QStringLiteral("Support/RSPort.cfg")), c.content) << c.name;  // read, not rewritten
    }
    // No layout, however odd, may raise a box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Drives the real comm-port window against the fixture's link, port, boxes and install folder.
class SetupCommTest : public LinkTest {
protected:
    void Open()
    {
        // The window must be active before keys and focus changes reach its fields.
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QLineEdit* PortBox() const { return window.txtCommPort()->TextBox(); }

    // Focus goes to the port field first, so a following Tab leaves the field and triggers its
    // range check.
    void TypePort(const QString& text)
    {
        PortBox()->setFocus(Qt::OtherFocusReason);
        PortBox()->setText(text);
    }

    // Creates each named tool folder under the install root. A save writes its tool file only into
    // tool folders that already exist.
    void ToolFolders(const QStringList& names)
    {
        for (const QString& name : names)
            ASSERT_TRUE(QDir(install.Root()).mkpath(name));
    }

    bool Closed() const { return !window.isVisible(); }

    frmSetupComm window{link, port, boxes, install.Folder()};
};

// The settings file is found despite its lower-case name. Its 250 is shown as 99, and 19200
// selects the second speed option.
TEST_F(SetupCommTest, OpensWithTheCurrentSettings)
{
    install.Write(QStringLiteral("support/rsport.CFG"), "250 , 19200\r\n");
    Open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Comm Port Settings"));
    EXPECT_EQ(PortBox()->text(), QStringLiteral("99"));
    EXPECT_TRUE(window.optPortSpeed(1)->isChecked());
    // The link is off line in this test, so the window records that it was not on line.
    EXPECT_FALSE(window.WasOnline());
    EXPECT_EQ(window.txtCommPort()->Minimum(), 1);
    EXPECT_EQ(window.txtCommPort()->Maximum(), 99);
}

TEST_F(SetupCommTest, LeavingThePortFieldChecksItsRange)
{
    Open();
    // Each bad entry gives exactly one range box when Tab leaves the field. Focus then returns to
    // the field, and the typed text is left as it was.
    for (const char* text : {"0", "100", "abc", "", "-1", "5x"}) {
        boxes.Answer(BoxAnswer::Ok);
        TypePort(QString::fromLatin1(text));
        QTest::keyClick(PortBox(), Qt::Key_Tab);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << text;
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Comm Port"));
        EXPECT_EQ(boxes.Last().text, QStringLiteral("Only a Number Between 1 and 99 can be Entered"));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        EXPECT_EQ(boxes.Last().buttons, BoxButtons::Ok);
        EXPECT_TRUE(PortBox()->hasFocus()) << text;
        EXPECT_EQ(PortBox()->text(), QString::fromLatin1(text));  // this field keeps what was typed
        boxes.Clear();
    }
    // Blanks around a number in range are accepted, and no box appears.
    for (const char* text : {"1", "99", " 42 "}) {
        TypePort(QString::fromLatin1(text));
        QTest::keyClick(PortBox(), Qt::Key_Tab);
        EXPECT_FALSE(PortBox()->hasFocus()) << text;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The tool file gets a number that follows the port: 2 for port 3 here, and 0 for port 1 in the
// next test. It is written only into KAPA and zefi, because only they exist; no LUMO folder in
// either case is created.
TEST_F(SetupCommTest, SaveWritesBothFilesIntoEveryToolFolderThatExists)
{
    ToolFolders({QStringLiteral("KAPA"), QStringLiteral("zefi")});
    Open();
    TypePort(QStringLiteral("3"));
    window.optPortSpeed(1)->setChecked(true);
    window.cmdSave()->click();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(install.Read(QStringLiteral("Support/RSPort.cfg")), QByteArray("3, 19200 \r\n"));
    EXPECT_EQ(install.Read(QStringLiteral("KAPA/TAVLIN.SFG")), QByteArray("2\r\n"));
    EXPECT_EQ(install.Read(QStringLiteral("zefi/TAVLIN.SFG")), QByteArray("2\r\n"));
    EXPECT_FALSE(install.Exists(QStringLiteral("LUMO")));
    EXPECT_FALSE(install.Exists(QStringLiteral("lumo")));
    // The link was off line before the save, so it stays off line and the port is never opened.
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_EQ(port.Opens(), 0);
}

// A settings or tool file found under a lower-case name is replaced in place, and no upper-case
// twin appears beside it. A plain file named LUMO is not treated as a tool folder and is left
// untouched.
TEST_F(SetupCommTest, SaveReplacesFilesFoundWhateverTheirCaseAndSkipsToolFoldersThatAreFiles)
{
    install.Write(QStringLiteral("support/rsport.cfg"), "9,9600\r\n");
    install.Write(QStringLiteral("kapa/tavlin.sfg"), "8\r\n");
    install.Write(QStringLiteral("LUMO"), "not a folder");
    Open();
    EXPECT_EQ(PortBox()->text(), QStringLiteral("9"));
    EXPECT_TRUE(window.optPortSpeed(0)->isChecked());
    TypePort(QStringLiteral("1"));
    window.cmdSave()->click();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(install.Read(QStringLiteral("support/rsport.cfg")), QByteArray("1, 9600 \r\n"));
    EXPECT_EQ(install.Read(QStringLiteral("kapa/tavlin.sfg")), QByteArray("0\r\n"));
    EXPECT_EQ(install.Read(QStringLiteral("LUMO")), QByteArray("not a folder"));
    // The root listing shows no folder or file created beside the ones that were there.
    EXPECT_EQ(QDir(install.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"LUMO", "kapa", "support"}));
    // Only the tool file is left in kapa, so nothing written while saving stays behind.
    EXPECT_EQ(QDir(install.PathOf(QStringLiteral("kapa"))).entryList(QDir::Files), (QStringList{"tavlin.sfg"}));
}

// A folder named like ZEFI's tool file makes that one write fail. The box shows the system error,
// every old file keeps its content, no extra name stays in Support or KAPA, and the window stays
// open.
TEST_F(SetupCommTest, ASaveThatCannotWriteEveryFileChangesNone)
{
    install.Write(QStringLiteral("Support/RSPort.cfg"), "6,9600\r\n");
    install.Write(QStringLiteral("KAPA/TAVLIN.SFG"), "5\r\n");
    ASSERT_TRUE(QDir(install.Root()).mkpath(QStringLiteral("ZEFI/TAVLIN.SFG")));  // a folder where the file should be
    Open();
    TypePort(QStringLiteral("3"));
    boxes.Answer(BoxAnswer::Ok);
    window.cmdSave()->click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("SetupComm"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Error Number = 21\r\n\r\nIs a directory"));
    EXPECT_FALSE(Closed());
    EXPECT_EQ(install.Read(QStringLiteral("Support/RSPort.cfg")), QByteArray("6,9600\r\n"));
    EXPECT_EQ(install.Read(QStringLiteral("KAPA/TAVLIN.SFG")), QByteArray("5\r\n"));
    EXPECT_EQ(install.Names(QStringLiteral("Support")), QStringList{"RSPort.cfg"});
    EXPECT_EQ(install.Names(QStringLiteral("KAPA")), QStringList{"TAVLIN.SFG"});
}

// Saving while on line closes the port and opens it again with the new port and speed, and the
// link ends on line.
TEST_F(SetupCommTest, SavingWhileOnLineReconnectsWithTheNewSettings)
{
    Online();
    Open();
    EXPECT_TRUE(window.WasOnline());
    TypePort(QStringLiteral("3"));
    window.optPortSpeed(1)->setChecked(true);
    window.cmdSave()->click();
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(link.OnlineMode);
    EXPECT_EQ(Written(), (Bytes{0xFF, 0xFF}));  // the closing attention byte, then the ping
    EXPECT_EQ(port.PortNumber(), 3);
    EXPECT_EQ(port.Settings(), QStringLiteral("19200,n,8,1"));
}

// The port refuses to open. The settings file is still written, because the save comes before the
// reopen. The window stays open with the port error box, and the link is left off line.
TEST_F(SetupCommTest, APortThatCannotBeOpenedKeepsTheWindowOpenAndTheLinkOffLine)
{
    Online();
    Open();
    PortStatus refused;
    refused.ok = false;
    refused.errorNumber = 2;
    refused.source = QStringLiteral("QSerialPort");
    refused.description = QStringLiteral("No such file or directory");
    port.SetOpenFailure(refused);
    boxes.Answer(BoxAnswer::Ok);
    TypePort(QStringLiteral("4"));
    window.cmdSave()->click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Comm Port Error"));
    EXPECT_FALSE(Closed());
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_EQ(install.Read(QStringLiteral("Support/RSPort.cfg")), QByteArray("4, 9600 \r\n"));
}

// Tests run as root, for whom a read-only folder is writable: a plain file stands where the
// support folder belongs, so that nothing can be written below it.
TEST_F(SetupCommTest, AnUnwritableSupportFolderIsReportedAndLosesNothing)
{
    Online();
    ASSERT_TRUE(QDir(install.Root()).rename(QStringLiteral("Support"), QStringLiteral("old")));
    install.Write(QStringLiteral("Support"), "a file, not a folder");
    install.Write(QStringLiteral("KAPA/TAVLIN.SFG"), "5\r\n");
    // The window is opened while the link is on line.
    Open();
    boxes.Answer(BoxAnswer::Ok);
    TypePort(QStringLiteral("3"));
    window.cmdSave()->click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("SetupComm"));
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = ")));
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("\r\n\r\n")));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    // The failed save still leaves the link off line with its port closed, and neither file
    // changes.
    EXPECT_FALSE(Closed());
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(install.Read(QStringLiteral("Support")), QByteArray("a file, not a folder"));
    EXPECT_EQ(install.Read(QStringLiteral("KAPA/TAVLIN.SFG")), QByteArray("5\r\n"));
}

// A folder stands at the settings file's path, so reading it fails on opening. That gives a box of
// its own and the defaults 1 and 9600. A later save fails too, and the window stays open.
TEST_F(SetupCommTest, AnUnreadableSettingsFileIsReportedOnOpening)
{
    ASSERT_TRUE(QDir(install.Root()).mkpath(QStringLiteral("Support/RSPort.cfg")));
    boxes.Answer(BoxAnswer::Ok);
    Open();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("SetupComm CurrentSettings"));
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = ")));
    EXPECT_EQ(PortBox()->text(), QStringLiteral("1"));
    EXPECT_TRUE(window.optPortSpeed(0)->isChecked());

    boxes.Answer(BoxAnswer::Ok);
    window.cmdSave()->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("SetupComm"));
    EXPECT_FALSE(Closed());
}

// Save is clicked while the port field holds a bad entry. Only the range box appears, and neither
// file is written, so the save never began.
TEST_F(SetupCommTest, ARefusedPortIsNeverSaved)
{
    ToolFolders({QStringLiteral("KAPA")});
    Open();
    TypePort(QStringLiteral("abc"));
    boxes.Answer(BoxAnswer::Ok);
    QTest::mouseClick(window.cmdSave(), Qt::LeftButton);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Comm Port"));
    EXPECT_FALSE(Closed());
    EXPECT_FALSE(install.Exists(QStringLiteral("Support/RSPort.cfg")));
    EXPECT_FALSE(install.Exists(QStringLiteral("KAPA/TAVLIN.SFG")));
}

// Cancel closes the window without the range check on the bad entry. Nothing is written, and the
// on-line link is not touched.
TEST_F(SetupCommTest, CancelSavesNothingAndChecksNothing)
{
    install.Write(QStringLiteral("Support/RSPort.cfg"), "6,9600\r\n");
    Online();
    Open();
    TypePort(QStringLiteral("abc"));
    QTest::mouseClick(window.cmdCancel(), Qt::LeftButton);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(install.Read(QStringLiteral("Support/RSPort.cfg")), QByteArray("6,9600\r\n"));
    EXPECT_TRUE(link.OnlineMode);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The second opening shows the file written while the window was closed, and the link's new
// on-line state, rather than what the first opening saw.
TEST_F(SetupCommTest, EachOpeningReadsTheSettingsAndTheLinkStateAgain)
{
    Open();
    window.cmdCancel()->click();
    install.Write(QStringLiteral("Support/RSPort.cfg"), "12, 19200 \r\n");
    Online();
    Open();
    EXPECT_EQ(PortBox()->text(), QStringLiteral("12"));
    EXPECT_TRUE(window.optPortSpeed(1)->isChecked());
    EXPECT_TRUE(window.WasOnline());
}

// The port settings file and the tool folders' files as a save leaves them, for one install.
struct SettingsFiles {
    // Holds a reference, so the install must outlive this object.
    explicit SettingsFiles(const TempInstall& install) : install_(install) {}

    // Gives all three files an old content that differs from what the save under test writes.
    void WriteOld() const
    {
        install_.Write(QStringLiteral("Support/RSPort.cfg"), "6,9600\r\n");
        install_.Write(QStringLiteral("KAPA/TAVLIN.SFG"), "5\r\n");
        install_.Write(QStringLiteral("ZEFI/TAVLIN.SFG"), "5\r\n");
    }
    // Joins the three files in a fixed order with '|', so one comparison with kOld or kNew checks
    // all of them.
    QByteArray Contents() const
    {
        return install_.Read(QStringLiteral("Support/RSPort.cfg")) + '|'
               + install_.Read(QStringLiteral("KAPA/TAVLIN.SFG")) + '|' + install_.Read(QStringLiteral("ZEFI/TAVLIN.SFG"));
    }
    // Lists names starting with '.' in the root and in the three folders, where a save's old
    // copies wait, such as .RSPort.cfg.
    QStringList Hidden() const
    {
        QStringList hidden;
        for (const char* folder : {"", "Support", "KAPA", "ZEFI"})
            hidden += install_.Names(QString::fromLatin1(folder)).filter(QRegularExpression(QStringLiteral("^\\.")));
        return hidden;
    }

    // The three files before the save, and after a save of port 3 at 19200.
    static inline const QByteArray kOld = "6,9600\r\n|5\r\n|5\r\n";
    static inline const QByteArray kNew = "3, 19200 \r\n|2\r\n|2\r\n";

private:
    const TempInstall& install_;
};

// A save of the settings cut short at any file call, the repair that the next read of the settings
// starts cut short at any of its own, and the link's read after it: the link and the tools name one port,
// the old or the new, and no hidden file stays in any of the folders.
TEST(CommSettingsRepair, ASaveCutShortIsFinishedOrUndoneWhenTheSettingsAreReadNext)
{
    // The outer loop kills the save at file call 1, 2, 3 and so on. It stops at the first step the
    // save runs through unkilled, which must leave every file new.
    bool saveEnded = false;
    for (int step = 1; !saveEnded; ++step) {
        // For each killed save, the inner loop kills the repair at each of its own file calls, in
        // turn, until one repair runs to its end. Every pass starts from a fresh install.
        for (int call = 1;; ++call) {
            SCOPED_TRACE(testing::Message() << "killed at file call " << step << ", its repair at file call " << call);
            TempInstall install;
            const SettingsFiles files(install);
            files.WriteOld();
            FakeClock clock;
            ScriptedBoxes boxes;
            ScriptedPort port{clock};
            MemoryBoard board;
            port.SetResponder([&board](int byte) { return board.OnByte(byte); });
            RSComm link{clock, boxes, install.Folder()};
            CommSettings settings(link, port, boxes, install.Folder());
            // Run tells whether the save was killed at that step; false means the save finished
            // first.
            if (!KilledAtFileCall::Run(step, [&settings] { (void)settings.Save({3, 19200}, false); })) {
                saveEnded = true;
                EXPECT_EQ(files.Contents(), SettingsFiles::kNew);
                break;
            }
            const QString settingsFile = link.CommSettingsFile();
            // Result is empty when the repair was killed at that call, and holds the repair's
            // report when it ran through.
            const std::optional<QByteArray> said = KilledAtFileCall::Result(call, [&] {
                return CommSettings::RepairInterrupted(settingsFile, install.Folder()).join(QLatin1Char('|')).toUtf8();
            });
            // The link reads the settings as it opens the port.
            link.OpenRSComm(port);
            const QByteArray contents = files.Contents();
            // Whatever was cut short, the open must leave all three files wholly old or wholly
            // new, with the port matching. No hidden copy may remain, and no box may appear.
            EXPECT_TRUE(contents == SettingsFiles::kOld || contents == SettingsFiles::kNew) << contents.toStdString();
            EXPECT_EQ(port.PortNumber(), contents == SettingsFiles::kNew ? 3 : 6);
            EXPECT_TRUE(files.Hidden().isEmpty()) << files.Hidden().join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(boxes.Boxes().empty());
            // A repair that ran through must report nothing, and the inner loop ends there.
            if (said) {
                EXPECT_TRUE(said->isEmpty()) << said->toStdString();
                break;
            }
        }
    }
}

// The tool file in ZEFI fails to go in and nothing can be put back: the box names each file by its
// folder, and the next read of the settings finishes the save.
TEST_F(LinkTest, WhenASaveCannotPutTheSettingsBackTheBoxNamesEachFilesFolder)
{
    const SettingsFiles files(install);
    files.WriteOld();
    CommSettings settings(link, port, boxes, install.Folder());
    boxes.Answer(BoxAnswer::Ok);
    {
        // Once any path ending in ZEFI's tool file is touched, every later file call fails as
        // well. ZEFI's file cannot go in, and nothing already replaced can be put back.
        const FailingFileCalls failing([failing = false](const QString& path) mutable {
            failing = failing || path.endsWith(QStringLiteral("ZEFI/TAVLIN.SFG"));
            return failing;
        });
        // The failing calls end with this block, so the later read of the settings runs on a
        // working disk.
        EXPECT_FALSE(settings.Save({3, 19200}, false));
    }
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("SetupComm"));
    // The box shows paths with the platform's separators, so the expected text is built the same
    // way.
    const QString native = QDir::toNativeSeparators(install.Root());
    EXPECT_TRUE(boxes.Last().text.startsWith(
        QStringLiteral("Error Number = %1\r\n\r\nInput/output error\r\n\r\nNot every file could be put back. New: "
                       "%2/Support/RSPort.cfg, %2/KAPA/TAVLIN.SFG. Old: %2/ZEFI/TAVLIN.SFG. The old copies wait "
                       "beside them: %2/Support/.RSPort.cfg.")
            .arg(EIO)
            .arg(native)))
        << boxes.Last().text.toStdString();
    // The save was left half done: the settings file and KAPA are new, and ZEFI is old.
    EXPECT_EQ(files.Contents(), "3, 19200 \r\n|2\r\n|5\r\n");

    // This read finishes the save, so all three files end new and no hidden copy is left.
    const CommSettings::Values read = settings.CurrentSettings();
    EXPECT_EQ(read.port, 3);
    EXPECT_EQ(files.Contents(), SettingsFiles::kNew);
    EXPECT_TRUE(files.Hidden().isEmpty()) << files.Hidden().join(QLatin1Char(' ')).toStdString();
}

}  // namespace
