#pragma once

#include "platform/qtserialport.h"
#include "platform/steadyclock.h"
#include "shell/appcontext.h"
#include "shell/frmmain.h"
#include "shell/frmmdimain.h"
#include "shell/routes.h"
#include "tests/support/fakeclock.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/scriptedport.h"
#include "tests/support/scriptedservices.h"
#include "tests/support/simboard.h"
#include "tests/support/simcontextfixture.h"
#include "tests/support/tempinstall.h"
#include "tools/boardsim/boardsim.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>

#include <gtest/gtest.h>

// The program's own routes, with the program browser's folder and right edge set by the test.
class BrowserlessRoutes : public Routes {
public:
    using Routes::Routes;
    QString browserFolder;
    int browserRightEdge = 0;
    QString BrowserFolder() const override { return browserFolder; }
    int BrowserRightEdge() const override { return browserRightEdge; }
};

// The main window over the program's own routes, with scripted boxes, port and services.
class RoutesTest : public ::testing::Test {
protected:
    // A board that acknowledges attention bytes and echoes everything else.
    RoutesTest()
    {
        port.SetResponder([](int byte) { return std::vector<int>{byte == 0xFF ? 0x55 : byte}; });
        services.Wire(context);
    }

    TempInstall install;
    FakeClock clock;
    ScriptedBoxes boxes;
    ScriptedPort port{clock};
    AppContext context{install.Folder(), clock, boxes, port};
    ScriptedServices services;
    BrowserlessRoutes routes{context};
    frmMDIMain main{context, routes};
};

// The main window over the program's own routes, with the progress window's jobs, one drive (the
// install folder's volume) and scripted boxes, port and services; Browser() loads the program
// browser on the current program.
class ProgramRoutesTest : public ::testing::Test {
protected:
    ProgramRoutesTest()
    {
        port.SetResponder([](int byte) { return std::vector<int>{byte == 0xFF ? 0x55 : byte}; });
        services.Wire(context);
        services.drives.Add(install.Root(), QStringLiteral("work"));
        routes.RegisterJobs();
    }
    // The commands and the browser move the current folder; leave none that the test removes.
    ~ProgramRoutesTest() override { QDir::setCurrent(QDir::tempPath()); }

    frmMain* Browser()
    {
        routes.ShowProgramBrowser();
        QCoreApplication::processEvents();
        return main.MdiArea()->findChild<frmMain*>();
    }
    QString Path(const QString& relative) const { return QDir::cleanPath(install.PathOf(relative)); }

    TempInstall install;
    FakeClock clock;
    ScriptedBoxes boxes;
    ScriptedPort port{clock};
    AppContext context{install.Folder(), clock, boxes, port};
    ScriptedServices services;
    Routes routes{context};
    frmMDIMain main{context, routes};
};

// The program's own routes with the PLS timing window stood in for: visible when the test says so,
// and counting the refreshes of its channels.
class TimingStandInRoutes : public Routes {
public:
    using Routes::Routes;
    bool timingVisible = false;
    int channelRefreshes = 0;
    bool TimingVisible() const override { return timingVisible; }
    void DisplayPLSChannels() override { ++channelRefreshes; }
};

// The main window over those routes against the simulated board, linked as comm port 1 and reached
// through the real serial port class, on the steady clock.
class SimRoutesTest : public SimContextTest {
protected:
    void SetUp() override
    {
        SimContextTest::SetUp();
        if (HasFatalFailure())
            return;
        services.Wire(context);
        services.drives.Add(install.Root(), QStringLiteral("work"));
        routes.RegisterJobs();
    }
    ~SimRoutesTest() override { QDir::setCurrent(QDir::tempPath()); }

    frmMain* Browser()
    {
        routes.ShowProgramBrowser();
        QCoreApplication::processEvents();
        return main.MdiArea()->findChild<frmMain*>();
    }

    ScriptedServices services;
    TimingStandInRoutes routes{context};
    frmMDIMain main{context, routes};
};
