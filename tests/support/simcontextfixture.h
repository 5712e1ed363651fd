#pragma once

#include "platform/qtserialport.h"
#include "platform/steadyclock.h"
#include "shell/appcontext.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/simboard.h"
#include "tests/support/tempinstall.h"
#include "tools/boardsim/boardsim.h"

#include <gtest/gtest.h>

#include <string>

// The program's context against the simulated board, linked as comm port 1 and reached through the
// real serial port class, on the steady clock. A fixture that adds to SetUp returns when this one failed.
class SimContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(SimBoard::StartLinked(sim, install, 1, 19200, &error)) << error;
    }

    boardsim::BoardSim sim;
    TempInstall install;
    SteadyClock clock;
    ScriptedBoxes boxes;
    QtSerialPort port{install.Folder()};
    AppContext context{install.Folder(), clock, boxes, port, SimBoard::Timeouts()};
};
