#include "tools/boardsim/modes.h"

#include "tools/boardsim/protocol.h"
#include "tools/boardsim/protocolbytes.h"
#include "tools/boardsim/readmode.h"
#include "tools/boardsim/writemode.h"

namespace boardsim {

void InstallModes(Protocol& protocol, BoardModel& model)
{
    protocol.AddMode(kModeRead, std::make_unique<ReadMode>(model));
    protocol.AddMode(kModeWrite, std::make_unique<WriteMode>(model));
}

}  // namespace boardsim
