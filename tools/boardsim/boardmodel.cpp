/*
 * Holds the board's memory as a fixed array of kMemorySize bytes behind a mutex. Peek and Poke
 * read and write single bytes, and LoadImage copies a file into the start of memory. Writes to
 * addresses outside the array are ignored, and reads from them return 0.
 */
#include "tools/boardsim/boardmodel.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace boardsim {

namespace {

// Valid addresses run from 0 to kMemorySize - 1.
bool InRange(int address)
{
    return address >= 0 && address < kMemorySize;
}

// A null error pointer means the caller wants no error text.
void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

}  // namespace

BoardModel::BoardModel()
{
    // Memory starts all zero, so bytes that no image or Poke has set read as 0.
    memory_.fill(0);
}

std::uint8_t BoardModel::Peek(int address) const
{
    // The range is checked before locking, because the check touches no shared state.
    if (!InRange(address))
        return 0;
    std::lock_guard lock(mutex_);
    return memory_[static_cast<std::size_t>(address)];
}

void BoardModel::Poke(int address, std::uint8_t value)
{
    if (!InRange(address))
        return;
    std::lock_guard lock(mutex_);
    memory_[static_cast<std::size_t>(address)] = value;
}

bool BoardModel::LoadImage(const std::string& path, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        SetError(error, "cannot open image " + path);
        return false;
    }
    // Read one byte past the memory so that an oversized image is noticed.
    std::vector<char> bytes(kMemorySize + 1);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // This uses bad() rather than fail(), since a file shorter than the buffer sets failbit and
    // eofbit, which is the normal case here.
    if (file.bad()) {
        SetError(error, "cannot read image " + path);
        return false;
    }
    const auto count = static_cast<std::size_t>(file.gcount());
    // A count of kMemorySize + 1 means the file holds at least one byte more than memory can.
    if (count > static_cast<std::size_t>(kMemorySize)) {
        SetError(error, "image " + path + " is larger than " + std::to_string(kMemorySize) + " bytes");
        return false;
    }
    // The lock is held only for the copy, after all file reading is done.
    std::lock_guard lock(mutex_);
    // Only the bytes read are copied, and memory past them keeps its earlier contents, so a
    // smaller image overlays memory rather than clearing it.
    std::transform(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count), memory_.begin(),
                   [](char c) { return static_cast<std::uint8_t>(c); });
    return true;
}

}  // namespace boardsim
