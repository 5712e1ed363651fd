// Word reads through the real serial port against the simulated board, beside a plain termios
// loop on the same pty: what the link adds to the pty and the board, how close both come to the
// wire, and the CPU that the link and the board burn per exchange.
#include "bench/benchsupport.h"
#include "bench/bareloop.h"
#include "link/rscomm.h"
#include "platform/installfolder.h"
#include "platform/qtmessageboxes.h"
#include "platform/qtserialport.h"
#include "platform/steadyclock.h"
#include "tools/boardsim/boardsim.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

// The port number written into RSPort.cfg; it names the same port that StartBenchBoard links the
// simulated board to as support/COM1.
constexpr int kPort = 1;
// The bare loop is run with four times the read count, so both loops send the same number of
// address bytes.
constexpr int kExchangesPerWordRead = 4;  // two bytes of address for each of the word's two bytes
constexpr int kBitsPerByte = 10;
using Figures = BenchFigures;

// Rewrites RSPort.cfg for the given baud and opens a fresh link on it. One unmeasured read comes
// first, then `reads` reads of the word the bare loop addresses. Returns nullopt when the link
// does not come on-line, or when CommError is set after the measured reads.
std::optional<Figures> LinkReads(const boardsim::BoardSim& sim, const InstallFolder& folder, int baud, int reads)
{
    QFile cfg(folder.Path(QStringLiteral("support/RSPort.cfg")));
    cfg.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Baud 0 means the simulator adds no wire time, but the port still needs a real rate, so 19200
    // is used, the same rate BareLoop gets for baud 0.
    cfg.write(QStringLiteral("%1,%2\r\n").arg(kPort).arg(baud == 0 ? 19200 : baud).toLatin1());
    cfg.close();
    SteadyClock clock;
    QtMessageBoxes boxes;
    QtSerialPort port(folder);
    RSComm link(clock, boxes, folder);
    link.OpenRSComm(port);
    if (!link.OnlineMode)
        return std::nullopt;
    link.RSRead(QStringLiteral("W%1").arg(kBareAddressLow));  // the handshake outside the measurement
    // The loop does not stop at the first failed read. A CommError at the end makes the lambda
    // return false, so Measure reports wall -1 and the function returns nullopt.
    const Figures f = Measure(sim, [&] {
        for (int i = 0; i < reads; ++i)
            link.RSRead(QStringLiteral("W%1").arg(kBareAddressLow));
        return !link.CommError;
    });
    // Closed before returning, so the next baud's call can reopen the port from the rewritten
    // config.
    link.CloseRSComm();
    return f.wall >= 0 ? std::optional<Figures>(f) : std::nullopt;
}

// Microseconds per exchange; for example 0.2 s over 2000 exchanges gives "100.0".
QString PerExchange(double seconds, int exchanges)
{
    return QString::number(seconds / exchanges * 1e6, 'f', 1);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // 500 reads by default, which is 2000 exchanges.
    const int reads = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500;
    const int exchanges = reads * kExchangesPerWordRead;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const InstallFolder folder(dir.path());
    QDir().mkpath(folder.Path(QStringLiteral("support")));
    boardsim::BoardSim sim;
    if (!StartBenchBoard(sim, folder))
        return 1;

    out << "Word reads: " << reads << " (" << exchanges << " exchanges); "
        << "bare loop: plain termios on the same pty, raw mode, blocking read\n";
    // Baud 0 has no wire time to compare against, so its report gives exchanges per second and CPU
    // per exchange instead of a ratio to the wire.
    for (int baud : {0, 9600, 19200}) {
        // Set before both loops, so the bare loop and the link see the same wire time.
        SetWireTime(sim, baud);
        const std::optional<Figures> bare = BareLoop(sim, baud == 0 ? 19200 : baud, exchanges);
        if (!bare) {
            std::fprintf(stderr, "the bare loop got no reply\n");
            return 1;
        }
        const std::optional<Figures> link = LinkReads(sim, folder, baud, reads);
        if (!link) {
            std::fprintf(stderr, "the link did not come on-line or lost the board\n");
            return 1;
        }
        if (baud == 0) {
            out << "\nNo wire time\n";
            out << QStringLiteral("  bare loop: %1 exchanges/s, %2 us CPU per exchange; board %3 us CPU per exchange\n")
                       .arg(exchanges / bare->wall, 0, 'f', 0)
                       .arg(PerExchange(bare->cpu, exchanges), PerExchange(bare->boardCpu, exchanges));
            out << QStringLiteral("  link:      %1 exchanges/s, %2 us CPU per exchange; board %3 us CPU per exchange\n")
                       .arg(exchanges / link->wall, 0, 'f', 0)
                       .arg(PerExchange(link->cpu, exchanges), PerExchange(link->boardCpu, exchanges));
        } else {
            // For example, 2000 exchanges at 9600 baud give 2000 * 2 * 10 / 9600 ≈ 4.167 s.
            const double wire = exchanges * 2.0 * kBitsPerByte / baud;  // a byte each way
            out << QStringLiteral("\n%1 baud, wire time %2 s\n").arg(baud).arg(wire, 0, 'f', 3);
            out << QStringLiteral("  bare loop: %1 s, %2 times the wire time; board %3 us CPU per exchange\n")
                       .arg(bare->wall, 0, 'f', 3)
                       .arg(bare->wall / wire, 0, 'f', 3)
                       .arg(PerExchange(bare->boardCpu, exchanges));
            out << QStringLiteral("  link:      %1 s, %2 times the wire time (target at most 1.10); board %3 us CPU "
                                  "per exchange\n")
                       .arg(link->wall, 0, 'f', 3)
                       .arg(link->wall / wire, 0, 'f', 3)
                       .arg(PerExchange(link->boardCpu, exchanges));
            // Only this thread's CPU counts; the board's thread is reported separately as CPU per
            // exchange.
            out << QStringLiteral("  link CPU while waiting: %1% of one core (target under 10%)\n")
                       .arg(link->cpu / link->wall * 100, 0, 'f', 1);
        }
        // Above 1 means the link takes longer than the plain pty loop for the same exchanges.
        out << QStringLiteral("  link over bare loop: %1\n").arg(link->wall / bare->wall, 0, 'f', 3);
        out.flush();
    }
    sim.Stop();
    return 0;
}
