#pragma once

namespace boardsim {

class BoardModel;
class Protocol;

// Every mode the board knows, registered here and nowhere else.
void InstallModes(Protocol& protocol, BoardModel& model);

}  // namespace boardsim
