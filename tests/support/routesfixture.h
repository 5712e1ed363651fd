#pragma once

#include "shell/appcontext.h"
#include "shell/frmmdimain.h"
#include "shell/routes.h"
#include "tests/support/fakeclock.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/scriptedport.h"
#include "tests/support/scriptedservices.h"
#include "tests/support/tempinstall.h"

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
