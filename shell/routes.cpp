#include "shell/routes.h"

#include "shell/appcontext.h"

Routes::Routes(AppContext& context) : ctx_(context)
{
}

void Routes::RegisterJobs()
{
    if (!ctx_.waitDisplay)
        return;
    // The windows' jobs go here, each under its mode.
}
