#pragma once

#include <QSize>
#include <QString>

// The operations of windows and commands that the menus, the toolbar, start-up and the other
// windows reach. Each is named after the operation of the window that does the work; callers know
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
    // The browser's right edge in the MDI area, in pixels: the left edge of the windows that dock
    // beside it (status table, results viewer, trending, PLS timing window). 0 without a browser.
    virtual int BrowserRightEdge() const { return 0; }
    // The MDI area's size, in pixels, that shows the browser beside each docked window (status
    // table, trending, PLS timing window) whole; empty where there are none.
    virtual QSize DockedWindowsSize() { return {}; }
    // The browser's file list: the row selected (-1: none), its number of rows, and a row selected
    // as a click selects it.
    virtual int BrowserFileIndex() const { return -1; }
    virtual int BrowserFileCount() const { return 0; }
    virtual void SelectBrowserFile(int index) { (void)index; }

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
    // Both flags reach only the tool request.
    virtual void SearchProgram(bool withDialog, bool askVariable) { (void)withDialog; (void)askVariable; }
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
    virtual void StatusTableItem(int index) { (void)index; }  // 4 to 10: its program and its files
    virtual QString StatusTableProgramFile() const { return {}; }    // the program the table is bound to
    virtual QString StatusTableCurrentAddress() const { return {}; }  // address column of the current row
    virtual void StatusTableResize() {}

    // Variable documentation viewer: loaded for the base path and shown modally.
    virtual void InitializeVar(const QString& TavlinFilePath) { (void)TavlinFilePath; }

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
    // Refreshes the timing window from gPLS after a PLS download or upload.
    virtual void DisplayPLSChannels() {}

    // PLS file view: shows a program's PLS files.
    virtual void ShowPLSView(const QString& OpenFile) { (void)OpenFile; }

    // About box and splash.
    virtual void ShowAbout() {}
    virtual void ShowSplash() {}
};
