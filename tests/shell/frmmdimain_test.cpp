// The main window: its menus, toolbar and status bar, start-up, shut-down and the recent list.
#include "link/frmwaitdisplay.h"
#include "link/utilities.h"
#include "shell/menutable.h"
#include "tests/support/shellfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cerrno>

namespace {

// Lists every entry below root as a path relative to root, hidden ones included, each folder
// before its own contents: a root holding only Support/RQ5817.dat gives {"Support",
// "Support/RQ5817.dat"}. Order is whatever entryInfoList returns, so two listings of an unchanged
// tree compare equal.
QStringList FilesUnder(const QString& root)
{
    QStringList files;
    QDir dir(root);
    // Hidden entries count too, so a dot-file written at start-up would still show up as a change.
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        files << info.fileName();
        if (info.isDir())
            for (const QString& inner : FilesUnder(info.filePath()))
                files << info.fileName() + QLatin1Char('/') + inner;
    }
    return files;
}

// A hidden action reads as disabled; its own state shows once it is visible.
bool OwnEnabled(QAction* action)
{
    const bool visible = action->isVisible();
    // Made visible only long enough to read the flag, then put back, so the caller's later
    // visibility checks see the action as it was.
    action->setVisible(true);
    const bool enabled = action->isEnabled();
    action->setVisible(visible);
    return enabled;
}

// Walks every MenuTable entry and checks the built action against each column: caption or
// separator, visibility, own enabled state, check mark, shortcut and where it hangs.
TEST_F(ShellTest, MenusStandAsTheTableSays)
{
    for (const MenuEntry& entry : MenuTable::Menus()) {
        SCOPED_TRACE(entry.control.toStdString());
        QAction* action = main.Action(entry.control);
        ASSERT_NE(action, nullptr);
        // A caption of "-" in the table marks a separator rather than a caption.
        if (entry.caption == QLatin1String("-"))
            EXPECT_TRUE(action->isSeparator());
        else
            EXPECT_EQ(action->text(), entry.caption);
        EXPECT_EQ(action->isVisible(), entry.visible);
        // The table's enabled column is independent of its visible column, so the flag is read
        // through OwnEnabled.
        EXPECT_EQ(OwnEnabled(action), entry.enabled);
        EXPECT_EQ(action->isChecked(), entry.checked);
        EXPECT_EQ(action->shortcut(), entry.shortcut);
        // An entry with no parent hangs on the menu bar; any other sits in the menu its parent
        // names.
        if (entry.parent.isEmpty()) {
            EXPECT_TRUE(main.menuBar()->actions().contains(action));
        } else {
            EXPECT_TRUE(main.Menu(entry.parent)->actions().contains(action));
            // Every command reaches its handler; only separators and the menus themselves have none.
            EXPECT_EQ(main.HasHandler(entry.control), !action->isSeparator());
        }
    }
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Quorvia"));
}

// Checks each toolbar button and status-bar panel against MenuTable, then the toolbar's total
// action count, separators included.
TEST_F(ShellTest, ToolbarAndStatusBarStandAsTheTableSays)
{
    for (const ToolButtonEntry& entry : MenuTable::ToolButtons()) {
        SCOPED_TRACE(entry.index);
        QAction* button = main.ToolButton(entry.index);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isSeparator(), entry.separator);
        // A separator is expected to carry no tooltip whatever the table's tooltip column holds.
        EXPECT_EQ(button->toolTip(), entry.separator ? QString() : entry.toolTip);
        EXPECT_EQ(button->isVisible(), entry.visible);
        EXPECT_EQ(button->isEnabled(), entry.enabled);
    }
    EXPECT_EQ(main.Toolbar1()->actions().size(), 18);
    for (const PanelEntry& entry : MenuTable::Panels()) {
        QLabel* panel = main.Panel(entry.index);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->toolTip(), entry.toolTip);
        // An empty design text means the panel is filled while running, so only non-emptiness can
        // be checked.
        if (!entry.designText.isEmpty())
            EXPECT_EQ(panel->text(), entry.designText);
        else
            EXPECT_FALSE(panel->text().isEmpty());  // the date and the time
    }
}

TEST_F(ShellTest, FirstStartInAFreshFolderWritesNothing)
{
    // Taken before loading so the listing afterwards proves start-up created no file or folder.
    const QStringList before = FilesUnder(install.Root());
    main.MDIForm_Load();
    EXPECT_TRUE(context.gCurrentKpfFile.isEmpty());
    // With no recent list this separator stays hidden; the next test shows it once entries exist.
    EXPECT_FALSE(main.Action(QStringLiteral("mnuFileSep4"))->isVisible());
    EXPECT_TRUE(main.Poll().Enabled());
    // Start-up makes exactly these three route calls, in this order.
    EXPECT_EQ(routes.calls, (QStringList{"ShowProgramBrowser", "ShowStatusTable", "ShowSplash"}));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(main.Panel(2)->text(), QStringLiteral("OFFLINE"));
    EXPECT_EQ(FilesUnder(install.Root()), before);
    // Compared as canonical paths because the current path is reported resolved, while
    // install.Root() may not be.
    EXPECT_EQ(QDir::currentPath(), QDir(install.Root()).canonicalPath());
    EXPECT_EQ(main.HelpFile(), install.PathOf(QStringLiteral("Help/Tavlin5817.hlp")));
}

TEST_F(ShellTest, TheFirstSizeShowsTheDockedWindowsWholeWhereTheScreenAllowsIt)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // Room on the screen: the MDI area holds them whole, taller than it was made.
    routes.dockedWindowsSize = QSize(screen.width() / 2, std::max(screen.height() * 3 / 4, main.height()));
    main.ShowAtFirstSize();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_FALSE(main.isMaximized());
    // The viewport must hold the docked windows whole in both directions, not merely be near that
    // size.
    EXPECT_GE(main.MdiArea()->viewport()->width(), routes.dockedWindowsSize.width());
    EXPECT_GE(main.MdiArea()->viewport()->height(), routes.dockedWindowsSize.height());
    // Hidden again so the second ShowAtFirstSize starts from the same hidden state as the first.
    main.hide();

    // More than the screen holds: maximised.
    routes.dockedWindowsSize = screen;
    main.ShowAtFirstSize();
    EXPECT_TRUE(main.isMaximized());
}

TEST_F(ShellTest, StartUpShowsTheRecentListAndMakesAnExistingFirstEntryCurrent)
{
    install.Write(QStringLiteral("progs/Press.kpf"), "D\r\n");
    const QString press = install.PathOf(QStringLiteral("progs/Press.kpf"));
    install.Write(QStringLiteral("support/RQ5817.dat"),
                  (press + QStringLiteral("\r\n/gone/Old.kpf\r\n\r\n\r\n")).toLatin1());
    main.MDIForm_Load();
    EXPECT_EQ(context.gCurrentKpfFile, press);
    EXPECT_TRUE(main.Action(QStringLiteral("mnuFileSep4"))->isVisible());
    // Captions are "&" plus the slot index plus one, a space, then the path: slot 1 gets "&2
    // /gone/Old.kpf".
    EXPECT_EQ(main.Action(QStringLiteral("mnuFileList(0)"))->text(), QStringLiteral("&1 ") + press);
    EXPECT_EQ(main.Action(QStringLiteral("mnuFileList(1)"))->text(), QStringLiteral("&2 /gone/Old.kpf"));
    // A missing program is still listed; only the first entry is tested for existence before
    // becoming current.
    EXPECT_TRUE(main.Action(QStringLiteral("mnuFileList(1)"))->isVisible());
    EXPECT_FALSE(main.Action(QStringLiteral("mnuFileList(2)"))->isVisible());
}

TEST_F(ShellTest, ADeletedFirstEntryIsShownButNotMadeCurrent)
{
    install.Write(QStringLiteral("support/RQ5817.dat"), "/gone/Press.kpf\r\n");
    main.MDIForm_Load();
    EXPECT_TRUE(context.gCurrentKpfFile.isEmpty());
    EXPECT_TRUE(main.Action(QStringLiteral("mnuFileList(0)"))->isVisible());
}

TEST_F(ShellTest, ADamagedRecentListStillStartsEverything)
{
    // Binary bytes followed by 50000 bell bytes: loading must neither stop nor raise a box.
    install.Write(QStringLiteral("support/RQ5817.dat"), QByteArray("\x00\x01\xff\xfe", 4) + QByteArray(50000, '\x07'));
    main.MDIForm_Load();
    EXPECT_TRUE(main.Poll().Enabled());
    EXPECT_EQ(routes.calls, (QStringList{"ShowProgramBrowser", "ShowStatusTable", "ShowSplash"}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ShellTest, AFailedStartUpStepIsReportedAndTheRestStillRun)
{
    // With the folder gone, changing into it fails; that failure must cost one box and nothing
    // else.
    ASSERT_TRUE(QDir(install.Root()).removeRecursively());  // the install folder cannot become current
    boxes.Answer(BoxAnswer::Ok);
    main.MDIForm_Load();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("App Activate"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
    // The box text opens with the error number and a blank line before the reason.
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = 76\r\n\r\n")));
    EXPECT_TRUE(main.Poll().Enabled());
    // The steps after the failed one still enable the poll and make all three route calls.
    EXPECT_EQ(routes.calls, (QStringList{"ShowProgramBrowser", "ShowStatusTable", "ShowSplash"}));
}

TEST_F(ShellTest, ShutDownClosesTheLinkThenWritesTheList)
{
    main.MDIForm_Load();
    // Going on-line opens the port and, per the comment below, creates the support folder as
    // "Support".
    main.mnuViewOnline_Click();
    ASSERT_TRUE(context.gRSComm.OnlineMode);
    // The comma forces the path to be written quoted, as the expected file content shows.
    context.gCurrentKpfFile = QStringLiteral("/p/a,b.kpf");
    main.UpdateRecentFile();
    // Cleared so the only bytes checked below are the ones sent while shutting down.
    port.ClearWritten();
    // The browser goes last: by then the link is closed and the list is on disk.
    bool closedAndWrittenBeforeBrowser = false;
    // Runs inside the browser's unload, so it records whether the port was already closed and the
    // list already on disk at that moment.
    routes.onUnloadBrowser = [&] {
        closedAndWrittenBeforeBrowser = !port.IsOpen() && install.Exists(QStringLiteral("Support/RQ5817.dat"));
    };
    routes.calls.clear();
    main.mnuFileExit_Click();
    EXPECT_TRUE(context.gMDIQueryUnload);
    EXPECT_FALSE(port.IsOpen());
    // Closing the link sends one 0xFF byte and nothing else.
    EXPECT_EQ(port.Written(), (std::vector<int>{0xFF}));  // the closing attention byte
    // Going on-line made the support folder as "Support"; the list joins the port settings there.
    EXPECT_EQ(install.Read(QStringLiteral("Support/RQ5817.dat")), QByteArray("\"/p/a,b.kpf\"\r\n\r\n\r\n\r\n"));
    EXPECT_FALSE(install.Exists(QStringLiteral("support")));
    // Exit closes the window as well, yet the browser is unloaded only once.
    EXPECT_EQ(routes.calls, QStringList{"UnloadProgramBrowser"});  // once, though the window then closes too
    EXPECT_TRUE(closedAndWrittenBeforeBrowser);
    EXPECT_FALSE(main.Poll().Running());
}

TEST_F(ShellTest, TheListGoesIntoASupportFolderMadeAfterStartUpInOtherLetterCase)
{
    main.MDIForm_Load();
    // Made after start-up with a capital S; the list must follow it rather than create a
    // lower-case twin.
    QDir().mkpath(install.PathOf(QStringLiteral("Support")));  // as going on-line or the comm-port window makes it
    context.gCurrentKpfFile = QStringLiteral("/p/a.kpf");
    main.UpdateRecentFile();
    main.mnuFileExit_Click();
    // Exactly the one folder and the one file, so no "support" folder appears beside "Support".
    EXPECT_EQ(FilesUnder(install.Root()), (QStringList{"Support", "Support/RQ5817.dat"}));
}

TEST_F(ShellTest, AnUnwritableSupportFolderLosesTheListWithABox)
{
    main.MDIForm_Load();
    context.gCurrentKpfFile = QStringLiteral("/p/a.kpf");
    main.UpdateRecentFile();
    // A folder standing where the file should be makes the write fail with EISDIR.
    QDir().mkpath(install.PathOf(QStringLiteral("support/RQ5817.dat")));  // a folder where the file should be
    boxes.Answer(BoxAnswer::Ok);
    // Closing the window reaches the same shut-down path as File Exit, so the query flag is set
    // here too.
    main.close();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Recent Program List"));
    // Text layout: "Error Number = ", the errno value, a blank line, the reason, then a colon and
    // the path.
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Error Number = %1\r\n\r\nIs a directory: %2")
                                     .arg(EISDIR)
                                     .arg(install.PathOf(QStringLiteral("support/RQ5817.dat"))));
    EXPECT_TRUE(context.gMDIQueryUnload);
}

TEST_F(ShellTest, TheListsBoxNamesEveryProgramItCouldNotKeep)
{
    main.MDIForm_Load();
    // The list holds newest first, so after these three updates it reads c, kept, a.
    for (const QString& path : {QStringLiteral("/p/a\nb.kpf"), QStringLiteral("/p/kept.kpf"), QStringLiteral("/p/c\rd.kpf")}) {
        context.gCurrentKpfFile = path;
        main.UpdateRecentFile();
    }
    boxes.Answer(BoxAnswer::Ok);
    main.mnuFileExit_Click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Recent Program List"));
    // Paths holding CR or LF cannot fit a line-based file; they are named once, in list order,
    // under EINVAL.
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("Error Number = %1\r\n\r\nInvalid argument: /p/c\rd.kpf, /p/a\nb.kpf").arg(EINVAL));
    // Each rejected path becomes an empty line in its own slot, so kept.kpf stays second and the
    // file still has four lines.
    EXPECT_EQ(install.Read(QStringLiteral("support/RQ5817.dat")), QByteArray("\r\n/p/kept.kpf\r\n\r\n\r\n"));
}

TEST_F(ShellTest, UnloadWithoutTheQueryStepKeepsTheWindow)
{
    bool cancel = false;
    // Without the query step having run, unloading is refused through the cancel flag.
    main.MDIForm_Unload(cancel);
    EXPECT_TRUE(cancel);
}

TEST_F(ShellTest, RecentItemsFollowTheCurrentProgram)
{
    install.Write(QStringLiteral("p/a.kpf"), "D");
    main.MDIForm_Load();
    context.gCurrentKpfFile = install.PathOf(QStringLiteral("p/a.kpf"));
    main.UpdateRecentFile();
    // One update fills one slot, so slot 0 shows and slot 1 stays hidden.
    EXPECT_TRUE(main.Action(QStringLiteral("mnuFileList(0)"))->isVisible());
    EXPECT_FALSE(main.Action(QStringLiteral("mnuFileList(1)"))->isVisible());
    context.gCurrentKpfFile.clear();
    // Clicking a recent item makes its path current again even after the current file was cleared.
    main.mnuFileList_Click(0);
    EXPECT_EQ(context.gCurrentKpfFile, install.PathOf(QStringLiteral("p/a.kpf")));
    // mid(3) skips the three start-up calls; the click then spawns the program and refreshes the
    // browser's file list.
    EXPECT_EQ(routes.calls.mid(3), (QStringList{QStringLiteral("SpawnRequest 0 ") + context.gCurrentKpfFile,
                                                QStringLiteral("RefreshFileList ") + context.gCurrentKpfFile}));
}

TEST_F(ShellTest, AnItemWhoseEntryBecameEmptyIsHidden)
{
    // Slots read a, (empty), b, (empty), so slot 2 holds b and shows.
    install.Write(QStringLiteral("support/RQ5817.dat"), "/p/a.kpf\r\n\r\n/p/b.kpf\r\n\r\n");
    main.MDIForm_Load();
    ASSERT_TRUE(main.Action(QStringLiteral("mnuFileList(2)"))->isVisible());
    context.gCurrentKpfFile = QStringLiteral("/p/c.kpf");
    // The newest entry pushes every slot down one and the last empty slot drops off.
    main.UpdateRecentFile();  // the list is now c, a, (empty), b
    const struct {
        int item;
        const char* caption;  // nullptr: hidden
    } cases[] = {{0, "&1 /p/c.kpf"}, {1, "&2 /p/a.kpf"}, {2, nullptr}, {3, "&4 /p/b.kpf"}};
    for (const auto& c : cases) {
        QAction* item = main.Action(QStringLiteral("mnuFileList(%1)").arg(c.item));
        EXPECT_EQ(item->isVisible(), c.caption != nullptr) << c.item;
        if (c.caption) {
            EXPECT_EQ(item->text(), QString::fromLatin1(c.caption)) << c.item;
        }
    }
}

TEST_F(ShellTest, OnlineAndOfflineFromTheViewMenuAndTheModePanel)
{
    main.mnuViewOnline_Click();
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(main.Panel(2)->text(), QStringLiteral("ONLINE"));
    EXPECT_TRUE(main.Action(QStringLiteral("mnuViewOnline"))->isChecked());
    EXPECT_FALSE(main.Action(QStringLiteral("mnuViewOffline"))->isChecked());

    // Only panel 2 toggles the mode; double-clicking panels 1, 3 and 4 must leave the link
    // on-line.
    for (int panel : {1, 3, 4})
        main.sbrMain_PanelDblClick(panel);
    EXPECT_TRUE(context.gRSComm.OnlineMode);

    main.sbrMain_PanelDblClick(2);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(main.Panel(2)->text(), QStringLiteral("OFFLINE"));
    EXPECT_TRUE(main.Action(QStringLiteral("mnuViewOffline"))->isChecked());

    context.gRSComm.CommError = true;
    // Toggling while a comm error is flagged still goes on-line and clears the flag.
    main.sbrMain_PanelDblClick(2);  // going on-line clears the error
    EXPECT_TRUE(port.IsOpen());
    EXPECT_FALSE(context.gRSComm.CommError);
}

TEST_F(ShellTest, FileListPopupFollowsTheSelectedProgramsBoard)
{
    install.Write(QStringLiteral("p/pls.kpf"), "E\r\n");
    install.Write(QStringLiteral("p/plc.kpf"), "D\r\n");
    routes.browserFolder = install.PathOf(QStringLiteral("p"));
    // Set to the value of the plc file, so if it were read the pls case would fail.
    context.gRSComm.TargetboardType = 'D';  // the board code chosen elsewhere does not count
    const struct {
        const char* file;
        bool pls;
    } cases[] = {{"pls.kpf", true}, {"plc.kpf", false}};
    for (const auto& c : cases) {
        routes.browserFile = QString::fromLatin1(c.file);
        // Emitting aboutToShow runs the popup's handler without opening the menu.
        emit main.Menu(QStringLiteral("mnuFileListPopup"))->aboutToShow();
        EXPECT_EQ(OwnEnabled(main.Action(QStringLiteral("mnuFileListPopupDownloadToPLS"))), c.pls) << c.file;
        EXPECT_EQ(OwnEnabled(main.Action(QStringLiteral("mnuFileListPopupUploadFromPLS"))), c.pls);
        EXPECT_EQ(OwnEnabled(main.Action(QStringLiteral("mnuFileListPopupDownloadProg"))), !c.pls);
        EXPECT_EQ(OwnEnabled(main.Action(QStringLiteral("mnuFileListPopupCompile"))), !c.pls);
        EXPECT_EQ(OwnEnabled(main.Action(QStringLiteral("mnuFileListPopupSearch"))), !c.pls);
        // Choosing from the browser also makes the selected file current.
        EXPECT_TRUE(context.gCurrentKpfFile.endsWith(QString::fromLatin1(c.file)));
    }
}

TEST_F(ShellTest, ToolbarTransfersFollowTheSelectedProgramsBoard)
{
    // The two files differ only in their first line, which decides which route each button takes.
    install.Write(QStringLiteral("p/pls.kpf"), "7\r\n");
    install.Write(QStringLiteral("p/plc.kpf"), "4\r\n");
    routes.browserFolder = install.PathOf(QStringLiteral("p"));
    const struct {
        const char* file;
        int button;
        const char* call;
    } cases[] = {
        {"pls.kpf", 9, "DownloadToPLS 0"},     {"plc.kpf", 9, "DownloadProgram 0"},
        {"pls.kpf", 10, "UploadFromPLS 0"},    {"plc.kpf", 10, "TransferBoardData 2 0"},
        {"pls.kpf", 11, "DownloadToPLS 0"},    {"plc.kpf", 11, "TransferBoardData 1 0"},
    };
    // Buttons 9, 10 and 11 each go to one route per board; button 11 on the pls file takes the
    // same route as button 9.
    for (const auto& c : cases) {
        routes.browserFile = QString::fromLatin1(c.file);
        routes.calls.clear();
        main.Toolbar1_ButtonClick(c.button);
        EXPECT_EQ(routes.calls, QStringList{QString::fromLatin1(c.call)}) << c.file << " " << c.button;
    }
    // No transfer here leaves the upload flag set.
    EXPECT_FALSE(context.gRSComm.InUploadMode);
}

TEST_F(ShellTest, ToolbarPrintActsOnlyOnAnOpenWindow)
{
    const struct {
        int activeChild;
        bool open;
        const char* call;
    } cases[] = {
        {1, true, "PrintStatusTable"}, {1, false, "SpawnRequest 4 "}, {2, true, "PrintResults"},
        {3, true, "PrintTrendData"},   {3, false, "SpawnRequest 4 "}, {0, true, "SpawnRequest 4 "},
    };
    for (const auto& c : cases) {
        context.gActiveChild = c.activeChild;
        // All three windows are opened or closed together, so only the active child decides which
        // one prints.
        routes.statusTableVisible = routes.resultsVisible = routes.trendingVisible = c.open;
        routes.calls.clear();
        main.Toolbar1_ButtonClick(4);
        // With nothing open to print, or no child active, button 4 falls back to a spawn request;
        // its path is empty, hence the trailing space.
        EXPECT_EQ(routes.calls, QStringList{QString::fromLatin1(c.call)}) << c.activeChild;
    }
}

TEST_F(ShellTest, EditCopyTakesTheTrendCellsWhenOnlyTrendingIsOpen)
{
    routes.trendingVisible = true;
    main.Action(QStringLiteral("mnuEditCopy"))->trigger();
    // The cells come from the fixture's trending window and are copied tab-separated.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1\t2"));
}

TEST_F(ShellTest, CompileErrorsWithoutAnErrorFileSaySo)
{
    install.Write(QStringLiteral("p/Press.kpf"), "D");
    routes.chosenProgram = install.PathOf(QStringLiteral("p/Press.kpf"));
    boxes.Answer(BoxAnswer::Ok);
    // The error file is looked up beside the chosen program, so without one the box is all that
    // happens.
    main.Action(QStringLiteral("mnuViewCompileErrors"))->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("View Errors"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Error File Does Not Exist"));

    // An upper-case name beside Press.kpf is found for it.
    install.Write(QStringLiteral("p/PRESS.ERR"), "x");
    main.Action(QStringLiteral("mnuViewCompileErrors"))->trigger();
    // The first trigger routed nothing, so this one call is all the list holds.
    EXPECT_EQ(routes.calls, QStringList{"DisplayResults 0"});
}

TEST_F(ShellTest, StatusTableMenuItemsHideCopyAgainAndRoute)
{
    // Shown by hand so the trigger can be seen hiding them.
    main.Action(QStringLiteral("mnuStatusTableItem(0)"))->setVisible(true);
    main.Action(QStringLiteral("mnuStatusTableItem(1)"))->setVisible(true);
    main.Action(QStringLiteral("mnuStatusTableItem(6)"))->trigger();
    EXPECT_FALSE(main.Action(QStringLiteral("mnuStatusTableItem(0)"))->isVisible());
    EXPECT_FALSE(main.Action(QStringLiteral("mnuStatusTableItem(1)"))->isVisible());
    EXPECT_EQ(routes.calls, QStringList{"StatusTableItem 6"});
}

// The four actions that belong with the status table are shown or hidden as one group.
TEST_F(ShellTest, StatusTableItemsComeAndGoTogether)
{
    const QStringList items{"mnuFilePrintStatusTable", "mnuStatusTable", "mnuEditCopy", "mnuEditSep1"};
    main.ShowStatusTableItems(true);
    for (const QString& item : items)
        EXPECT_TRUE(main.Action(item)->isVisible()) << item.toStdString();
    main.ShowStatusTableItems(false);
    for (const QString& item : items)
        EXPECT_FALSE(main.Action(item)->isVisible()) << item.toStdString();
}

TEST_F(ShellTest, HelpTopicsShowsABoxAndStartsNothing)
{
    main.MDIForm_Load();
    const struct {
        bool present;
        const char* reason;
    } cases[] = {
        {false, "The file does not exist."},
        {true, "No program on this system shows this kind of help file."},
    };
    for (const auto& c : cases) {
        if (c.present)
            install.Write(QStringLiteral("Help/Tavlin5817.hlp"), "?_\x03");
        // Cleared each round so the count of one covers only this click.
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        main.mnuHelpTopics_Click();
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.present;
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Help Topics"));
        EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("Tavlin5817.hlp")));
        // The box names the file and ends with the reason matching the case.
        EXPECT_TRUE(boxes.Last().text.endsWith(QString::fromLatin1(c.reason))) << c.present;
    }
}

TEST_F(ShellTest, TheDatePanelShowsTheClocksDateAndFollowsItOverMidnight)
{
    QTimer* panelClock = main.findChild<QTimer*>(QStringLiteral("tmrClock"));
    ASSERT_NE(panelClock, nullptr);
    // The default locale formats the expected text, so the check holds under any locale.
    const QLocale locale;
    clock.SetDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC));
    // The slot is invoked directly so the test does not wait for the timer.
    QMetaObject::invokeMethod(panelClock, "timeout");
    EXPECT_EQ(main.Panel(3)->text(), locale.toString(QDate(2024, 2, 29), QLocale::ShortFormat));
    EXPECT_EQ(main.Panel(4)->text(), locale.toString(QTime(23, 59, 59), QLocale::ShortFormat));

    // One second from 23:59:59 on 29 February 2024 reaches 00:00 on 1 March, so both panels must
    // change.
    clock.Advance(1000);
    QMetaObject::invokeMethod(panelClock, "timeout");
    EXPECT_EQ(main.Panel(3)->text(), locale.toString(QDate(2024, 3, 1), QLocale::ShortFormat));
    EXPECT_EQ(main.Panel(4)->text(), locale.toString(QTime(0, 0), QLocale::ShortFormat));
}

// A window outside the shell has only the context: the main window's menus, toolbar, MDI area and
// recent list, the poll, the progress window and the routes are all reached from there.
TEST_F(ShellTest, TheContextLeadsToTheMainWindowThePollTheProgressWindowAndTheRoutes)
{
    ASSERT_NE(context.mainWindow, nullptr);
    ASSERT_EQ(context.routes, &routes);
    ASSERT_EQ(context.poll, &main.Poll());
    ASSERT_EQ(context.waitDisplay, &main.WaitDisplay());
    MainWindowHooks& shell = *context.mainWindow;

    shell.ShowStatusTableItems(true);
    EXPECT_TRUE(main.Action(QStringLiteral("mnuStatusTable"))->isVisible());
    EXPECT_EQ(shell.Action(QStringLiteral("mnuEditCopy")), main.Action(QStringLiteral("mnuEditCopy")));
    EXPECT_EQ(shell.Menu(QStringLiteral("mnuTrendingPopup")), main.Menu(QStringLiteral("mnuTrendingPopup")));
    EXPECT_EQ(shell.ToolButton(13), main.ToolButton(13));
    EXPECT_EQ(shell.MdiArea(), main.MdiArea());

    context.gCurrentKpfFile = QStringLiteral("/p/Press.kpf");
    shell.UpdateRecentFile();
    EXPECT_EQ(main.Action(QStringLiteral("mnuFileList(0)"))->text(), QStringLiteral("&1 /p/Press.kpf"));

    // The link's shared procedures take it as their shell.
    context.gRSComm.OnlineMode = true;
    Utilities::UpdateCommMode(context.gRSComm, context.gMSComm, context.mainWindow);
    EXPECT_EQ(main.Panel(2)->text(), QStringLiteral("ONLINE"));

    // Enabled first so the poll has a running state for the suspension to interrupt and restore.
    main.Poll().Enable(true);
    {
        // While this object lives the poll is suspended and stopped; leaving the scope resumes it.
        const PollSuspension work(context.poll);
        EXPECT_TRUE(context.poll->PollSuspended());
        EXPECT_FALSE(main.Poll().Running());
    }
    EXPECT_TRUE(main.Poll().Running());

    // A context that outlives its main window keeps nothing that pointed into it.
    AppContext other{install.Folder(), clock, boxes, port};
    {
        // Building a window fills the other context's pointers; destroying it must empty all four.
        frmMDIMain window(other, routes);
        EXPECT_EQ(other.mainWindow, static_cast<MainWindowHooks*>(&window));
    }
    EXPECT_EQ(other.mainWindow, nullptr);
    EXPECT_EQ(other.routes, nullptr);
    EXPECT_EQ(other.poll, nullptr);
    EXPECT_EQ(other.waitDisplay, nullptr);
}

}  // namespace
