#pragma once

#include "shell/commandroutes.h"

#include <QPointer>

class AppContext;
class frmStatusTable;
class frmTargetBoard;

// The program's wiring table: it makes each window once, when a route first needs it, gives the
// progress window the jobs of those windows, and forwards each route to the window that owns it.
// The main window is destroyed before it, so the windows it makes live in the main window's MDI
// area and are held here only by guarded pointers.
class Routes : public CommandRoutes {
public:
    explicit Routes(AppContext& context);
    ~Routes() override;

    // Once the main window has made the progress window (context.waitDisplay).
    void RegisterJobs();

    bool TargetBoardVisible() const override;
    // The target-board window, made on first use.
    frmTargetBoard* TargetBoard();

    // Status table, made on first use.
    void ShowStatusTable() override;
    bool StatusTableVisible() const override;
    void PrintStatusTable() override;
    void StatusTableCopyClip() override;
    void StatusTableItem(int index) override;
    QString StatusTableProgramFile() const override;
    QString StatusTableCurrentAddress() const override;
    void StatusTableResize() override;
    frmStatusTable* StatusTable();

private:
    AppContext& ctx_;
    QPointer<frmTargetBoard> targetBoard_;
    QPointer<frmStatusTable> statusTable_;
};
