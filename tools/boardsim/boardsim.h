#pragma once

#include "tools/boardsim/programloadstate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace boardsim {

class PlsBoard;

// What the simulated board does wrong or slowly, for tests and trials.
// Byte indexes count the bytes received from the host since the last ResetCounters(), from 0.
struct Switches {
    long silenceFromByte = -1;   // no reply to this byte nor to any later one
    long wrongEchoAtByte = -1;   // the reply to this byte is altered (bits flipped)
    std::set<long> wrongEchoesAt;  // and the replies to these bytes, e.g. to each try of one read
    long refuseModeAtByte = -1;  // a mode byte at this index is answered with 0x00, mode not entered
    int replyDelayMs = 0;        // extra delay before every reply
    long lateReplyAtByte = -1;   // the reply to this byte alone is held lateReplyMs longer
    int lateReplyMs = 0;
    int baud = 0;                // wire time: ten bit times per byte each way; 0 = instant

    // Program loads; records count from 0 in each load.
    long wrongChecksumAtRecord = -1;  // this record is answered with a wrong checksum
    long silenceFromRecord = -1;      // from the first byte of this record on, no reply to anything

    // The PLS part; SetSwitches sets the PLS board's faults from these.
    int plsRefuseCommand = -1;    // the handshake of this PLS command code is refused
    int plsRefuseArgument = -1;   // a PLS argument byte of this value ...
    int plsRefuseArgumentAt = 0;  // ... at this position of the command's arguments (from 0) is refused
    int plsBusyPolls = 0;         // ready polls answered busy after each PLS write
    bool plsNeverReady = false;   // every ready poll is answered busy
};

struct LogEntry {
    bool fromHost;  // true: the host sent it; false: the board replied with it
    std::uint8_t byte;
};

// A board on a pseudo-terminal, answered from its own thread.
class BoardSim {
public:
    BoardSim();
    ~BoardSim();
    BoardSim(const BoardSim&) = delete;
    BoardSim& operator=(const BoardSim&) = delete;

    bool Start(std::string* error = nullptr);  // opens the pty and starts answering
    void Stop();
    std::string DevicePath() const;            // the slave side, e.g. /dev/pts/7; empty while stopped
    bool MakeLink(const std::string& linkPath, std::string* error = nullptr);  // symlink to DevicePath()
    // Links made by MakeLink follow the board to its new pty on a restart and are removed
    // when the board is destroyed.

    void SetSwitches(const Switches& switches);
    Switches GetSwitches() const;
    void ResetCounters();                      // byte index back to 0

    std::uint8_t Peek(int address) const;
    void Poke(int address, std::uint8_t value);
    // Raw bytes from address 0; memory past the image keeps its content. At most 64 KiB.
    bool LoadImage(const std::string& path, std::string* error = nullptr);

    // The PLS state: scale, offset, position, RPM, configuration, channels. Thread-safe.
    PlsBoard& Pls();

    // How program loads went: in program-load mode now, loads begun and ended, records taken.
    ProgramLoadStatus ProgramLoad() const;

    std::vector<LogEntry> Log() const;
    std::vector<std::uint8_t> HostBytes() const;  // the host's bytes of the log, in order
    void ClearLog();

    // CPU time the board's thread has used since Start(), in seconds; 0 while stopped.
    double CpuSeconds() const;

    // Called on the board's thread for every byte as it is logged, e.g. to trace live.
    void SetByteWatcher(std::function<void(const LogEntry&)> watcher);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Board registers that the link reads.
constexpr int kFaultCodeAddress = 8176;
constexpr int kFirmwareRevAddress = 8159;

}  // namespace boardsim
