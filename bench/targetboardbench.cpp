// One on-line period of the target-board window against the simulated board with the wire time
// of 9600 baud: the status and identity read, then rounds of the set-up registers. How close it
// comes to the wire, and how little CPU it burns while it waits on the board.
#include "bench/benchsupport.h"
#include "bench/bareloop.h"
#include "link/rscomm.h"
#include "monitor/targetboardmonitor.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/qtserialport.h"
#include "platform/steadyclock.h"
#include "tools/boardsim/boardsim.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kPort = 1;
constexpr int kBaud = 9600;
constexpr double kBitsPerByte = 10.0;

struct Figures {
    double wall;
    double cpu;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 30;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const InstallFolder folder(dir.path());
    WriteFile(folder.Path(QStringLiteral("support/RSPort.cfg")), QStringLiteral("%1,%2\r\n").arg(kPort).arg(kBaud).toLatin1());
    WriteFile(folder.Path(QStringLiteral("support/FaultErrCodes.txt")), "00,No Fault\r\n");
    WriteFile(folder.Path(QStringLiteral("p/Press.kpf")), "A\r\n");
    WriteFile(folder.Path(QStringLiteral("p/Press.rev")), "PRESS0102\r\n");
    boardsim::BoardSim sim;
    if (!StartBenchBoard(sim, folder))
        return 1;
    SetWireTime(sim, kBaud);

    SteadyClock clock;
    ReportedBoxes boxes;
    QtSerialPort port(folder);
    RSComm link(clock, boxes, folder);
    TargetBoardMonitor monitor({link, port, nullptr, nullptr, clock, boxes, folder});
    if (!monitor.Open(folder.Path(QStringLiteral("p/Press.kpf"))).ok) {
        std::fprintf(stderr, "the program could not be opened\n");
        return 1;
    }
    monitor.Start();
    if (!link.OnlineMode) {
        std::fprintf(stderr, "the link did not come on-line\n");
        return 1;
    }
    sim.ClearLog();

    // The status and identity read, then `rounds` rounds of the eight set-up registers.
    const double w0 = WallSeconds(), c0 = ThreadCpuSeconds();
    int reads = 0;
    while (!monitor.State().mStatusRead)
        monitor.Step();
    const size_t firstPassBytes = sim.Log().size();
    for (int i = 0; i < rounds * 8; ++i)
        reads += monitor.Step() == PollingLoop::Next::Now ? 1 : 0;
    const Figures f{WallSeconds() - w0, ThreadCpuSeconds() - c0};

    const std::vector<boardsim::LogEntry> log = sim.Log();
    size_t hostBytes = 0;
    for (const boardsim::LogEntry& e : log)
        hostBytes += e.fromHost ? 1 : 0;
    const double wire = log.size() * kBitsPerByte / kBaud;
    out << QStringLiteral("One on-line period at %1 baud: status and identity read (%2 bytes on the wire), then %3 "
                          "rounds of the set-up registers (%4 steps)\n")
               .arg(kBaud)
               .arg(firstPassBytes)
               .arg(rounds)
               .arg(reads);
    out << QStringLiteral("  measured %1 s, wire %2 s for %3 bytes: %4 times the wire time (target at most 1.10)\n")
               .arg(f.wall, 0, 'f', 3)
               .arg(wire, 0, 'f', 3)
               .arg(log.size())
               .arg(f.wall / wire, 0, 'f', 3);
    out << QStringLiteral("  CPU while waiting on the board: %1% of one core (target under 10%)\n")
               .arg(f.cpu / f.wall * 100, 0, 'f', 1);
    out.flush();
    link.OnlineMode = false;
    link.CloseRSComm();

    // The same number of exchanges without the link: what the pty and the simulated board cost alone.
    out << QStringLiteral("  ") + BareLoopLine(sim, kBaud, static_cast<int>(hostBytes)) + QStringLiteral("\n");
    sim.Stop();
    return 0;
}
