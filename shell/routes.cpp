#include "shell/routes.h"

#include "link/datatransfer.h"
#include "link/frmwaitdisplay.h"
#include "pls/plsjobs.h"
#include "shell/appcontext.h"
#include "shell/frmmain.h"

#include <QMdiArea>
#include <QMdiSubWindow>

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
