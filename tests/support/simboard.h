#pragma once

#include "link/linktimeouts.h"

#include <string>

class TempInstall;
namespace boardsim {
class BoardSim;
}

// The simulated board as a comm port of a test's install folder, reached through the real serial port.
class SimBoard {
public:
    // A board that answers is waited for a whole second, the production value, so that a loaded
    // test machine does not turn a slow reply into a lost one; later waits are shortened, so that
    // a board silenced on purpose reaches its box in three seconds.
    static LinkTimeouts Timeouts();

    // Starts the board and makes it comm port `port` at `speed` baud.
    static bool StartLinked(boardsim::BoardSim& sim, const TempInstall& install, int port, int speed, std::string* error);
};
