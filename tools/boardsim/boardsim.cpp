/*
 * Runs a simulated board on a pseudo-terminal from a thread of its own, while callers on other
 * threads change its faults and read its log. Start opens the port, resets the protocol and the
 * wire clock, repoints any links and starts Serve. Serve reads the host's bytes in chunks and
 * passes each to HandleByte. HandleByte numbers the byte, lets the protocol and its modes answer
 * it, applies the chosen faults, sleeps until the reply is due and writes it. The Impl mutex
 * guards what both sides touch (switches, byte index, log, watcher, device path), and Stop must
 * join the thread before the port is closed.
 */
#include "tools/boardsim/boardsim.h"

#include "tools/boardsim/boardmodel.h"
#include "tools/boardsim/modes.h"
#include "tools/boardsim/protocol.h"
#include "tools/boardsim/ptyport.h"
#include "tools/boardsim/stopsignal.h"
#include "tools/boardsim/wireclock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace boardsim {

namespace {

// Flips every other bit, so an altered reply always differs from the right one.
constexpr std::uint8_t kWrongEchoMask = 0xA5;
constexpr std::int64_t kNsPerMs = 1'000'000;

// The board's timers may fire this late (ns): the kernel's default of 50 us would show as wire time.
constexpr unsigned long kTimerSlackNs = 1;

// Stores the text only when the caller asked for it, and returns false so that callers can write
// `return Fail(...)`.
bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

// readlink does not add a terminator, so the string is built from the returned length; a failed or
// empty read gives an empty string.
std::string LinkTarget(const std::string& linkPath)
{
    char buf[4096];
    const ssize_t n = readlink(linkPath.c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// Replaces linkPath atomically, so a host polling for it never finds it missing.
bool PointLink(const std::string& linkPath, const std::string& target, std::string* error)
{
    struct stat st{};
    // A regular file or directory at linkPath is never replaced; a path that does not exist yet
    // (lstat fails) passes.
    if (lstat(linkPath.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
        return Fail(error, linkPath + " exists and is not a symbolic link");
    // The pid makes the temporary name differ between simulators, and the unlink below clears one
    // left over from an earlier run with the same pid.
    const std::string temp = linkPath + ".boardsim-" + std::to_string(getpid());
    unlink(temp.c_str());
    if (symlink(target.c_str(), temp.c_str()) != 0)
        return Fail(error, "symlink " + temp + ": " + std::strerror(errno));
    // rename over an existing link swaps it in one step, which is what keeps the path present the
    // whole time.
    if (rename(temp.c_str(), linkPath.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        // The errno text is saved first because unlink may change errno, and the temporary link is
        // then removed.
        unlink(temp.c_str());
        return Fail(error, "rename to " + linkPath + ": " + reason);
    }
    return true;
}

}  // namespace

// running, thread, links and lastDevicePath are used only by the public methods and are not
// locked; the serving thread touches only protocol, port, wire, stop, model and the fields under
// mutex.
struct BoardSim::Impl {
    // Modes are registered once per board, so each Start reuses the same handlers after
    // Protocol::Reset.
    Impl() { InstallModes(protocol, model); }

    void Serve();
    // False: stop serving.
    bool HandleByte(std::uint8_t byte, std::int64_t readNs);
    void Record(const LogEntry& entry);

    BoardModel model;

    // Owned by the serving thread while it runs.
    Protocol protocol;
    PtyPort port;
    WireClock wire;

    StopSignal stop;
    std::thread thread;
    bool running = false;
    std::vector<std::string> links;
    std::string lastDevicePath;  // what the links point at

    mutable std::mutex mutex;  // everything below
    Switches switches;
    // Counts host bytes from 0 since the last Start or ResetCounters; HandleByte takes and
    // increments it under the mutex.
    long byteIndex = 0;
    std::vector<LogEntry> log;
    std::function<void(const LogEntry&)> watcher;
    std::string devicePath;
};

void BoardSim::Impl::Serve()
{
    // The board sleeps between bytes and until each reply is due; it never spins.
    prctl(PR_SET_TIMERSLACK, kTimerSlackNs);
    std::uint8_t buffer[256];
    for (;;) {
        // A result of 0 or less ends the serving thread.
        const ssize_t n = port.Read(buffer, sizeof buffer, stop);
        if (n <= 0)
            return;
        // Every byte of a chunk gets the same read time; wire.Arrival works out each byte's
        // arrival time from it and the baud.
        const std::int64_t readNs = WireClock::NowNs();
        for (ssize_t i = 0; i < n; ++i)
            if (!HandleByte(buffer[i], readNs))
                return;
    }
}

bool BoardSim::Impl::HandleByte(std::uint8_t byte, std::int64_t readNs)
{
    // A copy of the switches is taken, so that a SetSwitches call from another thread cannot
    // change the faults halfway through one byte.
    Switches sw;
    long index = 0;
    {
        std::lock_guard lock(mutex);
        sw = switches;
        index = byteIndex++;
    }
    // The host byte is logged before any fault is checked, so silenced bytes still appear in the
    // log.
    Record({true, byte});
    // Arrival is taken for every byte, silenced ones included.
    const std::int64_t arrival = wire.Arrival(readNs, sw.baud);

    // A silent board is a dead one: it does not even follow the protocol any more.
    if (sw.silenceFromByte >= 0 && index >= sw.silenceFromByte)
        return true;

    // Indexes start at 0, so the default of -1 in refuseModeAtByte never matches.
    std::optional<std::uint8_t> reply = protocol.OnByte(byte, index == sw.refuseModeAtByte);
    if (!reply)
        return true;
    std::uint8_t out = *reply;
    // Example: a reply of 0x41 is sent as 0x41 ^ 0xA5 = 0xE4.
    if (index == sw.wrongEchoAtByte || sw.wrongEchoesAt.count(index))
        out ^= kWrongEchoMask;

    // Example: replyDelayMs 10, plus lateReplyMs 1500 on the late byte, gives 1510 ms, which is
    // 1'510'000'000 ns.
    std::int64_t delayNs = sw.replyDelayMs * kNsPerMs;
    if (index == sw.lateReplyAtByte)
        delayNs += sw.lateReplyMs * kNsPerMs;
    const std::int64_t done = wire.ReplyDone(arrival, delayNs, sw.baud);
    // False means a stop came during the wait; the reply is dropped and serving ends.
    if (!stop.SleepUntil(done))
        return false;
    // Logged before it is written, so a host that has the reply also finds it in the log.
    Record({false, out});
    // A failed write is a lost reply, as on a real wire; serving goes on.
    return port.Write(out, stop) || !stop.Raised();
}

// The watcher is copied under the lock and called after the lock is released, so a watcher may
// call Log or other locking methods without a deadlock.
void BoardSim::Impl::Record(const LogEntry& entry)
{
    std::function<void(const LogEntry&)> w;
    {
        std::lock_guard lock(mutex);
        log.push_back(entry);
        w = watcher;
    }
    if (w)
        w(entry);
}

BoardSim::BoardSim() : d(std::make_unique<Impl>()) {}

// Only links that still point at this board's last pty are removed; a link that someone has
// pointed elsewhere is left alone.
BoardSim::~BoardSim()
{
    Stop();
    for (const std::string& link : d->links)
        if (LinkTarget(link) == d->lastDevicePath)
            unlink(link.c_str());
}

bool BoardSim::Start(std::string* error)
{
    if (d->running)
        return Fail(error, "the board is already running");
    if (!d->port.Open(error))
        return false;
    // The stop flag, the protocol state and the wire clock are reset, so a restarted board begins
    // as a fresh one.
    d->stop.Clear();
    d->protocol.Reset();
    d->wire.Reset();
    {
        std::lock_guard lock(d->mutex);
        d->byteIndex = 0;
        d->devicePath = d->port.SlavePath();
    }
    // A restart usually gets a different pty; links keep pointing at the board.
    for (const std::string& link : d->links)
        PointLink(link, d->port.SlavePath(), nullptr);
    d->lastDevicePath = d->port.SlavePath();
    // The thread uses this object through d, which is why the destructor calls Stop and joins the
    // thread before d goes away.
    d->thread = std::thread([this] { d->Serve(); });
    d->running = true;
    return true;
}

void BoardSim::Stop()
{
    if (!d->running)
        return;
    // The thread is joined before the port is closed, so Serve never reads or writes a closed
    // port.
    d->stop.Raise();
    d->thread.join();
    d->port.Close();
    {
        std::lock_guard lock(d->mutex);
        d->devicePath.clear();
    }
    d->running = false;
}

std::string BoardSim::DevicePath() const
{
    std::lock_guard lock(d->mutex);
    return d->devicePath;
}

// The link is repointed even when it is already listed, but it is recorded only once.
bool BoardSim::MakeLink(const std::string& linkPath, std::string* error)
{
    if (!d->running)
        return Fail(error, "the board is not running");
    if (!PointLink(linkPath, d->port.SlavePath(), error))
        return false;
    for (const std::string& link : d->links)
        if (link == linkPath)
            return true;
    d->links.push_back(linkPath);
    return true;
}

// The new switches take effect from the next host byte; the PLS faults and the program-load faults
// are copied into their own objects, which lock for themselves.
void BoardSim::SetSwitches(const Switches& switches)
{
    {
        std::lock_guard lock(d->mutex);
        d->switches = switches;
    }
    PlsFaults faults;
    faults.refuseCommand = switches.plsRefuseCommand;
    faults.refuseArgument = switches.plsRefuseArgument;
    faults.refuseArgumentAt = switches.plsRefuseArgumentAt;
    faults.busyPolls = switches.plsBusyPolls;
    faults.neverReady = switches.plsNeverReady;
    d->model.Pls().SetFaults(faults);
    ProgramLoadFaults loadFaults;
    loadFaults.wrongChecksumAtRecord = switches.wrongChecksumAtRecord;
    loadFaults.silenceFromRecord = switches.silenceFromRecord;
    d->model.ProgramLoad().SetFaults(loadFaults);
}

Switches BoardSim::GetSwitches() const
{
    std::lock_guard lock(d->mutex);
    return d->switches;
}

// Only the byte index is reset; the log and the switches stay as they are.
void BoardSim::ResetCounters()
{
    std::lock_guard lock(d->mutex);
    d->byteIndex = 0;
}

std::uint8_t BoardSim::Peek(int address) const
{
    return d->model.Peek(address);
}

void BoardSim::Poke(int address, std::uint8_t value)
{
    d->model.Poke(address, value);
}

bool BoardSim::LoadImage(const std::string& path, std::string* error)
{
    return d->model.LoadImage(path, error);
}

PlsBoard& BoardSim::Pls()
{
    return d->model.Pls();
}

ProgramLoadStatus BoardSim::ProgramLoad() const
{
    return d->model.ProgramLoad().Status();
}

std::vector<LogEntry> BoardSim::Log() const
{
    std::lock_guard lock(d->mutex);
    return d->log;
}

std::vector<std::uint8_t> BoardSim::HostBytes() const
{
    std::lock_guard lock(d->mutex);
    std::vector<std::uint8_t> bytes;
    for (const LogEntry& e : d->log)
        if (e.fromHost)
            bytes.push_back(e.byte);
    return bytes;
}

void BoardSim::ClearLog()
{
    std::lock_guard lock(d->mutex);
    d->log.clear();
}

// Reads the serving thread's CPU-time clock; any failure to get or read that clock gives 0.
double BoardSim::CpuSeconds() const
{
    if (!d->running)
        return 0;
    clockid_t id{};
    timespec ts{};
    if (pthread_getcpuclockid(d->thread.native_handle(), &id) != 0 || clock_gettime(id, &ts) != 0)
        return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// A Record call that is already running may still call the old watcher, because it works on its
// own copy.
void BoardSim::SetByteWatcher(std::function<void(const LogEntry&)> watcher)
{
    std::lock_guard lock(d->mutex);
    d->watcher = std::move(watcher);
}

}  // namespace boardsim
