#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

constexpr std::uint8_t kAttention = 0xFF;
constexpr std::uint8_t kSetpointCommand = 27;
constexpr std::uint8_t kPulseTrainCommand = 43;

// One setpoint or clear command the host sent to a PLS channel (a pulse train's "on" is its
// START position and its "off" the OFF division times 256 plus the ON division).
struct ChannelCommand {
    int channel;
    int on;
    int off;
    int action;
    bool operator==(const ChannelCommand&) const = default;
};

inline void PrintTo(const ChannelCommand& c, std::ostream* os)
{
    *os << "{" << c.channel << ", " << c.on << ", " << c.off << ", " << c.action << "}";
}

// The setpoint and clear commands (or the pulse trains) the host sent to one channel, in order.
inline std::vector<ChannelCommand> ChannelCommands(const std::vector<std::uint8_t>& bytes, int channel,
                                                   std::uint8_t command = kSetpointCommand)
{
    std::vector<ChannelCommand> commands;
    for (std::size_t i = 0; i + 7 < bytes.size(); ++i) {
        if (bytes[i] != kAttention || bytes[i + 1] != command || bytes[i + 2] != channel)
            continue;
        const std::uint8_t* a = &bytes[i + 2];
        commands.push_back({a[0], a[1] + a[2] * 256, a[3] + a[4] * 256, a[5]});
    }
    return commands;
}
