#pragma once

#include <cstdint>

namespace boardsim {

// Bytes the board and the host agree on.
constexpr std::uint8_t kAttention = 0xFF;    // host: start over and wait for a mode byte
constexpr std::uint8_t kAcknowledge = 0x55;  // board: attention or mode accepted
constexpr std::uint8_t kRefusal = 0x00;      // board: mode not accepted, back to idle

// Mode bytes sent after the attention byte.
constexpr std::uint8_t kModeRead = 1;
constexpr std::uint8_t kModeWrite = 2;

// The board's data memory spans a 16-bit address.
constexpr int kMemorySize = 0x10000;

}  // namespace boardsim
