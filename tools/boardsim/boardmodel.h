#pragma once

#include "tools/boardsim/plsboard.h"
#include "tools/boardsim/programloadstate.h"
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

    // The programmable limit switch part; thread-safe on its own.
    PlsBoard& Pls() { return pls_; }
    const PlsBoard& Pls() const { return pls_; }

    // The account and the faults of program loads; the loaded bytes are in memory. Thread-safe on its own.
    ProgramLoadState& ProgramLoad() { return programLoad_; }
    const ProgramLoadState& ProgramLoad() const { return programLoad_; }

private:
    mutable std::mutex mutex_;
    std::array<std::uint8_t, kMemorySize> memory_;
    PlsBoard pls_;
    ProgramLoadState programLoad_;
};

}  // namespace boardsim
