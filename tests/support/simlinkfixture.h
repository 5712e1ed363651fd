#pragma once

#include "link/rscomm.h"
#include "platform/qtserialport.h"
#include "platform/steadyclock.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/simboard.h"
#include "tests/support/tempinstall.h"
#include "tools/boardsim/boardsim.h"

#include <gtest/gtest.h>

// The link through the real serial port class to the simulated board, linked as comm port 3.
class SimLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(SimBoard::StartLinked(sim, install, 3, 19200, &error)) << error;
    }

    // Opened and on-line, with the board's log cleared.
    void Online()
    {
        link.OpenRSComm(port);
        ASSERT_TRUE(link.OnlineMode);
        sim.ClearLog();
    }

    // New switches, with the board's byte count starting again at 0.
    void SetSwitches(const boardsim::Switches& s)
    {
        sim.ResetCounters();
        sim.SetSwitches(s);
    }

    std::vector<std::uint8_t> HostBytes() const { return sim.HostBytes(); }

    boardsim::BoardSim sim;
    TempInstall install;
    SteadyClock clock;
    ScriptedBoxes boxes;
    QtSerialPort port{install.Folder()};
    RSComm link{clock, boxes, install.Folder(), SimBoard::Timeouts()};
};
