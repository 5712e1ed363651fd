#include "tools/boardsim/ptyport.h"

#include "tools/boardsim/stopsignal.h"
#include "tools/boardsim/wireclock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace boardsim {

namespace {

// After an unexpected read error, wait this long before trying again rather than spin.
constexpr std::int64_t kErrorBackoffNs = 10'000'000;

bool Fail(std::string* error, const char* what)
{
    if (error)
        *error = std::string(what) + ": " + std::strerror(errno);
    return false;
}

// Waits until fd is ready for events or stop is raised; true if fd is ready.
bool WaitFor(int fd, short events, const StopSignal& stop)
{
    for (;;) {
        pollfd p[2] = {{fd, events, 0}, {stop.Fd(), POLLIN, 0}};
        const int n = poll(p, 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || stop.Raised() || p[1].revents)
            return false;
        return p[0].revents != 0;
    }
}

}  // namespace

PtyPort::~PtyPort()
{
    Close();
}

bool PtyPort::Open(std::string* error)
{
    Close();
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0)
        return Fail(error, "posix_openpt");
    char name[256];
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0) {
        Fail(error, "pty setup");
        Close();
        return false;
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

    // Held open for the pty's whole life: without it the master reads EIO each time the host
    // closes its port, and the raw settings below would be lost.
    slaveKeeper_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveKeeper_ < 0) {
        Fail(error, name);
        Close();
        return false;
    }
    termios tio{};
    if (tcgetattr(slaveKeeper_, &tio) != 0) {
        Fail(error, "tcgetattr");
        Close();
        return false;
    }
    cfmakeraw(&tio);
    if (tcsetattr(slaveKeeper_, TCSANOW, &tio) != 0) {
        Fail(error, "tcsetattr");
        Close();
        return false;
    }
    slavePath_ = name;
    return true;
}

void PtyPort::Close()
{
    if (slaveKeeper_ >= 0)
        close(slaveKeeper_);
    if (master_ >= 0)
        close(master_);
    slaveKeeper_ = master_ = -1;
    slavePath_.clear();
}

ssize_t PtyPort::Read(std::uint8_t* buffer, std::size_t capacity, const StopSignal& stop)
{
    for (;;) {
        if (WaitFor(master_, POLLIN, stop)) {
            const ssize_t n = read(master_, buffer, capacity);
            if (n > 0)
                return n;
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
        }
        if (stop.Raised())
            return 0;
        // Not expected while the keeper holds the slave open; back off and keep serving.
        if (!stop.SleepUntil(WireClock::NowNs() + kErrorBackoffNs))
            return 0;
    }
}

bool PtyPort::Write(std::uint8_t byte, const StopSignal& stop)
{
    for (;;) {
        const ssize_t n = write(master_, &byte, 1);
        if (n == 1)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        // The host is not reading and the pty buffer is full: wait for room.
        if (!WaitFor(master_, POLLOUT, stop))
            return false;
    }
}

}  // namespace boardsim
