#pragma once

#include "shell/commandroutes.h"

#include <QPointer>

class AppContext;
class frmPLSView;

// The program's wiring table: it makes each window once, when a route first needs it, gives the
// progress window the jobs of those windows, and forwards each route to the window that owns it.
// The main window is destroyed before it, so the windows it makes live in the main window's MDI
// area and are held here only by guarded pointers.
class Routes : public CommandRoutes {
public:
    explicit Routes(AppContext& context);

    // Once the main window has made the progress window (context.waitDisplay).
    void RegisterJobs();

    // PLS file view.
    void ShowPLSView(const QString& OpenFile) override;

private:
    AppContext& ctx_;

    // PLS file view.
    QPointer<frmPLSView> plsView_;
};
