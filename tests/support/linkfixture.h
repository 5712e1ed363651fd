#pragma once

#include "link/rscomm.h"
#include "tests/support/fakeclock.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/scriptedport.h"
#include "tests/support/tempinstall.h"
#include "tools/boardsim/boardmodel.h"
#include "tools/boardsim/modes.h"
#include "tools/boardsim/protocol.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

// The simulated board's own protocol at the far end of the scripted port, with the faults the
// tests need at given host bytes.
struct MemoryBoard {
    MemoryBoard() { boardsim::InstallModes(protocol, model); }

    boardsim::BoardModel model;
    boardsim::Protocol protocol;
    int received = 0;  // host bytes seen
    bool silent = false;
    int refuseModes = 0;        // mode bytes still to be refused
    std::set<int> wrongEchoAt;  // indexes of host bytes whose reply is wrong
    std::set<int> ignoreAt;     // indexes of host bytes lost on the way to the board

    int Peek(int address) const { return model.Peek(address); }
    void Poke(int address, int value) { model.Poke(address, static_cast<std::uint8_t>(value)); }
    std::vector<int> OnByte(int byte);
};

class LinkTest : public ::testing::Test {
protected:
    LinkTest()
    {
        port.SetResponder([this](int byte) { return board.OnByte(byte); });
    }

    // Opened and on-line, with the write log and the board's byte count cleared.
    void Online()
    {
        link.OpenRSComm(port);
        ASSERT_TRUE(link.OnlineMode);
        port.ClearWritten();
        board.received = 0;
    }

    std::vector<int> Written() const { return port.Written(); }

    TempInstall install;
    FakeClock clock;
    ScriptedBoxes boxes;
    ScriptedPort port{clock};
    MemoryBoard board;
    RSComm link{clock, boxes, install.Folder()};
};
