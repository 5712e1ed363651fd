#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace boardsim {

class StopSignal;

// The board's end of a pseudo-terminal. The host opens SlavePath() as its serial port.
class PtyPort {
public:
    PtyPort() = default;
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    bool Open(std::string* error);
    void Close();
    const std::string& SlavePath() const { return slavePath_; }

    // Sleeps until host bytes come. Returns how many were read, or 0 once stop is raised.
    ssize_t Read(std::uint8_t* buffer, std::size_t capacity, const StopSignal& stop);

    // False if stop was raised before the byte could be written, or on error.
    bool Write(std::uint8_t byte, const StopSignal& stop);

private:
    int master_ = -1;
    int slaveKeeper_ = -1;
    std::string slavePath_;
};

}  // namespace boardsim
