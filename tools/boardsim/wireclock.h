#pragma once

#include <cstdint>

namespace boardsim {

// A virtual serial wire: bytes take ten bit times each way and queue behind each other.
// Times are CLOCK_MONOTONIC nanoseconds.
class WireClock {
public:
    static std::int64_t NowNs();
    static std::int64_t ByteTimeNs(int baud);  // 0 when baud is 0 (no wire time)

    void Reset();

    // A byte the pty handed over at readNs has fully arrived at the returned time.
    std::int64_t Arrival(std::int64_t readNs, int baud);

    // A reply to a byte that arrived at arrivalNs is fully sent at the returned time.
    std::int64_t ReplyDone(std::int64_t arrivalNs, std::int64_t delayNs, int baud);

private:
    std::int64_t lastArrival_ = 0;
    std::int64_t lastReplyDone_ = 0;
};

}  // namespace boardsim
