/*
 * Checks the wire timing model: a byte arrives one byte time after its read or the previous
 * arrival, whichever is later, and its reply finishes one byte time, plus any extra delay, after
 * its arrival or the previous reply. Baud zero turns wire time off, and Reset empties the queue.
 */
#include "tools/boardsim/wireclock.h"

#include <gtest/gtest.h>

namespace boardsim {
namespace {

constexpr int kBaud = 2400;
constexpr std::int64_t kStart = 1'000'000'000;

TEST(WireClock, ByteTimeIsTenBitTimesNeverLess)
{
    EXPECT_EQ(WireClock::ByteTimeNs(9600), 1'041'667);  // 1041666.7 rounded up
    // 10e9 / 19200 = 520833.3, rounded up.
    EXPECT_EQ(WireClock::ByteTimeNs(19200), 520'834);
    EXPECT_EQ(WireClock::ByteTimeNs(10), 1'000'000'000);
    EXPECT_EQ(WireClock::ByteTimeNs(0), 0);
}

TEST(WireClock, AnExchangeTakesTwoByteTimesAfterTheByteWasRead)
{
    WireClock wire;
    const std::int64_t byte = WireClock::ByteTimeNs(kBaud);
    std::int64_t read = kStart;
    for (int i = 0; i < 5; ++i) {
        const std::int64_t arrival = wire.Arrival(read, kBaud);
        EXPECT_EQ(arrival, read + byte) << i;
        const std::int64_t done = wire.ReplyDone(arrival, 0, kBaud);
        EXPECT_EQ(done, read + 2 * byte) << i;
        // Each read comes after the last reply, so nothing queues and each exchange costs exactly
        // two byte times.
        read = done + 12'345;  // the host answers a little later each time
    }
}

TEST(WireClock, BytesReadTogetherQueueAndTheirRepliesOverlapLaterArrivals)
{
    WireClock wire;
    const std::int64_t byte = WireClock::ByteTimeNs(kBaud);
    std::int64_t done = 0;
    for (int i = 1; i <= 10; ++i) {
        const std::int64_t arrival = wire.Arrival(kStart, kBaud);
        EXPECT_EQ(arrival, kStart + i * byte) << i;
        done = wire.ReplyDone(arrival, 0, kBaud);
        EXPECT_EQ(done, kStart + (i + 1) * byte) << i;
    }
    // n bytes answered one for one take n + 1 byte times, not 2n.
    EXPECT_EQ(done - kStart, 11 * byte);
}

TEST(WireClock, ADelayedReplyHoldsBackTheRepliesBehindIt)
{
    WireClock wire;
    const std::int64_t byte = WireClock::ByteTimeNs(kBaud);
    const std::int64_t late = 200'000'000;
    const std::int64_t first = wire.ReplyDone(wire.Arrival(kStart, kBaud), late, kBaud);
    // The reply waits for arrival, then the 200 ms delay, then its own byte time.
    EXPECT_EQ(first, kStart + byte + late + byte);
    const std::int64_t second = wire.ReplyDone(wire.Arrival(kStart, kBaud), 0, kBaud);
    // The second byte arrived long before, but its reply queues behind the first.
    EXPECT_EQ(second, first + byte);
}

TEST(WireClock, WithoutWireTimeRepliesGoAtOnce)
{
    WireClock wire;
    EXPECT_EQ(wire.Arrival(kStart, 0), kStart);
    EXPECT_EQ(wire.ReplyDone(kStart, 0, 0), kStart);
    EXPECT_EQ(wire.ReplyDone(kStart, 5, 0), kStart + 5);
}

TEST(WireClock, ResetForgetsTheQueue)
{
    WireClock wire;
    // The queue ends near kStart * 2; after Reset a read at kStart arrives one byte time later
    // again.
    wire.ReplyDone(wire.Arrival(kStart * 2, kBaud), 0, kBaud);
    wire.Reset();
    EXPECT_EQ(wire.Arrival(kStart, kBaud), kStart + WireClock::ByteTimeNs(kBaud));
}

}  // namespace
}  // namespace boardsim
