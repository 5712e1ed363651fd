/*
 * The main window: it builds its menus, toolbar and status bar from the MenuTable lists, ties each
 * menu control name to a handler, and passes most commands on to CommandRoutes. The constructor
 * must build in a set order: BuildHandlers looks actions up in actions_, which BuildMenus fills,
 * and UpdateClockPanels needs the panels_ that BuildStatusBar makes. After that it creates the
 * poll and the wait display and records itself, the routes, the poll and the wait display in the
 * shared AppContext; the destructor clears those entries again. MDIForm_Load runs the start-up
 * steps, and MDIForm_Unload runs the shut-down once, whichever close path reaches it first. The
 * last section answers the link's and the poll's questions by forwarding them to the routes or by
 * setting status panels and menu checks.
 */
#include "shell/frmmdimain.h"

#include "link/boardtable.h"
#include "link/frmsetupcomm.h"
#include "link/frmwaitdisplay.h"
#include "link/utilities.h"
#include "platform/clock.h"
#include "platform/errorbox.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/textfile.h"
#include "shell/appcontext.h"
#include "shell/commandroutes.h"
#include "shell/menutable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace {

const QString kTitle = QStringLiteral("Quorvia");
// The path is relative to the install folder; MDIForm_Load resolves it into helpFile_ through
// ctx_.folder.Path.
const QString kHelpFile = QStringLiteral("Help/Tavlin5817.hlp");
const QString kOnline = QStringLiteral("ONLINE");

// The images of the toolbar buttons, by key.
QStyle::StandardPixmap IconFor(const QString& key)
{
    // Built once, on the first call, and shared by every later lookup.
    static const QHash<QString, QStyle::StandardPixmap> icons = {
        {QStringLiteral("New"), QStyle::SP_FileIcon},
        {QStringLiteral("Open"), QStyle::SP_DirOpenIcon},
        {QStringLiteral("Print"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("Search"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("View"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("Program"), QStyle::SP_ArrowDown},
        {QStringLiteral("Upload"), QStyle::SP_ArrowUp},
        {QStringLiteral("Download"), QStyle::SP_ArrowForward},
        {QStringLiteral("Monitor"), QStyle::SP_ComputerIcon},
        {QStringLiteral("Status"), QStyle::SP_FileDialogListView},
        {QStringLiteral("Trend"), QStyle::SP_MediaPlay},
        {QStringLiteral("PLS"), QStyle::SP_MediaSeekForward},
        {QStringLiteral("PLC"), QStyle::SP_DriveHDIcon},
    };
    // A key missing from the table yields SP_CustomBase, which names no standard pixmap of the
    // style.
    return icons.value(key, QStyle::SP_CustomBase);
}

}  // namespace

frmMDIMain::frmMDIMain(AppContext& context, CommandRoutes& routes, QWidget* parent)
    : QMainWindow(parent), ctx_(context), routes_(routes), mdi_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmMDIMain"));
    setWindowTitle(kTitle);
    setCentralWidget(mdi_);
    resize(900, 640);
    BuildMenus();
    BuildHandlers();
    BuildToolbar();
    BuildStatusBar();
    // The poll gets a reference to this window, so it is created only after the panels and actions
    // it may touch exist.
    poll_ = std::make_unique<BackgroundPoll>(ctx_.gRSComm, ctx_.boxes, *this);
    waitDisplay_ = new frmWaitDisplay(poll_.get(), this);
    // Other parts find the window, routes, poll and wait display through the context; the
    // destructor removes these four entries.
    ctx_.mainWindow = this;
    ctx_.routes = &routes_;
    ctx_.poll = poll_.get();
    ctx_.waitDisplay = waitDisplay_;
}

frmMDIMain::~frmMDIMain()
{
    // The context may outlive this window; leave it nothing that points into it.
    if (ctx_.mainWindow == this) {
        ctx_.mainWindow = nullptr;
        ctx_.routes = nullptr;
        ctx_.poll = nullptr;
        ctx_.waitDisplay = nullptr;
    }
}

// ---- Building the window from its tables -------------------------------------------------

void frmMDIMain::BuildMenus()
{
    // An entry with an empty parent becomes a top-level menu, and any other entry is added to the
    // menu named by its parent. The table must therefore list each menu before its items.
    for (const MenuEntry& entry : MenuTable::Menus()) {
        QAction* action = nullptr;
        if (entry.parent.isEmpty()) {
            auto* menu = new QMenu(entry.caption, this);
            menu->setObjectName(entry.control);
            menus_.insert(entry.control, menu);
            action = menuBar()->addMenu(menu);
        } else {
            QMenu* parentMenu = menus_.value(entry.parent);
            // A caption of "-" becomes a separator. A separator still gets an object name and a
            // place in actions_, so the table can show or hide it by control name.
            action = entry.caption == QLatin1String("-") ? parentMenu->addSeparator() : parentMenu->addAction(entry.caption);
        }
        action->setObjectName(entry.control);
        action->setVisible(entry.visible);
        action->setEnabled(entry.enabled);
        // Only entries marked as checked become checkable, and they start ticked.
        if (entry.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // mnuViewOnline is made checkable even when the table leaves it unchecked, so
        // SetViewOnlineChecked can tick it later.
        if (entry.control == QLatin1String("mnuViewOnline"))
            action->setCheckable(true);
        if (!entry.shortcut.isEmpty())
            action->setShortcut(entry.shortcut);
        // actions_ maps control names to actions; handlers, recent items and popup enabling all
        // find their actions through it.
        actions_.insert(entry.control, action);
    }
    // aboutToShow runs before the popup appears, so mnuFileListPopup_Click can set the current
    // program and enable the items for the right file first.
    connect(menus_.value(QStringLiteral("mnuFileListPopup")), &QMenu::aboutToShow, this,
            &frmMDIMain::mnuFileListPopup_Click);
}

void frmMDIMain::BuildHandlers()
{
    // QHash::insert replaces an entry with the same key, so a control registered twice keeps only
    // its last handler.
    auto on = [this](const QString& control, std::function<void()> handler) { handlers_.insert(control, std::move(handler)); };
    // The lambda reads gCurrentKpfFile when a command fires, not when the handlers are built.
    auto program = [this] { return ctx_.gCurrentKpfFile; };

    on(QStringLiteral("mnuFileNew"), [this] { mnuFileNew_Click(); });
    on(QStringLiteral("mnuFileOpen"), [this] { mnuFileOpen_Click(); });
    on(QStringLiteral("mnuFileSaveAs"), [this] { routes_.ShowSaveAs(); });
    on(QStringLiteral("mnuFileDelete"), [this] { routes_.DeleteProgram(true); });
    on(QStringLiteral("mnuFileRename"), [this] { routes_.RenameProgram(true); });
    on(QStringLiteral("mnuFileCompile"), [this, program] { routes_.SpawnRequest(3, program()); });
    on(QStringLiteral("mnuFileDownloadProgram"), [this] { mnuFileDownloadProgram_Click(); });
    on(QStringLiteral("mnuFileDownloadData"), [this] { mnuFileDownloadData_Click(); });
    on(QStringLiteral("mnuFileDownloadFile"), [this] { routes_.DownloadDataFile(); });
    on(QStringLiteral("mnuFileDownloadToPLS"), [this] { routes_.DownloadToPLS(true); });
    on(QStringLiteral("mnuFileUploadData"), [this] { mnuFileUploadData_Click(); });
    on(QStringLiteral("mnuFileUploadProgram"), [this] { routes_.UploadProgram(); });
    on(QStringLiteral("mnuFileUploadFromPLS"), [this] { routes_.UploadFromPLS(true); });
    on(QStringLiteral("mnuFilePrintStatusTable"), [this] { routes_.PrintStatusTable(); });
    on(QStringLiteral("mnuFilePrintResults"), [this] { routes_.PrintResults(); });
    on(QStringLiteral("mnuFilePrintTrendData"), [this] { routes_.PrintTrendData(); });
    on(QStringLiteral("mnuFilePrintProgram"), [this, program] { routes_.SpawnRequest(4, program()); });
    // One handler per recent-list slot, named mnuFileList(0) to mnuFileList(kSize-1), to match the
    // actions that ShowRecentItems fills.
    for (int i = 0; i < RecentList::kSize; ++i)
        on(QStringLiteral("mnuFileList(%1)").arg(i), [this, i] { mnuFileList_Click(i); });
    on(QStringLiteral("mnuFileExit"), [this] { mnuFileExit_Click(); });

    // Copy goes to the status table when it is visible, or else to the trend window; when neither
    // is visible it does nothing.
    on(QStringLiteral("mnuEditCopy"), [this] {
        if (routes_.StatusTableVisible())
            routes_.StatusTableCopyClip();
        else if (routes_.TrendingVisible())
            CopyTrendCells();
    });
    on(QStringLiteral("mnuEditSysConfig"), [this] {
        // The browser's selected file is used, not the current program, and the browser list is
        // then refreshed with that file.
        const QString selected = Utilities::GetSelectedFile(this);
        routes_.SpawnRequest(2, selected);
        routes_.RefreshFileList(selected);
    });
    on(QStringLiteral("mnuEditVarDoc"), [this] { mnuEditVarDoc_Click(); });
    on(QStringLiteral("mnuEditCommPort"), [this] { mnuEditCommPort_Click(); });

    on(QStringLiteral("mnuViewOnline"), [this] { mnuViewOnline_Click(); });
    on(QStringLiteral("mnuViewOffline"), [this] { mnuViewOffline_Click(); });
    on(QStringLiteral("mnuViewTargetBoardStatus"), [this] { mnuViewTargetBoardStatus_Click(); });
    on(QStringLiteral("mnuViewCompileErrors"), [this] { ViewCompileErrors(); });
    on(QStringLiteral("mnuViewSearchResults"), [this] { routes_.DisplayResults(2); });

    // Only these indexes get handlers; mnuStatusTableItem_Click dispatches on the same set.
    for (int i : {0, 2, 4, 6, 7, 9, 10})
        on(QStringLiteral("mnuStatusTableItem(%1)").arg(i), [this, i] { mnuStatusTableItem_Click(i); });

    on(QStringLiteral("mnuToolsSearch"), [this] { mnuToolsSearch_Click(); });
    on(QStringLiteral("mnuToolsStatusTable"), [this] { mnuToolsStatusTable_Click(); });
    on(QStringLiteral("mnuToolsOnlineMon"), [this] { mnuToolsOnlineMon_Click(); });
    on(QStringLiteral("mnuToolsTrending"), [this] { routes_.ShowTrending(); });
    on(QStringLiteral("mnuToolsPLSProgramming"), [this] { routes_.ShowTiming(); });
    on(QStringLiteral("mnuHelpTopics"), [this] { mnuHelpTopics_Click(); });
    on(QStringLiteral("mnuHelpAbout"), [this] { routes_.ShowAbout(); });

    on(QStringLiteral("mnuTrendingPopupOpen"), [this] { routes_.OpenTrendData(); });
    on(QStringLiteral("mnuTrendingPopupSave"), [this] { routes_.SaveTendData(); });
    on(QStringLiteral("mnuTrendingPopupCopy"), [this] { CopyTrendCells(); });
    on(QStringLiteral("mnuTrendingPopupPrint"), [this] { routes_.PrintTrendData(); });

    on(QStringLiteral("mnuFileListPopupOpen"), [this] { mnuFileListPopupOpen_Click(); });
    on(QStringLiteral("mnuFileListPopupSaveAs"), [this] { routes_.ShowSaveAs(); });
    on(QStringLiteral("mnuFileListPopupCompile"), [this, program] { routes_.SpawnRequest(3, program()); });
    on(QStringLiteral("mnuFileListPopupSearch"), [this] { routes_.SearchProgram(false, true); });
    on(QStringLiteral("mnuFileListPopupDownloadProg"), [this] { routes_.DownloadProgram(false); });
    on(QStringLiteral("mnuFileListPopupDownloadToPLS"), [this] { routes_.DownloadToPLS(false); });
    on(QStringLiteral("mnuFileListPopupUploadFromPLS"), [this] { routes_.UploadFromPLS(false); });
    on(QStringLiteral("mnuFileListPopupDelete"), [this] { mnuFileListPopupDelete_Click(); });
    on(QStringLiteral("mnuFileListPopupRename"), [this] { routes_.RenameProgram(false); });
    on(QStringLiteral("mnuFileListPopupPrint"), [this, program] { routes_.SpawnRequest(4, program()); });

    // A handler whose control has no action is skipped, and an action without a handler stays
    // unconnected. Each connection holds its own copy of the handler.
    for (auto it = handlers_.cbegin(); it != handlers_.cend(); ++it) {
        if (QAction* action = actions_.value(it.key())) {
            const auto handler = it.value();
            connect(action, &QAction::triggered, this, [handler] { handler(); });
        }
    }
}

void frmMDIMain::BuildToolbar()
{
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    for (const ToolButtonEntry& entry : MenuTable::ToolButtons()) {
        // Separators also get an object name and a place in toolButtons_, but no click handler.
        QAction* action = entry.separator ? toolbar_->addSeparator()
                                          : toolbar_->addAction(style()->standardIcon(IconFor(entry.key)), entry.key);
        action->setObjectName(QStringLiteral("Toolbar1(%1)").arg(entry.index));
        action->setData(entry.key);
        action->setToolTip(entry.toolTip);
        action->setVisible(entry.visible);
        action->setEnabled(entry.enabled);
        if (!entry.separator) {
            const int index = entry.index;
            // The table index is captured by value; Toolbar1_ButtonClick chooses the command by
            // it.
            connect(action, &QAction::triggered, this, [this, index] { Toolbar1_ButtonClick(index); });
        }
        toolButtons_.insert(entry.index, action);
    }
}

void frmMDIMain::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbrMain"));
    bar->setSizeGripEnabled(true);
    bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));  // the panels draw their own frames
    for (const PanelEntry& entry : MenuTable::Panels()) {
        auto* label = new QLabel(entry.designText, bar);
        label->setObjectName(entry.key);
        label->setToolTip(entry.toolTip);
        label->setProperty("tag", entry.tag);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        // The filter lets eventFilter see double-clicks on each panel.
        label->installEventFilter(this);
        // Panel 1 stretches to take the spare width on the left; every other panel is added as a
        // permanent widget on the right.
        if (entry.index == 1)
            bar->addWidget(label, 1);
        else
            bar->addPermanentWidget(label);
        panels_.insert(entry.index, label);
    }
    // Panel 2 holds the online or offline mode text, set by SetModePanelText.
    panels_.value(2)->setMinimumWidth(80);
    panels_.value(2)->setAlignment(Qt::AlignCenter);
    // Filling the date and time at once keeps the panels from showing their design text until the
    // first tick.
    UpdateClockPanels();
    auto* clock = new QTimer(this);
    clock->setObjectName(QStringLiteral("tmrClock"));
    connect(clock, &QTimer::timeout, this, &frmMDIMain::UpdateClockPanels);
    // The timer fires every 1000 ms, so the time panel changes within a second of the minute
    // turning.
    clock->start(1000);
}

void frmMDIMain::UpdateClockPanels()
{
    // A default-constructed QLocale follows the application's default locale, so date and time use
    // its short formats.
    const QLocale locale;
    panels_.value(3)->setText(locale.toString(ctx_.clock.Today(), QLocale::ShortFormat));
    panels_.value(4)->setText(locale.toString(ctx_.clock.TimeOfDay(), QLocale::ShortFormat));
}

// ---- Start-up and shut-down -------------------------------------------------------------

void frmMDIMain::MDIForm_Load()
{
    // Each start-up step is a function that returns a FileResult, so the loop below can report a
    // failing step and go on.
    struct Step {
        std::function<FileResult()> run;
    };
    const Step steps[] = {
        {[this] {
             helpFile_ = ctx_.folder.Path(kHelpFile);
             return FileResult{};
         }},
        {[this] {
             ShowAtFirstSize();
             return FileResult{};
         }},
        {[this] {
             // The install root becomes the working directory; if that fails, the step reports
             // error 76 with the root's path.
             if (QDir::setCurrent(ctx_.folder.Root()))
                 return FileResult{};
             return FileResult{false, 76, QStringLiteral("Path not found: ") + ctx_.folder.Root()};
         }},
        {[this] {
             // The recent list is read from the support folder. Its first entry becomes the
             // current program only if that file still exists.
             recentListFile_ = ctx_.folder.Path(QStringLiteral("support/") + QLatin1String(RecentList::kFileName));
             recent_.Load(recentListFile_);
             ShowRecentItems();
             if (QFileInfo::exists(recent_.Entry(0)))
                 ctx_.gCurrentKpfFile = recent_.Entry(0);
             return FileResult{};
         }},
        {[this] {
             routes_.ShowProgramBrowser();
             return FileResult{};
         }},
        {[this] {
             poll_->Enable(true);
             return FileResult{};
         }},
        {[this] {
             routes_.ShowStatusTable();
             return FileResult{};
         }},
        {[this] {
             routes_.ShowSplash();
             // Lets the splash paint before the load returns.
             QCoreApplication::processEvents();
             return FileResult{};
         }},
    };
    // A step that fails is reported, and the others still run: a bad step must not leave the
    // program without its poll or its windows.
    for (const Step& step : steps) {
        const FileResult result = step.run();
        if (!result.ok)
            ErrorBox::Show(ctx_.boxes, QStringLiteral("App Activate"), result.errorNumber, result.description);
    }
}

void frmMDIMain::ShowAtFirstSize()
{
    // An empty size means there are no docked windows to make room for, so the window is shown at
    // its current size.
    const QSize docked = routes_.DockedWindowsSize();
    if (docked.isEmpty()) {
        show();
        return;
    }
    // The window's least size with an area that large, menus, toolbar and status bar included.
    const QSize area = mdi_->minimumSize();
    const int frame = 2 * mdi_->frameWidth();
    mdi_->setMinimumSize(docked + QSize(frame, frame));
    const QSize needed = layout()->totalMinimumSize();
    mdi_->setMinimumSize(area);
    const QScreen* shown = screen();
    // With no screen the room equals the need, so the test below fails and the window is resized
    // to fit.
    const QSize room = shown ? shown->availableGeometry().size() : needed;
    // If either dimension will not fit on the screen, the window is maximized instead.
    if (needed.width() > room.width() || needed.height() > room.height()) {
        showMaximized();
        return;
    }
    resize(needed);
    show();
}

void frmMDIMain::ShowRecentItems()
{
    // Every slot gets its caption and visibility from the recent list, so slots that are not in
    // use are hidden.
    for (int i = 0; i < RecentList::kSize; ++i) {
        QAction* item = actions_.value(QStringLiteral("mnuFileList(%1)").arg(i));
        item->setText(recent_.ItemCaption(i));
        item->setVisible(recent_.ItemVisible(i));
    }
    actions_.value(QStringLiteral("mnuFileSep4"))->setVisible(recent_.SeparatorVisible());
}

void frmMDIMain::UpdateRecentFile()
{
    // The recent list is updated with the current program before the menu items are redrawn from
    // it.
    recent_.Update(ctx_.gCurrentKpfFile);
    ShowRecentItems();
}

void frmMDIMain::mnuFileList_Click(int Index)
{
    const QString entry = recent_.Entry(Index);
    // For a missing file the open request goes out with an empty name and the current program is
    // kept; either way the browser is refreshed with the current program.
    if (QFileInfo::exists(entry)) {
        ctx_.gCurrentKpfFile = entry;
        routes_.SpawnRequest(0, entry);
    } else {
        routes_.SpawnRequest(0, QString());
    }
    routes_.RefreshFileList(ctx_.gCurrentKpfFile);
}

void frmMDIMain::MDIForm_QueryUnload()
{
    ctx_.gMDIQueryUnload = true;
}

void frmMDIMain::MDIForm_Unload(bool& Cancel)
{
    // Unloading is refused unless the query flag was set first. Both close paths set that flag.
    if (!ctx_.gMDIQueryUnload) {
        Cancel = true;
        return;
    }
    // Exit calls this directly and then close(), which calls it again through closeEvent; the flag
    // makes the second call return at once.
    if (unloaded_)
        return;
    unloaded_ = true;
    // The poll is disabled before the comm port is closed.
    poll_->Enable(false);
    ctx_.gRSComm.CloseRSComm();
    // Found again now: the support folder may have been made since start-up in other letter case.
    recentListFile_ = ctx_.folder.Path(QStringLiteral("support/") + QLatin1String(RecentList::kFileName));
    // A failed save is reported, but shut-down goes on.
    const FileResult saved = recent_.Save(recentListFile_);
    if (!saved.ok)
        ErrorBox::Show(ctx_.boxes, QStringLiteral("Recent Program List"), saved.errorNumber, saved.description);
    routes_.UnloadProgramBrowser();
    QCoreApplication::quit();
}

void frmMDIMain::mnuFileExit_Click()
{
    ctx_.gMDIQueryUnload = true;
    bool cancel = false;
    MDIForm_Unload(cancel);
    // By now the unload has run, so closeEvent finds unloaded_ set, leaves cancel false and
    // accepts the close.
    close();
}

void frmMDIMain::closeEvent(QCloseEvent* event)
{
    // Because the query flag is set first, MDIForm_Unload never sets cancel on this path, and the
    // close is always accepted.
    MDIForm_QueryUnload();
    bool cancel = false;
    MDIForm_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void frmMDIMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Nothing is laid out again until the browser has loaded; after that the browser and each
    // visible docked window follow the new size.
    if (!routes_.BrowserLoaded())
        return;
    routes_.BrowserResize();
    if (routes_.StatusTableVisible())
        routes_.StatusTableResize();
    if (routes_.TrendingVisible())
        routes_.TrendingResize();
    if (routes_.TimingVisible())
        routes_.TimingResize();
}

// ---- Commands ---------------------------------------------------------------------------

void frmMDIMain::mnuFileNew_Click()
{
    // If the dialog is cancelled nothing changes. Otherwise the new current program goes into the
    // recent list, and the browser's folder and file lists are refreshed.
    if (!routes_.ShowNewProgramDialog())
        return;
    UpdateRecentFile();
    routes_.dirDirList_Change();
    routes_.RefreshFileList(ctx_.gCurrentKpfFile);
}

void frmMDIMain::mnuFileOpen_Click()
{
    routes_.SpawnRequest(0, ctx_.gCurrentKpfFile);
    routes_.RefreshFileList(ctx_.gCurrentKpfFile);
}

void frmMDIMain::mnuFileDownloadProgram_Click()
{
    routes_.DownloadProgram(true);
}

void frmMDIMain::mnuFileDownloadData_Click()
{
    routes_.TransferBoardData(1, true);
}

void frmMDIMain::mnuFileUploadData_Click()
{
    routes_.TransferBoardData(2, true);
}

void frmMDIMain::mnuToolsStatusTable_Click()
{
    routes_.ShowStatusTable();
}

void frmMDIMain::mnuToolsOnlineMon_Click()
{
    routes_.MonitorProgramOnline();
}

void frmMDIMain::mnuViewTargetBoardStatus_Click()
{
    routes_.ShowTargetBoardInterface(true);
}

void frmMDIMain::mnuToolsSearch_Click()
{
    routes_.SearchProgram(false, true);
}

void frmMDIMain::mnuFileListPopupOpen_Click()
{
    routes_.SpawnRequest(0, ctx_.gCurrentKpfFile);
}

void frmMDIMain::mnuFileListPopupDelete_Click()
{
    routes_.DeleteProgram(false);
}

void frmMDIMain::mnuStatusTableItem_Click(int Index)
{
    // Items 0 and 1 of the status-table menu are hidden before any command runs.
    actions_.value(QStringLiteral("mnuStatusTableItem(0)"))->setVisible(false);
    actions_.value(QStringLiteral("mnuStatusTableItem(1)"))->setVisible(false);
    switch (Index) {
    case 0: routes_.StatusTableCopyClip(); break;
    case 2: StatusTableFind(); break;
    case 4:
    case 6:
    case 7:
    case 9:
    // Indexes outside this switch, such as 1, 3, 5 and 8, do nothing.
    case 10: routes_.StatusTableItem(Index); break;
    default: break;
    }
}

// The search runs on the status table's own program when it has one; the current program stays.
void frmMDIMain::StatusTableFind()
{
    // The current program is saved here and restored at the end, so the search cannot leave it
    // changed.
    const QString kept = ctx_.gCurrentKpfFile;
    if (routes_.StatusTableVisible()) {
        const bool ownProgram = QFileInfo(routes_.StatusTableProgramFile()).isFile();
        if (ownProgram)
            ctx_.gCurrentKpfFile = routes_.StatusTableProgramFile();
        // The first argument is true when the status table has no program file of its own; the
        // second is true when its current address is shorter than two characters.
        routes_.SearchProgram(!ownProgram, routes_.StatusTableCurrentAddress().size() < 2);
    }
    ctx_.gCurrentKpfFile = kept;
}

void frmMDIMain::ShowStatusTableItems(bool show)
{
    // These four controls are shown or hidden together with the status table.
    for (const char* control : {"mnuFilePrintStatusTable", "mnuStatusTable", "mnuEditCopy", "mnuEditSep1"})
        actions_.value(QLatin1String(control))->setVisible(show);
}

void frmMDIMain::mnuViewOnline_Click()
{
    ctx_.gRSComm.OnlineMode = true;
    // Going online clears the comm error; going offline leaves it as it is.
    ctx_.gRSComm.CommError = false;
    UpdateCommMode();
}

void frmMDIMain::mnuViewOffline_Click()
{
    ctx_.gRSComm.OnlineMode = false;
    UpdateCommMode();
}

void frmMDIMain::sbrMain_PanelDblClick(int Panel)
{
    // Only panel 2, the mode panel, acts on a double-click; it toggles the mode the same way as
    // the View menu does.
    if (Panel != 2)
        return;
    if (!ctx_.gRSComm.OnlineMode) {
        ctx_.gRSComm.OnlineMode = true;
        ctx_.gRSComm.CommError = false;
    } else {
        ctx_.gRSComm.OnlineMode = false;
    }
    UpdateCommMode();
}

bool frmMDIMain::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on any panel is passed on with that panel's index and consumed here.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (auto it = panels_.cbegin(); it != panels_.cend(); ++it) {
            if (it.value() == watched) {
                sbrMain_PanelDblClick(it.key());
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMDIMain::mnuEditCommPort_Click()
{
    frmSetupComm window(ctx_.gRSComm, ctx_.gMSComm, ctx_.boxes, ctx_.folder, this);
    // The setup dialog is modal and is destroyed when this method returns.
    window.exec();
}

void frmMDIMain::mnuHelpTopics_Click()
{
    // The help file is in a format that nothing here shows, and no outside program is started
    // for it: the box says so.
    const QString reason = QFileInfo::exists(helpFile_)
        ? QStringLiteral("No program on this system shows this kind of help file.")
        : QStringLiteral("The file does not exist.");
    ctx_.boxes.Show(QStringLiteral("Help Topics"),
                    QStringLiteral("The help file cannot be opened:\r\n") + helpFile_ + QStringLiteral("\r\n\r\n") + reason,
                    BoxIcon::Information, BoxButtons::Ok);
}

void frmMDIMain::CopyTrendCells()
{
    QClipboard* clipboard = QApplication::clipboard();
    // The clipboard is cleared before the trend text is put on it.
    clipboard->clear();
    clipboard->setText(routes_.TrendClipText());
}

void frmMDIMain::ViewCompileErrors()
{
    const QString chosen = routes_.SelectProgramFile();
    if (chosen.isEmpty())
        return;
    // The chosen file becomes the current program even when the checks below stop early.
    ctx_.gCurrentKpfFile = chosen;
    // Names shorter than five characters stop here; for example, "a.kp" has only four.
    if (ctx_.gCurrentKpfFile.size() < 5)
        return;
    const QFileInfo project(ctx_.gCurrentKpfFile);
    // The error file sits next to the project and uses its complete base name: /p/motor.v2.kpf
    // looks for motor.v2.err, through InstallFolder::Resolve.
    const QString errors = InstallFolder::Resolve(project.absolutePath(), project.completeBaseName() + QStringLiteral(".err"));
    if (QFileInfo::exists(errors))
        routes_.DisplayResults(0);
    else
        ctx_.boxes.Show(QStringLiteral("View Errors"), QStringLiteral("Error File Does Not Exist"), BoxIcon::Information,
                        BoxButtons::Ok);
}

void frmMDIMain::mnuEditVarDoc_Click()
{
    const QString chosen = routes_.SelectProgramFile();
    if (chosen.isEmpty())
        return;
    // For a PLS board the user is pointed to File Open; any other board opens the variable
    // documentation.
    if (BoardTable::IsPLS(Utilities::GetBoardCode(chosen)))
        ctx_.boxes.Show(QStringLiteral("PLS Target Board"), QStringLiteral("Select FILE - OPEN to Edit PLS Documentation."),
                        BoxIcon::Information, BoxButtons::Ok);
    else
        routes_.InitializeVar(QString());  // no documentation base path is ever set
}

bool frmMDIMain::SelectedIsPLS() const
{
    // Decided by the browser's selected file, not by gCurrentKpfFile.
    return BoardTable::IsPLS(SelectedBoardCode());
}

void frmMDIMain::SelectBrowserProgram()
{
    // Makes the browser's selection the current program; the toolbar commands that act on a
    // program call this first.
    ctx_.gCurrentKpfFile = Utilities::GetSelectedFile(this);
}

void frmMDIMain::mnuFileListPopup_Click()
{
    SelectBrowserProgram();
    // Decided by the file the popup is about, not by the board code last chosen elsewhere.
    const bool pls = SelectedIsPLS();
    // A PLS file gets only the PLS transfer items, and any other file gets compile, search and
    // download.
    actions_.value(QStringLiteral("mnuFileListPopupDownloadToPLS"))->setEnabled(pls);
    actions_.value(QStringLiteral("mnuFileListPopupUploadFromPLS"))->setEnabled(pls);
    actions_.value(QStringLiteral("mnuFileListPopupCompile"))->setEnabled(!pls);
    actions_.value(QStringLiteral("mnuFileListPopupSearch"))->setEnabled(!pls);
    actions_.value(QStringLiteral("mnuFileListPopupDownloadProg"))->setEnabled(!pls);
}

void frmMDIMain::Toolbar1_ButtonClick(int index)
{
    // Indexes follow the ToolButtons table; an index with no case here, such as a separator's,
    // does nothing.
    switch (index) {
    case 2: mnuFileNew_Click(); break;
    case 3: routes_.SpawnRequest(0, ctx_.gCurrentKpfFile); break;
    case 4:
        // Only a window that is open can be printed.
        if (ctx_.gActiveChild == 1 && routes_.StatusTableVisible())
            routes_.PrintStatusTable();
        else if (ctx_.gActiveChild == 2 && routes_.ResultsVisible())
            routes_.PrintResults();
        else if (ctx_.gActiveChild == 3 && routes_.TrendingVisible())
            routes_.PrintTrendData();
        else
            routes_.SpawnRequest(4, ctx_.gCurrentKpfFile);
        break;
    case 6:
        SelectBrowserProgram();
        routes_.SearchProgram(false, true);
        break;
    case 7: routes_.DisplayResults(2); break;
    case 9:
        // For a PLS board this button sends the program to the PLS; for any other board it
        // downloads the program.
        SelectBrowserProgram();
        if (SelectedIsPLS())
            routes_.DownloadToPLS(false);
        else
            routes_.DownloadProgram(false);
        break;
    case 10:
        SelectBrowserProgram();
        if (SelectedIsPLS()) {
            // The upload's own end clears it too; clearing it here as well keeps the poll from
            // staying away from the board if the upload never starts.
            ctx_.gRSComm.InUploadMode = true;
            routes_.UploadFromPLS(false);
            ctx_.gRSComm.InUploadMode = false;
        } else {
            routes_.TransferBoardData(2, false);
        }
        break;
    case 11:
        SelectBrowserProgram();
        // Here a PLS board also goes to DownloadToPLS, while any other board gets a data download.
        if (SelectedIsPLS())
            routes_.DownloadToPLS(false);
        else
            routes_.TransferBoardData(1, false);
        break;
    case 13:
        SelectBrowserProgram();
        routes_.MonitorProgramOnline();
        break;
    case 14: routes_.ShowStatusTable(); break;
    case 15: routes_.ShowTrending(); break;
    case 16: routes_.ShowTiming(); break;
    case 18:
        SelectBrowserProgram();
        routes_.ShowTargetBoardInterface(false);
        break;
    default: break;
    }
}

// ---- What the link and the poll see of this window ----------------------------------------

void frmMDIMain::SetModePanelText(const QString& text)
{
    // Panel 2 shows the mode text. The poll is checked for null because this may be called before
    // the constructor creates it.
    panels_.value(2)->setText(text);
    // Panel 1 follows the mode at once, not only at the poll's next tick, which board work holds off.
    if (poll_)
        poll_->ShowLinkState();
}

void frmMDIMain::SetViewOnlineChecked(bool checked)
{
    // The online item is made checkable in BuildMenus, so this tick takes effect.
    actions_.value(QStringLiteral("mnuViewOnline"))->setChecked(checked);
}

void frmMDIMain::SetViewOfflineChecked(bool checked)
{
    actions_.value(QStringLiteral("mnuViewOffline"))->setChecked(checked);
}

QString frmMDIMain::BrowserFolder() const
{
    // The browser's folder and selection come from the routes.
    return routes_.BrowserFolder();
}

QString frmMDIMain::BrowserSelectedFileName() const
{
    return routes_.BrowserSelectedFileName();
}

bool frmMDIMain::TargetBoardVisible() const
{
    // The window visibility queries are answered by the routes.
    return routes_.TargetBoardVisible();
}

bool frmMDIMain::StatusTableVisible() const
{
    return routes_.StatusTableVisible();
}

bool frmMDIMain::TimingVisible() const
{
    return routes_.TimingVisible();
}

bool frmMDIMain::TrendingVisible() const
{
    return routes_.TrendingVisible();
}

QString frmMDIMain::ActiveChildName() const
{
    // The child that was active stays so while another program has the focus (activeSubWindow()
    // would then give none). Child windows carry their class name as their object name.
    const QMdiSubWindow* active = mdi_->currentSubWindow();
    return active && active->widget() ? active->widget()->objectName() : QString();
}

int frmMDIMain::SelectedBoardCode() const
{
    // The board code of the browser's selected file, not of the current program.
    return Utilities::GetBoardCode(Utilities::GetSelectedFile(this));
}

void frmMDIMain::UpdateCommMode()
{
    // The shared routine gets the comm state of both ports and this window, so it can update the
    // mode panel and menu checks.
    Utilities::UpdateCommMode(ctx_.gRSComm, ctx_.gMSComm, this);
}

void frmMDIMain::ShowStatus(const QString& text)
{
    // Panel 1 is the stretching panel on the left of the status bar.
    panels_.value(1)->setText(text);
}
