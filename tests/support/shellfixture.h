#pragma once

#include "shell/appcontext.h"
#include "shell/commandroutes.h"
#include "shell/frmmdimain.h"
#include "tests/support/fakeclock.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/scriptedport.h"
#include "tests/support/tempinstall.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// Routes that record what the main window asked for, with windows that are "open" on request.
class RecordingRoutes : public CommandRoutes {
public:
    QStringList calls;
    bool statusTableVisible = false;
    bool trendingVisible = false;
    bool timingVisible = false;
    bool targetBoardVisible = false;
    bool resultsVisible = false;
    QString browserFolder;
    QString browserFile;
    QString chosenProgram;
    bool newProgramMade = false;
    std::function<void()> onUnloadBrowser;

    void ShowProgramBrowser() override { calls << QStringLiteral("ShowProgramBrowser"); }
    void UnloadProgramBrowser() override
    {
        calls << QStringLiteral("UnloadProgramBrowser");
        if (onUnloadBrowser)
            onUnloadBrowser();
    }
    void RefreshFileList(const QString& path) override { calls << QStringLiteral("RefreshFileList ") + path; }
    QString BrowserFolder() const override { return browserFolder; }
    QString BrowserSelectedFileName() const override { return browserFile; }
    bool ShowNewProgramDialog() override
    {
        calls << QStringLiteral("ShowNewProgramDialog");
        return newProgramMade;
    }
    void DownloadProgram(bool withDialog) override { calls << QStringLiteral("DownloadProgram %1").arg(withDialog); }
    void TransferBoardData(int mode, bool withDialog) override
    {
        calls << QStringLiteral("TransferBoardData %1 %2").arg(mode).arg(withDialog);
    }
    void DownloadToPLS(bool withDialog) override { calls << QStringLiteral("DownloadToPLS %1").arg(withDialog); }
    void UploadFromPLS(bool withDialog) override { calls << QStringLiteral("UploadFromPLS %1").arg(withDialog); }
    void SpawnRequest(int action, const QString& program) override
    {
        calls << QStringLiteral("SpawnRequest %1 ").arg(action) + program;
    }
    QString SelectProgramFile() override { return chosenProgram; }
    void DisplayResults(int mode) override { calls << QStringLiteral("DisplayResults %1").arg(mode); }
    bool ResultsVisible() const override { return resultsVisible; }
    void PrintResults() override { calls << QStringLiteral("PrintResults"); }
    void ShowStatusTable() override { calls << QStringLiteral("ShowStatusTable"); }
    bool StatusTableVisible() const override { return statusTableVisible; }
    void PrintStatusTable() override { calls << QStringLiteral("PrintStatusTable"); }
    void StatusTableItem(int index) override { calls << QStringLiteral("StatusTableItem %1").arg(index); }
    bool TargetBoardVisible() const override { return targetBoardVisible; }
    bool TrendingVisible() const override { return trendingVisible; }
    void PrintTrendData() override { calls << QStringLiteral("PrintTrendData"); }
    QString TrendClipText() const override { return QStringLiteral("1\t2"); }
    bool TimingVisible() const override { return timingVisible; }
    void ShowSplash() override { calls << QStringLiteral("ShowSplash"); }
};

class ShellTest : public ::testing::Test {
protected:
    // A board that acknowledges attention bytes and echoes everything else.
    ShellTest()
    {
        port.SetResponder([](int byte) { return std::vector<int>{byte == 0xFF ? 0x55 : byte}; });
    }

    TempInstall install;
    FakeClock clock;
    ScriptedBoxes boxes;
    ScriptedPort port{clock};
    RecordingRoutes routes;
    AppContext context{install.Folder(), clock, boxes, port};
    frmMDIMain main{context, routes};
};
