// "Save Tavlin File As...": the names it starts with, the copy with its questions and boxes, the
// browser and the current program afterwards, Cancel and closing during a copy.
#include "shell/frmcopyfile.h"
#include "shell/programcopy.h"
#include "tests/support/filecalls.h"
#include "tests/support/nextmodal.h"
#include "tests/support/routesfixture.h"
#include "tests/support/scriptedboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The title of the dialog's own message boxes, as distinct from the "Copy" title used by the
// full-disk boxes.
const QString kTitle = QStringLiteral("Copy File");
// The trailing spaces are part of the text, because box texts are compared exactly.
const QString kShortNames = QStringLiteral("Only 'Short' file names will be used.   ");

class SaveAsTest : public ProgramRoutesTest {
protected:
    // p/PUMP.KPF with PUMP.HEX and PUMP.lin, and pumpx.KPF beside them; PUMP selected.
    SaveAsTest()
    {
        install.Write(QStringLiteral("p/PUMP.HEX"), "12345");
        install.Write(QStringLiteral("p/PUMP.KPF"), "D\r\n");
        install.Write(QStringLiteral("p/PUMP.lin"), "init\r\n");
        install.Write(QStringLiteral("p/pumpx.KPF"), "E\r\n");
        QDir().mkpath(install.PathOf(QStringLiteral("q")));
        // The current program is set before Browser() is called, so that the browser opens with
        // PUMP selected.
        context.gCurrentKpfFile = Path(QStringLiteral("p/PUMP.KPF"));
        main.show();
        Browser();
    }

    // The dialog is made on first use, so a test can first change the browser's selection, drives
    // or dialogs. processEvents lets the work done on show (focus, initial texts) finish before
    // the first check.
    frmCopyFile& Dialog()
    {
        if (!dialog_) {
            dialog_ = std::make_unique<frmCopyFile>(context, &main);
            dialog_->show();
            QCoreApplication::processEvents();
        }
        return *dialog_;
    }

    // Types the name and calls the copy handler directly. The handler runs the whole copy, with
    // its boxes, before returning, and it handles events while it runs. The Cancel and close tests
    // rely on this, because their timers fire inside the copy.
    void CopyAs(const QString& typed)
    {
        Dialog().txtDestination()->setText(typed);
        Dialog().cmdCopy_Click();
    }

    // Describes the state after a copy has ended or been stopped. Cancel reads "&Ok", Copy is
    // enabled again, the status is hidden, and mCancel is set, so the next press of Cancel closes
    // the dialog.
    bool Idle()
    {
        return Dialog().cmdCancel()->text() == QStringLiteral("&Ok") && Dialog().cmdCopy()->isEnabled()
               && !Dialog().lblCopyStatus()->isVisible() && Dialog().mCancel;
    }

    // The folder's entries are compared with lists in byte order, which puts upper case before
    // lower case, as in "PUMP.lin" before "pumpx.KPF".
    QStringList Files(const char* folder = "p") const { return install.Names(QLatin1String(folder)); }

private:
    std::unique_ptr<frmCopyFile> dialog_;
};

// Both folder labels end in '/'. The name box starts empty, and mDestFile starts as the source
// program, which is the name Browse later suggests.
TEST_F(SaveAsTest, TheDialogStartsOnTheBrowsersProgram)
{
    frmCopyFile& d = Dialog();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Save Tavlin File As..."));
    EXPECT_EQ(d.lblSource(0)->text(), QStringLiteral("Source:"));
    EXPECT_EQ(d.lblSource(1)->text(), Path(QStringLiteral("p")) + QLatin1Char('/'));
    EXPECT_EQ(d.txtSource()->text(), QStringLiteral("PUMP.KPF"));
    EXPECT_EQ(d.lblDestination(0)->text(), QStringLiteral("Destination:"));
    EXPECT_EQ(d.lblDestination(1)->text(), Path(QStringLiteral("p")) + QLatin1Char('/'));
    EXPECT_TRUE(d.txtDestination()->text().isEmpty());
    EXPECT_EQ(d.cmdCopy()->text(), QStringLiteral("Copy &File"));
    EXPECT_TRUE(d.cmdCopy()->isDefault());
    EXPECT_EQ(d.cmdCancel()->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(d.cmdBrowseSource()->text(), QStringLiteral("Browse ..."));
    EXPECT_FALSE(d.lblCopyStatus()->isVisible());
    EXPECT_EQ(d.mDestFile, Path(QStringLiteral("p/PUMP.KPF")));
    EXPECT_TRUE(d.txtDestination()->hasFocus());
}

TEST_F(SaveAsTest, WithoutAProgramTheDialogShowsTheInstallFolder)
{
    // Clearing the browser's selection leaves no program. The labels then fall back to the install
    // root, and the source falls back to the wildcard pattern, which a copy reports as missing.
    main.MdiArea()->findChild<frmMain*>()->filFileList()->clearSelection();
    frmCopyFile& d = Dialog();
    EXPECT_EQ(d.lblSource(1)->text(), install.Root());
    EXPECT_EQ(d.lblDestination(1)->text(), install.Root());
    EXPECT_EQ(d.txtSource()->text(), QStringLiteral("*.kpf"));
    boxes.Answer(BoxAnswer::Ok);
    CopyAs(QStringLiteral("NEW"));
    EXPECT_EQ(boxes.Last().title, kTitle);
    EXPECT_EQ(boxes.Last().text, install.Root() + QStringLiteral("/*.kpf does not exist.?"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    // Idle as before: the first press of Cancel closes.
    d.cmdCancel_Click();
    EXPECT_FALSE(d.isVisible());
}

// A program is copied together with its companions, each under the typed name in upper case,
// including ".lin" as ".LIN" with its content unchanged. The name box then shows the name with its
// extension, the browser selects the copy, and the copy becomes current. Closing the dialog keeps
// it current.
TEST_F(SaveAsTest, CopyMakesTheNewProgramAndCurrentOnceTheDialogCloses)
{
    CopyAs(QStringLiteral("NEWPUMP"));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Files(), (QStringList{"NEWPUMP.HEX", "NEWPUMP.KPF", "NEWPUMP.LIN", "PUMP.HEX", "PUMP.KPF", "PUMP.lin",
                                    "pumpx.KPF"}));
    EXPECT_EQ(install.Read(QStringLiteral("p/NEWPUMP.LIN")), "init\r\n");
    frmCopyFile& d = Dialog();
    EXPECT_TRUE(Idle());
    EXPECT_EQ(d.txtDestination()->text(), QStringLiteral("NEWPUMP.KPF"));
    EXPECT_EQ(d.lblDestination(1)->text(), Path(QStringLiteral("p")) + QLatin1Char('/'));
    EXPECT_EQ(routes.BrowserSelectedFileName(), QStringLiteral("NEWPUMP.KPF"));
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/NEWPUMP.KPF")));
    d.cmdCancel_Click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/NEWPUMP.KPF")));
}

// The foreign NEWPUM~1.HEX already holds the first short name, so a short name made from "NEWPUM"
// gets ~2. A stem over eight letters, or a typed extension other than .kpf, gives the short-names
// warning and a short name. "AAAAAA" meets no foreign file and gets ~1. A space or a non-ASCII
// letter alone causes no warning.
TEST_F(SaveAsTest, TypedNamesAndTheFilesTheyGive)
{
    install.Write(QStringLiteral("q/NEWPUM~1.HEX"), "foreign");
    const struct {
        QString typed;
        bool warned;
        QStringList made;  // in q, besides the foreign file
    } cases[] = {
        {QStringLiteral("newpump.txt"), true, {"NEWPUM~2.HEX", "NEWPUM~2.KPF", "NEWPUM~2.LIN"}},
        {QStringLiteral("NEWPUMP8"), false, {"NEWPUMP8.HEX", "NEWPUMP8.KPF", "NEWPUMP8.LIN"}},
        {QStringLiteral("newpump89.kpf"), true, {"NEWPUM~2.HEX", "NEWPUM~2.KPF", "NEWPUM~2.LIN"}},
        {QStringLiteral("my pump"), false, {"MY PUMP.HEX", "MY PUMP.KPF", "MY PUMP.LIN"}},
        {QStringLiteral("Pümpe.KPF"), false, {"PÜMPE.HEX", "PÜMPE.KPF", "PÜMPE.LIN"}},
        {QString(300, QLatin1Char('a')), true, {"AAAAAA~1.HEX", "AAAAAA~1.KPF", "AAAAAA~1.LIN"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case empties q except the foreign file, so the numbers after "~" come only from
        // that file.
        for (const QString& name : Files("q")) {
            if (name != QLatin1String("NEWPUM~1.HEX"))
                QFile::remove(install.PathOf(QStringLiteral("q/") + name));
        }
        boxes.Clear();
        Dialog().lblDestination(1)->setText(Path(QStringLiteral("q")) + QLatin1Char('/'));
        if (c.warned)
            boxes.Answer(BoxAnswer::Ok);
        CopyAs(c.typed);
        ASSERT_EQ(boxes.Boxes().size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(boxes.Last().title, kTitle);
            EXPECT_EQ(boxes.Last().text, kShortNames);
        }
        QStringList expected = c.made;
        expected << QStringLiteral("NEWPUM~1.HEX");
        expected.sort();
        EXPECT_EQ(Files("q"), expected);
        EXPECT_EQ(install.Read(QStringLiteral("q/NEWPUM~1.HEX")), "foreign");
        // Entry 1 of each list is the .KPF copy, which becomes the current program.
        EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("q/") + c.made.at(1)));
    }
}

TEST_F(SaveAsTest, WildcardsAndReservedCharactersAreRefused)
{
    // Each of these names is refused with a critical box naming it, and no file is written, so p
    // still holds its four files.
    for (const char* typed : {"wh?t", "st*r", "a|b", "a:b", "x\\y", "<n>"}) {
        SCOPED_TRACE(typed);
        boxes.Answer(BoxAnswer::Ok);
        CopyAs(QLatin1String(typed));
        EXPECT_EQ(boxes.Last().title, kTitle);
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
        EXPECT_TRUE(boxes.Last().text.endsWith(QStringLiteral("Bad file name: ") + QLatin1String(typed)));
    }
    EXPECT_EQ(Files().size(), 4);
}

TEST_F(SaveAsTest, TheProgramOntoItselfEndsWithTheErrorBoxBeforeAnyFileIsTouched)
{
    const QFileInfo before(install.PathOf(QStringLiteral("p/PUMP.HEX")));
    // Each spelling resolves to the source program itself: a different case, the full .KPF name,
    // and a path through the parent folder. The unchanged modification time and content of
    // PUMP.HEX show that the file was not rewritten.
    for (const char* typed : {"pump", "PUMP.KPF", "../p/Pump"}) {
        SCOPED_TRACE(typed);
        boxes.Answer(BoxAnswer::Ok);
        CopyAs(QLatin1String(typed));
        EXPECT_EQ(boxes.Last().title, kTitle);
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
        EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = ")));
    }
    EXPECT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(Files(), (QStringList{"PUMP.HEX", "PUMP.KPF", "PUMP.lin", "pumpx.KPF"}));
    EXPECT_EQ(QFileInfo(install.PathOf(QStringLiteral("p/PUMP.HEX"))).lastModified(), before.lastModified());
    EXPECT_EQ(install.Read(QStringLiteral("p/PUMP.HEX")), "12345");
}

TEST_F(SaveAsTest, ReplacingAProgramAsksAndKeepsItsOtherFiles)
{
    // The existing project file is spelled in lower case, and the question names it as spelled on
    // disk. No and Cancel leave the old HEX in place. Yes replaces the companions the source has
    // and keeps the lower-case project name. NEWPUMP.DOC is left untouched, because the source has
    // no file for it.
    install.Write(QStringLiteral("q/newpump.kpf"), "E\r\n");
    install.Write(QStringLiteral("q/NEWPUMP.HEX"), "old");
    install.Write(QStringLiteral("q/NEWPUMP.DOC"), "notes");
    Dialog().lblDestination(1)->setText(Path(QStringLiteral("q")) + QLatin1Char('/'));
    for (BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Cancel, BoxAnswer::Yes}) {
        boxes.Answer(answer);
        CopyAs(QStringLiteral("NEWPUMP"));
        EXPECT_EQ(boxes.Last().title, kTitle);
        EXPECT_EQ(boxes.Last().text, QStringLiteral("The Tavlin program newpump.kpf already exists. Do you want to "
                                                    "replace the existing program?"));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Question);
        EXPECT_EQ(boxes.Last().buttons, BoxButtons::YesNoCancel);
        if (answer != BoxAnswer::Yes) {
            EXPECT_EQ(install.Read(QStringLiteral("q/NEWPUMP.HEX")), "old");
        }
    }
    EXPECT_EQ(Files("q"), (QStringList{"NEWPUMP.DOC", "NEWPUMP.HEX", "NEWPUMP.LIN", "newpump.kpf"}));
    EXPECT_EQ(install.Read(QStringLiteral("q/NEWPUMP.HEX")), "12345");
    EXPECT_EQ(install.Read(QStringLiteral("q/newpump.kpf")), "D\r\n");
    EXPECT_EQ(install.Read(QStringLiteral("q/NEWPUMP.DOC")), "notes");
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("q/newpump.kpf")));
}

TEST_F(SaveAsTest, AnEarlierSaveAsCutShortIsFinishedBeforeTheProgramIsAskedAboutAgain)
{
    install.Write(QStringLiteral("q/NEW.KPF"), "E\r\n");
    install.Write(QStringLiteral("q/NEW.HEX"), "old");
    // Killed after the first copy went in (file calls: three new files, the journal's two, then
    // two a file).
    const QString from = Path(QStringLiteral("p"));
    const QString to = Path(QStringLiteral("q"));
    // The copy is stopped at its eighth file call. At that point the new HEX already holds the
    // source content, while the KPF still holds the old content, so the replacement is half done.
    ASSERT_TRUE(KilledAtFileCall::Run(8, [from, to] {
        ScriptedBoxes none;
        (void)ProgramCopy(none, nullptr, {}).Run(ProgramFileSet(from, QStringLiteral("PUMP")), to, QStringLiteral("NEW"),
                                                 QString());
    }));
    ASSERT_EQ(install.Read(QStringLiteral("q/NEW.HEX")), "12345");
    ASSERT_EQ(install.Read(QStringLiteral("q/NEW.KPF")), "E\r\n");
    Dialog().lblDestination(1)->setText(to + QLatin1Char('/'));
    // Answers follow the order of the boxes: OK for the report that the cut-short replacement was
    // finished, then No to the replace question. The finished files therefore stay.
    boxes.Answer(BoxAnswer::Ok);
    boxes.Answer(BoxAnswer::No);
    CopyAs(QStringLiteral("NEW"));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("Tavlin Program"));
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("The replacing of the program NEW was cut short. It has been "
                                                    "finished: NEW.HEX, NEW.KPF, NEW.LIN are the new files."));
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("The Tavlin program NEW.KPF already exists. Do you want to replace the existing program?"));
    EXPECT_EQ(Files("q"), (QStringList{"NEW.HEX", "NEW.KPF", "NEW.LIN"}));
    EXPECT_EQ(install.Read(QStringLiteral("q/NEW.KPF")), "D\r\n");
    EXPECT_EQ(install.Read(QStringLiteral("q/NEW.LIN")), "init\r\n");
}

// In each case extra source files are added that would meet on one destination name. The error
// names both files and their common copy. The copy ends before q gets any file, and the current
// program stays as it was.
TEST_F(SaveAsTest, TwoFilesThatWouldMeetOnOneNameStopTheCopyBeforeItsFirstFile)
{
    const struct {
        QStringList extra;  // source files besides PUMP.HEX, PUMP.KPF and PUMP.lin
        QString typed;
        QString meeting;  // the two source files and the copy they would both be
    } cases[] = {
        // Extensions are cut to three characters under a short name.
        {{"PUMP.BAK1", "PUMP.BAK2"}, QStringLiteral("NEWPUMPING"),
         QStringLiteral("PUMP.BAK1 and PUMP.BAK2 would both be written to %1/NEWPUM~1.BAK")},
        // Copies are named in upper case.
        {{"pump.LIN"}, QStringLiteral("NEWPUMP"),
         QStringLiteral("PUMP.lin and pump.LIN would both be written to %1/NEWPUMP.LIN")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        for (const QString& name : c.extra)
            install.Write(QStringLiteral("p/") + name, name.toLatin1());
        boxes.Clear();
        Dialog().lblDestination(1)->setText(Path(QStringLiteral("q")) + QLatin1Char('/'));
        context.gCurrentKpfFile = QStringLiteral("kept");
        // A typed name longer than eight characters first gives the short-names warning, so that
        // case needs an extra OK before the error box.
        if (c.typed.size() > 8)
            boxes.Answer(BoxAnswer::Ok);
        boxes.Answer(BoxAnswer::Ok);
        CopyAs(c.typed);
        ASSERT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ(boxes.Last().title, kTitle);
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
        EXPECT_TRUE(boxes.Last().text.endsWith(c.meeting.arg(Path(QStringLiteral("q")))))
            << boxes.Last().text.toStdString();
        EXPECT_TRUE(Files("q").isEmpty());
        EXPECT_TRUE(Idle());
        EXPECT_EQ(context.gCurrentKpfFile, QStringLiteral("kept"));
        for (const QString& name : c.extra)
            QFile::remove(install.PathOf(QStringLiteral("p/") + name));
    }
    // Under its own name each file keeps its whole extension.
    install.Write(QStringLiteral("p/PUMP.BAK1"), "1");
    install.Write(QStringLiteral("p/PUMP.BAK2"), "2");
    boxes.Clear();
    CopyAs(QStringLiteral("NEWPUMP"));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(install.Read(QStringLiteral("q/NEWPUMP.BAK1")), "1");
    EXPECT_EQ(install.Read(QStringLiteral("q/NEWPUMP.BAK2")), "2");
}

TEST_F(SaveAsTest, RoomIsCheckedOnTheVolumeTheCopyGoesTo)
{
    // A full removable disk beside the roomy volume of the install folder.
    install.Write(QStringLiteral("usb/README"), "");
    const QString usb = Path(QStringLiteral("usb"));
    // The removable folder is registered as its own drive with 4 free, while the install folder's
    // volume has room.
    services.drives.Add(usb, QStringLiteral("usb"));
    services.drives.SetKind(usb, Drives::Kind::Removable);
    services.drives.SetFree(usb, 4);
    const struct {
        const char* chosenFolder;  // with Browse; null: the source's
        const char* typedFolder;   // typed before the name
        bool full;
    } cases[] = {
        {nullptr, "usb", true},
        {"usb", "q", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typedFolder);
        boxes.Clear();
        // In the second case Browse points the destination at usb. The folder typed before the
        // name, q, still decides which volume is checked, so the copy goes ahead there.
        if (c.chosenFolder) {
            services.fileDialogs.Choose(Path(QLatin1String(c.chosenFolder)) + QStringLiteral("/OTHER.KPF"));
            Dialog().cmdDestination_Click();
        }
        if (c.full)
            boxes.Answer(BoxAnswer::Cancel);
        CopyAs(Path(QLatin1String(c.typedFolder)) + QStringLiteral("/NEWPUMP"));
        // On a full removable disk the box asks for a new disk. Answered with Cancel, it leaves
        // usb with only its README.
        if (c.full) {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Last().title, QStringLiteral("Copy"));
            EXPECT_EQ(boxes.Last().text, QStringLiteral("The disk in the destination drive is full.\r\n\r\n"
                                                        "Insert a new disk to continue."));
            EXPECT_EQ(Files("usb"), QStringList{"README"});
        } else {
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_EQ(Files("q"), (QStringList{"NEWPUMP.HEX", "NEWPUMP.KPF", "NEWPUMP.LIN"}));
        }
    }
}

TEST_F(SaveAsTest, AFullFixedDiskOnTheFirstFileCopiesNothingAndKeepsTheDestination)
{
    // Here the install volume itself has only 4 free. On a fixed disk the box text carries no
    // request for a new disk, and nothing is copied.
    services.drives.SetFree(install.Root(), 4);
    boxes.Answer(BoxAnswer::Ok);
    CopyAs(QStringLiteral("NEWPUMP"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Copy"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("The disk in the destination drive is full."));
    EXPECT_EQ(Files().size(), 4);
    EXPECT_TRUE(Idle());
    // After the failure the name box keeps the typed text, while mDestFile and the current program
    // keep the source program.
    EXPECT_EQ(Dialog().txtDestination()->text(), QStringLiteral("NEWPUMP"));
    EXPECT_EQ(Dialog().mDestFile, Path(QStringLiteral("p/PUMP.KPF")));
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/PUMP.KPF")));
}

TEST_F(SaveAsTest, AFileThatCannotBeWrittenShowsTheErrorBoxAndReturnsToIdle)
{
    QDir().mkpath(install.PathOf(QStringLiteral("q/NEWPUMP.KPF")));  // in the way of the second file
    Dialog().lblDestination(1)->setText(Path(QStringLiteral("q")) + QLatin1Char('/'));
    context.gCurrentKpfFile = QStringLiteral("kept");
    boxes.Answer(BoxAnswer::Ok);
    // The folder takes the KPF's place. Afterwards q holds only that folder, so the HEX copied
    // before the failure is not left behind.
    CopyAs(QStringLiteral("NEWPUMP"));
    // No replace question: a folder of that name is no project file.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, kTitle);
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
    EXPECT_TRUE(boxes.Last().text.endsWith(Path(QStringLiteral("q/NEWPUMP.KPF"))));
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Files("q"), (QStringList{"NEWPUMP.KPF"}));  // the folder; no copy beside it
    // The browser is not reloaded: the current program stays what it was.
    EXPECT_EQ(context.gCurrentKpfFile, QStringLiteral("kept"));
}

TEST_F(SaveAsTest, CancelStopsTheCopyBeforeTheNextFileAndTheDestinationStays)
{
    // The timer runs with a zero interval, so it fires each time the copy handles events. Once the
    // status names the first file, it checks the busy state, clicks Cancel once and stops.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [this, &cancel] {
        if (Dialog().lblCopyStatus()->text() == QStringLiteral("Copying:  PUMP.HEX")) {
            EXPECT_TRUE(Dialog().lblCopyStatus()->isVisible());
            EXPECT_FALSE(Dialog().cmdCopy()->isEnabled());
            Dialog().cmdCancel()->click();
            cancel.stop();
        }
    });
    cancel.start(0);
    CopyAs(QStringLiteral("NEWPUMP"));
    EXPECT_FALSE(cancel.isActive());
    EXPECT_TRUE(boxes.Boxes().empty());
    // The copy stops before the next file, and no NEWPUMP file is left in p, not even the one
    // being copied. The name box, mDestFile and the browser's selection keep their values, and the
    // dialog stays open.
    EXPECT_EQ(Files(), (QStringList{"PUMP.HEX", "PUMP.KPF", "PUMP.lin", "pumpx.KPF"}));
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Dialog().txtDestination()->text(), QStringLiteral("NEWPUMP"));
    EXPECT_EQ(Dialog().mDestFile, Path(QStringLiteral("p/PUMP.KPF")));
    EXPECT_EQ(routes.BrowserSelectedFileName(), QStringLiteral("PUMP.KPF"));
    EXPECT_TRUE(Dialog().isVisible());
}

TEST_F(SaveAsTest, ClosingDuringACopyStopsItAndClosesAfterwards)
{
    Dialog();
    QTimer closer;
    closer.setSingleShot(true);
    // The single-shot timer closes the dialog in the middle of the copy. The close is held back
    // while Copying() is true, and the dialog hides only after the copy has stopped. No project
    // file is made, and the current program is kept.
    QObject::connect(&closer, &QTimer::timeout, [this] {
        EXPECT_TRUE(Dialog().Copying());
        Dialog().close();
        EXPECT_TRUE(Dialog().isVisible());  // not while the copy runs
    });
    closer.start(0);
    CopyAs(QStringLiteral("NEWPUMP"));
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_FALSE(Dialog().Copying());
    EXPECT_FALSE(install.Exists(QStringLiteral("p/NEWPUMP.KPF")));
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/PUMP.KPF")));
}

// The letters after "&" in the captions of the dialog's buttons and labels.
QStringList Mnemonics(const QWidget& dialog)
{
    QStringList letters;
    QStringList texts;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    for (QString text : std::as_const(texts)) {
        // "&&" stands for a literal ampersand, so it is removed before the search. A trailing "&"
        // has no letter after it and is skipped.
        text.remove(QStringLiteral("&&"));
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        if (at >= 0 && at + 1 < text.size())
            letters << text.mid(at + 1, 1).toUpper();
    }
    return letters;
}

TEST_F(SaveAsTest, EnterAfterACopyClosesAndEveryMnemonicIsUnique)
{
    frmCopyFile& d = Dialog();
    // Captions are checked both before and after a copy, because a copy changes Cancel's caption
    // to "&Ok".
    for (int state = 0; state < 2; ++state) {
        QStringList letters = Mnemonics(d);
        letters.removeDuplicates();
        EXPECT_EQ(letters.size(), Mnemonics(d).size()) << Mnemonics(d).join(QLatin1Char(' ')).toStdString();
        if (state == 0)
            CopyAs(QStringLiteral("NEWPUMP"));
    }
    ASSERT_TRUE(Idle());
    // After a copy the focus sits on Cancel, so Enter closes the dialog instead of starting a
    // second copy.
    ASSERT_TRUE(d.cmdCancel()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(boxes.Boxes().empty());  // no replace question from a second copy
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/NEWPUMP.KPF")));

    // Before a copy Enter in the name box copies.
    frmCopyFile again(context, &main);
    again.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(again.txtDestination()->hasFocus());
    again.txtDestination()->setText(QStringLiteral("OTHER"));
    // Before any copy the focus sits in the name box, so Enter triggers the default Copy button.
    // The dialog stays open afterwards.
    QTest::keyClick(again.txtDestination(), Qt::Key_Return);
    EXPECT_TRUE(install.Exists(QStringLiteral("p/OTHER.KPF")));
    EXPECT_TRUE(again.isVisible());
}

TEST_F(SaveAsTest, BrowseChoosesTheNamesAndACancelledDialogLeavesThem)
{
    frmCopyFile& d = Dialog();
    // A cancelled save dialog leaves both the name box and mDestFile as they were.
    services.fileDialogs.Cancel();
    d.cmdDestination_Click();
    EXPECT_EQ(services.fileDialogs.Last().kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(services.fileDialogs.Last().request.filter, QStringLiteral("Tavlin Files(*.kpf)"));
    EXPECT_FALSE(services.fileDialogs.Last().request.confirmOverwrite);
    EXPECT_EQ(services.fileDialogs.Last().request.fileName, QStringLiteral("PUMP.KPF"));
    EXPECT_EQ(services.fileDialogs.Last().request.folder, Path(QStringLiteral("p")));
    EXPECT_TRUE(d.txtDestination()->text().isEmpty());
    EXPECT_EQ(d.mDestFile, Path(QStringLiteral("p/PUMP.KPF")));

    services.fileDialogs.Choose(Path(QStringLiteral("p/pumpx.KPF")));
    // The open dialog suggests the full path of the source. Choosing a source changes mSourceFile
    // and the source box, but not mDestFile.
    d.cmdBrowseSource_Click();
    EXPECT_EQ(services.fileDialogs.Last().kind, ScriptedFileDialogs::Kind::Open);
    EXPECT_EQ(services.fileDialogs.Last().request.fileName, Path(QStringLiteral("p/PUMP.KPF")));
    EXPECT_EQ(d.txtSource()->text(), QStringLiteral("pumpx.KPF"));
    EXPECT_EQ(d.mSourceFile, Path(QStringLiteral("p/pumpx.KPF")));
    EXPECT_EQ(d.mDestFile, Path(QStringLiteral("p/PUMP.KPF")));

    services.fileDialogs.Choose(Path(QStringLiteral("q/COPY.kpf")));
    // The save dialog now suggests the new source's name. Its choice fills the name box and the
    // destination folder label.
    d.cmdDestination_Click();
    EXPECT_EQ(services.fileDialogs.Last().request.fileName, QStringLiteral("pumpx.KPF"));
    EXPECT_EQ(d.txtDestination()->text(), QStringLiteral("COPY.kpf"));
    EXPECT_EQ(d.lblDestination(1)->text(), Path(QStringLiteral("q")) + QLatin1Char('/'));

    // Closed without a copy: the destination chosen with Browse becomes the current program.
    d.cmdCancel_Click();
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("q/COPY.kpf")));
}

TEST_F(SaveAsTest, TheRoutesShowTheDialogModally)
{
    bool shown = false;
    // The routes show the dialog modally. The action runs inside that modal loop: it copies, then
    // closes, so ShowSaveAs returns with the copy current.
    NextModal<frmCopyFile>::Act([&shown](frmCopyFile* dialog) {
        shown = true;
        dialog->txtDestination()->setText(QStringLiteral("BYROUTE"));
        dialog->cmdCopy_Click();
        dialog->cmdCancel_Click();
    });
    routes.ShowSaveAs();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(install.Exists(QStringLiteral("p/BYROUTE.KPF")));
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/BYROUTE.KPF")));
}

}  // namespace
