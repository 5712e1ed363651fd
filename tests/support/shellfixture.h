#pragma once

#include "shell/appcontext.h"
#include "shell/commandroutes.h"
#include "shell/frmmdimain.h"
#include "tests/support/fakeclock.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/scriptedport.h"
#include "tests/support/scriptedservices.h"
#include "tests/support/tempinstall.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// Routes that record every operation the main window asked for, with windows that are "open" on
// request and answers set by the test.
class RecordingRoutes : public CommandRoutes {
public:
    // Each operation appends its name and then its arguments, separated by spaces, with true and
    // false logged as 1 and 0, so DeleteProgram(true) logs "DeleteProgram 1".
    QStringList calls;
    // The matching ...Visible queries return these, so a test can make a window count as open
    // without creating it.
    bool statusTableVisible = false;
    bool trendingVisible = false;
    bool timingVisible = false;
    bool targetBoardVisible = false;
    bool resultsVisible = false;
    // The browser and docked-window queries return these exactly as the test set them.
    QString browserFolder;
    QString browserFile;
    int browserRightEdge = 0;
    QSize dockedWindowsSize;
    // SelectProgramFile returns this, which is empty unless the test sets it.
    QString chosenProgram;
    // ShowNewProgramDialog returns this as its answer to whether a new program was made.
    bool newProgramMade = false;
    // StatusTableProgramFile and StatusTableCurrentAddress return these.
    QString statusTableProgram;
    QString statusTableAddress;
    // This hook runs after the unload is logged, so a test can act at that moment; when it is
    // empty, nothing extra happens.
    std::function<void()> onUnloadBrowser;
    std::function<void()> onSearch;  // runs inside SearchProgram

    void ShowProgramBrowser() override { calls << QStringLiteral("ShowProgramBrowser"); }
    void UnloadProgramBrowser() override
    {
        calls << QStringLiteral("UnloadProgramBrowser");
        if (onUnloadBrowser)
            onUnloadBrowser();
    }
    // The path follows one space, so an empty path logs "RefreshFileList " with a trailing space.
    void RefreshFileList(const QString& path) override { calls << QStringLiteral("RefreshFileList ") + path; }
    void dirDirList_Change() override { calls << QStringLiteral("dirDirList_Change"); }
    QString BrowserFolder() const override { return browserFolder; }
    QString BrowserSelectedFileName() const override { return browserFile; }
    int BrowserRightEdge() const override { return browserRightEdge; }
    QSize DockedWindowsSize() override { return dockedWindowsSize; }
    bool ShowNewProgramDialog() override
    {
        calls << QStringLiteral("ShowNewProgramDialog");
        return newProgramMade;
    }
    void ShowSaveAs() override { calls << QStringLiteral("ShowSaveAs"); }
    void DeleteProgram(bool withDialog) override { calls << QStringLiteral("DeleteProgram %1").arg(withDialog); }
    void RenameProgram(bool withDialog) override { calls << QStringLiteral("RenameProgram %1").arg(withDialog); }
    void DownloadProgram(bool withDialog) override { calls << QStringLiteral("DownloadProgram %1").arg(withDialog); }
    void TransferBoardData(int mode, bool withDialog) override
    {
        // The mode comes before the flag, so TransferBoardData(2, false) logs "TransferBoardData 2
        // 0".
        calls << QStringLiteral("TransferBoardData %1 %2").arg(mode).arg(withDialog);
    }
    void DownloadDataFile() override { calls << QStringLiteral("DownloadDataFile"); }
    void DownloadToPLS(bool withDialog) override { calls << QStringLiteral("DownloadToPLS %1").arg(withDialog); }
    void UploadProgram() override { calls << QStringLiteral("UploadProgram"); }
    void UploadFromPLS(bool withDialog) override { calls << QStringLiteral("UploadFromPLS %1").arg(withDialog); }
    void ShowTargetBoardInterface(bool withDialog) override
    {
        calls << QStringLiteral("ShowTargetBoardInterface %1").arg(withDialog);
    }
    void SearchProgram(bool withDialog, bool askVariable) override
    {
        calls << QStringLiteral("SearchProgram %1 %2").arg(withDialog).arg(askVariable);
        // The hook fires after the call is logged, so calls already ends with this search when it
        // runs.
        if (onSearch)
            onSearch();
    }
    void MonitorProgramOnline() override { calls << QStringLiteral("MonitorProgramOnline"); }
    void SpawnRequest(int action, const QString& program) override
    {
        // The action number and then the program are logged, so SpawnRequest(3, "a.prg") logs
        // "SpawnRequest 3 a.prg".
        calls << QStringLiteral("SpawnRequest %1 ").arg(action) + program;
    }
    QString SelectProgramFile() override { return chosenProgram; }
    void DisplayResults(int mode) override { calls << QStringLiteral("DisplayResults %1").arg(mode); }
    bool ResultsVisible() const override { return resultsVisible; }
    void PrintResults() override { calls << QStringLiteral("PrintResults"); }
    void ShowStatusTable() override { calls << QStringLiteral("ShowStatusTable"); }
    bool StatusTableVisible() const override { return statusTableVisible; }
    void PrintStatusTable() override { calls << QStringLiteral("PrintStatusTable"); }
    void StatusTableCopyClip() override { calls << QStringLiteral("StatusTableCopyClip"); }
    void StatusTableItem(int index) override { calls << QStringLiteral("StatusTableItem %1").arg(index); }
    QString StatusTableProgramFile() const override { return statusTableProgram; }
    QString StatusTableCurrentAddress() const override { return statusTableAddress; }
    void InitializeVar(const QString& TavlinFilePath) override { calls << QStringLiteral("InitializeVar ") + TavlinFilePath; }
    bool TargetBoardVisible() const override { return targetBoardVisible; }
    void ShowTrending() override { calls << QStringLiteral("ShowTrending"); }
    bool TrendingVisible() const override { return trendingVisible; }
    void PrintTrendData() override { calls << QStringLiteral("PrintTrendData"); }
    void OpenTrendData() override { calls << QStringLiteral("OpenTrendData"); }
    void SaveTendData() override { calls << QStringLiteral("SaveTendData"); }
    // This returns a fixed clipboard text of two tab-separated cells in every test.
    QString TrendClipText() const override { return QStringLiteral("1\t2"); }
    void ShowTiming() override { calls << QStringLiteral("ShowTiming"); }
    bool TimingVisible() const override { return timingVisible; }
    void DisplayPLSChannels() override { calls << QStringLiteral("DisplayPLSChannels"); }
    void ShowPLSView(const QString& OpenFile) override { calls << QStringLiteral("ShowPLSView ") + OpenFile; }
    void ShowAbout() override { calls << QStringLiteral("ShowAbout"); }
    void ShowSplash() override { calls << QStringLiteral("ShowSplash"); }
};

class ShellTest : public ::testing::Test {
protected:
    // A board that acknowledges attention bytes and echoes everything else.
    ShellTest()
    {
        // Every written byte queues exactly one reply: 0x55 for 0xFF, and the byte itself
        // otherwise.
        port.SetResponder([](int byte) { return std::vector<int>{byte == 0xFF ? 0x55 : byte}; });
        // This points the context's service slots at the scripted services.
        services.Wire(context);
    }

    TempInstall install;
    FakeClock clock;
    ScriptedBoxes boxes;
    // The port holds a reference to clock, which is declared above it, so the clock is built first
    // and destroyed after the port.
    ScriptedPort port{clock};
    RecordingRoutes routes;
    // The context takes install, clock, boxes and port by their declared order, so all of them
    // exist when it is built.
    AppContext context{install.Folder(), clock, boxes, port};
    ScriptedServices services;
    // The main window is declared last, so it is built after context and routes and destroyed
    // before them.
    frmMDIMain main{context, routes};
};
