#pragma once

#include <QString>

// The operations of windows and commands that the menus, the toolbar and start-up reach. Each is
// named after the operation of the window that does the work; the main window calls them and knows
// nothing more of those windows. An operation whose window is not there does nothing.
class CommandRoutes {
public:
    virtual ~CommandRoutes() = default;

    // Program browser.
    virtual void ShowProgramBrowser() {}
    virtual void RefreshFileList(const QString& path) { (void)path; }
    virtual void dirDirList_Change() {}
    virtual bool BrowserLoaded() const { return false; }
    virtual QString BrowserFolder() const { return {}; }
    virtual QString BrowserSelectedFileName() const { return {}; }
    virtual void BrowserResize() {}
    virtual void UnloadProgramBrowser() {}

    // Program files and transfers; `withDialog` false: on the current program.
    virtual bool ShowNewProgramDialog() { return false; }  // true when a program was made
    virtual void ShowSaveAs() {}
    virtual void DeleteProgram(bool withDialog) { (void)withDialog; }
    virtual void RenameProgram(bool withDialog) { (void)withDialog; }
    virtual void DownloadProgram(bool withDialog) { (void)withDialog; }
    virtual void TransferBoardData(int mode, bool withDialog) { (void)mode; (void)withDialog; }
    virtual void DownloadDataFile() {}
    virtual void DownloadToPLS(bool withDialog) { (void)withDialog; }
    virtual void UploadProgram() {}
    virtual void UploadFromPLS(bool withDialog) { (void)withDialog; }
    virtual void ShowTargetBoardInterface(bool withDialog) { (void)withDialog; }
    virtual void SearchProgram() {}
    virtual void MonitorProgramOnline() {}
    virtual void SpawnRequest(int action, const QString& program) { (void)action; (void)program; }
    virtual QString SelectProgramFile() { return {}; }  // a project file chosen in a file dialog

    // Results viewer.
    virtual void DisplayResults(int mode) { (void)mode; }
    virtual bool ResultsVisible() const { return false; }
    virtual void PrintResults() {}

    // Status table.
    virtual void ShowStatusTable() {}
    virtual bool StatusTableVisible() const { return false; }
    virtual void PrintStatusTable() {}
    virtual void StatusTableCopyClip() {}
    virtual void StatusTableItem(int index) { (void)index; }
    virtual void StatusTableResize() {}

    // Target-board window.
    virtual bool TargetBoardVisible() const { return false; }

    // Trending.
    virtual void ShowTrending() {}
    virtual bool TrendingVisible() const { return false; }
    virtual void PrintTrendData() {}
    virtual void OpenTrendData() {}
    virtual void SaveTendData() {}
    virtual QString TrendClipText() const { return {}; }
    virtual void TrendingResize() {}

    // PLS timing window.
    virtual void ShowTiming() {}
    virtual bool TimingVisible() const { return false; }
    virtual void TimingResize() {}

    // About box and splash.
    virtual void ShowAbout() {}
    virtual void ShowSplash() {}
};
