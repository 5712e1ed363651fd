/*
 * Refreshes the set-up fields one register per Step, with field_ holding the round's position; End
 * resets it to 0 and reports the round as done.
 */
#include "monitor/setuprefresh.h"

#include "link/rscomm.h"
#include "monitor/targetboardregisters.h"
#include "monitor/targetboardstate.h"
#include "monitor/targetboardview.h"

SetupRefresh::SetupRefresh(RSComm& link, TargetBoardState& state, TargetBoardView& view)
    : link_(link), state_(state), view_(view)
{
}

bool SetupRefresh::End()
{
    field_ = 0;
    return true;
}

bool SetupRefresh::Step()
{
    if (!state_.mFormActive || !link_.OnlineMode || field_ >= state_.mAddress.size())
        return End();
    const int field = field_;
    // The address read is the current field's; mLastValue takes every successful read.
    const std::optional<QString> value = link_.RSRead(state_.mAddress[field]);
    if (link_.CommError)
        return End();
    // A read that failed leaves the field as it was.
    if (value) {
        state_.mLastValue = *value;
        if (view_.SetupFieldLive(field) && !state_.mEditing[field])
            view_.txtSetup[field].text = TargetBoardRegisters::SetupText(*value);
    }
    // A round stops after kSetupFields fields even when more addresses exist.
    if (++field_ == TargetBoardRegisters::kSetupFields)
        return End();
    return false;
}
