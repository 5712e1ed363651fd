/*
 * Opens a pty or serial device in raw mode and trades single bytes with it under poll timeouts.
 * Exchange and ExchangeAll build the lockstep pattern the board tests use, where each byte is sent
 * and then its reply is awaited. The one descriptor fd_ is -1 whenever the port is closed.
 */
#include "tests/boardsim/hostport.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

HostPort::~HostPort()
{
    Close();
}

bool HostPort::Open(const std::string& path)
{
    // An open port is closed first, so reopening does not leak the old descriptor.
    Close();
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0)
        return false;
    // Raw mode turns off echo, line editing and byte translation, so every value from 0x00 to
    // 0xFF, CR included, passes unchanged.
    cfmakeraw(&tio);
    return tcsetattr(fd_, TCSANOW, &tio) == 0;
}

void HostPort::Close()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

bool HostPort::Send(const std::vector<std::uint8_t>& bytes)
{
    // A short write counts as failure; no retry is made.
    return write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::optional<std::uint8_t> HostPort::Receive(int timeoutMs)
{
    pollfd p{fd_, POLLIN, 0};
    int n = 0;
    // poll is retried only when a signal interrupts it. A timeout gives n = 0, and an error gives
    // n < 0 with another errno; both lead to nullopt below.
    while ((n = poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    std::uint8_t byte = 0;
    if (n != 1 || read(fd_, &byte, 1) != 1)
        return std::nullopt;
    return byte;
}

std::optional<std::uint8_t> HostPort::Exchange(std::uint8_t byte, int timeoutMs)
{
    if (!Send({byte}))
        return std::nullopt;
    return Receive(timeoutMs);
}

std::vector<int> HostPort::ExchangeAll(const std::vector<std::uint8_t>& bytes, int timeoutMs)
{
    std::vector<int> replies;
    for (std::uint8_t b : bytes) {
        const std::optional<std::uint8_t> r = Exchange(b, timeoutMs);
        // -1 marks a missing reply, which no byte value 0 to 255 can be confused with.
        replies.push_back(r ? *r : -1);
    }
    return replies;
}
