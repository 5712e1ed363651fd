/*
 * Simulates a programmable limit switch whose position moves with time. raw_ holds the position at
 * time rawAtNs_, and every read works out the current position from the time passed, the RPM and
 * the scale; a write first folds the movement so far into raw_ (Rebase), so a new RPM or scale
 * affects only later movement. Each channel holds on/off windows, and each recall returns the next
 * edge of those windows, unless a recall script set for that channel replaces them. The busy
 * counter, the faults, the configuration blocks and the family-dependent read-back share one
 * mutex, which every public method takes.
 */
#include "tools/boardsim/plsboard.h"

#include "tools/boardsim/wireclock.h"

#include <algorithm>
#include <cmath>

namespace boardsim {

namespace {

constexpr int kMaxValue = 0xFFFF;  // parameters are 16-bit
constexpr double kNsPerMinute = 60e9;
constexpr int kNone = -1;

// For each value of the configuration read, the downloaded value it comes from.
constexpr int kReadBack4096[PlsBoard::kConfigReadValues] = {18, 0, 1, 2, 3, 4, 6, 7, 8, 9,
                                                            kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
constexpr int kReadBack512[PlsBoard::kConfigReadValues] = {14, 15, 16, 17, 0, 18, 2, 3, 4, 5,
                                                           6, 7, 8, 9, kNone, kNone, kNone, kNone, 1};

}  // namespace

// Without a time source the wire clock is used; the first time stamp makes the position start at
// raw_ at construction.
PlsBoard::PlsBoard(TimeSource now) : now_(now ? std::move(now) : TimeSource(&WireClock::NowNs))
{
    rawAtNs_ = now_();
}

// Example: at 60 RPM and a scale of 360, one second (1e9 ns) moves 1e9 * 60 * 360 / 60e9 = 360
// positions, one full turn, so fmod gives back the starting position.
double PlsBoard::RawAt(std::int64_t nowNs) const
{
    if (scale_ <= 0)
        return 0;
    const double moved = static_cast<double>(nowNs - rawAtNs_) * rpm_ * scale_ / kNsPerMinute;
    return std::fmod(raw_ + moved, scale_);
}

void PlsBoard::Rebase(std::int64_t nowNs)
{
    raw_ = RawAt(nowNs);
    rawAtNs_ = nowNs;
}

int PlsBoard::Read(PlsParameter parameter) const
{
    // The time is read before the lock is taken, so the time source is never called while mutex_
    // is held.
    const std::int64_t now = now_();
    std::lock_guard lock(mutex_);
    switch (parameter) {
    case PlsParameter::Scale: return scale_;
    case PlsParameter::Offset: return offset_;
    case PlsParameter::Rpm: return rpm_;
    case PlsParameter::Position:
        if (scale_ <= 0)
            return 0;
        // The offset is taken out of the raw position, and scale_ is added before the last % so
        // the result is never negative. Example: scale 360, offset 10, raw 15.7 gives (15 - 10 +
        // 360) % 360 = 5.
        return (static_cast<int>(std::floor(RawAt(now))) - offset_ % scale_ + scale_) % scale_;
    }
    return 0;
}

bool PlsBoard::Write(PlsParameter parameter, int value)
{
    if (value < 0 || value > kMaxValue)
        return false;
    const std::int64_t now = now_();
    std::lock_guard lock(mutex_);
    // Folds in the movement up to now at the old RPM and scale, before any of them changes.
    Rebase(now);
    switch (parameter) {
    case PlsParameter::Scale:
        if (value == 0)
            return false;  // positions run from 0 to scale - 1
        scale_ = value;
        // The raw position is reduced to fit the new scale; example: raw 300 with a new scale of
        // 200 becomes 100.
        raw_ = std::fmod(raw_, scale_);
        return true;
    case PlsParameter::Offset:
        offset_ = value;
        return true;
    case PlsParameter::Rpm:
        rpm_ = value;
        return true;
    case PlsParameter::Position:
        if (scale_ <= 0)
            return false;
        // The inverse of the Position read: scale 360, offset 10, written 5 gives raw 15, and
        // reading it back gives 5.
        raw_ = (value % scale_ + offset_ % scale_) % scale_;
        return true;
    }
    return false;
}

PlsFamily PlsBoard::Family() const
{
    std::lock_guard lock(mutex_);
    return family_;
}

void PlsBoard::SetFamily(PlsFamily family)
{
    std::lock_guard lock(mutex_);
    family_ = family;
}

bool PlsBoard::SetConfigBlock(int block, const std::array<std::uint8_t, kConfigBlockValues>& values)
{
    // The number of blocks is kConfigValues / kConfigBlockValues, and block n is copied to start
    // at n * kConfigBlockValues.
    if (block < 0 || block >= kConfigValues / kConfigBlockValues)
        return false;
    std::lock_guard lock(mutex_);
    std::copy(values.begin(), values.end(), config_.begin() + block * kConfigBlockValues);
    return true;
}

std::array<std::uint8_t, PlsBoard::kConfigValues> PlsBoard::Config() const
{
    std::lock_guard lock(mutex_);
    return config_;
}

std::array<std::uint8_t, PlsBoard::kConfigReadValues> PlsBoard::ConfigReadBack() const
{
    std::lock_guard lock(mutex_);
    const int* from = family_ == PlsFamily::k512 ? kReadBack512 : kReadBack4096;
    std::array<std::uint8_t, kConfigReadValues> values{};
    for (int k = 0; k < kConfigReadValues; ++k)
        values[static_cast<std::size_t>(k)] = from[k] == kNone ? 0 : config_[static_cast<std::size_t>(from[k])];
    return values;
}

// Called with mutex_ held; a change to a channel's windows drops its recall script and starts its
// recall again from the first edge.
void PlsBoard::ChannelChanged(int channel)
{
    cursor_[static_cast<std::size_t>(channel)] = 0;
    scripts_[static_cast<std::size_t>(channel)] = {};
}

bool PlsBoard::SetRecallScript(int channel, std::vector<PlsRecallStep> steps, std::size_t repeatFrom)
{
    // repeatFrom must name one of the steps, so the cursor can always wrap back into the script.
    if (!ValidChannel(channel) || steps.empty() || repeatFrom >= steps.size())
        return false;
    std::lock_guard lock(mutex_);
    scripts_[static_cast<std::size_t>(channel)] = {std::move(steps), repeatFrom};
    cursor_[static_cast<std::size_t>(channel)] = 0;
    return true;
}

bool PlsBoard::AddWindow(int channel, int on, int off)
{
    if (!ValidChannel(channel))
        return false;
    std::lock_guard lock(mutex_);
    // The bounds are checked under the lock, because scale_ can change from another thread.
    if (on < 0 || off < 0 || on >= scale_ || off >= scale_)
        return false;
    channels_[static_cast<std::size_t>(channel)].push_back({on, off});
    ChannelChanged(channel);
    return true;
}

bool PlsBoard::ClearChannel(int channel)
{
    if (!ValidChannel(channel))
        return false;
    std::lock_guard lock(mutex_);
    channels_[static_cast<std::size_t>(channel)].clear();
    ChannelChanged(channel);
    return true;
}

bool PlsBoard::SetPulseTrain(int channel, int start, int on, int off)
{
    if (!ValidChannel(channel) || on <= 0 || off <= 0 || start < 0)
        return false;
    std::lock_guard lock(mutex_);
    const int period = on + off;
    if (start >= scale_ || period > scale_)
        return false;
    std::vector<PlsWindow>& windows = channels_[static_cast<std::size_t>(channel)];
    windows.clear();
    // Example: scale 360, start 10, on 20, off 40 gives period 60 and 6 windows: {10,30}, {70,90},
    // ..., {310,330}; the % lets windows near the end wrap past 0, e.g. start 350 gives {350,10}.
    for (int k = 0; k < scale_ / period; ++k) {
        const int first = (start + k * period) % scale_;
        windows.push_back({first, (first + on) % scale_});
    }
    ChannelChanged(channel);
    return true;
}

std::vector<PlsWindow> PlsBoard::Windows(int channel) const
{
    if (!ValidChannel(channel))
        return {};
    std::lock_guard lock(mutex_);
    return channels_[static_cast<std::size_t>(channel)];
}

PlsRecallStep PlsBoard::NextRecallStep(int channel)
{
    if (!ValidChannel(channel))
        return {kRecallEnd, kRecallEnd, kRecallEnd};
    std::lock_guard lock(mutex_);
    std::size_t& cursor = cursor_[static_cast<std::size_t>(channel)];
    const RecallScript& script = scripts_[static_cast<std::size_t>(channel)];
    if (!script.steps.empty()) {
        // Steps are returned in order, and after the last one the cursor goes back to repeatFrom;
        // example: 3 steps with repeatFrom 1 give steps 0, 1, 2, 1, 2, ...
        const PlsRecallStep step = script.steps[cursor];
        cursor = cursor + 1 < script.steps.size() ? cursor + 1 : script.repeatFrom;
        return step;
    }
    struct Point {
        int position;
        std::uint8_t state;
    };
    std::vector<Point> points;
    for (const PlsWindow& w : channels_[static_cast<std::size_t>(channel)]) {
        points.push_back({w.on, kRecallOn});
        points.push_back({w.off, kRecallOff});
    }
    if (points.empty())
        return {kRecallEnd, kRecallEnd, kRecallEnd};
    // The stable sort keeps points at equal positions in the order they were pushed, so for a
    // given window the on edge comes before its off edge.
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.position < b.position; });
    // The % keeps the cursor inside the list of points, however it was left before.
    const Point p = points[cursor % points.size()];
    cursor = (cursor + 1) % points.size();
    // The position is sent low byte first; example: 300 (0x012C) gives 0x2C, 0x01.
    return {p.state, static_cast<std::uint8_t>(p.position & 0xFF), static_cast<std::uint8_t>(p.position >> 8)};
}

void PlsBoard::StartBusy()
{
    std::lock_guard lock(mutex_);
    // Each write restarts the count; example: with busyPolls 2, the next polls answer busy, busy,
    // then ready.
    busyLeft_ = faults_.busyPolls;
}

bool PlsBoard::PollReady()
{
    std::lock_guard lock(mutex_);
    // neverReady wins over the counter and leaves busyLeft_ unchanged.
    if (faults_.neverReady)
        return false;
    if (busyLeft_ > 0) {
        --busyLeft_;
        return false;
    }
    return true;
}

PlsFaults PlsBoard::Faults() const
{
    std::lock_guard lock(mutex_);
    return faults_;
}

void PlsBoard::SetFaults(const PlsFaults& faults)
{
    std::lock_guard lock(mutex_);
    faults_ = faults;
}

}  // namespace boardsim
