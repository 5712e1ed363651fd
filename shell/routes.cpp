#include "shell/routes.h"

#include "monitor/frmeditdoc.h"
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
}

void Routes::InitializeVar(const QString& TavlinFilePath)
{
    QWidget* parent = ctx_.mainWindow && ctx_.mainWindow->MdiArea() ? ctx_.mainWindow->MdiArea()->window() : nullptr;
    frmEditDoc viewer(ctx_.boxes, parent);
    viewer.InitializeVar(TavlinFilePath);
    viewer.exec();
}
