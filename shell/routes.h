#pragma once

#include "shell/commandroutes.h"
#include "shell/programcommands.h"
#include "shell/transfercommands.h"

#include <QPointer>

class AppContext;
class QWidget;
class frmAbout;
class frmMain;
class frmPLSView;
class frmStatusTable;
class frmTargetBoard;
class frmTiming;
class frmTrending;
class frmViewResults;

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
    // The target-board window for the program chosen in the file dialog (the current one when
    // the dialog is cancelled or not shown); returns when the window has closed.
    void ShowTargetBoardInterface(bool withDialog) override;

    // Variable documentation viewer.
    void InitializeVar(const QString& TavlinFilePath) override;

    // New program, results viewer, About box and splash.
    bool ShowNewProgramDialog() override;
    void DisplayResults(int mode) override;
    bool ResultsVisible() const override;
    void PrintResults() override;
    void ShowAbout() override;
    void ShowSplash() override;

    // Program browser.
    void ShowProgramBrowser() override;
    void RefreshFileList(const QString& path) override;
    void dirDirList_Change() override;
    bool BrowserLoaded() const override;
    QString BrowserFolder() const override;
    QString BrowserSelectedFileName() const override;
    void BrowserResize() override;
    void UnloadProgramBrowser() override;
    int BrowserRightEdge() const override;
    QSize DockedWindowsSize() override;
    int BrowserFileIndex() const override;
    int BrowserFileCount() const override;
    void SelectBrowserFile(int index) override;

    // Transfer and program-file commands.
    void ShowSaveAs() override;
    void DeleteProgram(bool withDialog) override;
    void RenameProgram(bool withDialog) override;
    void DownloadProgram(bool withDialog) override;
    void TransferBoardData(int mode, bool withDialog) override;
    void DownloadDataFile() override;
    void DownloadToPLS(bool withDialog) override;
    void UploadProgram() override;
    void UploadFromPLS(bool withDialog) override;
    void SearchProgram(bool withDialog, bool askVariable) override;
    void MonitorProgramOnline() override;
    // The programming system's tools are not started from here, ever.
    void SpawnRequest(int action, const QString& program) override;
    QString SelectProgramFile() override;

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
    // PLS file view.
    void ShowPLSView(const QString& OpenFile) override;
    // Trending, made on first use.
    frmTrending* Trending();
    void ShowTrending() override;
    bool TrendingVisible() const override;
    void PrintTrendData() override;
    void OpenTrendData() override;
    void SaveTendData() override;
    QString TrendClipText() const override;
    void TrendingResize() override;

    // PLS timing window, made on first use.
    void ShowTiming() override;
    bool TimingVisible() const override;
    void TimingResize() override;
    void DisplayPLSChannels() override;
    frmTiming* Timing();

private:
    // The main window, parent of the dialogs; null without one.
    QWidget* DialogParent() const;
    // Made the first time it is needed, in the MDI area; null without a main window.
    frmViewResults* Viewer();

    AppContext& ctx_;
    QPointer<frmTargetBoard> targetBoard_;
    QPointer<frmViewResults> viewer_;
    QPointer<frmAbout> about_;

    QPointer<frmMain> browser_;
    QPointer<frmStatusTable> statusTable_;

    // PLS file view.
    QPointer<frmPLSView> plsView_;
    QPointer<frmTrending> trending_;

    ProgramCommands programCommands_;
    TransferCommands transferCommands_;

    // PLS timing window.
    QPointer<frmTiming> timing_;
};
