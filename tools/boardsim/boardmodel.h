#pragma once

#include "tools/boardsim/protocolbytes.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

namespace boardsim {

// What the board holds, apart from how it is talked to. Safe to use from any thread.
class BoardModel {
public:
    BoardModel();

    // Addresses outside the memory read as 0 and ignore writes.
    std::uint8_t Peek(int address) const;
    void Poke(int address, std::uint8_t value);

    // Copies a raw image to address 0; memory past the image keeps its content.
    bool LoadImage(const std::string& path, std::string* error);

private:
    mutable std::mutex mutex_;
    std::array<std::uint8_t, kMemorySize> memory_;
};

}  // namespace boardsim
