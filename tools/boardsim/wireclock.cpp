#include "tools/boardsim/wireclock.h"

#include <algorithm>
#include <time.h>

namespace boardsim {

namespace {

constexpr std::int64_t kBitsPerByte = 10;  // start, eight data bits, stop
constexpr std::int64_t kNsPerSecond = 1'000'000'000;

}  // namespace

std::int64_t WireClock::NowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * kNsPerSecond + ts.tv_nsec;
}

std::int64_t WireClock::ByteTimeNs(int baud)
{
    // Rounded up, so that no reply is ever early.
    return baud > 0 ? (kBitsPerByte * kNsPerSecond + baud - 1) / baud : 0;
}

void WireClock::Reset()
{
    lastArrival_ = 0;
    lastReplyDone_ = 0;
}

std::int64_t WireClock::Arrival(std::int64_t readNs, int baud)
{
    // Bytes the host wrote in one go reach the pty at once but come off a real wire one by one.
    lastArrival_ = std::max(readNs, lastArrival_) + ByteTimeNs(baud);
    return lastArrival_;
}

std::int64_t WireClock::ReplyDone(std::int64_t arrivalNs, std::int64_t delayNs, int baud)
{
    lastReplyDone_ = std::max(arrivalNs + delayNs, lastReplyDone_) + ByteTimeNs(baud);
    return lastReplyDone_;
}

}  // namespace boardsim
