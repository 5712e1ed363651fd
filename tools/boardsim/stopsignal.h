#pragma once

#include <atomic>
#include <cstdint>

namespace boardsim {

// Tells the serving thread to finish, even while it waits for input or sleeps.
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    void Raise();
    void Clear();
    bool Raised() const;
    int Fd() const;  // readable once raised; for poll()

    // Sleeps to an absolute CLOCK_MONOTONIC time in nanoseconds, never waking before it; false if
    // raised meanwhile.
    bool SleepUntil(std::int64_t deadlineNs) const;

private:
    int fds_[2] = {-1, -1};
    std::atomic<bool> raised_{false};
};

}  // namespace boardsim
