/*
 * Gives every PLS command its fault checks, reading the board's faults afresh on each call so that
 * faults set while serving apply at once.
 */
#include "tools/boardsim/plscommand.h"

#include "tools/boardsim/plsboard.h"

namespace boardsim {

PlsCommand::PlsCommand(PlsBoard& pls, std::uint8_t code) : pls_(pls), code_(code) {}

bool PlsCommand::Accepts() const
{
    // The default of -1 matches no code, so no command is refused.
    return pls_.Faults().refuseCommand != code_;
}

bool PlsCommand::RefusesArgument(int position, std::uint8_t byte) const
{
    const PlsFaults faults = pls_.Faults();
    return faults.refuseArgument == byte && faults.refuseArgumentAt == position;
}

}  // namespace boardsim
