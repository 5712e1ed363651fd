// The program-file commands on files in a temporary folder, through the program's own routes and
// the program browser: choosing, deleting, renaming and searching a program.
#include "shell/frmviewresults.h"
#include "shell/programcopy.h"
#include "shell/programrename.h"
#include "tests/support/filecalls.h"
#include "tests/support/routesfixture.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QTimer>

#include <cerrno>
#include <functional>

#include <unistd.h>

namespace {

// The box titles the delete and rename tests compare against; a change to either shown title has
// to be made here as well.
const QString kDeleteTitle = QStringLiteral("Confrim File Delete");
const QString kRenameTitle = QStringLiteral("File Rename");

// Each test writes files under the fixture's temporary folder, sets context.gCurrentKpfFile and
// queues answers for boxes and dialogs before it calls a route. It then checks the folder on disk,
// the browser's list and the current program.
class ProgramFilesTest : public ProgramRoutesTest {
protected:
    // p/ALPHA.kpf, p/PUMP.kpf with pump.lin and PUMP.HEX, p/pump2.kpf; PUMP selected in the browser.
    void PumpFolder()
    {
        // PUMP.kpf, pump.lin and PUMP.HEX share the base name PUMP, ignoring case, so delete and
        // rename treat them as one program. pump2.kpf shares only a prefix and has to stay
        // untouched.
        install.Write(QStringLiteral("p/ALPHA.kpf"), "D\r\n");
        install.Write(QStringLiteral("p/PUMP.kpf"), "D\r\n");
        install.Write(QStringLiteral("p/pump.lin"), "init\r\n");
        // This content is read back after failed renames to show that the file came back
        // unchanged.
        install.Write(QStringLiteral("p/PUMP.HEX"), ":00000001FF\r\n");
        install.Write(QStringLiteral("p/pump2.kpf"), "D\r\n");
        // This is set before Browser() is called; the assertion below expects the browser to come
        // up with this program selected.
        context.gCurrentKpfFile = Path(QStringLiteral("p/PUMP.kpf"));
        // An ASSERT in a void helper returns only from the helper, so a failure here still lets
        // the calling test run on.
        ASSERT_NE(Browser(), nullptr);
        ASSERT_EQ(routes.BrowserSelectedFileName(), QStringLiteral("PUMP.kpf"));
    }

    // Reads the names in the browser's file list in row order, so that tests compare what the user
    // sees rather than what is on disk.
    QStringList Listed() const
    {
        QStringList names;
        // Uses the frmMain child of the MDI area directly, so Listed needs the browser to be open.
        const QListWidget* list = main.MdiArea()->findChild<frmMain*>()->filFileList();
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        return names;
    }
};

// ---- Delete -------------------------------------------------------------------------------

TEST_F(ProgramFilesTest, DeleteKeyRemovesTheWholeSetAndSelectsTheProgramNowInItsRow)
{
    PumpFolder();
    // The answer is queued before the command, so the confirmation box returns Yes with no user
    // input.
    boxes.Answer(BoxAnswer::Yes);
    main.mnuFileListPopupDelete_Click();  // the browser's Delete key
    // Exactly one box, the confirmation: a delete that succeeds raises nothing further.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, kDeleteTitle);
    // The box names the program by its base name only, with no folder and no extension.
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Are you sure you want to delete Tavlin Program 'PUMP'?"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Question);
    EXPECT_EQ(boxes.Last().buttons, BoxButtons::YesNo);
    // The HEX and lin files go with PUMP.kpf. pump2.kpf survives because only the whole base name
    // is matched.
    EXPECT_EQ(install.Names(QStringLiteral("p")), (QStringList{"ALPHA.kpf", "pump2.kpf"}));
    EXPECT_EQ(Listed(), (QStringList{"ALPHA.kpf", "pump2.kpf"}));
    // PUMP.kpf held row 1 (ALPHA, PUMP, pump2). After the delete, pump2.kpf moves up into row 1,
    // so the selection and the current program follow it.
    EXPECT_EQ(routes.BrowserSelectedFileName(), QStringLiteral("pump2.kpf"));
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/pump2.kpf")));
}

TEST_F(ProgramFilesTest, DeleteAnsweredNoKeepsTheFilesAndTheCurrentProgram)
{
    PumpFolder();
    // The current program differs from the browser's selection, which shows that the dialog is
    // seeded from the browser and not from gCurrentKpfFile.
    context.gCurrentKpfFile = Path(QStringLiteral("p/ALPHA.kpf"));
    services.fileDialogs.Choose(Path(QStringLiteral("p/PUMP.kpf")));
    boxes.Answer(BoxAnswer::No);
    // With true, the route first asks for the file through the file dialog, here scripted to
    // return PUMP.kpf.
    routes.DeleteProgram(true);
    // The dialog proposed the browser's selection, in its folder.
    EXPECT_EQ(services.fileDialogs.Last().request.fileName, Path(QStringLiteral("p/PUMP.kpf")));
    EXPECT_EQ(services.fileDialogs.Last().request.folder, Path(QStringLiteral("p")));
    // All five files remain, because a No answer ends the command before any file is touched.
    EXPECT_EQ(install.Names(QStringLiteral("p")).size(), 5);
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/ALPHA.kpf")));
}

TEST_F(ProgramFilesTest, ADeleteWithNothingSelectedLeavesNothingSelected)
{
    PumpFolder();
    // The cleared selection leaves the dialog as the only source of the program, here pump2.
    main.MdiArea()->findChild<frmMain*>()->filFileList()->clearSelection();
    ASSERT_TRUE(routes.BrowserSelectedFileName().isEmpty());
    // The first recent-files entry is kept so the test can show that a delete puts nothing into
    // the recent list.
    const QString recent = main.Recent().Entry(0);
    services.fileDialogs.Choose(Path(QStringLiteral("p/pump2.kpf")));
    boxes.Answer(BoxAnswer::Yes);
    routes.DeleteProgram(true);  // File > Delete
    EXPECT_EQ(Listed(), (QStringList{"ALPHA.kpf", "PUMP.kpf"}));
    EXPECT_TRUE(routes.BrowserSelectedFileName().isEmpty());
    // With no selection left, the current program falls back to the folder path with a trailing
    // slash, which names no program file.
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p")) + QLatin1Char('/'));
    EXPECT_EQ(main.Recent().Entry(0), recent);
}

TEST_F(ProgramFilesTest, DeletingTheLastProgramLeavesTheFolderAndASecondDeleteTouchesNothing)
{
    // A folder holding a single program, so the delete leaves it empty.
    install.Write(QStringLiteral("p/PUMP.kpf"), "D\r\n");
    install.Write(QStringLiteral("p/PUMP.HEX"), "x");
    // Files named like the folder, in its parent: what a folder path taken for a program would hit.
    install.Write(QStringLiteral("p.kpf"), "D\r\n");
    install.Write(QStringLiteral("p.hex"), "x");
    context.gCurrentKpfFile = Path(QStringLiteral("p/PUMP.kpf"));
    ASSERT_NE(Browser(), nullptr);
    boxes.Answer(BoxAnswer::Yes);
    main.mnuFileListPopupDelete_Click();
    EXPECT_TRUE(install.Names(QStringLiteral("p")).isEmpty());
    EXPECT_TRUE(Listed().isEmpty());
    // From here on, the folder-with-slash value is what the second delete and the rename below run
    // against.
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p")) + QLatin1Char('/'));

    main.mnuFileListPopupDelete_Click();
    routes.RenameProgram(false);
    // Still only the first confirmation: neither the second delete nor the rename opened a box.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(install.Exists(QStringLiteral("p.kpf")));
    EXPECT_TRUE(install.Exists(QStringLiteral("p.hex")));
}

// ---- Commands on the current program ------------------------------------------------------

TEST_F(ProgramFilesTest, CommandsOnTheCurrentProgramDoNothingWhenItIsNoProjectFile)
{
    // These are the neighbours a current value of p or p/ could be confused with: p.kpf in the
    // parent and p.gbl inside the folder.
    install.Write(QStringLiteral("p.kpf"), "D\r\n");
    install.Write(QStringLiteral("p/p.gbl"), "results\r\n");
    install.Write(QStringLiteral("p/PUMP.HEX"), "x");
    // None of these values is an existing .kpf program: the folder with and without its slash, a
    // file of another kind, a missing program and an empty string.
    const QStringList currents{Path(QStringLiteral("p")) + QLatin1Char('/'), Path(QStringLiteral("p")),
                               Path(QStringLiteral("p/PUMP.HEX")), Path(QStringLiteral("p/GONE.kpf")), QString()};
    for (const QString& current : currents) {
        SCOPED_TRACE(current.toStdString());
        context.gCurrentKpfFile = current;
        routes.DeleteProgram(false);
        routes.RenameProgram(false);
        routes.DownloadProgram(false);
        routes.TransferBoardData(1, false);
        routes.TransferBoardData(2, false);
        routes.DownloadToPLS(false);
        routes.UploadFromPLS(false);
        routes.SearchProgram(false, true);
        // No route may change the current program when that program is no project file.
        EXPECT_EQ(context.gCurrentKpfFile, current);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    // Nothing was written to the port, so no command reached the board.
    EXPECT_TRUE(port.Written().empty());
    EXPECT_FALSE(routes.ResultsVisible());
    // The expected lists follow code-point order, with capitals before small letters, which is why
    // PUMP.HEX comes before p.gbl.
    EXPECT_EQ(install.Names(QStringLiteral("p")), (QStringList{"PUMP.HEX", "p.gbl"}));
}

// ---- Rename -------------------------------------------------------------------------------

TEST_F(ProgramFilesTest, RenameCopiesEveryFileUnderTheNewNameAndSelectsIt)
{
    PumpFolder();
    // The text input is scripted with the new base name and no extension.
    services.textInput.Answer(QStringLiteral("MOTOR"));
    routes.RenameProgram(false);
    EXPECT_EQ(services.textInput.Last().title, QStringLiteral("Rename"));
    EXPECT_EQ(services.textInput.Last().prompt, QStringLiteral("Please enter new program name."));
    // MOTOR raises no box; a later test queues an extra answer only for names over eight
    // characters.
    EXPECT_TRUE(boxes.Boxes().empty());
    // Each file keeps its own extension and that extension's case: pump.lin becomes MOTOR.lin,
    // while PUMP.HEX becomes MOTOR.HEX.
    EXPECT_EQ(install.Names(QStringLiteral("p")),
              (QStringList{"ALPHA.kpf", "MOTOR.HEX", "MOTOR.kpf", "MOTOR.lin", "pump2.kpf"}));
    EXPECT_EQ(install.Read(QStringLiteral("p/MOTOR.lin")), "init\r\n");
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/MOTOR.kpf")));
    EXPECT_EQ(routes.BrowserSelectedFileName(), QStringLiteral("MOTOR.kpf"));
}

TEST_F(ProgramFilesTest, ATenCharacterNameIsAnnouncedAndGivesOneShortNameForTheSet)
{
    PumpFolder();
    // A foreign file already holds the ~1 short name, so the program's set has to take ~2.
    install.Write(QStringLiteral("p/PUMPST~1.DOC"), "someone else's");
    services.textInput.Answer(QStringLiteral("PumpStatio"));
    boxes.Answer(BoxAnswer::Ok);
    routes.RenameProgram(false);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, kRenameTitle);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Only 'Short' file names will be used.   "));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    // PumpStatio becomes PUMPST in capitals, and ~1 is taken, so the result is PUMPST~2 with the
    // extension upper-cased: pump.lin gives PUMPST~2.LIN. PUMPST~1.DOC stays as it is.
    EXPECT_EQ(install.Names(QStringLiteral("p")), (QStringList{"ALPHA.kpf", "PUMPST~1.DOC", "PUMPST~2.HEX",
                                                                "PUMPST~2.KPF", "PUMPST~2.LIN", "pump2.kpf"}));
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/PUMPST~2.KPF")));
    EXPECT_EQ(routes.BrowserSelectedFileName(), QStringLiteral("PUMPST~2.KPF"));
}

TEST_F(ProgramFilesTest, RenameRefusesAnExistingProgramAndNamesThatAreNoPlainBaseName)
{
    PumpFolder();
    const struct {
        const char* name;
        const char* inTheWay;  // the file the box names; null: the box of a name that is no plain base name
    } cases[] = {
        {"pump", "PUMP.kpf"},
        {"Alpha", "ALPHA.kpf"},
        {"../x", nullptr},
        {"a/b", nullptr},
        {"..", nullptr},
        {"x\\y", nullptr},
        {"wh?t", nullptr},
        {"st*r", nullptr},
        {"a:b", nullptr},
        {"tab\there", nullptr},
    };
    // The one text used for every invalid name; each case compares against it word for word.
    const QString invalid = QStringLiteral("A program name may not be \".\" or \"..\", nor hold a folder, a control "
                                           "character or any of these characters:\r\n\\ / : * ? \" < > |");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes are cleared each round, so size() and Last() describe this round only.
        boxes.Clear();
        services.textInput.Answer(QString::fromUtf8(c.name));
        boxes.Answer(BoxAnswer::Ok);
        routes.RenameProgram(false);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, kRenameTitle);
        // For taken names, the box adds the existing file's full path as it is spelled on disk.
        // Alpha reports ALPHA.kpf, which shows that the check ignores case.
        EXPECT_EQ(boxes.Last().text, c.inTheWay ? QStringLiteral("Can not rename to existing file.   ")
                                                      + Path(QStringLiteral("p/") + QString::fromLatin1(c.inTheWay))
                                                : invalid);
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    }
    // An empty answer and Cancel end the command at once.
    services.textInput.Answer(QString());
    routes.RenameProgram(false);
    services.textInput.Cancel();
    routes.RenameProgram(false);
    EXPECT_EQ(install.Names(QStringLiteral("p")),
              (QStringList{"ALPHA.kpf", "PUMP.HEX", "PUMP.kpf", "pump.lin", "pump2.kpf"}));
    // The answer ../x did not escape the folder into the parent, where x.kpf would have landed.
    EXPECT_FALSE(QFileInfo::exists(install.PathOf(QStringLiteral("x.kpf"))));
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/PUMP.kpf")));
}

TEST_F(ProgramFilesTest, NamesWithBlanksAndOtherLettersAreKept)
{
    PumpFolder();
    // A blank and a non-ASCII letter both pass, since the refusal text lists only certain
    // characters, control characters, "." and "..".
    for (const QString& name : {QStringLiteral("my pump"), QStringLiteral("Pümpe")}) {
        SCOPED_TRACE(name.toStdString());
        services.textInput.Answer(name);
        // The second round renames "my pump" on to Pümpe, because the current program follows each
        // rename.
        routes.RenameProgram(false);
        EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/") + name + QStringLiteral(".kpf")));
        EXPECT_EQ(install.Read(QStringLiteral("p/") + name + QStringLiteral(".lin")), "init\r\n");
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    // Still five files: each round moved the set rather than leaving copies behind.
    EXPECT_EQ(install.Names(QStringLiteral("p")).size(), 5);
}

TEST_F(ProgramFilesTest, ANameTakenByAnyFileOfTheNewProgramIsRefusedBeforeTheFirstFile)
{
    PumpFolder();
    // No NEW.kpf, but another program's file, a folder or a link where a file of the program would go.
    const struct {
        const char* what;
        // Places something in the way of one file that the rename of PUMP to NEW would write.
        std::function<void()> take;
        // The name that the refusal box has to show, spelled as it is on disk.
        QString entry;
    } cases[] = {
        {"a stray file", [this] { install.Write(QStringLiteral("p/NEW.nam"), "B100,Speed\r\n"); }, "NEW.nam"},
        {"another case", [this] { install.Write(QStringLiteral("p/new.HEX"), "other"); }, "new.HEX"},
        {"a folder", [this] { QDir().mkpath(install.PathOf(QStringLiteral("p/NEW.lin"))); }, "NEW.lin"},
    };
    // A name as the program has it, plus a read-only file, which renames like any other.
    install.Write(QStringLiteral("p/PUMP.nam"), "B100,Flow\r\n");
    // The permission stays set through every round, so the final rename that succeeds also moves a
    // read-only file.
    QFile::setPermissions(install.PathOf(QStringLiteral("p/PUMP.HEX")), QFileDevice::ReadOwner);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // For "another case", new.HEX differs from NEW.HEX only in case, and it still counts as
        // taken.
        c.take();
        // The snapshot is taken after the obstacle is placed, so the comparison below shows that
        // nothing moved.
        const QStringList before = install.Names(QStringLiteral("p"));
        boxes.Clear();
        services.textInput.Answer(QStringLiteral("NEW"));
        boxes.Answer(BoxAnswer::Ok);
        routes.RenameProgram(false);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, kRenameTitle);
        // The box names the file in the way.
        EXPECT_EQ(boxes.Last().text,
                  QStringLiteral("Can not rename to existing file.   ") + Path(QStringLiteral("p/") + c.entry));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        EXPECT_EQ(install.Names(QStringLiteral("p")), before);
        // PUMP.nam keeps its own content, so nothing was written over it.
        EXPECT_EQ(install.Read(QStringLiteral("p/PUMP.nam")), "B100,Flow\r\n");
        EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/PUMP.kpf")));
        // Removes the obstacle whether it is a folder or a file, so the next round and the final
        // rename start from a free name.
        QDir(install.PathOf(QStringLiteral("p/") + c.entry)).removeRecursively();
        QFile::remove(install.PathOf(QStringLiteral("p/") + c.entry));
    }
    // With every obstacle gone, the same name now succeeds, and PUMP.nam moves along as NEW.nam.
    services.textInput.Answer(QStringLiteral("NEW"));
    routes.RenameProgram(false);
    EXPECT_EQ(install.Names(QStringLiteral("p")),
              (QStringList{"ALPHA.kpf", "NEW.HEX", "NEW.kpf", "NEW.lin", "NEW.nam", "pump2.kpf"}));
    EXPECT_EQ(install.Read(QStringLiteral("p/NEW.HEX")), ":00000001FF\r\n");
}

TEST_F(ProgramFilesTest, AFileThatCannotBeRenamedPutsBackTheOnesBeforeIt)
{
    PumpFolder();
    // A name one character too long for the file system, at the first, a middle and the last
    // place (files go in name order: PUMP.HEX, PUMP.kpf, pump.lin): "PUMP." and the extension
    // fits, "MOTOR." and it does not.
    const QString tail(249, QLatin1Char('X'));
    const struct {
        const char* where;
        QString extension;
    } cases[] = {{"first", QLatin1Char('A') + tail}, {"middle", QLatin1Char('J') + tail}, {"last", QLatin1Char('Z') + tail}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // "PUMP." is 5 characters and the extension is 1 + 249 = 250, giving 255 in all. Under
        // "MOTOR." (6) the same name would reach 256.
        const QString odd = QStringLiteral("p/PUMP.") + c.extension;
        install.Write(odd, "odd");
        // The snapshot includes the odd file, because a failed rename has to leave it in place
        // too.
        const QStringList before = install.Names(QStringLiteral("p"));
        boxes.Clear();
        services.textInput.Answer(QStringLiteral("MOTOR"));
        boxes.Answer(BoxAnswer::Ok);
        routes.RenameProgram(false);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, kRenameTitle);
        // The box starts with the errno the file system reported, ENAMETOOLONG, and ends with the
        // full path of the file that failed.
        EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = %1").arg(ENAMETOOLONG)));
        EXPECT_TRUE(boxes.Last().text.endsWith(install.PathOf(odd))) << boxes.Last().text.toStdString();
        // The folder matches its state before the command, so any files already renamed were given
        // back their old names.
        EXPECT_EQ(install.Names(QStringLiteral("p")), before);
        EXPECT_EQ(install.Read(QStringLiteral("p/PUMP.HEX")), ":00000001FF\r\n");
        EXPECT_EQ(install.Read(QStringLiteral("p/pump.lin")), "init\r\n");
        EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/PUMP.kpf")));
        EXPECT_EQ(routes.BrowserSelectedFileName(), QStringLiteral("PUMP.kpf"));
        QFile::remove(install.PathOf(odd));
    }
}

TEST_F(ProgramFilesTest, ARenameCutShortIsFinishedWhenTheProgramIsSelectedNext)
{
    PumpFolder();
    // Killed after PUMP.HEX took its new name (file calls: the journal's two, then one a file).
    const QString folder = Path(QStringLiteral("p"));
    // KilledAtFileCall stops the rename at file call 4. Calls 1 and 2 are the journal's and call 3
    // renames PUMP.HEX, so the fourth never completes.
    ASSERT_TRUE(KilledAtFileCall::Run(4, [folder] {
        (void)ProgramRename(ProgramFileSet(folder, QStringLiteral("PUMP")), QStringLiteral("MOTOR")).Run();
    }));
    // The folder is left half renamed: MOTOR.HEX sits beside the old PUMP.kpf.
    ASSERT_TRUE(install.Exists(QStringLiteral("p/MOTOR.HEX")));
    ASSERT_TRUE(install.Exists(QStringLiteral("p/PUMP.kpf")));
    boxes.Answer(BoxAnswer::Ok);
    // Refreshing the list on the old PUMP.kpf path is the selection that finishes the interrupted
    // rename.
    routes.RefreshFileList(Path(QStringLiteral("p/PUMP.kpf")));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Tavlin Program"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("The rename of the program PUMP to MOTOR was cut short. It has been "
                                                "finished: the program's files are named MOTOR."));
    EXPECT_EQ(install.Names(QStringLiteral("p")),
              (QStringList{"ALPHA.kpf", "MOTOR.HEX", "MOTOR.kpf", "MOTOR.lin", "pump2.kpf"}));
    // The browser lists only .kpf files, so the whole set shows as a single row.
    EXPECT_EQ(Listed(), (QStringList{"ALPHA.kpf", "MOTOR.kpf", "pump2.kpf"}));
    EXPECT_EQ(routes.BrowserSelectedFileName(), QStringLiteral("MOTOR.kpf"));
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/MOTOR.kpf")));
}

TEST_F(ProgramFilesTest, ARenameOfAProgramWhoseEarlierRenameWasCutShortFinishesThatFirst)
{
    PumpFolder();
    const QString folder = Path(QStringLiteral("p"));
    ASSERT_TRUE(KilledAtFileCall::Run(4, [folder] {
        (void)ProgramRename(ProgramFileSet(folder, QStringLiteral("PUMP")), QStringLiteral("MOTOR")).Run();
    }));
    // PUMP, still current, is renamed again: it is MOTOR by then, and MOTOR becomes FAN.
    boxes.Answer(BoxAnswer::Ok);
    services.textInput.Answer(QStringLiteral("FAN"));
    // The interrupted rename is finished first, so the set that becomes FAN is the MOTOR set.
    routes.RenameProgram(false);
    // A single box, the notice of the finished rename; the rename to FAN itself raises none.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("The rename of the program PUMP to MOTOR was cut short. It has been "
                                                "finished: the program's files are named MOTOR."));
    EXPECT_EQ(install.Names(QStringLiteral("p")),
              (QStringList{"ALPHA.kpf", "FAN.HEX", "FAN.kpf", "FAN.lin", "pump2.kpf"}));
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/FAN.kpf")));
}

TEST_F(ProgramFilesTest, ARenameOntoANameWhoseSaveAsWasCutShortFinishesThatFirstAndIsRefused)
{
    PumpFolder();
    // ALPHA gets a HEX with content of its own, so the copy can be told apart from PUMP.HEX.
    install.Write(QStringLiteral("p/ALPHA.HEX"), "alpha code");
    // ALPHA saved as MOTOR, killed once both copies waited whole, before the first took its name:
    // no MOTOR file is there yet, and the next selection of MOTOR finishes the Save As.
    const QString folder = Path(QStringLiteral("p"));
    // RunUntil picks the stopping point by file name instead of by a call count.
    ASSERT_TRUE(KilledAtFileCall::RunUntil(QStringLiteral("MOTOR.HEX"), [this, folder] {
        (void)ProgramCopy(boxes, nullptr, {}).Run(ProgramFileSet(folder, QStringLiteral("ALPHA")), folder,
                                                  QStringLiteral("MOTOR"), QString());
    }));
    ASSERT_FALSE(install.Exists(QStringLiteral("p/MOTOR.HEX")));

    // PUMP renamed MOTOR: the Save As is finished first, and then MOTOR is a program there.
    services.textInput.Answer(QStringLiteral("MOTOR"));
    // Two answers are queued: one for the notice of the finished Save As and one for the refusal
    // that follows it.
    boxes.Answer(BoxAnswer::Ok);
    boxes.Answer(BoxAnswer::Ok);
    routes.RenameProgram(false);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("Tavlin Program"));
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(QStringLiteral("The replacing of the program MOTOR was cut short. "
                                                                "It has been finished")))
        << boxes.Boxes()[0].text.toStdString();
    EXPECT_EQ(boxes.Last().title, kRenameTitle);
    // The refusal names MOTOR.KPF in capitals, as the finished copy spelled it on disk.
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Can not rename to existing file.   ") + folder + QStringLiteral("/MOTOR.KPF"));
    // Both programs whole: PUMP as it was, MOTOR the copy of ALPHA.
    EXPECT_EQ(install.Names(QStringLiteral("p")),
              (QStringList{"ALPHA.HEX", "ALPHA.kpf", "MOTOR.HEX", "MOTOR.KPF", "PUMP.HEX", "PUMP.kpf", "pump.lin",
                           "pump2.kpf"}));
    EXPECT_EQ(install.Read(QStringLiteral("p/PUMP.HEX")), ":00000001FF\r\n");
    EXPECT_EQ(install.Read(QStringLiteral("p/pump.lin")), "init\r\n");
    EXPECT_EQ(install.Read(QStringLiteral("p/MOTOR.HEX")), "alpha code");
    // PUMP stays current, because the refused rename changed nothing.
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/PUMP.kpf")));
}

TEST_F(ProgramFilesTest, TwoFilesThatWouldMeetOnOneNameStopTheRenameBeforeItsFirstFile)
{
    PumpFolder();
    const struct {
        QStringList extra;  // files of the program besides PUMP.HEX, PUMP.kpf and pump.lin
        const char* name;
        // The tail of the expected box text; %1 is filled with the folder path.
        const char* meeting;
    } cases[] = {
        // Extensions are cut to three characters under a short name.
        {{"PUMP.BAK1", "PUMP.BAK2"}, "PumpStation", "PUMP.BAK1 and PUMP.BAK2 would both be written to %1/PUMPST~1.BAK"},
        // Files are found without regard to case.
        {{"PUMP.LIN"}, "MOTOR", "PUMP.LIN and pump.lin would both be written to %1/MOTOR.lin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : c.extra)
            install.Write(QStringLiteral("p/") + name, name.toLatin1());
        const QStringList before = install.Names(QStringLiteral("p"));
        boxes.Clear();
        services.textInput.Answer(QLatin1String(c.name));
        // Names over eight characters first raise the short-name notice, so one more Ok is queued.
        if (QLatin1String(c.name).size() > 8)
            boxes.Answer(BoxAnswer::Ok);
        boxes.Answer(BoxAnswer::Ok);
        routes.RenameProgram(false);
        // Last() is the clash box; for PumpStation the short-name notice came before it.
        EXPECT_EQ(boxes.Last().title, kRenameTitle);
        // BAK1 and BAK2 both shorten to BAK, so both would land on PUMPST~1.BAK. The check runs
        // before any file moves.
        EXPECT_TRUE(boxes.Last().text.endsWith(QString::fromLatin1(c.meeting).arg(Path(QStringLiteral("p")))))
            << boxes.Last().text.toStdString();
        EXPECT_EQ(install.Names(QStringLiteral("p")), before);
        EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/PUMP.kpf")));
        // Removes this case's extra files so that the next case starts from the PumpFolder set.
        for (const QString& name : c.extra)
            QFile::remove(install.PathOf(QStringLiteral("p/") + name));
    }
}

// ---- Search -------------------------------------------------------------------------------

class SearchTest : public ProgramFilesTest {
protected:
    // Two programs are set up: PUMP.kpf starts with D and CAM.kpf with E, and the PLS test below
    // searches CAM.
    SearchTest()
    {
        install.Write(QStringLiteral("p/PUMP.kpf"), "D\r\n");
        install.Write(QStringLiteral("p/CAM.kpf"), "E\r\n");
        context.gCurrentKpfFile = Path(QStringLiteral("p/PUMP.kpf"));
        main.show();
        // Called only so that the browser is open.
        Browser();
    }
    // The results menu item, found by its object name.
    QAction* ResultsItem() const { return main.Action(QStringLiteral("mnuViewSearchResults")); }
};

TEST_F(SearchTest, AResultFileThatAppearsIsShownWithItsMenuItemAndButton)
{
    // The timer fires while SearchProgram waits for the result file, moving the test clock on by
    // one second each tick.
    QTimer writer;
    int ticks = 0;
    QObject::connect(&writer, &QTimer::timeout, [&] {
        clock.Advance(1000);
        // The file appears on the third tick, spelled pump.GBL, and the search still picks it up.
        if (++ticks == 3)
            install.Write(QStringLiteral("p/pump.GBL"), "Search Results\r\n----\r\nB100 found in MAIN\r\n");
    });
    writer.start(1);
    routes.SearchProgram(false, true);
    writer.stop();
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(ResultsItem()->isVisible());
    EXPECT_TRUE(main.ToolButton(7)->isEnabled());
    EXPECT_TRUE(routes.ResultsVisible());
}

TEST_F(SearchTest, NoResultFileAfterAHundredSecondsAcrossMidnightGivesTheBox)
{
    // The wait crosses midnight 30 s after it starts, and the hundred-second limit still ends it.
    clock.SetTimeOfDay(QTime(23, 59, 30));
    const qint64 start = clock.NowMs();
    QTimer ticker;
    // Each tick adds five seconds, so 21 ticks, or 105 s, are needed to pass the 100 s limit
    // checked below.
    QObject::connect(&ticker, &QTimer::timeout, [&] { clock.Advance(5000); });
    ticker.start(1);
    boxes.Answer(BoxAnswer::Ok);
    routes.SearchProgram(false, true);
    ticker.stop();
    EXPECT_GT(clock.NowMs() - start, 100000);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Pelvan"));
    // The box names the file it waited for: the program's base name with a .gbl extension.
    EXPECT_EQ(boxes.Last().text, QStringLiteral("File Not Found ") + Path(QStringLiteral("p/PUMP.gbl")));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    EXPECT_FALSE(ResultsItem()->isVisible());
    EXPECT_FALSE(main.ToolButton(7)->isEnabled());
}

TEST_F(SearchTest, APLSProgramIsNotSearched)
{
    // A result file already exists, yet nothing is shown, because the route does not search CAM at
    // all.
    install.Write(QStringLiteral("p/CAM.gbl"), "Search Results\r\n");
    context.gCurrentKpfFile = Path(QStringLiteral("p/CAM.kpf"));
    routes.SearchProgram(false, true);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(ResultsItem()->isVisible());
    EXPECT_FALSE(routes.ResultsVisible());
}

// ---- Choosing a program -------------------------------------------------------------------

TEST_F(ProgramFilesTest, TheOpenDialogStartsOnTheBrowserSelectionOrInItsFolder)
{
    PumpFolder();
    services.fileDialogs.Choose(Path(QStringLiteral("p/ALPHA.kpf")));
    // SelectProgramFile returns the chosen path and makes it the current program.
    EXPECT_EQ(routes.SelectProgramFile(), Path(QStringLiteral("p/ALPHA.kpf")));
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/ALPHA.kpf")));
    // The board type matches the first character of ALPHA.kpf.
    EXPECT_EQ(context.gRSComm.TargetboardType, 'D');
    const FileDialogRequest& request = services.fileDialogs.Last().request;
    EXPECT_EQ(services.fileDialogs.Last().kind, ScriptedFileDialogs::Kind::Open);
    EXPECT_EQ(request.filter, QStringLiteral("Tavlin Files(*.kpf)"));
    EXPECT_EQ(request.fileName, Path(QStringLiteral("p/PUMP.kpf")));
    // The working directory moves to the chosen program's folder.
    EXPECT_EQ(QDir::currentPath(), Path(QStringLiteral("p")));

    // Nothing selected in the browser: no name, the browser's folder.
    main.MdiArea()->findChild<frmMain*>()->filFileList()->clearSelection();
    services.fileDialogs.Cancel();
    // Cancel returns an empty string and leaves ALPHA as the current program.
    EXPECT_EQ(routes.SelectProgramFile(), QString());
    EXPECT_TRUE(services.fileDialogs.Last().request.fileName.isEmpty());
    // With no name to offer, the dialog still opens in the browser's folder.
    EXPECT_EQ(services.fileDialogs.Last().request.folder, Path(QStringLiteral("p")));
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/ALPHA.kpf")));
}

}  // namespace
