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

// The simulated board's own pty in raw mode with a blocking read and nothing in between: one byte
// out, one byte back. The board must be idle: attention and read mode go first, so that it
// answers every address byte after them.
class BarePty {
public:
    BarePty(const boardsim::BoardSim& sim, int baud) : fd_(open(sim.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        if (fd_ < 0)
            return;
        termios tio{};
        tcgetattr(fd_, &tio);
        cfmakeraw(&tio);
        cfsetspeed(&tio, baud == 9600 ? B9600 : B19200);
        tio.c_cc[VMIN] = 1;
        tio.c_cc[VTIME] = 0;
        tcsetattr(fd_, TCSANOW, &tio);
        tcflush(fd_, TCIOFLUSH);
        constexpr std::uint8_t kAttention = 0xFF;
        constexpr std::uint8_t kModeRead = 1;
        ok_ = Exchange(kAttention) && Exchange(kModeRead);
    }
    ~BarePty()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    BarePty(const BarePty&) = delete;
    BarePty& operator=(const BarePty&) = delete;

    bool Ok() const { return ok_; }
    bool Exchange(std::uint8_t byte)
    {
        std::uint8_t reply = 0;
        return write(fd_, &byte, 1) == 1 && read(fd_, &reply, 1) == 1;
    }
    // `count` address bytes, high and low in turn.
    bool Addresses(int count)
    {
        for (int i = 0; i < count; ++i)
            if (!Exchange(i % 2 == 0 ? kBareAddressHigh : kBareAddressLow))
                return false;
        return true;
    }

private:
    int fd_;
    bool ok_ = false;
};

// The floor: `exchanges` of two bytes each of wire time, back to back.
inline std::optional<BenchFigures> BareLoop(const boardsim::BoardSim& sim, int baud, int exchanges)
{
    BarePty pty(sim, baud);
    if (!pty.Ok())
        return std::nullopt;
    const BenchFigures f = Measure(sim, [&] { return pty.Addresses(exchanges); });
    return f.wall >= 0 ? std::optional<BenchFigures>(f) : std::nullopt;
}

// The floor of a timer's reads: `groups` groups of `perGroup` exchanges, `gapMs` apart; only the
// time in the exchanges counts.
inline std::optional<double> PacedBareLoop(const boardsim::BoardSim& sim, int baud, int groups, int perGroup, int gapMs)
{
    BarePty pty(sim, baud);
    if (!pty.Ok())
        return std::nullopt;
    double inExchanges = 0;
    for (int g = 0; g < groups; ++g) {
        usleep(static_cast<useconds_t>(gapMs) * 1000);
        const double w0 = WallSeconds();
        if (!pty.Addresses(perGroup))
            return std::nullopt;
        inExchanges += WallSeconds() - w0;
    }
    return inExchanges;
}
