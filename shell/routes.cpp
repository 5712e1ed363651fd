#include "shell/routes.h"

#include "link/datatransfer.h"
#include "link/frmwaitdisplay.h"
#include "monitor/frmstatustable.h"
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

Routes::~Routes()
{
    // Without a main window the status table has no MDI area to take it with it.
    if (statusTable_ && !statusTable_->parent())
        delete statusTable_;
}

void Routes::RegisterJobs()
{
    if (!ctx_.waitDisplay)
        return;
    // The windows' jobs go here, each under its mode.
    DataTransfer::Register(*ctx_.waitDisplay, ctx_.gRSComm, ctx_.boxes, ctx_.transfer);
    RegisterPLSJobs(*ctx_.waitDisplay, {ctx_.gRSComm, ctx_.boxes, ctx_.gPLS, ctx_.gPLSSaved, ctx_.gTargetboardIndex,
                                        ctx_.gCurrentKpfFile, ctx_.plsJobComplete, [this] { return TimingVisible(); }});
    ctx_.waitDisplay->RegisterJob(frmWaitDisplay::LoadStatusTable, {[this](frmWaitDisplay& w) {
                                                                        if (statusTable_)
                                                                            statusTable_->LoadStatusTableVariables(w);
                                                                    },
                                                                    {},
                                                                    {}});
    ctx_.waitDisplay->RegisterJob(frmWaitDisplay::PrintStatusTable, {[this](frmWaitDisplay& w) {
                                                                         if (statusTable_)
                                                                             statusTable_->PrintStatusTableReport(w);
                                                                     },
                                                                     {},
                                                                     {}});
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
    return statusTable_ && statusTable_->Loaded() ? statusTable_->CurrentAddress() : QString();
}

void Routes::StatusTableResize()
{
    if (statusTable_)
        statusTable_->Form_Resize();
}
