#include "shell/routes.h"

#include "link/datatransfer.h"
#include "link/frmwaitdisplay.h"
#include "pls/plsjobs.h"
#include "shell/appcontext.h"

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
