#pragma once

#include "bench/benchtime.h"
#include "tools/boardsim/boardsim.h"

#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

// The word that the bare loop's address bytes name, so that a bench can read the same with the link.
constexpr std::uint8_t kBareAddressHigh = 0;
constexpr std::uint8_t kBareAddressLow = 100;

struct BenchFigures {
    double wall;
    double cpu;       // of this thread
    double boardCpu;  // of the simulated board's thread
};

// Wall time, this thread's CPU and the board's CPU of one piece of work; wall -1 when it failed.
template <typename Work>
BenchFigures Measure(const boardsim::BoardSim& sim, Work work)
{
    const double w0 = WallSeconds(), c0 = ThreadCpuSeconds(), b0 = sim.CpuSeconds();
    if (!work())
        return {-1, 0, 0};
    return {WallSeconds() - w0, ThreadCpuSeconds() - c0, sim.CpuSeconds() - b0};
}

// The floor: one byte out, one byte back, in raw mode with a blocking read and nothing in between,
// on the simulated board's own pty. The board must be idle: attention and read mode go first,
// outside the measurement, so that it answers every address byte. Each exchange is two bytes of
// wire time.
inline std::optional<BenchFigures> BareLoop(const boardsim::BoardSim& sim, int baud, int exchanges)
{
    const int fd = open(sim.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    cfsetspeed(&tio, baud == 9600 ? B9600 : B19200);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &tio);
    tcflush(fd, TCIOFLUSH);
    const auto exchange = [fd](std::uint8_t byte) {
        std::uint8_t reply = 0;
        return write(fd, &byte, 1) == 1 && read(fd, &reply, 1) == 1;
    };
    constexpr std::uint8_t kAttention = 0xFF;
    constexpr std::uint8_t kModeRead = 1;
    bool ok = exchange(kAttention) && exchange(kModeRead);
    BenchFigures f{};
    if (ok) {
        f = Measure(sim, [&] {
            for (int i = 0; i < exchanges; ++i)
                if (!exchange(i % 2 == 0 ? kBareAddressHigh : kBareAddressLow))
                    return false;
            return true;
        });
        ok = f.wall >= 0;
    }
    close(fd);
    return ok ? std::optional<BenchFigures>(f) : std::nullopt;
}
