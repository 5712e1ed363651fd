#include "shell/routes.h"

#include "link/datatransfer.h"
#include "link/frmwaitdisplay.h"
#include "monitor/frmeditdoc.h"
#include "monitor/frmtargetboard.h"
#include "pls/plsjobs.h"
#include "shell/appcontext.h"
#include "shell/frmabout.h"
#include "shell/frmnewfile.h"
#include "shell/frmsplash.h"
#include "shell/frmviewresults.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <QMdiArea>

Routes::Routes(AppContext& context) : ctx_(context)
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
