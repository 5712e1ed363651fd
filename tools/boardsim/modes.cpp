/*
 * Wires each mode byte and each PLS command code to the handler that answers it. The read, write
 * and program-load modes work on the board model's memory. The PLS commands all share the model's
 * PLS board and are given their own code; the read commands come from the factories of
 * PlsReadCommand, the write commands take a kind saying which value they set, and the recall
 * command has a class of its own. The Protocol owns each handler once it is added.
 */
#include "tools/boardsim/modes.h"

#include "tools/boardsim/boardmodel.h"
#include "tools/boardsim/plsreadcommand.h"
#include "tools/boardsim/plsrecallcommand.h"
#include "tools/boardsim/plswritecommand.h"
#include "tools/boardsim/programloadmode.h"
#include "tools/boardsim/protocol.h"
#include "tools/boardsim/protocolbytes.h"
#include "tools/boardsim/readmode.h"
#include "tools/boardsim/writemode.h"

#include <iterator>

namespace boardsim {

void InstallModes(Protocol& protocol, BoardModel& model)
{
    protocol.AddMode(kModeRead, std::make_unique<ReadMode>(model));
    protocol.AddMode(kModeWrite, std::make_unique<WriteMode>(model));
    protocol.AddMode(kModeProgramLoad, std::make_unique<ProgramLoadMode>(model));

    using Write = PlsWriteCommand::Kind;
    PlsBoard& pls = model.Pls();
    protocol.AddMode(kPlsReadScale, PlsReadCommand::Parameter(pls, kPlsReadScale, PlsParameter::Scale));
    protocol.AddMode(kPlsReadOffset, PlsReadCommand::Parameter(pls, kPlsReadOffset, PlsParameter::Offset));
    protocol.AddMode(kPlsReadPosition, PlsReadCommand::Parameter(pls, kPlsReadPosition, PlsParameter::Position));
    protocol.AddMode(kPlsReadRpm, PlsReadCommand::Parameter(pls, kPlsReadRpm, PlsParameter::Rpm));
    protocol.AddMode(kPlsWriteOffset, std::make_unique<PlsWriteCommand>(pls, kPlsWriteOffset, Write::Offset));
    protocol.AddMode(kPlsWriteScale, std::make_unique<PlsWriteCommand>(pls, kPlsWriteScale, Write::Scale));
    protocol.AddMode(kPlsSetpoint, std::make_unique<PlsWriteCommand>(pls, kPlsSetpoint, Write::Setpoint));
    protocol.AddMode(kPlsPulseTrain, std::make_unique<PlsWriteCommand>(pls, kPlsPulseTrain, Write::PulseTrain));
    // One write command is registered per configuration block; it is given its block number, so
    // that each command fills only its own slice of the configuration.
    for (int block = 0; block < static_cast<int>(std::size(kPlsConfigBlocks)); ++block)
        protocol.AddMode(kPlsConfigBlocks[block],
                         std::make_unique<PlsWriteCommand>(pls, kPlsConfigBlocks[block], Write::ConfigBlock, block));
    // The configuration read is built by a factory of its own rather than as a Parameter read.
    protocol.AddMode(kPlsConfigRead, PlsReadCommand::Configuration(pls, kPlsConfigRead));
    protocol.AddMode(kPlsRecall, std::make_unique<PlsRecallCommand>(pls, kPlsRecall));
}

}  // namespace boardsim
