// The open status table against the simulated board with the wire time of 9600 baud: on-line
// passes over 40 visible rows of bytes, words, double words and bits, as close to the wire as they
// come and the CPU they burn while the board answers; then the window off-line showing the
// program's data image, where it only waits for its next pass.
#include "bench/benchsupport.h"
#include "bench/bareloop.h"
#include "bench/benchtime.h"
#include "link/boardtable.h"
#include "link/dataimage.h"
#include "link/rscomm.h"
#include "monitor/frmstatustable.h"
#include "platform/filedialogs.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/qtserialport.h"
#include "platform/steadyclock.h"
#include "shell/appcontext.h"
#include "tools/boardsim/boardsim.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBaud = 9600;
constexpr double kBitsPerByte = 10.0;
constexpr int kRows = 40;
constexpr int kBareSample = 2000;

// Ten each of bytes, words, double words and bits.
QString AddressOf(int row)
{
    const int i = row / 4;
    switch (row % 4) {
    case 0: return QStringLiteral("B%1").arg(100 + i);
    case 1: return QStringLiteral("W%1").arg(200 + 2 * i);
    case 2: return QStringLiteral("D%1").arg(300 + 4 * i);
    default: return QStringLiteral("B%1.%2").arg(400 + i).arg(i % 8);
    }
}

// Runs the program's event loop for `seconds`.
void RunFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 5.0;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const InstallFolder folder(dir.path());
    WriteFile(folder.Path(QStringLiteral("support/RSPort.cfg")), QByteArray("1,") + QByteArray::number(kBaud) + "\r\n");
    WriteFile(folder.Path(QStringLiteral("p/Press.kpf")), "D\r\n");
    // Empty name files: choosing the program then shows no box.
    WriteFile(folder.Path(QStringLiteral("p/Press.nam")), "");
    WriteFile(folder.Path(QStringLiteral("p/Press.doc")), "");
    QStringList pairs;
    for (int a = 0; a < 1024; ++a)
        pairs << DataImage::Pair((a * 7 + 3) % 256);
    WriteFile(folder.Path(QStringLiteral("p/Press.ldt")), DataImage::Line(pairs));

    boardsim::BoardSim sim;
    if (!StartBenchBoard(sim, folder))
        return 1;
    for (int a = 0; a < 1024; ++a)
        sim.Poke(a, static_cast<std::uint8_t>(a * 13 + 5));
    SetWireTime(sim, kBaud);

    SteadyClock clock;
    ReportedBoxes boxes;
    QtSerialPort port(folder);
    AppContext context(folder, clock, boxes, port);
    frmStatusTable table(context);
    table.ShowStatusTable();
    // Tall enough for the rows to be seen: only visible rows are read.
    table.resize(table.width(), 1300);
    QCoreApplication::processEvents();
    GridModel& grid = table.fgStatus();
    for (int r = 0; r < kRows; ++r)
        grid.SetTextMatrix(2 + r, 1, AddressOf(r));
    if (!grid.RowIsVisible(2 + kRows - 1)) {
        std::fprintf(stderr, "only %d rows are visible\n", grid.VisibleRows());
        return 1;
    }

    if (!OpenBenchLink(context.gRSComm, port))
        return 1;
    // The first pass, then the measured ones.
    const double first = WallSeconds();
    while (grid.TextMatrix(2 + kRows - 1, 2).isEmpty() && WallSeconds() - first < 10)
        RunFor(0.05);
    sim.ClearLog();
    const int steps0 = table.Loop().Steps();
    const double w0 = WallSeconds(), c0 = ThreadCpuSeconds();
    RunFor(seconds);
    const double wall = WallSeconds() - w0, cpu = ThreadCpuSeconds() - c0;
    const std::vector<boardsim::LogEntry> log = sim.Log();
    const int reads = table.Loop().Steps() - steps0;
    size_t hostBytes = 0;
    for (const boardsim::LogEntry& e : log)
        hostBytes += e.fromHost ? 1 : 0;
    const double wire = log.size() * kBitsPerByte / kBaud;
    out << QStringLiteral("On-line at %1 baud: %2 visible rows (bytes, words, double words, bits), %3 s of passes\n")
               .arg(kBaud)
               .arg(kRows)
               .arg(seconds);
    out << QStringLiteral("  %1 steps, about %2 passes, %3 bytes on the wire\n")
               .arg(reads)
               .arg(static_cast<double>(reads) / kRows, 0, 'f', 1)
               .arg(log.size());
    out << QStringLiteral("  measured %1 s, wire %2 s: %3 times the wire time (target at most 1.10)\n")
               .arg(wall, 0, 'f', 3)
               .arg(wire, 0, 'f', 3)
               .arg(wall / wire, 0, 'f', 3);
    out << QStringLiteral("  CPU while the table waits on the board: %1% of one core (target under 10%)\n")
               .arg(cpu / wall * 100, 0, 'f', 1);
    out.flush();

    // The same number of exchanges without the link and the window, on the same wire.
    context.gRSComm.OnlineMode = false;
    context.gRSComm.CloseRSComm();
    QCoreApplication::processEvents();
    const int exchanges = std::min(static_cast<int>(hostBytes), kBareSample);
    out << QStringLiteral("  ") + BareLoopLine(sim, kBaud, exchanges) + QStringLiteral("\n");
    out.flush();

    // Off-line with the program's image shown: a pass every 50 ms, and waiting in between.
    // The program is chosen as the user would; the dialog is the one service this bench lacks.
    struct ChosenProgram : FileDialogs {
        QString path;
        QString Open(const FileDialogRequest&) override { return path; }
        QString Save(const FileDialogRequest&) override { return {}; }
    } dialogs;
    dialogs.path = folder.Path(QStringLiteral("p/Press.kpf"));
    context.fileDialogs = &dialogs;
    table.SelectStatusTableProgram();
    table.chkViewOffline()->setChecked(true);
    RunFor(0.5);
    const QString shown = grid.TextMatrix(2, 2);
    const int offSteps0 = table.Loop().Steps();
    const double ow0 = WallSeconds(), oc0 = ThreadCpuSeconds();
    RunFor(seconds);
    const double owall = WallSeconds() - ow0, ocpu = ThreadCpuSeconds() - oc0;
    out << QStringLiteral("Off-line with the image shown (B100 = %1): %2 passes in %3 s, CPU %4% of one core "
                          "(target under 10%)\n")
               .arg(shown)
               .arg(table.Loop().Steps() - offSteps0)
               .arg(owall, 0, 'f', 3)
               .arg(ocpu / owall * 100, 0, 'f', 1);
    out.flush();
    sim.Stop();
    return 0;
}
