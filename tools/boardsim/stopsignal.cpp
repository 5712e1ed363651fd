#include "tools/boardsim/stopsignal.h"

#include "tools/boardsim/wireclock.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace boardsim {

namespace {

// The final part of a wait is slept to the deadline itself, deaf to the stop signal.
constexpr std::int64_t kFinalNs = 2'000'000;

timespec ToTimespec(std::int64_t ns)
{
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    return ts;
}

}  // namespace

StopSignal::StopSignal()
{
    if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0)
        fds_[0] = fds_[1] = -1;
}

StopSignal::~StopSignal()
{
    for (int fd : fds_)
        if (fd >= 0)
            close(fd);
}

void StopSignal::Raise()
{
    raised_ = true;
    const char b = 1;
    // A full pipe is already readable, so a failed write loses nothing.
    [[maybe_unused]] ssize_t n = write(fds_[1], &b, 1);
}

void StopSignal::Clear()
{
    char buf[64];
    while (read(fds_[0], buf, sizeof buf) > 0) {
    }
    raised_ = false;
}

bool StopSignal::Raised() const
{
    return raised_;
}

int StopSignal::Fd() const
{
    return fds_[0];
}

bool StopSignal::SleepUntil(std::int64_t deadlineNs) const
{
    for (;;) {
        if (raised_)
            return false;
        const std::int64_t remaining = deadlineNs - WireClock::NowNs();
        if (remaining <= 0)
            return true;
        if (remaining > kFinalNs) {
            // Long waits listen for the stop signal.
            pollfd p{fds_[0], POLLIN, 0};
            const timespec coarse = ToTimespec(remaining - kFinalNs);
            ppoll(&p, 1, &coarse, nullptr);
            continue;
        }
        // An absolute deadline on the same clock never wakes early; EINTR just sleeps again.
        const timespec deadline = ToTimespec(deadlineNs);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
        }
    }
}

}  // namespace boardsim
