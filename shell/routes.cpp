#include "shell/routes.h"

#include "link/frmwaitdisplay.h"
#include "pls/frmplsview.h"
#include "pls/plsjobs.h"
#include "shell/appcontext.h"

#include <QMdiArea>

Routes::Routes(AppContext& context) : ctx_(context)
{
}

void Routes::RegisterJobs()
{
    if (!ctx_.waitDisplay)
        return;
    // The windows' jobs go here, each under its mode.
    RegisterPLSJobs(*ctx_.waitDisplay, {ctx_.gRSComm, ctx_.boxes, ctx_.gPLS, ctx_.gPLSSaved, ctx_.gTargetboardIndex,
                                        ctx_.gCurrentKpfFile, ctx_.plsJobComplete, [this] { return TimingVisible(); }});
}

// PLS file view.
void Routes::ShowPLSView(const QString& OpenFile)
{
    if (!plsView_) {
        QWidget* parent = ctx_.mainWindow && ctx_.mainWindow->MdiArea() ? ctx_.mainWindow->MdiArea()->window() : nullptr;
        plsView_ = new frmPLSView(ctx_, parent);
    }
    plsView_->ShowMe(OpenFile);
}
