// The simulated board as a program: a host connects to the printed device (or the link).
#include "tools/boardsim/boardsim.h"
#include "tools/boardsim/plsboard.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// The exit status of BadUsage, kept apart from status 1, which is used for a failed Start.
constexpr int kUsageExit = 2;
// Upper bounds for options that set a byte or a 16-bit PLS value.
constexpr int kMaxByte = 255;
constexpr int kMaxWord = 65535;
// Past the link's first reply wait of 1.0 s, well before its second time-out.
constexpr int kDefaultLateReplyMs = 1500;

const char kUsage[] =
    "usage: boardsim [options]\n"
    "Simulates a controller board (PLC and PLS) on a pseudo-terminal. The first line printed is the device path.\n"
    "  --link PATH          also make PATH a symbolic link to the device\n"
    "  --baud N             model wire time at N baud (0 = instant)\n"
    "  --image FILE         load FILE into memory from address 0\n"
    "  --fault N            fault code byte (0-255)\n"
    "  --firmware N         firmware revision byte (0-255)\n"
    "  --silence-from N     stop answering from host byte N on (counted from 0)\n"
    "  --wrong-echo-at N    alter the reply to host byte N\n"
    "  --refuse-mode-at N   refuse a mode byte that is host byte N\n"
    "  --delay-ms N         wait N ms before every reply\n"
    "  --late-reply-at N    hold the reply to host byte N alone back (see --late-reply-ms)\n"
    "  --late-reply-ms N    how long --late-reply-at holds it (default 1500)\n"
    "  --wrong-checksum-at N  answer program-load record N (from 0 in each load) with a wrong checksum\n"
    "  --silence-from-record N  stop answering from program-load record N on\n"
    "  --pls-scale N        PLS scale factor, positions 0 to N-1 (1-65535; default 360)\n"
    "  --pls-rpm N          PLS position moving at N revolutions per minute (0-65535)\n"
    "  --pls-family F       configuration read-back layout of the 512 or the 4096 family\n"
    "  --pls-busy-polls N   answer N ready polls busy after each PLS write\n"
    "  --pls-never-ready    answer every ready poll busy\n"
    "  --pls-refuse-command N  refuse the handshake of PLS command code N\n"
    "  --log                trace every byte on stderr ('>' from host, '<' to host)\n"
    "  --help               show this text\n";

// An unset optional leaves the board's own value as it is; switches start from the Switches
// defaults, except lateReplyMs.
struct Options {
    std::string link;
    std::string image;
    std::optional<int> fault;
    std::optional<int> firmware;
    boardsim::Switches switches;
    bool log = false;
    std::optional<int> plsScale;
    std::optional<int> plsRpm;
    std::optional<boardsim::PlsFamily> plsFamily;
};

// Also used after the board has started, once MakeLink fails; main stops the board before calling
// it.
[[noreturn]] void BadUsage(const std::string& message)
{
    std::fprintf(stderr, "boardsim: %s (see boardsim --help)\n", message.c_str());
    std::exit(kUsageExit);
}

// Base 10, and the whole text must be the number: "12x" fails because end points at 'x', "" fails
// because end == text, and a value past the range of long fails through errno (ERANGE).
long ParseNumber(const std::string& option, const char* text, long min, long max)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < min || value > max)
        BadUsage(option + " needs a number from " + std::to_string(min) + " to " + std::to_string(max) +
                 ", not '" + text + "'");
    return value;
}

Options ParseOptions(int argc, char** argv)
{
    Options o;
    // Set before the loop, so that an explicit --late-reply-ms later on replaces it.
    o.switches.lateReplyMs = kDefaultLateReplyMs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (arg == "--log") {
            o.log = true;
            continue;
        }
        if (arg == "--pls-never-ready") {
            o.switches.plsNeverReady = true;
            continue;
        }
        // Flags that take no value are handled above; any other argument must begin with "--".
        if (arg.rfind("--", 0) != 0)
            BadUsage("unexpected argument '" + arg + "'");
        // The next argument is only looked at here; number and text take it by advancing i, so the
        // loop then skips it.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto number = [&](long min, long max) {
            if (!value)
                BadUsage(arg + " needs a value");
            ++i;
            return ParseNumber(arg, value, min, max);
        };
        auto text = [&] {
            if (!value)
                BadUsage(arg + " needs a value");
            ++i;
            return std::string(value);
        };
        if (arg == "--link")
            o.link = text();
        else if (arg == "--image")
            o.image = text();
        else if (arg == "--baud")
            o.switches.baud = static_cast<int>(number(0, INT_MAX));
        else if (arg == "--fault")
            o.fault = static_cast<int>(number(0, kMaxByte));
        else if (arg == "--firmware")
            o.firmware = static_cast<int>(number(0, kMaxByte));
        else if (arg == "--silence-from")
            o.switches.silenceFromByte = number(0, LONG_MAX);
        else if (arg == "--wrong-echo-at")
            o.switches.wrongEchoAtByte = number(0, LONG_MAX);
        else if (arg == "--refuse-mode-at")
            o.switches.refuseModeAtByte = number(0, LONG_MAX);
        else if (arg == "--delay-ms")
            o.switches.replyDelayMs = static_cast<int>(number(0, INT_MAX));
        else if (arg == "--late-reply-at")
            o.switches.lateReplyAtByte = number(0, LONG_MAX);
        else if (arg == "--late-reply-ms")
            o.switches.lateReplyMs = static_cast<int>(number(0, INT_MAX));
        else if (arg == "--wrong-checksum-at")
            o.switches.wrongChecksumAtRecord = number(0, LONG_MAX);
        else if (arg == "--silence-from-record")
            o.switches.silenceFromRecord = number(0, LONG_MAX);
        else if (arg == "--pls-scale")
            o.plsScale = static_cast<int>(number(1, kMaxWord));
        else if (arg == "--pls-rpm")
            o.plsRpm = static_cast<int>(number(0, kMaxWord));
        else if (arg == "--pls-family") {
            const std::string family = text();
            // Only the exact strings are accepted; for example "0512" is refused.
            if (family != "512" && family != "4096")
                BadUsage("--pls-family needs 512 or 4096, not '" + family + "'");
            o.plsFamily = family == "512" ? boardsim::PlsFamily::k512 : boardsim::PlsFamily::k4096;
        } else if (arg == "--pls-busy-polls")
            o.switches.plsBusyPolls = static_cast<int>(number(0, INT_MAX));
        else if (arg == "--pls-refuse-command")
            o.switches.plsRefuseCommand = static_cast<int>(number(0, kMaxByte));
        else
            BadUsage("unknown option '" + arg + "'");
    }
    return o;
}

}  // namespace

// Parses the options, blocks the stop signals, sets up memory, faults and PLS, starts the board,
// makes the link, prints the device path, and then waits for a signal.
int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);

    // Blocked before the board's thread exists, so only the wait below ever takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // The serving thread started by Start inherits this mask, so SIGTERM and SIGINT stay pending
    // for sigtimedwait and do not kill the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    boardsim::BoardSim board;
    std::string error;
    // The image is loaded before the pokes, so --fault and --firmware overwrite whatever the image
    // holds at those addresses.
    if (!options.image.empty() && !board.LoadImage(options.image, &error))
        BadUsage(error);
    if (options.fault)
        board.Poke(boardsim::kFaultCodeAddress, static_cast<std::uint8_t>(*options.fault));
    if (options.firmware)
        board.Poke(boardsim::kFirmwareRevAddress, static_cast<std::uint8_t>(*options.firmware));
    board.SetSwitches(options.switches);
    if (options.plsFamily)
        board.Pls().SetFamily(*options.plsFamily);
    if (options.plsScale)
        board.Pls().Write(boardsim::PlsParameter::Scale, *options.plsScale);
    if (options.plsRpm)
        board.Pls().Write(boardsim::PlsParameter::Rpm, *options.plsRpm);
    if (options.log)
        board.SetByteWatcher([](const boardsim::LogEntry& e) {
            std::fprintf(stderr, "%c %02X\n", e.fromHost ? '>' : '<', e.byte);
        });

    if (!board.Start(&error)) {
        std::fprintf(stderr, "boardsim: %s\n", error.c_str());
        return 1;
    }
    if (!options.link.empty() && !board.MakeLink(options.link, &error)) {
        board.Stop();
        BadUsage(error);
    }
    // Flushed at once, so a parent reading stdout through a pipe gets the path without waiting for
    // a buffer to fill.
    std::printf("%s\n", board.DevicePath().c_str());
    std::fflush(stdout);

    // Nobody reads the log of a long run; clearing it now and then keeps memory flat.
    const timespec logPeriod{1, 0};
    for (;;) {
        // Each call returns either a signal or, after one second, -1; anything other than a stop
        // signal leads to the log being cleared, and the loop goes on.
        const int sig = sigtimedwait(&stopSignals, nullptr, &logPeriod);
        if (sig == SIGTERM || sig == SIGINT)
            break;
        board.ClearLog();
    }
    board.Stop();
    return 0;
}
