#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The host's side of the board's pty, in plain POSIX, as a serial program would open it.
class HostPort {
public:
    HostPort() = default;
    ~HostPort();
    HostPort(const HostPort&) = delete;
    HostPort& operator=(const HostPort&) = delete;

    bool Open(const std::string& path);
    void Close();

    bool Send(const std::vector<std::uint8_t>& bytes);
    std::optional<std::uint8_t> Receive(int timeoutMs);

    // A reply the board owes is waited for this long: only a board that never answers takes it,
    // however busy the machine.
    static constexpr int kReplyMs = 10000;

    // Sends one byte and waits for the reply.
    std::optional<std::uint8_t> Exchange(std::uint8_t byte, int timeoutMs = kReplyMs);

    // One byte at a time, each waiting for its reply; -1 where none came.
    std::vector<int> ExchangeAll(const std::vector<std::uint8_t>& bytes, int timeoutMs = kReplyMs);

private:
    int fd_ = -1;
};
