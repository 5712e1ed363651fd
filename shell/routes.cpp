#include "shell/routes.h"

#include "link/datatransfer.h"
#include "link/frmwaitdisplay.h"
#include "link/utilities.h"
#include "monitor/frmtargetboard.h"
#include "pls/plsjobs.h"
#include "shell/appcontext.h"

#include <QMdiArea>

namespace {

// Dialogs of the routes belong to the main window, when there is one.
QWidget* DialogParent(const AppContext& ctx)
{
    return ctx.mainWindow && ctx.mainWindow->MdiArea() ? ctx.mainWindow->MdiArea()->window() : nullptr;
}

}  // namespace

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
        targetBoard_ = new frmTargetBoard(ctx_, DialogParent(ctx_));
    return targetBoard_;
}

void Routes::ShowTargetBoardInterface(bool withDialog)
{
    if (withDialog) {
        const QString chosen = SelectProgramFile();
        if (!chosen.isEmpty())
            ctx_.gCurrentKpfFile = chosen;
    }
    // Chosen or not, the window opens for the current program.
    ctx_.gRSComm.TargetboardType = Utilities::GetBoardCode(ctx_.gCurrentKpfFile);
    TargetBoard()->InitializeForm(ctx_.gCurrentKpfFile);
}
