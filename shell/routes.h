#pragma once

#include "shell/commandroutes.h"

#include <QPointer>

class AppContext;
class frmTargetBoard;
class frmTrending;

// The program's wiring table: it makes each window once, when a route first needs it, gives the
// progress window the jobs of those windows, and forwards each route to the window that owns it.
// The main window is destroyed before it, so the windows it makes live in the main window's MDI
// area and are held here only by guarded pointers.
class Routes : public CommandRoutes {
public:
    explicit Routes(AppContext& context);

    // Once the main window has made the progress window (context.waitDisplay).
    void RegisterJobs();

    bool TargetBoardVisible() const override;
    // The target-board window, made on first use.
    frmTargetBoard* TargetBoard();

    // Variable documentation viewer.
    void InitializeVar(const QString& TavlinFilePath) override;

    // Trending, made on first use.
    frmTrending* Trending();
    void ShowTrending() override;
    bool TrendingVisible() const override;
    void PrintTrendData() override;
    void OpenTrendData() override;
    void SaveTendData() override;
    QString TrendClipText() const override;
    void TrendingResize() override;

private:
    AppContext& ctx_;
    QPointer<frmTargetBoard> targetBoard_;
    QPointer<frmTrending> trending_;
};
