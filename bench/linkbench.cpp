// Word reads through the real serial port against the simulated board: how close the link comes
// to the wire, and how little CPU it burns while it waits.
#include "bench/bareloop.h"
#include "bench/benchtime.h"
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

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kPort = 1;
constexpr int kExchangesPerWordRead = 4;  // two bytes of address for each of the word's two bytes

Figures LinkReads(RSComm& link, int reads)
{
    const double w0 = WallSeconds(), c0 = ThreadCpuSeconds();
    for (int i = 0; i < reads; ++i)
        link.RSRead(QStringLiteral("W100"));
    return {WallSeconds() - w0, ThreadCpuSeconds() - c0};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int reads = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const InstallFolder folder(dir.path());
    QDir().mkpath(folder.Path(QStringLiteral("support")));
    boardsim::BoardSim sim;
    std::string error;
    if (!sim.Start(&error) || !sim.MakeLink(folder.Path(QStringLiteral("support/COM1")).toStdString(), &error)) {
        std::fprintf(stderr, "simulated board: %s\n", error.c_str());
        return 1;
    }

    out << "Word reads: " << reads << " (" << reads * kExchangesPerWordRead << " exchanges)\n\n";

    const Figures floor = BareLoop(QString::fromStdString(sim.DevicePath()), reads * kExchangesPerWordRead);

    SteadyClock clock;
    QtMessageBoxes boxes;
    QtSerialPort port(folder);
    for (int baud : {0, 9600, 19200}) {
        QFile cfg(folder.Path(QStringLiteral("support/RSPort.cfg")));
        cfg.open(QIODevice::WriteOnly | QIODevice::Truncate);
        cfg.write(QStringLiteral("%1,%2\r\n").arg(kPort).arg(baud == 0 ? 19200 : baud).toLatin1());
        cfg.close();
        boardsim::Switches s;
        s.baud = baud;
        sim.SetSwitches(s);
        RSComm link(clock, boxes, folder);
        link.OpenRSComm(port);
        if (!link.OnlineMode) {
            std::fprintf(stderr, "the link did not come on-line\n");
            return 1;
        }
        link.RSRead(QStringLiteral("W100"));  // handshake outside the measurement
        const Figures f = LinkReads(link, reads);
        const int exchanges = reads * kExchangesPerWordRead;
        if (baud == 0) {
            out << "No wire time\n";
            out << QStringLiteral("  bare loop: %1 exchanges/s, %2 us CPU per exchange\n")
                       .arg(exchanges / floor.wall, 0, 'f', 0)
                       .arg(floor.cpu / exchanges * 1e6, 0, 'f', 1);
            out << QStringLiteral("  link:      %1 exchanges/s, %2 us CPU per exchange\n")
                       .arg(exchanges / f.wall, 0, 'f', 0)
                       .arg(f.cpu / exchanges * 1e6, 0, 'f', 1);
        } else {
            const double wire = exchanges * 2 * 10.0 / baud;  // a byte each way, ten bits a byte
            out << QStringLiteral("%1 baud\n").arg(baud);
            out << QStringLiteral("  measured %1 s, wire %2 s: %3 times the wire time (target at most 1.10)\n")
                       .arg(f.wall, 0, 'f', 3)
                       .arg(wire, 0, 'f', 3)
                       .arg(f.wall / wire, 0, 'f', 3);
            out << QStringLiteral("  link CPU while waiting: %1% of one core (target under 10%)\n")
                       .arg(f.cpu / f.wall * 100, 0, 'f', 1);
        }
        out.flush();
        link.CloseRSComm();
        if (baud != 0) {
            // The same exchanges without the link: what the pty and the simulated board cost alone.
            const double wire = exchanges * 2 * 10.0 / baud;
            const Figures bare = BareLoop(QString::fromStdString(sim.DevicePath()), exchanges);
            out << QStringLiteral("  bare loop on the same wire: %1 times the wire time\n").arg(bare.wall / wire, 0, 'f', 3);
            out.flush();
        }
    }
    sim.Stop();
    return 0;
}
