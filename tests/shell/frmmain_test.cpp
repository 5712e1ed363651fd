// The program browser: its lists, the selection of a program, the program's tree and its routes.
#include "platform/twips.h"
#include "shell/frmmain.h"
#include "shell/routes.h"
#include "tests/support/shellfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

#include <memory>

namespace {

void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, const QPoint& at)
{
    // A release reports no buttons held; a press or double-click reports the one button. The
    // global position is mapped from the target, and the event is delivered at once.
    QMouseEvent event(type, at, target->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void Click(QAbstractItemView* view, const QModelIndex& index, Qt::MouseButton button = Qt::LeftButton)
{
    // Item views take mouse input on their viewport, so the click goes to the center of the item's
    // rectangle there.
    const QPoint at = view->visualRect(index).center();
    SendMouse(view->viewport(), QEvent::MouseButtonPress, button, at);
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, button, at);
}

void DoubleClick(QAbstractItemView* view, const QModelIndex& index)
{
    // Sends press, release, double-click, release, as a real double-click does, so both the click
    // handlers and the double-click handlers run.
    Click(view, index);
    const QPoint at = view->visualRect(index).center();
    SendMouse(view->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, at);
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, at);
}

// The monitor button is hidden, and a hidden action reads as disabled; its own state shows once it is visible.
bool OwnEnabled(QAction* action)
{
    const bool visible = action->isVisible();
    // The action's visibility is put back afterwards, so the check leaves the toolbar unchanged.
    action->setVisible(true);
    const bool enabled = action->isEnabled();
    action->setVisible(visible);
    return enabled;
}

void PressKey(QWidget* target, int key)
{
    // Only the key press is sent, with no release.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

class BrowserTest : public ShellTest {
protected:
    // The install root is registered as the drive "work" before any browser reads the drive list.
    BrowserTest() { services.drives.Add(install.Root(), QStringLiteral("work")); }

    // Made on first use, once the test has laid out its drives and files.
    frmMain& Browser()
    {
        if (!browser_) {
            browser_ = std::make_unique<frmMain>(context);
            browser_->resize(300, 700);
            browser_->Show();
            // Lets the work queued by Show finish, so the lists are filled before the first check.
            QCoreApplication::processEvents();
        }
        return *browser_;
    }

    // cleanPath drops trailing slashes, as the browser's folder paths have none. An empty relative
    // path gives the install root itself.
    QString Path(const QString& relative) const { return QDir::cleanPath(install.PathOf(relative)); }

    QStringList Files()
    {
        QStringList names;
        for (int row = 0; row < Browser().filFileList()->count(); ++row)
            names << Browser().filFileList()->item(row)->text();
        return names;
    }

    // The root's text, then its children's.
    QStringList Tree()
    {
        QStringList texts;
        for (int i = 0; i < Browser().trvKPFList()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* root = Browser().trvKPFList()->topLevelItem(i);
            texts << root->text(0);
            for (int c = 0; c < root->childCount(); ++c)
                texts << root->child(c)->text(0);
        }
        return texts;
    }

    void ClickFile(const QString& name)
    {
        const QList<QListWidgetItem*> found = Browser().filFileList()->findItems(name, Qt::MatchExactly);
        // The test fails at once unless the name is listed exactly once.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        Click(Browser().filFileList(), Browser().filFileList()->indexFromItem(found.first()));
    }

    QTreeWidgetItem* Node(const QString& text)
    {
        const QList<QTreeWidgetItem*> found =
            Browser().trvKPFList()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        // Searches every level of the tree. Returns null when the text matches no node or more
        // than one.
        return found.size() == 1 ? found.first() : nullptr;
    }

    void DoubleClickNode(const QString& text)
    {
        QTreeWidgetItem* node = Node(text);
        ASSERT_NE(node, nullptr) << text.toStdString();
        DoubleClick(Browser().trvKPFList(), Browser().trvKPFList()->indexFromItem(node));
    }

    std::unique_ptr<frmMain> browser_;
};

TEST_F(BrowserTest, TheListsStandAsTheWindowSays)
{
    // Only names ending in ".kpf", in any case, count as project files. "notes.kpf.bak" does not,
    // "kpf" has no dot, and "sub.kpf" is a folder.
    for (const char* name : {"PUMP.kpf", "pump2.KPF", "Mix.Kpf", "notes.kpf.bak", "PUMP.lin", "kpf", "sub.kpf/x"})
        install.Write(QString::fromLatin1(name), "D\r\n");
    EXPECT_EQ(Browser().objectName(), QStringLiteral("frmMain"));
    QStringList labels;
    for (int i = 0; i < 4; ++i)
        labels << Browser().lblLabel(i)->text();
    EXPECT_EQ(labels, (QStringList{"Drive:", "Directory:", "Files:", "Tavlin Programs:"}));
    // Project files in any case, sorted without regard to case; no folder.
    EXPECT_EQ(Files(), (QStringList{"Mix.Kpf", "PUMP.kpf", "pump2.KPF"}));
    EXPECT_EQ(Browser().BrowserFolder(), Path(QString()));
    EXPECT_EQ(Browser().drvDriveList()->currentText(), QStringLiteral("work"));
    // Each label stands above its list, on its left edge.
    EXPECT_EQ(Browser().drvDriveList()->x(), Twips::ToPixelsX(174));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Browser().lblLabel(i)->x(), Browser().drvDriveList()->x());
    const std::initializer_list<QWidget*> lists{Browser().dirDirList(), Browser().filFileList(), Browser().trvKPFList()};
    for (QWidget* list : lists) {
        EXPECT_EQ(list->x(), Browser().drvDriveList()->x());
        EXPECT_EQ(list->width(), Browser().drvDriveList()->width());
    }
}

TEST_F(BrowserTest, RefreshFileListShowsTheProgramsFolderAndSelectsIt)
{
    services.drives.Add(Path(QStringLiteral("d2")), QStringLiteral("second"));
    install.Write(QStringLiteral("HOME.kpf"), "D\r\n");
    install.Write(QStringLiteral("progs/PUMP.kpf"), "D\r\n");
    install.Write(QStringLiteral("progs/PUMP.HEX"), "x");
    install.Write(QStringLiteral("progs/alpha.kpf"), "D\r\n");
    install.Write(QStringLiteral("d2/ROOT.kpf"), "1\r\n");
    install.Write(QStringLiteral("odd/ODD.kpf"), "Z\r\n");
    install.Write(QStringLiteral("bad/EMPTY.kpf"), "");
    install.Write(QStringLiteral("bad/BIN.kpf"), QByteArray("\x01\x02\0\xff", 4));
    install.Write(QStringLiteral("bad/LONG.kpf"), QByteArray(1 << 20, 'E'));
    install.Write(QStringLiteral("bad/my.pump.kpf"), "1\r\n");
    // Each case refreshes to one file and then checks the folder, drive, selection, current
    // program, top of the recent list, tree root and board code. It also checks that the
    // remembered drive index follows the drive list. The root's text is the file name without
    // ".kpf", so "my.pump" keeps its inner dot. The empty file expects the same label and code as
    // the files holding "D".
    const struct {
        const char* file;
        const char* folder;      // shown afterwards
        const char* drive;
        const char* selected;    // empty: nothing selected, the tree left as it was
        const char* root;        // the tree's root
        int boardCode;
    } cases[] = {
        {"progs/PUMP.kpf", "progs", "work", "PUMP.kpf", "PUMP [R6933(PLC)]", 68},
        {"gone.kpf", "progs", "work", "PUMP.kpf", "PUMP [R6933(PLC)]", 68},  // a program no longer there
        {"d2/ROOT.kpf", "d2", "second", "ROOT.kpf", "ROOT [K7363]", 49},     // the root folder of a drive
        {"odd/ODD.kpf", "odd", "work", "ODD.kpf", "ODD [Z Is Not Defined.]", 90},
        {"bad/EMPTY.kpf", "bad", "work", "EMPTY.kpf", "EMPTY [R6933(PLC)]", 68},
        {"bad/BIN.kpf", "bad", "work", "BIN.kpf", "BIN [Code 1 Is Not Defined.]", 1},
        {"bad/LONG.kpf", "bad", "work", "LONG.kpf", "LONG [R6933(PLS)]", 69},
        {"bad/my.pump.kpf", "bad", "work", "my.pump.kpf", "my.pump [K7363]", 49},
        {"HOME.kpf", "", "work", "HOME.kpf", "HOME [R6933(PLC)]", 68},
    };
    Browser();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Browser().RefreshFileList(Path(QString::fromLatin1(c.file)));
        const QString expected =
            Path(QString::fromLatin1(c.folder) + QLatin1Char('/') + QString::fromLatin1(c.selected));
        EXPECT_EQ(Browser().BrowserFolder(), Path(QString::fromLatin1(c.folder)));
        EXPECT_EQ(Browser().drvDriveList()->currentText(), QString::fromLatin1(c.drive));
        EXPECT_EQ(Browser().BrowserSelectedFileName(), QString::fromLatin1(c.selected));
        EXPECT_EQ(context.gCurrentKpfFile, expected);
        EXPECT_EQ(main.Recent().Entry(0), expected);
        EXPECT_EQ(Tree().value(0), QString::fromLatin1(c.root));
        EXPECT_EQ(context.gRSComm.TargetboardType, c.boardCode);
        EXPECT_EQ(Browser().mLastDriveIndex, Browser().drvDriveList()->currentIndex());
    }
    // The folder list shows the folders from the drive's root down, then those inside.
    Browser().RefreshFileList(Path(QStringLiteral("d2/ROOT.kpf")));
    // The drive's root is the top of the folder list, with no entry above it.
    EXPECT_EQ(Browser().dirDirList()->topLevelItem(0)->text(0), Path(QStringLiteral("d2")));
    EXPECT_EQ(Browser().dirDirList()->topLevelItemCount(), 1);
}

TEST_F(BrowserTest, AProjectFileMadeInTheShownFolderIsListedOnlyAfterTheFolderChange)
{
    install.Write(QStringLiteral("OLD.kpf"), "D\r\n");
    Browser();
    // NEW.kpf is written after the list was read, so a refresh to it selects nothing. The list is
    // read again only on the folder change, after which the same refresh selects NEW.kpf and makes
    // it current.
    install.Write(QStringLiteral("NEW.kpf"), "D\r\n");
    Browser().RefreshFileList(Path(QStringLiteral("NEW.kpf")));
    EXPECT_EQ(Files(), QStringList{"OLD.kpf"});
    EXPECT_EQ(Browser().BrowserSelectedFileName(), QString());
    Browser().dirDirList_Change();
    Browser().RefreshFileList(Path(QStringLiteral("NEW.kpf")));
    EXPECT_EQ(Files(), (QStringList{"NEW.kpf", "OLD.kpf"}));
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("NEW.kpf")));
}

TEST_F(BrowserTest, ASelectionMakesTheProgramCurrentAndSetsTheBoardAndTheMonitorButton)
{
    install.Write(QStringLiteral("PUMP.kpf"), "D\r\n");   // 68, a PLC board
    install.Write(QStringLiteral("PRESS.kpf"), "E\r\n");  // 69, a PLS board
    // Toolbar action 13 is the monitor button. Its own state is enabled for PUMP's board code and
    // disabled for PRESS's.
    QAction* monitor = main.ToolButton(13);
    ASSERT_NE(monitor, nullptr);
    ClickFile(QStringLiteral("PRESS.kpf"));
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("PRESS.kpf")));
    EXPECT_EQ(context.gRSComm.TargetboardType, 69);
    EXPECT_FALSE(OwnEnabled(monitor));
    EXPECT_EQ(Browser().mProgramName, QStringLiteral("PRESS"));

    ClickFile(QStringLiteral("PUMP.kpf"));
    EXPECT_EQ(context.gRSComm.TargetboardType, 68);
    EXPECT_TRUE(OwnEnabled(monitor));
    EXPECT_EQ(main.Recent().Entry(0), Path(QStringLiteral("PUMP.kpf")));
    EXPECT_EQ(main.Recent().Entry(1), Path(QStringLiteral("PRESS.kpf")));

    // Clicking through the list reorders the recent list each time, also on the file already selected.
    context.gCurrentKpfFile = Path(QStringLiteral("PRESS.kpf"));
    main.UpdateRecentFile();
    ClickFile(QStringLiteral("PUMP.kpf"));
    EXPECT_EQ(main.Recent().Entry(0), Path(QStringLiteral("PUMP.kpf")));

    // The keys move the selection as a click does.
    PressKey(Browser().filFileList(), Qt::Key_Up);
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("PRESS.kpf")));
    EXPECT_EQ(main.Recent().Entry(0), Path(QStringLiteral("PRESS.kpf")));
}

TEST_F(BrowserTest, AClickOnAProgramRemovesItsUploadLeftoversButNothingALinkNames)
{
    install.Write(QStringLiteral("p/ALPHA.kpf"), "D\r\n");
    install.Write(QStringLiteral("p/PUMP.kpf"), "D\r\n");
    install.Write(QStringLiteral("p/.PUMP.kpf.upload-Zz9999/PUMP.kpf"), "8\r\n");
    install.Write(QStringLiteral("outside/docs/notes.txt"), "notes");
    // The symbolic link matches the leftover name pattern but leads outside p. The click removes
    // the real leftover folder and leaves the link in place, with the file behind it untouched and
    // no box shown.
    ASSERT_TRUE(QFile::link(QStringLiteral("../outside/docs"), install.PathOf(QStringLiteral("p/.PUMP.kpf.upload-abcdef"))));
    context.gCurrentKpfFile = Path(QStringLiteral("p/ALPHA.kpf"));
    ClickFile(QStringLiteral("PUMP.kpf"));
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/PUMP.kpf")));
    EXPECT_EQ(install.Names(QStringLiteral("p")), (QStringList{".PUMP.kpf.upload-abcdef", "ALPHA.kpf", "PUMP.kpf"}));
    EXPECT_EQ(install.Read(QStringLiteral("outside/docs/notes.txt")), "notes");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(BrowserTest, TheTreeShowsTheSelectedProgramsLabelledFilesSorted)
{
    for (const char* name : {"PUMP.kpf", "pump.lin", "PUMP.HEX", "PUMP.L07", "PUMP.X12", "PUMP.NAM", "PUMP.LCF",
                             "pump2.kpf", "pump2.lin", "pump2.ERR"})
        install.Write(QString::fromLatin1(name), "D\r\n");
    // Only PUMP's companions with a label appear, one child each, sorted by label; PUMP.NAM and
    // pump2's files do not. Companion names match in any case, as "pump.lin" shows. The root is
    // expanded.
    ClickFile(QStringLiteral("PUMP.kpf"));
    EXPECT_EQ(Tree(), (QStringList{"PUMP [R6933(PLC)]", "CONFIG (.LCF)", "HEX (.HEX)", "INIT (.LIN)", "Ufunc07 (.L07)",
                                   "Ufunc12 (.X12)"}));
    EXPECT_TRUE(Browser().trvKPFList()->topLevelItem(0)->isExpanded());
    ClickFile(QStringLiteral("pump2.kpf"));
    EXPECT_EQ(Tree(), (QStringList{"pump2 [R6933(PLC)]", "ERROR (.ERR)", "INIT (.LIN)"}));
    // A folder change empties the tree.
    Browser().dirDirList_Change();
    EXPECT_EQ(Tree(), QStringList());
}

TEST_F(BrowserTest, ADoubleClickOnANodeOpensItsFileAndPutsTheProgramBack)
{
    install.Write(QStringLiteral("PUMP.kpf"), "D\r\n");
    install.Write(QStringLiteral("OTHER.kpf"), "D\r\n");
    for (const char* name : {"PUMP.LCF", "PUMP.ERR", "PUMP.CHL", "PUMP.PCF", "PUMP.LIN", "PUMP.L07", "PUMP.LDT"})
        install.Write(QString::fromLatin1(name), "x");
    install.Write(QStringLiteral("PUMP.LTL"), "Old title\r\n");
    install.Write(QStringLiteral("pump.rev"), "PUMP V23?1:\r\n");
    install.Write(QStringLiteral("PUMP.HEX"), QByteArray(2500, ':'));
    ClickFile(QStringLiteral("PUMP.kpf"));
    const QString pump = Path(QStringLiteral("PUMP.kpf"));
    const QString other = Path(QStringLiteral("OTHER.kpf"));
    const struct {
        const char* node;
        QStringList calls;
        const char* box;  // the box's title, if one is shown
    } cases[] = {
        {"CONFIG (.LCF)", {QStringLiteral("SpawnRequest 2 ") + pump}, nullptr},
        {"ERROR (.ERR)", {QStringLiteral("DisplayResults 0")}, nullptr},
        {"CHANNEL (.CHL)", {QStringLiteral("ShowPLSView ") + Path(QStringLiteral("PUMP.CHL"))}, nullptr},
        {"PLS Config (.PCF)", {QStringLiteral("ShowPLSView ") + Path(QStringLiteral("PUMP.PCF"))}, nullptr},
        {"INIT (.LIN)", {}, nullptr},
        {"Ufunc07 (.L07)", {}, nullptr},
        {"DATA (.LDT)", {}, nullptr},
        {"PUMP [R6933(PLC)]", {}, nullptr},
        {"REVISION (.REV)", {}, "PUMP.REV"},
        {"HEX (.HEX)", {}, "PUMP.HEX"},
        {"TITLE (.LTL)", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        // Another program is current; the double-click works on the browser's and puts it back.
        context.gCurrentKpfFile = other;
        main.UpdateRecentFile();
        routes.calls.clear();
        boxes.Clear();
        if (c.box)
            boxes.Answer(BoxAnswer::Ok);
        Browser().trvKPFList()->expandAll();  // a double-click on the root folds it
        // Only the title node asks for text, so an answer is given just for it.
        if (QString::fromLatin1(c.node) == QLatin1String("TITLE (.LTL)"))
            services.textInput.Answer(QStringLiteral("Line 3, north"));
        DoubleClickNode(QString::fromLatin1(c.node));
        EXPECT_EQ(routes.calls, c.calls);
        EXPECT_EQ(boxes.Boxes().size(), c.box ? 1u : 0u);
        if (c.box && !boxes.Boxes().empty()) {
            EXPECT_EQ(boxes.Last().title, QString::fromLatin1(c.box));
        }
        EXPECT_EQ(context.gCurrentKpfFile, other);
        EXPECT_EQ(main.Recent().Entry(0), other);
    }
    EXPECT_EQ(boxes.Boxes().size(), 0u);
    ASSERT_EQ(services.textInput.Boxes().size(), 1u);
    EXPECT_EQ(services.textInput.Last().title, QStringLiteral("PUMP.LTL"));
    EXPECT_EQ(services.textInput.Last().prompt, QStringLiteral("Enter Program Title."));
    EXPECT_EQ(services.textInput.Last().defaultText, QStringLiteral("Old title"));
    // The typed title is written back in quotes with a CR LF ending, replacing "Old title".
    EXPECT_EQ(install.Read(QStringLiteral("PUMP.LTL")), QByteArray("\"Line 3, north\"\r\n"));
}

TEST_F(BrowserTest, TheRevisionAndCodeBoxesNameTheirFile)
{
    install.Write(QStringLiteral("PUMP.kpf"), "D\r\n");
    install.Write(QStringLiteral("PUMP.REV"), QByteArray("PUMP\0\0V2 3?1:\r\n", 15));
    install.Write(QStringLiteral("PUMP.HEX"), QByteArray(2500, ':'));
    ClickFile(QStringLiteral("PUMP.kpf"));
    boxes.Answer(BoxAnswer::Ok);
    boxes.Answer(BoxAnswer::Ok);
    DoubleClickNode(QStringLiteral("REVISION (.REV)"));
    DoubleClickNode(QStringLiteral("HEX (.HEX)"));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    // The two NUL bytes in the ident are dropped from the text. The size of the 2500-byte HEX is
    // shown as 2.5 KB, with one decimal in the system locale.
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Program Ident: \tPUMPV2 \r\nRevision: \t\t26\r\nChecksum: \t63"));
    EXPECT_EQ(boxes.Boxes()[0].icon, BoxIcon::None);
    EXPECT_TRUE(boxes.Boxes()[1].text.startsWith(QStringLiteral("Date Created: \t")));
    EXPECT_TRUE(boxes.Boxes()[1].text.endsWith(QStringLiteral("\r\nSize: \t") + QLocale::system().toString(2.5, 'f', 1)
                                               + QStringLiteral(" KB")));
}

TEST_F(BrowserTest, AFailedDoubleClickKeepsTheProgramAndLeavesTheRecentList)
{
    install.Write(QStringLiteral("PUMP.kpf"), "D\r\n");
    install.Write(QStringLiteral("PUMP.REV"), "1:\r\n");  // too short for checksum and revision
    install.Write(QStringLiteral("PUMP.HEX"), "x");
    ClickFile(QStringLiteral("PUMP.kpf"));
    const QString other = Path(QStringLiteral("OTHER.kpf"));
    // The REV file is too short and gives error 5. The HEX file, removed after the tree was
    // filled, gives error 53. In both cases the box is titled "File List", PUMP becomes current
    // again, and OTHER stays first in the recent list.
    const struct {
        const char* node;
        const char* text;
    } cases[] = {
        {"REVISION (.REV)", "Error Number = 5\r\n\r\nInvalid procedure call or argument"},
        {"HEX (.HEX)", "Error Number = 53\r\n\r\nFile not found"},  // gone since the tree was filled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        // Removing the HEX before every case matters only for the second case; the first does not
        // read it.
        QFile::remove(install.PathOf(QStringLiteral("PUMP.HEX")));
        context.gCurrentKpfFile = other;
        main.UpdateRecentFile();
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        DoubleClickNode(QString::fromLatin1(c.node));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("File List"));
        EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.text));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("PUMP.kpf")));
        EXPECT_EQ(main.Recent().Entry(0), other);
    }
}

TEST_F(BrowserTest, ADoubleClickActsOnlyOnANodeOfTheProgramShown)
{
    install.Write(QStringLiteral("PUMP.kpf"), "D\r\n");
    install.Write(QStringLiteral("PUMP.REV"), "PUMP V23?1:\r\n");
    install.Write(QStringLiteral("OTHER.kpf"), "D\r\n");
    install.Write(QStringLiteral("OTHER.REV"), "OTHER3?1:\r\n");
    // A program whose name is a companion extension.
    install.Write(QStringLiteral("REV.kpf"), "D\r\n");
    install.Write(QStringLiteral("REV.REV"), "REV 3?1:\r\n");

    ClickFile(QStringLiteral("PUMP.kpf"));
    // A node clicked in one tree does not count once another program is shown or the folder
    // changes, so neither later double-click opens anything.
    Browser().trvKPFList_NodeClick(Node(QStringLiteral("REVISION (.REV)")));
    ClickFile(QStringLiteral("OTHER.kpf"));
    Browser().trvKPFList_DblClick();  // no node clicked in this tree: nothing opens
    ClickFile(QStringLiteral("PUMP.kpf"));
    Browser().trvKPFList_NodeClick(Node(QStringLiteral("REVISION (.REV)")));
    Browser().dirDirList_Change();
    Browser().trvKPFList_DblClick();
    EXPECT_TRUE(boxes.Boxes().empty());

    ClickFile(QStringLiteral("REV.kpf"));
    // A program named like a companion extension: a double-click on its root opens nothing, while
    // its REVISION node opens REV.REV.
    DoubleClickNode(QStringLiteral("REV [R6933(PLC)]"));
    EXPECT_TRUE(boxes.Boxes().empty());
    Browser().trvKPFList()->expandAll();
    boxes.Answer(BoxAnswer::Ok);
    DoubleClickNode(QStringLiteral("REVISION (.REV)"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("REV.REV"));
}

TEST_F(BrowserTest, ADriveThatIsNotReadyIsRefusedAndTheListsStay)
{
    // The drives in list order are work at 0, the not-ready usb at 1, and second at 2.
    services.drives.Add(QStringLiteral("/media/usb"), QStringLiteral("usb"), false);
    services.drives.Add(Path(QStringLiteral("d2")), QStringLiteral("second"));
    install.Write(QStringLiteral("progs/PUMP.kpf"), "D\r\n");
    install.Write(QStringLiteral("d2/D2.kpf"), "D\r\n");
    Browser().RefreshFileList(Path(QStringLiteral("progs/PUMP.kpf")));
    ASSERT_EQ(Tree().size(), 1);

    boxes.Answer(BoxAnswer::Ok);
    // Choosing the not-ready drive shows the box and returns the list to index 0. The folder,
    // files and tree stay as they were.
    Browser().drvDriveList()->setCurrentIndex(1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Drives"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Selected Drive is Not Ready."));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    EXPECT_EQ(boxes.Last().buttons, BoxButtons::Ok);
    EXPECT_EQ(Browser().drvDriveList()->currentIndex(), 0);
    EXPECT_EQ(Browser().BrowserFolder(), Path(QStringLiteral("progs")));
    EXPECT_EQ(Files(), QStringList{"PUMP.kpf"});
    EXPECT_EQ(Tree().size(), 1);

    // A ready drive shows its folder and empties the tree; back on the first, its folder returns.
    Browser().drvDriveList()->setCurrentIndex(2);
    EXPECT_EQ(Browser().BrowserFolder(), Path(QStringLiteral("d2")));
    EXPECT_EQ(Files(), QStringList{"D2.kpf"});
    EXPECT_EQ(Tree(), QStringList());
    EXPECT_EQ(Browser().mLastDriveIndex, 2);
    // Returning to the first drive restores the progs folder without another box.
    Browser().drvDriveList()->setCurrentIndex(0);
    EXPECT_EQ(Browser().BrowserFolder(), Path(QStringLiteral("progs")));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(BrowserTest, TheFolderListMovesOnADoubleClick)
{
    install.Write(QStringLiteral("progs/PUMP.kpf"), "D\r\n");
    install.Write(QStringLiteral("TOP.kpf"), "D\r\n");
    ClickFile(QStringLiteral("TOP.kpf"));
    QTreeWidget* folders = Browser().dirDirList();
    const QList<QTreeWidgetItem*> progs =
        folders->findItems(QStringLiteral("progs"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(progs.size(), 1);
    // A single click shows the same folder's files again and keeps the selection.
    Click(folders, folders->indexFromItem(progs.first()));
    EXPECT_EQ(Browser().BrowserFolder(), Path(QString()));
    EXPECT_EQ(Browser().BrowserSelectedFileName(), QStringLiteral("TOP.kpf"));
    EXPECT_EQ(Tree().size(), 1);
    DoubleClick(folders, folders->indexFromItem(progs.first()));
    EXPECT_EQ(Browser().BrowserFolder(), Path(QStringLiteral("progs")));
    EXPECT_EQ(Files(), QStringList{"PUMP.kpf"});
    EXPECT_EQ(Tree(), QStringList());
    EXPECT_EQ(QDir::cleanPath(QDir::currentPath()), Path(QStringLiteral("progs")));
}

TEST_F(BrowserTest, AFolderGoneUnderTheSelectionIsReportedInTheFileListBox)
{
    install.Write(QStringLiteral("usb/PUMP.kpf"), "E\r\n");
    install.Write(QStringLiteral("usb/PUMP.HEX"), "x");
    Browser().RefreshFileList(Path(QStringLiteral("usb/PUMP.kpf")));
    // The folder is removed after its list was read, so clicking its file reports error 76 in the
    // "File List" box. The file still becomes current, and the tree keeps only its root.
    ASSERT_TRUE(QDir(install.PathOf(QStringLiteral("usb"))).removeRecursively());
    context.gCurrentKpfFile.clear();
    boxes.Answer(BoxAnswer::Ok);
    ClickFile(QStringLiteral("PUMP.kpf"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("File List"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Error Number = 76\r\n\r\nPath not found"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("usb/PUMP.kpf")));
    EXPECT_EQ(context.gRSComm.TargetboardType, 68);  // no project file to read
    EXPECT_EQ(Tree(), QStringList{"PUMP [R6933(PLC)]"});
}

TEST_F(BrowserTest, TheFileListsKeysAndButtonsReachTheMainWindow)
{
    install.Write(QStringLiteral("PUMP.kpf"), "D\r\n");
    install.Write(QStringLiteral("PRESS.kpf"), "E\r\n");
    ClickFile(QStringLiteral("PUMP.kpf"));
    const QString pump = Path(QStringLiteral("PUMP.kpf"));
    routes.calls.clear();
    // Return and Enter both request a spawn with 0 for the selected program, and Delete requests a
    // deletion with 0.
    PressKey(Browser().filFileList(), Qt::Key_Return);
    PressKey(Browser().filFileList(), Qt::Key_Enter);
    PressKey(Browser().filFileList(), Qt::Key_Delete);
    EXPECT_EQ(routes.calls, (QStringList{"SpawnRequest 0 " + pump, "SpawnRequest 0 " + pump, "DeleteProgram 0"}));

    // The right button leaves the selection alone and pops up the main window's menu.
    routes.browserFolder = Browser().BrowserFolder();
    routes.browserFile = Browser().BrowserSelectedFileName();
    QMenu* popup = main.Menu(QStringLiteral("mnuFileListPopup"));
    ASSERT_NE(popup, nullptr);
    const QList<QListWidgetItem*> press =
        Browser().filFileList()->findItems(QStringLiteral("PRESS.kpf"), Qt::MatchExactly);
    // A right-click on another file pops up the main window's menu and leaves the selection and
    // current program on PUMP.
    Click(Browser().filFileList(), Browser().filFileList()->indexFromItem(press.first()), Qt::RightButton);
    EXPECT_TRUE(popup->isVisible());
    popup->hide();
    EXPECT_EQ(Browser().BrowserSelectedFileName(), QStringLiteral("PUMP.kpf"));
    EXPECT_EQ(context.gCurrentKpfFile, pump);

    // A double-click opens the program only once the browser has been activated.
    routes.calls.clear();
    const QList<QListWidgetItem*> pumpItem =
        Browser().filFileList()->findItems(QStringLiteral("PUMP.kpf"), Qt::MatchExactly);
    // Before Form_Activate a double-click calls nothing. After it, the double-click asks for a
    // spawn and makes PUMP current again, since the current program was cleared before.
    DoubleClick(Browser().filFileList(), Browser().filFileList()->indexFromItem(pumpItem.first()));
    EXPECT_EQ(routes.calls, QStringList());
    Browser().Form_Activate();
    context.gCurrentKpfFile.clear();
    DoubleClick(Browser().filFileList(), Browser().filFileList()->indexFromItem(pumpItem.first()));
    EXPECT_EQ(routes.calls, QStringList{"SpawnRequest 0 " + pump});
    EXPECT_EQ(context.gCurrentKpfFile, pump);
}

class BrowserRoutesTest : public BrowserTest {
protected:
    BrowserRoutesTest() { main.show(); }

    frmMain* Shown()
    {
        real.ShowProgramBrowser();
        QCoreApplication::processEvents();
        return main.MdiArea()->findChild<frmMain*>();
    }

    // A real Routes bound to the shared context, used here in place of the fixture's recording
    // routes.
    Routes real{context};
};

TEST_F(BrowserRoutesTest, OneBrowserDockedAtTheLeftAndActivated)
{
    install.Write(QStringLiteral("progs/PUMP.kpf"), "D\r\n");
    context.gCurrentKpfFile = Path(QStringLiteral("progs/PUMP.kpf"));
    context.gActiveChild = 3;
    EXPECT_FALSE(real.BrowserLoaded());
    EXPECT_EQ(real.BrowserRightEdge(), 0);
    frmMain* browser = Shown();
    // A second ShowProgramBrowser leaves one subwindow. Showing the browser makes it the active
    // child and sets gActiveChild to 0.
    real.ShowProgramBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(main.MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(main.ActiveChildName(), QStringLiteral("frmMain"));
    EXPECT_EQ(context.gActiveChild, 0);
    EXPECT_TRUE(real.BrowserLoaded());

    const QMdiSubWindow* frame = browser->Frame();
    // The frame is docked at the top left, 2970 twips wide and as tall as the MDI viewport.
    // BrowserRightEdge reports that width, and 0 when no browser is loaded.
    EXPECT_EQ(frame->geometry(), QRect(0, 0, Twips::ToPixelsX(2970), main.MdiArea()->viewport()->height()));
    EXPECT_EQ(real.BrowserRightEdge(), Twips::ToPixelsX(2970));
    // Loading selected the current program.
    EXPECT_EQ(real.BrowserFolder(), Path(QStringLiteral("progs")));
    EXPECT_EQ(real.BrowserSelectedFileName(), QStringLiteral("PUMP.kpf"));
    EXPECT_EQ(main.Recent().Entry(0), context.gCurrentKpfFile);

    install.Write(QStringLiteral("TOP.kpf"), "D\r\n");
    real.RefreshFileList(Path(QStringLiteral("TOP.kpf")));
    EXPECT_EQ(real.BrowserSelectedFileName(), QStringLiteral("TOP.kpf"));
    real.dirDirList_Change();
    EXPECT_EQ(browser->trvKPFList()->topLevelItemCount(), 0);

    // Unloading removes the subwindow. After that the routes report no browser, a right edge of 0
    // and an empty folder.
    real.UnloadProgramBrowser();
    EXPECT_FALSE(real.BrowserLoaded());
    EXPECT_EQ(real.BrowserRightEdge(), 0);
    EXPECT_EQ(real.BrowserFolder(), QString());
    EXPECT_TRUE(main.MdiArea()->subWindowList().isEmpty());
}

TEST_F(BrowserRoutesTest, AResizeFollowsTheMainWindowWithATreeOfAtLeast1035Twips)
{
    frmMain* browser = Shown();
    ASSERT_NE(browser, nullptr);
    for (int height : {260, 700}) {
        SCOPED_TRACE(height);
        main.resize(900, height);
        QCoreApplication::processEvents();
        real.BrowserResize();
        const int client = main.MdiArea()->viewport()->height();
        EXPECT_EQ(browser->Frame()->height(), client);
        const QTreeWidget* tree = browser->trvKPFList();
        // The tree's height in twips is the client height minus the tree's top, minus its left
        // offset used as a bottom margin, but never less than 1035. In the 260-pixel window the
        // computed value falls below 1035, so the floor applies.
        const int twips = Twips::FromPixelsY(client) - Twips::FromPixelsY(tree->y()) - Twips::FromPixelsX(tree->x());
        EXPECT_EQ(tree->height(), Twips::ToPixelsY(std::max(twips, 1035)));
        EXPECT_EQ(tree->x(), browser->drvDriveList()->x());
        EXPECT_EQ(browser->lblLabel(3)->x(), tree->x());
        if (height == 260) {
            EXPECT_LT(twips, 1035);
        }
    }
}

}  // namespace
