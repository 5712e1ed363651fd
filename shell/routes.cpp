#include "shell/routes.h"

#include "link/datatransfer.h"
#include "link/frmwaitdisplay.h"
#include "monitor/frmeditdoc.h"
#include "monitor/frmtargetboard.h"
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

Routes::Routes(AppContext& context)
    : ctx_(context), programCommands_(context, *this), transferCommands_(context, *this, programCommands_)
{
}

void Routes::RegisterJobs()
{
    if (!ctx_.waitDisplay)
        return;
    // The windows' jobs go here, each under its mode.
    DataTransfer::Register(*ctx_.waitDisplay, ctx_.gRSComm, ctx_.boxes, ctx_.transfer);
    RegisterPLSJobs(*ctx_.waitDisplay, {ctx_.gRSComm, ctx_.boxes, ctx_.gPLS, ctx_.gPLSSaved, ctx_.gTargetboardIndex,
                                        ctx_.gCurrentKpfFile, ctx_.plsJobComplete, [this] { return TimingVisible(); }});
}

bool Routes::TargetBoardVisible() const
{
    return targetBoard_ && targetBoard_->isVisible();
}

frmTargetBoard* Routes::TargetBoard()
{
    if (!targetBoard_)
        targetBoard_ = new frmTargetBoard(ctx_, DialogParent());
    return targetBoard_;
}

void Routes::InitializeVar(const QString& TavlinFilePath)
{
    frmEditDoc viewer(ctx_.boxes, DialogParent());
    viewer.InitializeVar(TavlinFilePath);
    viewer.exec();
}

// ---- New program, results viewer, About box and splash ----------------------------------------

QWidget* Routes::DialogParent() const
{
    return ctx_.mainWindow ? ctx_.mainWindow->MdiArea()->window() : nullptr;
}

bool Routes::ShowNewProgramDialog()
{
    ctx_.gNewFileOk = false;
    frmNewFile dialog(ctx_, DialogParent());
    dialog.SetNewFileMode(0);
    dialog.exec();
    return ctx_.gNewFileOk;
}

frmViewResults* Routes::Viewer()
{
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
    delete (frame ? frame : browser_.data());
}

int Routes::BrowserRightEdge() const
{
    return browser_ ? browser_->RightEdge() : 0;
}

int Routes::BrowserFileIndex() const
{
    return browser_ ? browser_->filFileList()->currentRow() : -1;
}

int Routes::BrowserFileCount() const
{
    return browser_ ? browser_->filFileList()->count() : 0;
}

void Routes::SelectBrowserFile(int index)
{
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
    return programCommands_.SelectProgramFile(true, false) ? ctx_.gCurrentKpfFile : QString();
}
