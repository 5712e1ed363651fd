#include "shell/routes.h"

#include "link/datatransfer.h"
#include "link/frmwaitdisplay.h"
#include "monitor/frmeditdoc.h"
#include "monitor/frmtargetboard.h"
#include "monitor/frmtrending.h"
#include "monitor/frmtrendingprint.h"
#include "monitor/modreport.h"
#include "monitor/screensurface.h"
#include "platform/programprinter.h"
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
    // The trend table, titled by the trending window's address text.
    ctx_.waitDisplay->RegisterJob(frmWaitDisplay::PrintTrendData, {[this](frmWaitDisplay&) {
                                      if (!trending_ || !ctx_.printer)
                                          return;
                                      modReport::PrintJob(ctx_.printer->Device(), ctx_.clock, ctx_.boxes,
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
    if (!targetBoard_)
        targetBoard_ = new frmTargetBoard(ctx_, DialogParent(ctx_));
    return targetBoard_;
}

void Routes::InitializeVar(const QString& TavlinFilePath)
{
    frmEditDoc viewer(ctx_.boxes, DialogParent(ctx_));
    viewer.InitializeVar(TavlinFilePath);
    viewer.exec();
}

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
    if (!TrendingVisible())
        return;
    frmTrendingPrint dialog(ctx_, trending_->Graph(), DialogParent(ctx_));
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
