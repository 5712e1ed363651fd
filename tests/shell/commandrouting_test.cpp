// The menus and the toolbar reach the windows only through the routes, and the commands that
// other windows call work whatever state their menu items are in.
#include "shell/frmabout.h"
#include "shell/frmcopyfile.h"
#include "shell/frmnewfile.h"
#include "shell/frmviewresults.h"
#include "shell/menutable.h"
#include "shell/routes.h"
#include "tests/support/nextmodal.h"
#include "tests/support/shellfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>

namespace {

// Triggers an item as the user would, with it shown and enabled for the moment.
void TriggerShown(QAction* action)
{
    // QAction::trigger does nothing for a disabled item, as the disabled-items test below asserts.
    // So the item's state is saved, forced to shown and enabled for the trigger, and put back
    // afterwards. Without the restore, a later case would find an item enabled that the main
    // window had disabled.
    const bool visible = action->isVisible();
    const bool enabled = action->isEnabled();
    action->setVisible(true);
    action->setEnabled(true);
    action->trigger();
    action->setVisible(visible);
    action->setEnabled(enabled);
}

// Every test gets two programs on disk in folder p, with the browser pointing at that folder and
// at plc.kpf. The current program is a path that is never created, so expected calls tell the
// browser's install path apart from the current one, which is passed on verbatim.
class RoutingTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The two files differ only in their first line, and the variable documentation test
        // relies on that: plc.kpf opens the viewer, while pls.kpf brings up the PLS box.
        install.Write(QStringLiteral("p/plc.kpf"), "D\r\n");
        install.Write(QStringLiteral("p/pls.kpf"), "E\r\n");
        routes.browserFolder = install.PathOf(QStringLiteral("p"));
        routes.browserFile = QStringLiteral("plc.kpf");
        context.gCurrentKpfFile = QStringLiteral("/cur/Press.kpf");
    }
};

// Each item is triggered and the whole list of recorded calls is compared in order, so an extra or
// missing call fails as well as a wrong one. For example, Open records SpawnRequest 0 and then a
// refresh, Compile records 3 and Print Program 4, all with the current program. System
// Configuration records 2 with the browser's selection. Main-menu and file-list popup versions of
// a command differ in their last argument, 1 against 0.
TEST_F(RoutingTest, MenuItemsOfWindowsNotHereStillReachTheirRoutes)
{
    const struct {
        const char* control;
        QStringList calls;
    } cases[] = {
        {"mnuFileNew", {"ShowNewProgramDialog"}},
        {"mnuFileOpen", {"SpawnRequest 0 /cur/Press.kpf", "RefreshFileList /cur/Press.kpf"}},
        {"mnuFileSaveAs", {"ShowSaveAs"}},
        {"mnuFileDelete", {"DeleteProgram 1"}},
        {"mnuFileRename", {"RenameProgram 1"}},
        {"mnuFileCompile", {"SpawnRequest 3 /cur/Press.kpf"}},
        {"mnuFileDownloadProgram", {"DownloadProgram 1"}},
        {"mnuFileDownloadData", {"TransferBoardData 1 1"}},
        {"mnuFileDownloadFile", {"DownloadDataFile"}},
        {"mnuFileDownloadToPLS", {"DownloadToPLS 1"}},
        {"mnuFileUploadData", {"TransferBoardData 2 1"}},
        {"mnuFileUploadProgram", {"UploadProgram"}},
        {"mnuFileUploadFromPLS", {"UploadFromPLS 1"}},
        {"mnuFilePrintStatusTable", {"PrintStatusTable"}},
        {"mnuFilePrintResults", {"PrintResults"}},
        {"mnuFilePrintTrendData", {"PrintTrendData"}},
        {"mnuFilePrintProgram", {"SpawnRequest 4 /cur/Press.kpf"}},
        {"mnuEditSysConfig", {"SpawnRequest 2 " + install.PathOf(QStringLiteral("p/plc.kpf")),
                              "RefreshFileList " + install.PathOf(QStringLiteral("p/plc.kpf"))}},
        {"mnuViewTargetBoardStatus", {"ShowTargetBoardInterface 1"}},
        {"mnuViewSearchResults", {"DisplayResults 2"}},
        {"mnuStatusTableItem(0)", {"StatusTableCopyClip"}},
        {"mnuStatusTableItem(4)", {"StatusTableItem 4"}},
        {"mnuStatusTableItem(6)", {"StatusTableItem 6"}},
        {"mnuStatusTableItem(7)", {"StatusTableItem 7"}},
        {"mnuStatusTableItem(9)", {"StatusTableItem 9"}},
        {"mnuStatusTableItem(10)", {"StatusTableItem 10"}},
        {"mnuToolsSearch", {"SearchProgram 0 1"}},
        {"mnuToolsStatusTable", {"ShowStatusTable"}},
        {"mnuToolsOnlineMon", {"MonitorProgramOnline"}},
        {"mnuToolsTrending", {"ShowTrending"}},
        {"mnuToolsPLSProgramming", {"ShowTiming"}},
        {"mnuHelpAbout", {"ShowAbout"}},
        {"mnuTrendingPopupOpen", {"OpenTrendData"}},
        {"mnuTrendingPopupSave", {"SaveTendData"}},
        {"mnuTrendingPopupPrint", {"PrintTrendData"}},
        {"mnuFileListPopupOpen", {"SpawnRequest 0 /cur/Press.kpf"}},
        {"mnuFileListPopupSaveAs", {"ShowSaveAs"}},
        {"mnuFileListPopupCompile", {"SpawnRequest 3 /cur/Press.kpf"}},
        {"mnuFileListPopupSearch", {"SearchProgram 0 1"}},
        {"mnuFileListPopupDownloadProg", {"DownloadProgram 0"}},
        {"mnuFileListPopupDownloadToPLS", {"DownloadToPLS 0"}},
        {"mnuFileListPopupUploadFromPLS", {"UploadFromPLS 0"}},
        {"mnuFileListPopupDelete", {"DeleteProgram 0"}},
        {"mnuFileListPopupRename", {"RenameProgram 0"}},
        {"mnuFileListPopupPrint", {"SpawnRequest 4 /cur/Press.kpf"}},
    };
    // Clearing before each case keeps each list to one item's calls; the control name in the
    // failure message identifies the failing row.
    for (const auto& c : cases) {
        routes.calls.clear();
        TriggerShown(main.Action(QString::fromLatin1(c.control)));
        EXPECT_EQ(routes.calls, c.calls) << c.control;
    }
}

// Buttons are addressed by index; button 18 records ShowTargetBoardInterface with 0 where the menu
// item records 1.
TEST_F(RoutingTest, ToolbarButtonsOfWindowsNotHereStillReachTheirRoutes)
{
    const QString selected = install.PathOf(QStringLiteral("p/plc.kpf"));
    const struct {
        int button;
        QStringList calls;
    } cases[] = {
        {2, {"ShowNewProgramDialog"}},
        {3, {"SpawnRequest 0 /cur/Press.kpf"}},
        {6, {"SearchProgram 0 1"}},
        {7, {"DisplayResults 2"}},
        {13, {"MonitorProgramOnline"}},
        {14, {"ShowStatusTable"}},
        {15, {"ShowTrending"}},
        {16, {"ShowTiming"}},
        {18, {"ShowTargetBoardInterface 0"}},
    };
    for (const auto& c : cases) {
        // Reset on each pass because the buttons that act on the browser's selection overwrite the
        // current program; otherwise a later case such as button 3 could record the selection
        // instead of /cur/Press.kpf.
        context.gCurrentKpfFile = QStringLiteral("/cur/Press.kpf");
        routes.calls.clear();
        TriggerShown(main.ToolButton(c.button));
        EXPECT_EQ(routes.calls, c.calls) << c.button;
    }
    // The buttons that act on the browser's selection make it the current program first.
    EXPECT_EQ(context.gCurrentKpfFile, selected);
}

// Each item is shown but disabled, and a trigger must reach no route. The handler is then called
// through its member pointer and must still reach its route. Only the first call is compared
// because a handler may record more, as Open does with RefreshFileList in the first test.
TEST_F(RoutingTest, CommandsOtherWindowsCallWorkWithTheirItemsDisabled)
{
    const struct {
        const char* control;
        void (frmMDIMain::*handler)();
        const char* call;
    } cases[] = {
        {"mnuFileNew", &frmMDIMain::mnuFileNew_Click, "ShowNewProgramDialog"},
        {"mnuFileOpen", &frmMDIMain::mnuFileOpen_Click, "SpawnRequest 0 /cur/Press.kpf"},
        {"mnuFileDownloadProgram", &frmMDIMain::mnuFileDownloadProgram_Click, "DownloadProgram 1"},
        {"mnuFileDownloadData", &frmMDIMain::mnuFileDownloadData_Click, "TransferBoardData 1 1"},
        {"mnuFileUploadData", &frmMDIMain::mnuFileUploadData_Click, "TransferBoardData 2 1"},
        {"mnuToolsStatusTable", &frmMDIMain::mnuToolsStatusTable_Click, "ShowStatusTable"},
        {"mnuToolsOnlineMon", &frmMDIMain::mnuToolsOnlineMon_Click, "MonitorProgramOnline"},
        {"mnuViewTargetBoardStatus", &frmMDIMain::mnuViewTargetBoardStatus_Click, "ShowTargetBoardInterface 1"},
        {"mnuToolsSearch", &frmMDIMain::mnuToolsSearch_Click, "SearchProgram 0 1"},
        {"mnuFileListPopupOpen", &frmMDIMain::mnuFileListPopupOpen_Click, "SpawnRequest 0 /cur/Press.kpf"},
        {"mnuFileListPopupDelete", &frmMDIMain::mnuFileListPopupDelete_Click, "DeleteProgram 0"},
    };
    for (const auto& c : cases) {
        QAction* item = main.Action(QString::fromLatin1(c.control));
        item->setVisible(true);
        item->setEnabled(false);
        routes.calls.clear();
        item->trigger();
        ASSERT_TRUE(routes.calls.isEmpty()) << c.control;  // the item itself does nothing now
        (main.*c.handler)();
        // ASSERT rather than EXPECT, so first() is never taken on an empty list.
        ASSERT_FALSE(routes.calls.isEmpty()) << c.control;
        EXPECT_EQ(routes.calls.first(), QString::fromLatin1(c.call)) << c.control;
    }

    // Find is hidden and disabled for the whole run, and still searches when called.
    routes.statusTableVisible = true;
    routes.calls.clear();
    // Item 2 of the status table is Find; the table is marked visible because with it closed Find
    // records nothing, as the table closed case of the next test shows.
    main.mnuStatusTableItem_Click(2);
    EXPECT_EQ(routes.calls, QStringList{"SearchProgram 1 1"});
}

// From the cases, SearchProgram's first argument is 0 when the table's program exists as a file,
// and 1 when it is empty, missing or a folder. The second argument is 0 for a row address such as
// B100, and 1 for a single letter or an empty address. The table's program is current only while
// the search runs.
TEST_F(RoutingTest, StatusTableFindSearchesTheTablesOwnProgramAndKeepsTheCurrentOne)
{
    install.Write(QStringLiteral("t/Table.kpf"), "D\r\n");
    const QString own = install.PathOf(QStringLiteral("t/Table.kpf"));
    const struct {
        const char* name;
        bool tableVisible;
        QString tableProgram;
        const char* address;
        QStringList calls;
        QString searched;  // the current program while the search runs
    } cases[] = {
        {"table closed", false, own, "B100", {}, {}},
        {"own program, an address in the row", true, own, "B100", {"SearchProgram 0 0"}, own},
        {"own program, a one-letter row", true, own, "B", {"SearchProgram 0 1"}, own},
        {"no own program", true, QString(), "B100", {"SearchProgram 1 0"}, "/cur/Press.kpf"},
        {"own program gone from disk", true, install.PathOf(QStringLiteral("t/Gone.kpf")), "", {"SearchProgram 1 1"},
         "/cur/Press.kpf"},
        {"own program is a folder", true, install.PathOf(QStringLiteral("t")), "", {"SearchProgram 1 1"},
         "/cur/Press.kpf"},
    };
    for (const auto& c : cases) {
        routes.statusTableVisible = c.tableVisible;
        routes.statusTableProgram = c.tableProgram;
        routes.statusTableAddress = QString::fromLatin1(c.address);
        QString searched;
        // Captures the current program at the moment the search runs; in the table closed case no
        // search happens and it stays empty, as expected.
        routes.onSearch = [&] { searched = context.gCurrentKpfFile; };
        routes.calls.clear();
        TriggerShown(main.Action(QStringLiteral("mnuStatusTableItem(2)")));
        EXPECT_EQ(routes.calls, c.calls) << c.name;
        EXPECT_EQ(searched, c.searched) << c.name;
        EXPECT_EQ(context.gCurrentKpfFile, QStringLiteral("/cur/Press.kpf")) << c.name;
    }
}

// The test has three runs: a cancelled file choice does nothing, a controller program opens the
// viewer, and a PLS program only shows a box.
TEST_F(RoutingTest, VariableDocumentationOpensTheViewerOnlyForAControllerProgram)
{
    routes.chosenProgram.clear();  // the file dialog cancelled
    TriggerShown(main.Action(QStringLiteral("mnuEditVarDoc")));
    EXPECT_TRUE(routes.calls.isEmpty());
    EXPECT_TRUE(boxes.Boxes().empty());

    routes.chosenProgram = install.PathOf(QStringLiteral("p/plc.kpf"));
    TriggerShown(main.Action(QStringLiteral("mnuEditVarDoc")));
    EXPECT_EQ(routes.calls, QStringList{"InitializeVar "});  // no base path is ever set

    routes.calls.clear();
    routes.chosenProgram = install.PathOf(QStringLiteral("p/pls.kpf"));
    // The PLS program brings up a box, so its answer is scripted before the trigger.
    boxes.Answer(BoxAnswer::Ok);
    TriggerShown(main.Action(QStringLiteral("mnuEditVarDoc")));
    EXPECT_TRUE(routes.calls.isEmpty());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("PLS Target Board"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Select FILE - OPEN to Edit PLS Documentation."));
}

// With newProgramMade set, the dialog reports a program made. The window then records the
// folder-list change and a file-list refresh at the current program, and puts that program at
// entry 0 of Recent().
TEST_F(RoutingTest, FileNewThatMadeAProgramListsAndSelectsIt)
{
    routes.newProgramMade = true;
    context.gCurrentKpfFile = install.PathOf(QStringLiteral("p/plc.kpf"));
    // This is triggered directly, not through TriggerShown, so the button must already be enabled
    // for any call to be recorded.
    main.ToolButton(2)->trigger();
    EXPECT_EQ(routes.calls, (QStringList{"ShowNewProgramDialog", "dirDirList_Change",
                                         "RefreshFileList " + context.gCurrentKpfFile}));
    EXPECT_EQ(main.Recent().Entry(0), context.gCurrentKpfFile);
}

// With the program's own routes, the items of windows that are not there yet change nothing the
// user can see: no box, no window.
TEST_F(RoutingTest, WithTheProgramsRoutesTheItemsOfMissingWindowsDoNothing)
{
    // The program's own Routes replace the recording ones, so each item reaches the real code
    // behind it; jobs are registered once the window is built on these routes.
    Routes programRoutes(context);
    frmMDIMain window(context, programRoutes);
    programRoutes.RegisterJobs();
    // Opening the status table and trending is left out, so that their items find no window.
    const QStringList built{"mnuFileExit", "mnuEditCommPort", "mnuHelpTopics", "mnuViewOnline", "mnuViewOffline",
                            "mnuFileNew", "mnuViewSearchResults", "mnuHelpAbout", "mnuViewTargetBoardStatus",
                            "mnuToolsStatusTable", "mnuToolsTrending", "mnuToolsPLSProgramming",
                            // the file and transfer commands that open a dialog first
                            "mnuFileSaveAs", "mnuFileListPopupSaveAs", "mnuFileDelete", "mnuFileRename",
                            "mnuFileDownloadProgram", "mnuFileDownloadData", "mnuFileDownloadFile",
                            "mnuFileDownloadToPLS", "mnuFileUploadData", "mnuFileUploadProgram",
                            "mnuFileUploadFromPLS", "mnuViewCompileErrors", "mnuEditVarDoc"};
    // New, View Results, Status Table, Trend, PLS Timing, Target Board
    const QList<int> builtButtons{2, 7, 14, 15, 16, 18};
    // Triggers every menu item in the table except top-level menus (empty parent), separators, the
    // ones in built, and entries named mnuFileList(...).
    for (const MenuEntry& entry : MenuTable::Menus()) {
        QAction* item = window.Action(entry.control);
        if (entry.parent.isEmpty() || item->isSeparator() || built.contains(entry.control) ||
            entry.control.startsWith(QLatin1String("mnuFileList(")))
            continue;
        TriggerShown(item);
    }
    for (const ToolButtonEntry& entry : MenuTable::ToolButtons()) {
        if (!entry.separator && !builtButtons.contains(entry.index))
            TriggerShown(window.ToolButton(entry.index));
    }
    // The check is that nothing appeared or changed: no message box, no MDI sub-window, no modal
    // dialog, the port closed and upload mode off.
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(context.gRSComm.InUploadMode);
}


// With the real routes, New opens its dialog from the menu and the toolbar, View Results opens and
// closes its window, file commands open file dialogs, Save As opens the copy dialog and About
// shows its window. Each dialog is cancelled by the scripted services.
TEST_F(RoutingTest, WithTheProgramsRoutesNewResultsAndAboutOpenTheirWindows)
{
    Routes programRoutes(context);
    frmMDIMain window(context, programRoutes);
    window.show();
    // Registers the root folder with the drive service before any dialog asks for drives.
    services.drives.Add(QStringLiteral("/"), QStringLiteral("/"));
    int newDialogs = 0;
    // NextModal acts only on the next frmNewFile to open, counting and cancelling it, so it is
    // armed again before each command expected to open one.
    const auto cancelNew = [&newDialogs] {
        NextModal<frmNewFile>::Act([&newDialogs](frmNewFile* dialog) {
            ++newDialogs;
            dialog->cmdCancel_Click();
        });
    };
    cancelNew();
    TriggerShown(window.Action(QStringLiteral("mnuFileNew")));
    cancelNew();
    // Calls the toolbar's click handler with index 2 directly, the second route to New.
    window.Toolbar1_ButtonClick(2);
    EXPECT_EQ(newDialogs, 2);

    TriggerShown(window.Action(QStringLiteral("mnuViewSearchResults")));
    EXPECT_TRUE(programRoutes.ResultsVisible());
    // After closing with OK and reopening through button 7, exactly one MDI sub-window exists.
    window.findChild<frmViewResults*>()->cmdOk_Click();
    EXPECT_FALSE(programRoutes.ResultsVisible());
    TriggerShown(window.ToolButton(7));
    EXPECT_TRUE(programRoutes.ResultsVisible());
    EXPECT_EQ(window.MdiArea()->subWindowList().size(), 1);

    // The file commands open their dialog: the open dialog for a project file, the data file's
    // own, the upload's new-program dialog and Save As.
    const char* const openDialogs[] = {"mnuFileDelete", "mnuFileRename", "mnuFileDownloadProgram",
                                       "mnuFileDownloadData", "mnuFileDownloadToPLS", "mnuFileUploadData",
                                       "mnuFileUploadFromPLS", "mnuViewCompileErrors", "mnuEditVarDoc",
                                       "mnuFileDownloadFile"};
    for (const char* control : openDialogs) {
        SCOPED_TRACE(control);
        const std::size_t before = services.fileDialogs.Dialogs().size();
        // Scripts the next file dialog to be cancelled; each command must add exactly one dialog.
        services.fileDialogs.Cancel();
        TriggerShown(window.Action(QLatin1String(control)));
        ASSERT_EQ(services.fileDialogs.Dialogs().size(), before + 1);
        // Only the data file download asks for a text file; every other command here asks for a
        // .kpf program.
        const bool dataFile = QLatin1String(control) == QLatin1String("mnuFileDownloadFile");
        EXPECT_EQ(services.fileDialogs.Last().request.filter,
                  dataFile ? QStringLiteral("Text Files(*.txt)") : QStringLiteral("Tavlin Files(*.kpf)"));
    }
    cancelNew();
    // Upload Program opens the new program dialog; cancelling it leaves upload mode off.
    TriggerShown(window.Action(QStringLiteral("mnuFileUploadProgram")));
    EXPECT_EQ(newDialogs, 3);
    EXPECT_FALSE(context.gRSComm.InUploadMode);
    int copyDialogs = 0;
    // Save As from the menu and from the file-list popup each open a copy dialog, cancelled as it
    // appears.
    for (const char* control : {"mnuFileSaveAs", "mnuFileListPopupSaveAs"}) {
        NextModal<frmCopyFile>::Act([&copyDialogs](frmCopyFile* dialog) {
            ++copyDialogs;
            dialog->cmdCancel_Click();
        });
        TriggerShown(window.Action(QLatin1String(control)));
    }
    EXPECT_EQ(copyDialogs, 2);
    EXPECT_FALSE(port.IsOpen());

    // About is a window, not a message box, so no box is recorded.
    TriggerShown(window.Action(QStringLiteral("mnuHelpAbout")));
    ASSERT_NE(window.findChild<frmAbout*>(), nullptr);
    EXPECT_TRUE(window.findChild<frmAbout*>()->isVisible());
    EXPECT_TRUE(boxes.Boxes().empty());
    QDir::setCurrent(QDir::tempPath());
}

}  // namespace
