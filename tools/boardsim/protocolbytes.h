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
// Program load: taken without a reply handshake of its own; records follow, each answered with
// its checksum; the attention byte between records ends the load.
constexpr std::uint8_t kModeProgramLoad = 3;

// The board's data memory spans a 16-bit address.
constexpr int kMemorySize = 0x10000;

// PLS commands: the mode byte is the command code.
constexpr std::uint8_t kPlsReadScale = 24;
constexpr std::uint8_t kPlsReadOffset = 40;
constexpr std::uint8_t kPlsReadPosition = 72;
constexpr std::uint8_t kPlsReadRpm = 88;
constexpr std::uint8_t kPlsWriteOffset = 42;
constexpr std::uint8_t kPlsWriteScale = 26;
constexpr std::uint8_t kPlsSetpoint = 27;
constexpr std::uint8_t kPlsPulseTrain = 43;
constexpr std::uint8_t kPlsConfigBlocks[4] = {59, 75, 91, 107};
constexpr std::uint8_t kPlsConfigRead = 12;
constexpr std::uint8_t kPlsRecall = 9;

// After a PLS write the host asks kPlsReadyQuery (answered kAcknowledge), then clocks the
// status with kAcknowledge: kPlsReady, or kAcknowledge while busy.
constexpr std::uint8_t kPlsReadyQuery = 0x38;
constexpr std::uint8_t kPlsReady = 0x00;

}  // namespace boardsim
