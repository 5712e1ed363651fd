/*
 * Routes is the hub between menu commands and the application's windows. Most windows are created
 * on first need, either through accessors or through Show calls. Calls that act on a window check
 * first that it exists, and often that it is loaded or visible. The checks of viewer_ after
 * DisplayResults, and browser_.data(), depend on these pointers going null when their window is
 * destroyed. Program-file and transfer commands are handed to programCommands_ and
 * transferCommands_. RegisterJobs connects the wait display's jobs to the windows through lambdas
 * that read the window pointers only when a job runs.
 */
#include "shell/routes.h"

#include "link/datatransfer.h"
#include "link/frmwaitdisplay.h"
#include "link/utilities.h"
#include "monitor/frmeditdoc.h"
#include "monitor/frmstatustable.h"
#include "monitor/frmtargetboard.h"
#include "monitor/frmtrending.h"
#include "monitor/frmtrendingprint.h"
#include "monitor/modreport.h"
#include "monitor/screensurface.h"
#include "platform/programprinter.h"
#include "pls/frmplsview.h"
#include "pls/frmtiming.h"
#include "pls/plsjobs.h"
#include "shell/appcontext.h"
#include "shell/frmabout.h"
#include "shell/frmcopyfile.h"
#include "shell/frmmain.h"
#include "shell/frmnewfile.h"
#include "shell/frmsplash.h"
#include "shell/frmviewresults.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

// transferCommands_ is given programCommands_, so it depends on programCommands_ being constructed
// before it.
Routes::Routes(AppContext& context)
    : ctx_(context), programCommands_(context, *this), transferCommands_(context, *this, programCommands_)
{
}

// Windows that have a parent are deleted by Qt along with that parent. Only the unparented ones
// are deleted here.
Routes::~Routes()
{
    // Without a main window the status table has no MDI area to take it with it.
    if (statusTable_ && !statusTable_->parent())
        delete statusTable_;
    // This follows the same rule as the status table.
    if (timing_ && !timing_->parent())
        delete timing_;
}

void Routes::RegisterJobs()
{
    // Without a wait display no job is registered, so none of these jobs can run.
    if (!ctx_.waitDisplay)
        return;
    // The windows' jobs go here, each under its mode.
    DataTransfer::Register(*ctx_.waitDisplay, ctx_.gRSComm, ctx_.boxes, ctx_.transfer);
    RegisterPLSJobs(*ctx_.waitDisplay, {ctx_.gRSComm, ctx_.boxes, ctx_.gPLS, ctx_.gPLSSaved, ctx_.gTargetboardIndex,
                                        ctx_.gCurrentKpfFile, ctx_.plsJobComplete, [this] { return TimingVisible(); }});
    // The pointer is checked when the job runs, because the status table may not have been created
    // yet.
    ctx_.waitDisplay->RegisterJob(frmWaitDisplay::LoadStatusTable, {[this](frmWaitDisplay& w) {
                                                                        if (statusTable_)
                                                                            statusTable_->LoadStatusTableVariables(w);
                                                                    },
                                                                    {},
                                                                    {}});
    // The status table's name column: the label and the place follow the names shown.
    ctx_.waitDisplay->RegisterJob(frmWaitDisplay::RefreshNames,
                                  {[this](frmWaitDisplay& w) {
                                       if (statusTable_)
                                           statusTable_->RefreshNicNames(w);
                                   },
                                   [this] {
                                       return frmWaitDisplay::NamesLabel(ctx_.statusTable.gShowNicNames,
                                                                         ctx_.statusTable.gShowDescriptions);
                                   },
                                   [this] { return ctx_.statusTable.ShowsNames(); }});
    ctx_.waitDisplay->RegisterJob(frmWaitDisplay::PrintStatusTable, {[this](frmWaitDisplay& w) {
                                                                         if (statusTable_)
                                                                             statusTable_->PrintStatusTableReport(w);
                                                                     },
                                                                     {},
                                                                     {}});
    // The trend table, titled by the trending window's address text.
    ctx_.waitDisplay->RegisterJob(frmWaitDisplay::PrintTrendData, {[this](frmWaitDisplay&) {
                                      // With no trending window or no printer, the job ends
                                      // without printing anything.
                                      if (!trending_ || !ctx_.printer)
                                          return;
                                      // The page title is the trending window's address text, and
                                      // the cells are its current trend data.
                                      modReport::PrintJob(ctx_.printer->NewDocument(), ctx_.clock, ctx_.boxes,
                                                          trending_->AddressText(), modReport::kTrendTable,
                                                          trending_->TrendCells());
                                  }, {}, {}});
}

bool Routes::TargetBoardVisible() const
{
    return targetBoard_ && targetBoard_->isVisible();
}

frmTargetBoard* Routes::TargetBoard()
{
    // The window is created once, under the dialog parent, and then reused.
    if (!targetBoard_)
        targetBoard_ = new frmTargetBoard(ctx_, DialogParent());
    return targetBoard_;
}

void Routes::InitializeVar(const QString& TavlinFilePath)
{
    // This modal viewer lives on the stack and is gone when exec returns.
    frmEditDoc viewer(ctx_.boxes, DialogParent());
    viewer.InitializeVar(TavlinFilePath);
    viewer.exec();
}

// ---- New program, results viewer, About box and splash ----------------------------------------

QWidget* Routes::DialogParent() const
{
    // Dialogs use the top-level window that holds the MDI area. With no main window or area they
    // get a null parent and become top-level windows.
    return ctx_.mainWindow && ctx_.mainWindow->MdiArea() ? ctx_.mainWindow->MdiArea()->window() : nullptr;
}

bool Routes::ShowNewProgramDialog()
{
    // The flag is reset first so that a true value left by an earlier dialog is not returned after
    // a cancel.
    ctx_.gNewFileOk = false;
    frmNewFile dialog(ctx_, DialogParent());
    dialog.SetNewFileMode(0);
    dialog.exec();
    return ctx_.gNewFileOk;
}

frmViewResults* Routes::Viewer()
{
    // The viewer is created only when there is a main window. Otherwise this returns null and
    // DisplayResults does nothing.
    if (!viewer_ && ctx_.mainWindow)
        viewer_ = new frmViewResults(ctx_);
    return viewer_;
}

void Routes::DisplayResults(int mode)
{
    frmViewResults* viewer = Viewer();
    if (!viewer)
        return;
    viewer->DisplayResults(mode);
    if (!viewer_)
        return;  // closed while its file was awaited
    QWidget* frame = viewer->Frame();
    frame->show();
    // Only an MDI subwindow frame is made the active subwindow. Any other frame is just shown.
    if (auto* window = qobject_cast<QMdiSubWindow*>(frame))
        window->mdiArea()->setActiveSubWindow(window);
    viewer->Form_Resize();
}

bool Routes::ResultsVisible() const
{
    return viewer_ && viewer_->Frame()->isVisible();
}

void Routes::PrintResults()
{
    if (viewer_)
        viewer_->PrintResults();
}

void Routes::ShowAbout()
{
    // A single About box is kept. Show, raise and activate bring it to the front whether it is new
    // or already open.
    if (!about_)
        about_ = new frmAbout(ctx_, DialogParent());
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void Routes::ShowSplash()
{
    frmSplash splash(DialogParent());
    splash.exec();
}

// ---- Program browser ----------------------------------------------------------------------

void Routes::ShowProgramBrowser()
{
    // The browser needs the MDI area as its parent. Without one, nothing is shown and browser_
    // stays null.
    if (!browser_) {
        QMdiArea* area = ctx_.mainWindow ? ctx_.mainWindow->MdiArea() : nullptr;
        if (!area)
            return;
        browser_ = new frmMain(ctx_, area);
    }
    browser_->Show();
}

void Routes::RefreshFileList(const QString& path)
{
    if (browser_)
        browser_->RefreshFileList(path);
}

void Routes::dirDirList_Change()
{
    if (browser_)
        browser_->dirDirList_Change();
}

bool Routes::BrowserLoaded() const
{
    return browser_ && browser_->gFormLoaded;
}

QString Routes::BrowserFolder() const
{
    return browser_ ? browser_->BrowserFolder() : QString();
}

QString Routes::BrowserSelectedFileName() const
{
    return browser_ ? browser_->BrowserSelectedFileName() : QString();
}

void Routes::BrowserResize()
{
    if (browser_)
        browser_->Form_Resize();
}

void Routes::UnloadProgramBrowser()
{
    if (!browser_)
        return;
    QWidget* frame = browser_->Frame();
    // This deletes the frame when there is one, and the browser itself otherwise.
    delete (frame ? frame : browser_.data());
}

int Routes::BrowserRightEdge() const
{
    return browser_ ? browser_->RightEdge() : 0;
}

QSize Routes::DockedWindowsSize()
{
    QSize whole;
    // This calls the accessors, so it creates any of the three windows that does not exist yet. It
    // takes the widest width and the tallest height among them: 400x300 and 500x200 give 500x300,
    // and the width returned is then the browser's design width plus 500.
    for (const DockedChild* window : std::initializer_list<const DockedChild*>{StatusTable(), Trending(), Timing()})
        whole = whole.expandedTo(window->WholeSize());
    return {frmMain::DesignWidth() + whole.width(), whole.height()};
}

// ---- Target-board window ----

void Routes::ShowTargetBoardInterface(bool withDialog)
{
    if (withDialog) {
        const QString chosen = SelectProgramFile();
        // An empty result, such as a cancel, keeps the current program.
        if (!chosen.isEmpty())
            ctx_.gCurrentKpfFile = chosen;
    }
    // Chosen or not, the window opens for the current program.
    ctx_.gRSComm.TargetboardType = Utilities::GetBoardCode(ctx_.gCurrentKpfFile);
    TargetBoard()->InitializeForm(ctx_.gCurrentKpfFile);
}

// ---- Status table ----

frmStatusTable* Routes::StatusTable()
{
    if (!statusTable_)
        statusTable_ = new frmStatusTable(ctx_);
    return statusTable_;
}

void Routes::ShowStatusTable()
{
    StatusTable()->ShowStatusTable();
}

bool Routes::StatusTableVisible() const
{
    return statusTable_ && statusTable_->IsShown();
}

void Routes::PrintStatusTable()
{
    // Printing and copying act only on a table that has been created and loaded.
    if (statusTable_ && statusTable_->Loaded())
        statusTable_->PrintStatusTable();
}

void Routes::StatusTableCopyClip()
{
    if (statusTable_ && statusTable_->Loaded())
        statusTable_->StatusTableCopyClip();
}

void Routes::StatusTableItem(int index)
{
    if (!statusTable_ || !statusTable_->Loaded())
        return;
    // The index selects a command. Indices not listed here do nothing.
    switch (index) {
    case 0: statusTable_->StatusTableCopyClip(); break;
    case 4: statusTable_->SelectStatusTableProgram(); break;
    case 6: statusTable_->OpenStatusTable(); break;
    case 7: statusTable_->NewStatusTable(); break;
    case 9: statusTable_->SaveStatusTable(); break;
    case 10: statusTable_->SaveStatusTableAs(); break;
    default: break;
    }
}

QString Routes::StatusTableProgramFile() const
{
    return statusTable_ ? statusTable_->gKpfFile : QString();
}

QString Routes::StatusTableCurrentAddress() const
{
    // Without a loaded table there is no address, so this gives an empty string.
    return statusTable_ && statusTable_->Loaded() ? statusTable_->CurrentAddress() : QString();
}

void Routes::StatusTableResize()
{
    if (statusTable_)
        statusTable_->Form_Resize();
}

// PLS file view.
void Routes::ShowPLSView(const QString& OpenFile)
{
    if (!plsView_)
        plsView_ = new frmPLSView(ctx_, DialogParent());
    plsView_->ShowMe(OpenFile);
}

// ---- Trending ----

frmTrending* Routes::Trending()
{
    if (!trending_)
        trending_ = new frmTrending(ctx_);
    return trending_;
}

void Routes::ShowTrending()
{
    Trending()->ShowTrending();
}

bool Routes::TrendingVisible() const
{
    return trending_ && trending_->IsShown();
}

void Routes::PrintTrendData()
{
    // The trend commands act only while the trending window is shown. A created but hidden window
    // is ignored.
    if (!TrendingVisible())
        return;
    // This is a modal print dialog, fed the graph's source, picture and samples.
    frmTrendingPrint dialog(ctx_, trending_->Graph(), DialogParent());
    dialog.InitialilizePrint(trending_->GraphSource(), trending_->picGraph(), trending_->GraphSamples());
    dialog.exec();
}

void Routes::OpenTrendData()
{
    if (TrendingVisible())
        trending_->OpenTrendData();
}

void Routes::SaveTendData()
{
    if (TrendingVisible())
        trending_->SaveTendData();
}

QString Routes::TrendClipText() const
{
    return TrendingVisible() ? trending_->TrendClipText() : QString();
}

void Routes::TrendingResize()
{
    if (TrendingVisible())
        trending_->Form_Resize();
}

int Routes::BrowserFileIndex() const
{
    // The selected row: the list's current row stays where it was when the selection is cleared.
    const QList<QListWidgetItem*> selected =
        browser_ ? browser_->filFileList()->selectedItems() : QList<QListWidgetItem*>();
    // This returns -1 when there is no browser or no row is selected.
    return selected.isEmpty() ? -1 : browser_->filFileList()->row(selected.first());
}

int Routes::BrowserFileCount() const
{
    return browser_ ? browser_->filFileList()->count() : 0;
}

void Routes::SelectBrowserFile(int index)
{
    // Indices outside the list are ignored, so nothing is selected.
    if (browser_ && index >= 0 && index < browser_->filFileList()->count())
        browser_->filFileList()->setCurrentRow(index);
}

// ---- Transfer and program-file commands -----------------------------------------------------

void Routes::ShowSaveAs()
{
    frmCopyFile dialog(ctx_, DialogParent());
    dialog.exec();
}

void Routes::DeleteProgram(bool withDialog)
{
    programCommands_.DeleteProgram(withDialog);
}

void Routes::RenameProgram(bool withDialog)
{
    programCommands_.RenameProgram(withDialog);
}

void Routes::DownloadProgram(bool withDialog)
{
    transferCommands_.DownloadProgram(withDialog);
}

void Routes::TransferBoardData(int mode, bool withDialog)
{
    transferCommands_.TransferBoardData(mode, withDialog);
}

void Routes::DownloadDataFile()
{
    transferCommands_.DownloadDataFile();
}

void Routes::DownloadToPLS(bool withDialog)
{
    transferCommands_.DownloadToPLS(withDialog);
}

void Routes::UploadProgram()
{
    transferCommands_.UploadProgram();
}

void Routes::UploadFromPLS(bool withDialog)
{
    transferCommands_.UploadFromPLS(withDialog);
}

void Routes::SearchProgram(bool withDialog, bool askVariable)
{
    programCommands_.SearchProgram(withDialog, askVariable);
}

void Routes::MonitorProgramOnline()
{
    programCommands_.MonitorProgramOnline();
}

void Routes::SpawnRequest(int action, const QString& program)
{
    (void)action;
    (void)program;
}

QString Routes::SelectProgramFile()
{
    // When the selection succeeds, the chosen program has become the current program file, and
    // that is returned. Otherwise the result is empty.
    return programCommands_.SelectProgramFile(true, false) ? ctx_.gCurrentKpfFile : QString();
}

// ---- PLS timing window ----

frmTiming* Routes::Timing()
{
    // The timing window is created on first use, like the status table and trending windows,
    // without a parent.
    if (!timing_)
        timing_ = new frmTiming(ctx_);
    return timing_;
}

void Routes::ShowTiming()
{
    Timing()->ShowTiming();
}

bool Routes::TimingVisible() const
{
    return timing_ && timing_->IsShown();
}

void Routes::TimingResize()
{
    if (timing_)
        timing_->Form_Resize();
}

void Routes::DisplayPLSChannels()
{
    // Channels are shown only in a timing window that already exists; none is created for this.
    if (timing_)
        timing_->DisplayPLSChannels();
}
