/*
 * Keeps the tally of program loads under one mutex. Begin resets records and bytes, so after End
 * they still describe the last load until the next Begin.
 */
#include "tools/boardsim/programloadstate.h"

namespace boardsim {

void ProgramLoadState::Begin()
{
    std::lock_guard lock(mutex_);
    status_.loading = true;
    ++status_.loads;
    status_.records = 0;
    status_.bytes = 0;
}

void ProgramLoadState::RecordTaken(long dataBytes)
{
    std::lock_guard lock(mutex_);
    ++status_.records;
    status_.bytes += dataBytes;
}

void ProgramLoadState::End()
{
    std::lock_guard lock(mutex_);
    status_.loading = false;
    ++status_.ended;
}

ProgramLoadStatus ProgramLoadState::Status() const
{
    std::lock_guard lock(mutex_);
    // A copy made under the lock, so its fields agree with one another.
    return status_;
}

ProgramLoadFaults ProgramLoadState::Faults() const
{
    std::lock_guard lock(mutex_);
    return faults_;
}

void ProgramLoadState::SetFaults(const ProgramLoadFaults& faults)
{
    std::lock_guard lock(mutex_);
    faults_ = faults;
}

}  // namespace boardsim
