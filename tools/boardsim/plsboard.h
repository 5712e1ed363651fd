#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace boardsim {

enum class PlsParameter { Scale, Offset, Position, Rpm };

// The configuration layout the board reads back, by board family.
enum class PlsFamily { k512, k4096 };

// One ON/OFF window of a channel; off below on wraps across the end of the cycle.
struct PlsWindow {
    int on = 0;
    int off = 0;
    bool operator==(const PlsWindow&) const = default;
};

// One step of a channel recall as the board clocks it out.
struct PlsRecallStep {
    std::uint8_t state;
    std::uint8_t low;
    std::uint8_t high;
};

// What the PLS part of the board does wrong, for tests and trials.
struct PlsFaults {
    int refuseCommand = -1;    // the handshake of this command code is refused
    int refuseArgument = -1;   // an argument byte of this value ...
    int refuseArgumentAt = 0;  // ... at this position of a command's arguments (from 0) is refused
    int busyPolls = 0;         // ready polls answered busy after each write
    bool neverReady = false;   // every ready poll is answered busy
};

// The programmable limit switch: scale, offset, a position moving at the RPM, the configuration
// and 64 output channels of ON/OFF windows. Safe to use from any thread.
class PlsBoard {
public:
    static constexpr int kChannels = 64;
    static constexpr int kConfigValues = 24;  // downloaded as four blocks of six
    static constexpr int kConfigBlockValues = 6;
    static constexpr int kConfigReadValues = 19;
    static constexpr std::uint8_t kRecallOff = 0;
    static constexpr std::uint8_t kRecallOn = 1;
    static constexpr std::uint8_t kRecallEnd = 0xFF;  // state and both position bytes of an empty channel

    using TimeSource = std::function<std::int64_t()>;  // monotonic nanoseconds

    // Without a time source the position moves on the real monotonic clock.
    explicit PlsBoard(TimeSource now = {});

    int Read(PlsParameter parameter) const;
    // Writing the position moves the resolver so that the position reads the value.
    // False: refused (a scale of 0, or a value outside 0 to 65535).
    bool Write(PlsParameter parameter, int value);

    PlsFamily Family() const;
    void SetFamily(PlsFamily family);
    bool SetConfigBlock(int block, const std::array<std::uint8_t, kConfigBlockValues>& values);
    std::array<std::uint8_t, kConfigValues> Config() const;
    // The 19 values the configuration read returns, from what was downloaded.
    std::array<std::uint8_t, kConfigReadValues> ConfigReadBack() const;

    // False: refused (no such channel, a position not below the scale, a train that does not fit).
    bool AddWindow(int channel, int on, int off);
    bool ClearChannel(int channel);
    bool SetPulseTrain(int channel, int start, int on, int off);
    std::vector<PlsWindow> Windows(int channel) const;
    // The channel's next switching point in position order, round and round.
    PlsRecallStep NextRecallStep(int channel);
    // From now until the channel is next changed, its recall gives these steps instead, in order
    // and then round again from step `repeatFrom`: a board that never repeats its first ON point,
    // or one that ends its points with another state after some pairs.
    bool SetRecallScript(int channel, std::vector<PlsRecallStep> steps, std::size_t repeatFrom = 0);

    void StartBusy();  // a write was taken
    bool PollReady();  // one ready poll; true when ready

    PlsFaults Faults() const;
    void SetFaults(const PlsFaults& faults);

    static bool ValidChannel(int channel) { return channel >= 0 && channel < kChannels; }

private:
    double RawAt(std::int64_t nowNs) const;
    void Rebase(std::int64_t nowNs);
    void ChannelChanged(int channel);

    mutable std::mutex mutex_;
    TimeSource now_;
    int scale_ = 360;
    int offset_ = 0;
    int rpm_ = 0;
    double raw_ = 0;          // resolver position at rawAtNs_
    std::int64_t rawAtNs_ = 0;
    PlsFamily family_ = PlsFamily::k4096;
    std::array<std::uint8_t, kConfigValues> config_{};
    std::array<std::vector<PlsWindow>, kChannels> channels_;
    std::array<std::size_t, kChannels> cursor_{};
    struct RecallScript {
        std::vector<PlsRecallStep> steps;
        std::size_t repeatFrom = 0;
    };
    std::array<RecallScript, kChannels> scripts_;
    int busyLeft_ = 0;
    PlsFaults faults_;
};

}  // namespace boardsim
