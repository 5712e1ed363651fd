// Board data transfers through the progress window and the real serial port against the simulated
// board at 9600 baud with wire time: an image download and upload of board 68's whole data range
// and a data-file download, each against the time its bytes take on the wire, with the bare pty
// loop beside it and the CPU the job uses while it waits for the board.
#include "bench/benchsupport.h"
#include "bench/bareloop.h"
#include "bench/benchtime.h"
#include "link/boardtable.h"
#include "link/dataimage.h"
#include "link/datatransfer.h"
#include "link/frmwaitdisplay.h"
#include "link/rscomm.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/qtserialport.h"
#include "platform/steadyclock.h"
#include "tools/boardsim/boardsim.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBaud = 9600;
constexpr int kBitsPerByte = 10;
constexpr int kBoard = 68;
constexpr int kBareSample = 4000;  // exchanges of the bare loop; its ratio does not grow with length

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int items = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const InstallFolder folder(dir.path());
    QDir().mkpath(folder.Path(QStringLiteral("support")));
    QDir().mkpath(folder.Path(QStringLiteral("prog")));
    WriteFile(folder.Path(QStringLiteral("support/RSPort.cfg")), QByteArray("1,") + QByteArray::number(kBaud) + "\r\n");
    const BoardTable::DataWindow window = BoardTable::DataWindowOf(kBoard);
    const QString image = folder.Path(QStringLiteral("prog/Press.ldt"));
    QStringList pairs;
    for (int a = window.first; a <= window.last; ++a)
        pairs << DataImage::Pair((a * 7 + 3) % 256);
    WriteFile(image, DataImage::Line(pairs));
    const QString values = folder.Path(QStringLiteral("prog/values.txt"));
    QByteArray text;
    for (int i = 0; i < items; ++i)
        text += QByteArray::number(i % 256) + "\r\n";
    WriteFile(values, text);

    boardsim::BoardSim sim;
    if (!StartBenchBoard(sim, folder))
        return 1;
    SetWireTime(sim, kBaud);

    SteadyClock clock;
    ReportedBoxes boxes;
    QtSerialPort port(folder);
    RSComm link(clock, boxes, folder);
    if (!OpenBenchLink(link, port))
        return 1;
    TransferRequest request;
    frmWaitDisplay wait(nullptr);
    DataTransfer::Register(wait, link, boxes, request);

    struct Job {
        QString name;
        int mode;
        QString file;
        qint64 from;
        qint64 to;
    };
    const Job jobs[] = {
        {QStringLiteral("Image download, B%1-B%2").arg(window.standardFirst).arg(window.standardLast), 1, image,
         window.standardFirst, window.standardLast},
        {QStringLiteral("Image upload, B%1-B%2").arg(window.standardFirst).arg(window.standardLast), 2, image,
         window.standardFirst, window.standardLast},
        {QStringLiteral("Data-file download, %1 items from B1000").arg(items), 3, values, 0, items},
    };
    out << QStringLiteral("Board %1 at %2 baud with wire time\n\n").arg(kBoard).arg(kBaud);
    out.flush();
    for (const Job& job : jobs) {
        request = {job.mode, kBoard, job.file, job.from, job.to};
        wait.SetupFileDownload(QStringLiteral("B1000"));
        sim.ClearLog();
        const double w0 = WallSeconds(), c0 = ThreadCpuSeconds();
        wait.ShowWaitDisplay(frmWaitDisplay::TransferData);
        const double wall = WallSeconds() - w0, cpu = ThreadCpuSeconds() - c0;
        const std::size_t bytes = sim.Log().size();
        const double wire = static_cast<double>(bytes) * kBitsPerByte / kBaud;
        out << job.name << QStringLiteral(": %1 bytes on the wire\n").arg(bytes);
        out << QStringLiteral("  measured %1 s, wire %2 s: %3 times the wire time (target at most 1.10)\n")
                   .arg(wall, 0, 'f', 3)
                   .arg(wire, 0, 'f', 3)
                   .arg(wall / wire, 0, 'f', 3);
        out << QStringLiteral("  job CPU while waiting: %1% of one core (target under 10%)\n").arg(cpu / wall * 100, 0, 'f', 1);
        out.flush();

        // The same kind of exchanges without the link and the window, on the same wire.
        const int exchanges = std::min(static_cast<int>(bytes / 2), kBareSample);
        link.CloseRSComm();
        out << QStringLiteral("  ") + BareLoopLine(sim, kBaud, exchanges) + QStringLiteral("\n");
        out.flush();
        link.OnlineMode = true;
        link.OpenRSComm(port);
    }
    const int sample = (window.standardFirst * 7 + 3) % 256;
    out << QStringLiteral("\nChecks: B%1 = %2 (image %3), B%4 = %5 (file %6)\n")
               .arg(window.standardFirst)
               .arg(sim.Peek(window.standardFirst))
               .arg(sample)
               .arg(1000 + items - 1)
               .arg(sim.Peek(1000 + items - 1))
               .arg((items - 1) % 256);
    out.flush();
    link.CloseRSComm();
    sim.Stop();
    return 0;
}
