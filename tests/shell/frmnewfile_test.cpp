// The new-program dialog: the name rule, the replace question, the project file on disk under its
// short name, the programming tool's start, and the program upload's file.
#include "link/boardtable.h"
#include "platform/qtprocessstarter.h"
#include "shell/frmnewfile.h"
#include "shell/newprogramfile.h"
#include "tests/support/nextmodal.h"
#include "tests/support/routesfixture.h"
#include "tests/support/shellfixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <unistd.h>

#include <memory>

namespace {

// The three trailing spaces belong to the expected box text, so the comparison fails without them.
const QString kShortNameBox = QStringLiteral("Only 'Short' file names will be used.   ");

class NewFileTest : public ShellTest {
protected:
    // Every test starts with one ready drive "/", the browser on "progs", and all four tool
    // scripts present, so each board family finds its tool unless a test removes it.
    void SetUp() override
    {
        services.drives.Add(QStringLiteral("/"), QStringLiteral("/"));
        UseFolder(QStringLiteral("progs"));
        for (const char* tool : {"KAPA/vunta1.exe", "LUMO/vunta.exe", "ZEFI/torvik.exe", "ZEFI/torvik45.exe"})
            install.Write(QLatin1String(tool), "#!/bin/sh\n");
    }
    // The dialog changes the process's current directory, so it is moved back to the temp folder
    // to keep that change out of later tests.
    void TearDown() override { QDir::setCurrent(QDir::tempPath()); }

    // The browser shows `relative`, where the dialog starts.
    void UseFolder(const QString& relative)
    {
        QDir().mkpath(install.PathOf(relative));
        routes.browserFolder = install.PathOf(relative);
    }
    QString Folder() const { return routes.browserFolder; }
    QStringList Names() const { return QDir(Folder()).entryList(QDir::Files, QDir::Name); }
    QByteArray Read(const QString& name) const
    {
        QFile file(Folder() + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Mode 0 makes an ordinary program; mode 1 makes the upload's file, as the upload test shows.
    std::unique_ptr<frmNewFile> Open(int mode = 0)
    {
        auto dialog = std::make_unique<frmNewFile>(context);
        dialog->SetNewFileMode(mode);
        dialog->show();
        return dialog;
    }
    // Types the name and presses OK, the focus having been elsewhere.
    void Ok(frmNewFile& dialog, const QString& name)
    {
        // The focus is moved off the name box first, so that a later check that the focus sits on
        // txtNew proves the dialog put it back.
        dialog.cmdCancel()->setFocus();
        dialog.txtNew()->setText(name);
        dialog.cmdOk_Click();
    }
    void ChooseBoard(frmNewFile& dialog, int code) { dialog.cboNew()->setCurrentIndex(BoardTable::NewProgramRow(code)); }
};

TEST_F(NewFileTest, OpensOnTheBrowsersFolderWithTheBoardListAndTheStartingName)
{
    install.Write(QStringLiteral("progs/Press.kpf"), "D\r\n");
    install.Write(QStringLiteral("progs/MIX.KPF"), "2\r\n");
    install.Write(QStringLiteral("progs/MIX.HEX"), "");
    QDir().mkpath(install.PathOf(QStringLiteral("progs/line2")));
    const auto dialog = Open();

    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Create New Tavlin File"));
    EXPECT_EQ(dialog->Folder(), Folder());
    // The dialog makes its starting folder the process's current directory, which is why each
    // fixture's TearDown moves the current directory back to the temp folder.
    EXPECT_EQ(QDir::currentPath(), QDir(Folder()).canonicalPath());
    EXPECT_EQ(dialog->txtNew()->text(), QStringLiteral("*.kpf"));
    QStringList files;
    for (int i = 0; i < dialog->filNew()->count(); ++i)
        files << dialog->filNew()->item(i)->text();
    // Only project files are listed, in either letter case. MIX.HEX and the line2 folder stay out
    // of the file list, and the folder shows in the directory list instead.
    EXPECT_EQ(files, (QStringList{"MIX.KPF", "Press.kpf"}));
    EXPECT_TRUE(dialog->dirNew()->currentItem()->text().endsWith(QStringLiteral("progs")));
    EXPECT_TRUE(dialog->dirNew()->item(dialog->dirNew()->count() - 1)->text().endsWith(QStringLiteral("line2")));
    EXPECT_EQ(dialog->drvNew()->currentText(), QStringLiteral("/"));

    const int codes[] = {50, 51, 54, 55, 56, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69};
    ASSERT_EQ(dialog->cboNew()->count(), 17);
    for (int row = 0; row < 17; ++row)
        EXPECT_EQ(dialog->cboNew()->itemText(row), BoardTable::TargetboardName(codes[row])) << row;
    // Row 15 holds code 68, the 16th of the 17 codes above, so a new program defaults to it. Its
    // file then starts with char(68), which is the "D\r\n" the later tests read back.
    EXPECT_EQ(dialog->cboNew()->currentIndex(), 15);
    EXPECT_EQ(dialog->cboNew()->currentText(), QStringLiteral("R6933(PLC)"));
    QStringList labels;
    for (int i = 0; i < 5; ++i)
        labels << dialog->lblNew(i)->text();
    EXPECT_EQ(labels, (QStringList{"Drive:", "Directory:", "Files:", "File Name:", "Target Board:"}));
    EXPECT_EQ(dialog->cmdOk()->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(dialog->cmdCancel()->text(), QStringLiteral("&Cancel"));
}

TEST_F(NewFileTest, NamesBecomeProjectFilesUnderTheirShortNames)
{
    const struct {
        QString typed;
        QString shown;       // txtNew afterwards
        // Each case gets its own folder, so the single file left behind can be compared exactly.
        QString written;     // the one file in the folder afterwards; empty: none, the dialog stays open
        bool shortNameBox;
    } cases[] = {
        {"PUMP", "PUMP.KPF", "PUMP.KPF", false},
        {"PUMP.kpf", "PUMP.KPF", "PUMP.KPF", false},
        {"PUMP.KP", "PUM.KPF", "PUM.KPF", false},
        {"pump", "pump.KPF", "pump.KPF", false},
        {"my pump", "my pump.KPF", "MYPUMP~1.KPF", false},
        {"LINE2PUMPNEW", "LINE2PUMPNEW.KPF", "LINE2P~1.KPF", true},
        {QString(300, QLatin1Char('A')), QString(300, QLatin1Char('A')) + ".KPF", "AAAAAA~1.KPF", true},
        {QStringLiteral("P\u00fcmpe"), QStringLiteral("P\u00fcmpe.KPF"), "PMPE~1.KPF", false},
        // No name: nothing happens but the focus going back to the name.
        {"*.kpf", "*.kpf", "", false},
        {"ab.c", "ab.c", "", false},
        {"a.b", "a.b", "", false},
        {"PU?MP", "PU?MP", "", false},
        {"x/PUMP", "x/PUMP", "", false},
        {"x\\PUMP", "x\\PUMP", "", false},
        {"PU\tMP", "PU\tMP", "", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.left(20).toStdString());
        UseFolder(QStringLiteral("names%1").arg(n++));
        boxes.Clear();
        // The context is shared by every case, so the current file and the success flag are reset
        // each time.
        context.gCurrentKpfFile.clear();
        context.gNewFileOk = false;
        if (c.shortNameBox)
            boxes.Answer(BoxAnswer::Ok);
        if (!c.written.isEmpty())
            services.processStarter.Starts();
        const auto dialog = Open();
        Ok(*dialog, c.typed);

        EXPECT_EQ(dialog->txtNew()->text(), c.shown);
        if (c.shortNameBox) {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Last().title, QStringLiteral("New File"));
            EXPECT_EQ(boxes.Last().text, kShortNameBox);
            EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        } else {
            EXPECT_TRUE(boxes.Boxes().empty());
        }
        if (c.written.isEmpty()) {
            EXPECT_TRUE(Names().isEmpty());
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->focusWidget(), dialog->txtNew());
            EXPECT_FALSE(context.gNewFileOk);
            EXPECT_TRUE(context.gCurrentKpfFile.isEmpty());
            continue;
        }
        EXPECT_EQ(Names(), QStringList{c.written});
        EXPECT_EQ(Read(c.written), QByteArray("D\r\n"));
        EXPECT_EQ(context.gCurrentKpfFile, Folder() + QLatin1Char('/') + c.written);
        EXPECT_TRUE(context.gNewFileOk);
        EXPECT_FALSE(dialog->isVisible());
        // chopped(4) strips ".KPF". The tool gets the path without extension plus the default
        // board's "=G".
        EXPECT_EQ(services.processStarter.Last().arguments,
                  QStringList{Folder() + QLatin1Char('/') + c.written.chopped(4) + QStringLiteral("=G")});
    }
}

// The second LINE2PUMPNEW gets ~2 rather than replacing ~1, because the short names differ and so
// no replace question is asked.
TEST_F(NewFileTest, ALongNameTwiceGivesTwoPrograms)
{
    for (const char* expected : {"LINE2P~1.KPF", "LINE2P~2.KPF"}) {
        boxes.Answer(BoxAnswer::Ok);
        services.processStarter.Starts();
        const auto dialog = Open();
        Ok(*dialog, QStringLiteral("LINE2PUMPNEW"));
        EXPECT_EQ(context.gCurrentKpfFile, Folder() + QLatin1Char('/') + QLatin1String(expected));
    }
    EXPECT_EQ(Names(), (QStringList{"LINE2P~1.KPF", "LINE2P~2.KPF"}));
    EXPECT_EQ(boxes.Boxes().size(), 2u);  // the short-name box each time, no replace question
}

TEST_F(NewFileTest, ReplacingAProgramAsksFirstAndDeletesOnlyItsFiles)
{
    // The list mixes names that share the base PUMP with ones that only resemble it. This shows
    // which are deleted on replace: base PUMP with an extension, in any case.
    const QStringList before{"PUMP", "PUMP.HEX", "PUMP.KPF", "PUMPX.HEX", "pump.lin", "pump2.kpf"};
    for (const QString& name : before)
        install.Write(QStringLiteral("progs/") + name, "7\r\n");
    const QString question = Folder() + QStringLiteral("/PUMP.KPF already exists.\r\nDo you want to replace it?");

    // Answering No leaves every file untouched and the dialog open with the focus on the name.
    boxes.Answer(BoxAnswer::No);
    const auto dialog = Open();
    Ok(*dialog, QStringLiteral("pump"));
    // The question names the file as typed, whatever its spelling on disk.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Create Tavlin File"));
    EXPECT_EQ(boxes.Last().text, Folder() + QStringLiteral("/pump.KPF already exists.\r\nDo you want to replace it?"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Warning);
    EXPECT_EQ(boxes.Last().buttons, BoxButtons::YesNo);
    // The second button is No, so pressing Enter at the question keeps the program.
    EXPECT_EQ(boxes.Last().defaultButton, BoxDefault::Second);  // Enter must not delete a program
    EXPECT_EQ(Names(), before);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), dialog->txtNew());

    boxes.Answer(BoxAnswer::Yes);
    services.processStarter.Starts();
    Ok(*dialog, QStringLiteral("PUMP"));
    EXPECT_EQ(boxes.Last().text, question);
    // PUMP.HEX, pump.lin and the old PUMP.KPF are gone. "PUMP" without an extension, PUMPX.HEX and
    // pump2.kpf are not PUMP's files and stay.
    EXPECT_EQ(Names(), (QStringList{"PUMP", "PUMP.KPF", "PUMPX.HEX", "pump2.kpf"}));
    EXPECT_EQ(Read(QStringLiteral("PUMP.KPF")), QByteArray("D\r\n"));
    EXPECT_EQ(Read(QStringLiteral("PUMPX.HEX")), QByteArray("7\r\n"));
    EXPECT_TRUE(context.gNewFileOk);
}

// Each board family has its own tool, and the index that follows the base name differs per board.
// Some boards have an empty index, and then the tool gets the bare path.
TEST_F(NewFileTest, EachBoardStartsItsToolOnTheNewProgram)
{
    const struct {
        int code;
        const char* tool;
        const char* index;  // what follows the base name
    } cases[] = {
        {50, "LUMO/vunta.exe", "=1"},  {51, "KAPA/vunta1.exe", "=?"},    {66, "KAPA/vunta1.exe", "="},
        {68, "LUMO/vunta.exe", "=G"},  {55, "ZEFI/torvik.exe", ""},      {69, "ZEFI/torvik45.exe", ""},
    };
    // A folder with spaces checks that the path reaches the tool as one argument.
    UseFolder(QStringLiteral("my progs/line 2"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        services.processStarter.Starts();
        const auto dialog = Open();
        ChooseBoard(*dialog, c.code);
        Ok(*dialog, QStringLiteral("P%1").arg(c.code));
        // The project file holds the board code as one byte followed by CRLF.
        EXPECT_EQ(Read(QStringLiteral("P%1.KPF").arg(c.code)), QByteArray(1, char(c.code)) + "\r\n");
        EXPECT_EQ(services.processStarter.Last().program, install.PathOf(QLatin1String(c.tool)));
        EXPECT_EQ(services.processStarter.Last().arguments,
                  QStringList{Folder() + QStringLiteral("/P%1").arg(c.code) + QLatin1String(c.index)});
    }
    // A program in a root folder: no separator is doubled.
    EXPECT_EQ(NewProgramFile::ToolArgument(QStringLiteral("/PUMP.KPF"), BoardTable::NewProgramBoards().at(15)),
              QStringLiteral("/PUMP=G"));
}

TEST_F(NewFileTest, TheToolIsFoundInAnyLetterCaseWithOrWithoutItsExtension)
{
    const struct {
        const char* file;  // the controller tool as it lies in its folder; empty: none
        bool found;
    } cases[] = {
        {"kapa/VUNTA1.EXE", true},
        {"Kapa/vunta1", true},
        {"", false},
        {"KAPA/vunta1.exe/", false},  // a folder of that name
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Any letter-case spelling of the KAPA folder left by the previous case is removed first,
        // so each case sees only its own tool file.
        for (const QString& name : install.Names())
            if (name.compare(QLatin1String("kapa"), Qt::CaseInsensitive) == 0)
                QDir(install.PathOf(name)).removeRecursively();
        const QString file = QLatin1String(c.file);
        // A trailing slash means a directory with the tool's name. That directory must not count
        // as the tool.
        if (file.endsWith(QLatin1Char('/')))
            QDir().mkpath(install.PathOf(file));
        else if (!file.isEmpty())
            install.Write(file, "#!/bin/sh\n");
        boxes.Clear();
        if (c.found)
            services.processStarter.Starts();
        else
            boxes.Answer(BoxAnswer::Ok);
        const auto dialog = Open();
        ChooseBoard(*dialog, 51);
        Ok(*dialog, QStringLiteral("T%1").arg(n++));
        if (c.found) {
            EXPECT_EQ(services.processStarter.Last().program, install.PathOf(file));
            EXPECT_TRUE(boxes.Boxes().empty());
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Last().title, QStringLiteral("New File"));
            // When no file matches, the path looked for is spelled as the board table has it, not
            // as the case wrote it.
            EXPECT_EQ(boxes.Last().text,
                      QStringLiteral("Error Number = 2\r\n\r\nThe configuration tool for K7361 programs is not "
                                     "installed.\r\nLooked for: ")
                          + install.PathOf(QStringLiteral("KAPA/vunta1.exe")));
            EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
        }
        // The program is made either way.
        EXPECT_TRUE(context.gNewFileOk);
        EXPECT_TRUE(QFileInfo::exists(context.gCurrentKpfFile));
        EXPECT_FALSE(dialog->isVisible());
    }
}

TEST_F(NewFileTest, AFamilyWithoutItsToolSaysSoInWordsWithThePathLookedFor)
{
    const struct {
        int code;
        const char* folder;  // the family's tool folder, removed
        const char* text;
    } cases[] = {
        {50, "LUMO", "The configuration tool for K7368 programs is not installed.\r\nLooked for: %1/LUMO/vunta.exe"},
        {69, "ZEFI", "The PLS tool for R6933(PLS) programs is not installed.\r\nLooked for: %1/ZEFI/torvik45.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QDir(install.PathOf(QLatin1String(c.folder))).removeRecursively();
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        const auto dialog = Open();
        ChooseBoard(*dialog, c.code);
        Ok(*dialog, QStringLiteral("P%1").arg(c.code));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("New File"));
        EXPECT_EQ(boxes.Last().text,
                  QStringLiteral("Error Number = 2\r\n\r\n") + QString::fromLatin1(c.text).arg(install.Root()));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
        // A missing tool means no start is even attempted.
        EXPECT_TRUE(services.processStarter.Calls().empty());
        EXPECT_TRUE(QFileInfo::exists(context.gCurrentKpfFile));
    }
}

TEST_F(NewFileTest, AToolThatCannotBeStartedIsReportedAndTheProgramStaysMade)
{
    // The failing start yields a critical box ending in the tool's path. The program file still
    // stays on disk.
    services.processStarter.FailsToStart();
    boxes.Answer(BoxAnswer::Ok);
    const auto dialog = Open();
    Ok(*dialog, QStringLiteral("PUMP"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("New File"));
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = ")));
    EXPECT_TRUE(boxes.Last().text.endsWith(install.PathOf(QStringLiteral("LUMO/vunta.exe"))));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
    EXPECT_TRUE(context.gNewFileOk);
    EXPECT_EQ(Names(), QStringList{"PUMP.KPF"});
}

TEST_F(NewFileTest, TheUploadsFileStartsNoToolAndLetsTheUploadGoOnOnlyWhenWritten)
{
    // In upload mode no board starts a tool. Instead InUploadMode is set, and the mode drops back
    // to 0 after each file.
    for (int code : {50, 55, 69}) {
        SCOPED_TRACE(code);
        context.gRSComm.InUploadMode = false;
        const auto dialog = Open(1);
        ChooseBoard(*dialog, code);
        Ok(*dialog, QStringLiteral("UP%1").arg(code));
        EXPECT_TRUE(context.gRSComm.InUploadMode);
        EXPECT_TRUE(context.gNewFileOk);
        EXPECT_EQ(context.gCurrentKpfFile, Folder() + QStringLiteral("/UP%1.KPF").arg(code));
        EXPECT_EQ(dialog->NewFileMode(), 0);
    }
    EXPECT_TRUE(services.processStarter.Calls().empty());

    // Cancel, Esc and closing the window all stop the upload.
    const std::function<void(frmNewFile&)> ends[] = {
        [](frmNewFile& d) { d.cmdCancel_Click(); },
        [](frmNewFile& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](frmNewFile& d) { d.close(); },
    };
    for (const auto& end : ends) {
        context.gRSComm.InUploadMode = true;
        context.gNewFileOk = true;
        const auto dialog = Open(1);
        end(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(context.gRSComm.InUploadMode);
        EXPECT_FALSE(context.gNewFileOk);
    }
}

TEST_F(NewFileTest, AFileThatCannotBeWrittenLeavesTheDialogOpenForAnotherName)
{
    // Root can write into a read-only folder, so that case could not fail and is skipped.
    const bool asRoot = ::geteuid() == 0;  // root writes into read-only folders
    const struct {
        const char* what;
        std::function<void()> block;
    } cases[] = {
        {"a folder in the way", [this] { QDir().mkpath(Folder() + QStringLiteral("/UP.KPF")); }},
        {"a read-only folder",
         [this] { QFile::setPermissions(Folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (asRoot && QLatin1String(c.what) == QLatin1String("a read-only folder"))
            continue;
        UseFolder(QStringLiteral("blocked%1").arg(n++));
        c.block();
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        context.gRSComm.InUploadMode = false;
        const auto dialog = Open(1);
        Ok(*dialog, QStringLiteral("UP"));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("New File"));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
        EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = ")));
        EXPECT_FALSE(context.gRSComm.InUploadMode);
        EXPECT_TRUE(dialog->isVisible());
        // After a failed write the name goes back to "*.kpf" and the focus returns to it, so
        // another name can be typed. The upload is stopped.
        EXPECT_EQ(dialog->txtNew()->text(), QStringLiteral("*.kpf"));
        EXPECT_EQ(dialog->focusWidget(), dialog->txtNew());
        EXPECT_FALSE(QFileInfo(Folder() + QStringLiteral("/UP.KPF")).isFile());
        // The write bit is given back so the folder can be written again after the read-only case.
        QFile::setPermissions(Folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST_F(NewFileTest, ChoosingAProjectFileChoosesItsBoard)
{
    // Each first byte is a board code: 'E' is 69 at row 16, and '2' is 50 at row 0.
    install.Write(QStringLiteral("progs/PLS.KPF"), "E\r\n");
    install.Write(QStringLiteral("progs/K7368.KPF"), "2\r\n");
    install.Write(QStringLiteral("progs/OLD.KPF"), "1\r\n");
    install.Write(QStringLiteral("progs/SIX.KPF"), "9\r\n");
    install.Write(QStringLiteral("progs/BIN.KPF"), QByteArray("\x00\xff\x01", 3));
    const auto dialog = Open();
    // Codes the list does not offer leave the board as it was.
    const struct {
        const char* file;
        int row;
    } cases[] = {{"OLD.KPF", 15}, {"PLS.KPF", 16}, {"SIX.KPF", 16}, {"K7368.KPF", 0}, {"BIN.KPF", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        dialog->filNew()->setCurrentItem(dialog->filNew()->findItems(QLatin1String(c.file), Qt::MatchExactly).value(0));
        dialog->filNew_Click();
        EXPECT_EQ(dialog->txtNew()->text(), QLatin1String(c.file));
        EXPECT_EQ(dialog->cboNew()->currentIndex(), c.row);
    }
}

TEST_F(NewFileTest, ADriveThatIsNotReadyIsRefused)
{
    // The third argument adds the drive as not ready.
    services.drives.Add(QStringLiteral("/media/usb"), QStringLiteral("usb"), false);
    boxes.Answer(BoxAnswer::Ok);
    const auto dialog = Open();
    dialog->drvNew()->setCurrentIndex(1);
    dialog->drvNew_Change();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Drives"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Selected Drive is Not Ready."));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    // The refused drive is undone, so the combo and the folder stay on "/".
    EXPECT_EQ(dialog->drvNew()->currentIndex(), 0);
    EXPECT_EQ(dialog->Folder(), Folder());
}

// The route with the real dialog and a real tool: a script that writes down what it was given.
class NewProgramRouteTest : public RoutesTest {
protected:
    void TearDown() override { QDir::setCurrent(QDir::tempPath()); }
};

TEST_F(NewProgramRouteTest, FileNewMakesTheProgramCurrentAndStartsTheToolInItsFolder)
{
    services.drives.Add(QStringLiteral("/"), QStringLiteral("/"));
    const QString record = install.PathOf(QStringLiteral("started.txt"));
    // The script writes the working directory, the argument count and each argument to a .part
    // file, then renames it. The waiting loop therefore only ever sees a finished record.
    install.Write(QStringLiteral("LUMO/vunta.exe"),
                  ("#!/bin/sh\n{ pwd; printf '%s\\n' \"$#\" \"$@\"; } > '" + record + ".part' && mv '" + record
                   + ".part' '" + record + "'\n")
                      .toUtf8());
    QFile::setPermissions(install.PathOf(QStringLiteral("LUMO/vunta.exe")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QtProcessStarter starter;
    // A real process starter replaces the recording one, so the script actually runs.
    context.processStarter = &starter;
    const QString folder = install.PathOf(QStringLiteral("my progs"));
    QDir().mkpath(folder);
    routes.browserFolder = folder;

    // The long name brings up the short-name box before the file is written, so Ok is queued for
    // it.
    boxes.Answer(BoxAnswer::Ok);  // the short-name box
    // The action is queued for the modal dialog that mnuFileNew_Click opens, since that call does
    // not return until the dialog closes.
    NextModal<frmNewFile>::Act([](frmNewFile* dialog) {
        dialog->cboNew()->setCurrentIndex(BoardTable::NewProgramRow(50));
        dialog->txtNew()->setText(QStringLiteral("LINE2PUMPNEW"));
        dialog->cmdOk_Click();
    });
    main.mnuFileNew_Click();

    const QString made = folder + QStringLiteral("/LINE2P~1.KPF");
    EXPECT_TRUE(context.gNewFileOk);
    EXPECT_EQ(context.gCurrentKpfFile, made);
    EXPECT_EQ(main.Recent().Entry(0), made);
    // The tool runs on its own, so the test polls until the renamed record appears.
    while (!QFileInfo::exists(record))
        QThread::msleep(20);
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')),
              (QStringList{QDir(folder).canonicalPath(), "1", folder + QStringLiteral("/LINE2P~1=1"), ""}));
}

TEST_F(NewProgramRouteTest, CancelMakesNothing)
{
    services.drives.Add(QStringLiteral("/"), QStringLiteral("/"));
    routes.browserFolder = install.Root();
    context.gNewFileOk = true;
    NextModal<frmNewFile>::Act([](frmNewFile* dialog) { dialog->cmdCancel()->click(); });
    // Cancel makes ShowNewProgramDialog return false, clears the flag set beforehand, and adds
    // nothing to the recent list.
    EXPECT_FALSE(routes.ShowNewProgramDialog());
    EXPECT_FALSE(context.gNewFileOk);
    EXPECT_EQ(main.Recent().Entry(0), QString());
}

}  // namespace
