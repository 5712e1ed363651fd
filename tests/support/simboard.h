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
    // Long enough that a loaded test machine never misses a reply of a board that answers, short
    // enough that a board silenced on purpose reaches its box in about a second.
    static LinkTimeouts Timeouts();

    // Starts the board and makes it comm port `port` at `speed` baud.
    static bool StartLinked(boardsim::BoardSim& sim, const TempInstall& install, int port, int speed, std::string* error);
};
