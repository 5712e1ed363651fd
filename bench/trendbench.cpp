// Trending against the simulated board at 9600 baud with wire time, through the trending window
// with Graph Live on and the real serial port: "Continuous" (one read a pass of the window's loop)
// and "100 msec" (one read a timer tick). For each, the time of the samples' reads against the
// wire time of their bytes, the CPU used while sampling waits on the board or the timer, the CPU
// of the whole run with its screen updates, and the bare pty loop beside it.
#include "bench/bareloop.h"
#include "bench/benchsupport.h"
#include "bench/benchtime.h"
#include "monitor/frmtrending.h"
#include "monitor/screensurface.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/qtserialport.h"
#include "platform/steadyclock.h"
#include "shell/appcontext.h"
#include "tools/boardsim/boardsim.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBaud = 9600;
constexpr int kBitsPerByte = 10;
constexpr int kAddress = 100;

// The real port, with the time the link spends in its exchanges: from writing a byte to having
// read the reply to it.
class TimedPort : public SerialPort {
public:
    explicit TimedPort(SerialPort& port) : port_(port) {}

    void Configure(int portNumber, const QString& settings) override { port_.Configure(portNumber, settings); }
    int PortNumber() const override { return port_.PortNumber(); }
    QString Settings() const override { return port_.Settings(); }
    PortStatus Open() override { return port_.Open(); }
    bool IsOpen() const override { return port_.IsOpen(); }
    void Close() override { port_.Close(); }
    bool WriteByte(std::uint8_t byte) override
    {
        if (start_ < 0)
            start_ = WallSeconds();
        return port_.WriteByte(byte);
    }
    int BytesWaiting() override { return port_.BytesWaiting(); }
    bool WaitForByte(int timeoutMs) override { return port_.WaitForByte(timeoutMs); }
    int ReadByte() override
    {
        const int byte = port_.ReadByte();
        if (byte >= 0 && start_ >= 0) {
            exchangeSeconds += WallSeconds() - start_;
            start_ = -1;
        }
        return byte;
    }
    void DiscardInput() override { port_.DiscardInput(); }

    double exchangeSeconds = 0;

private:
    SerialPort& port_;
    double start_ = -1;
};

// The time each timer tick of the window takes, from the tick's event to the end of its handler.
class TickTimer : public QObject {
public:
    explicit TickTimer(QTimer& timer) : timer_(timer)
    {
        timer_.installEventFilter(this);
        // Connected after the window's handler, so it runs when the sample has been taken.
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (counting)
                readSeconds += WallSeconds() - start_;
        });
    }

    bool counting = false;
    double readSeconds = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &timer_ && event->type() == QEvent::Timer)
            start_ = WallSeconds();
        return false;
    }

private:
    QTimer& timer_;
    double start_ = 0;
};

// How often a widget is painted.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }

    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Run {
    qint64 samples;
    double wall;
    double cpu;         // the user-interface thread
    double programCpu;  // every thread but the simulated board's
    std::size_t bytes;
    int graphPaints;
};

// Acquires until `samples` more samples are in, waiting on the event loop between events.
Run Acquire(frmTrending& window, boardsim::BoardSim& sim, int samples)
{
    sim.ClearLog();
    PaintCounter graph(window.picGraph());
    const qint64 target = window.Samples().SampleCount() + samples;
    const double w0 = WallSeconds(), c0 = ThreadCpuSeconds(), p0 = ProcessCpuSeconds() - sim.CpuSeconds();
    window.chkAcquire()->setChecked(true);
    while (window.Samples().SampleCount() < target)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.chkAcquire()->setChecked(false);
    return {samples, WallSeconds() - w0, ThreadCpuSeconds() - c0, ProcessCpuSeconds() - sim.CpuSeconds() - p0,
            sim.Log().size(), graph.paints};
}

double Wire(std::size_t bytes)
{
    return static_cast<double>(bytes) * kBitsPerByte / kBaud;
}

void ReportWholeRun(QTextStream& out, const Run& run)
{
    out << QStringLiteral("  the whole run with its screen updates: %1 s, %2 samples and %3 graph paints a second, "
                          "%4% of one core for the program (target under 10%)\n")
               .arg(run.wall, 0, 'f', 3)
               .arg(run.samples / run.wall, 0, 'f', 1)
               .arg(run.graphPaints / run.wall, 0, 'f', 1)
               .arg(run.programCpu / run.wall * 100, 0, 'f', 1);
}

void Report(QTextStream& out, const QString& name, const Run& run, double exchanges, double handlers,
            const QString& handlerName)
{
    const double wire = Wire(run.bytes);
    out << QStringLiteral("%1, %2 samples: %3 bytes on the wire, %4 s\n").arg(name).arg(run.samples).arg(run.bytes).arg(
        wire, 0, 'f', 3);
    out << QStringLiteral("  the samples' reads (the link's exchanges): %1 s, %2 times the wire time (target at most "
                          "1.10)\n")
               .arg(exchanges, 0, 'f', 3)
               .arg(exchanges / wire, 0, 'f', 3);
    out << QStringLiteral("  the %1 that take the samples (read, grid, counter): %2 s, %3 times the wire time\n")
               .arg(handlerName)
               .arg(handlers, 0, 'f', 3)
               .arg(handlers / wire, 0, 'f', 3);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int continuous = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 300;
    const int ticks = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 50;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const InstallFolder folder(dir.path());
    QDir().mkpath(folder.Path(QStringLiteral("support")));
    WriteFile(folder.Path(QStringLiteral("support/RSPort.cfg")), QByteArray("1,") + QByteArray::number(kBaud) + "\r\n");
    boardsim::BoardSim sim;
    if (!StartBenchBoard(sim, folder))
        return 1;
    SetWireTime(sim, kBaud);
    sim.Poke(kAddress, 77);

    SteadyClock clock;
    ReportedBoxes boxes;
    QtSerialPort realPort(folder);
    TimedPort port(realPort);
    AppContext context(folder, clock, boxes, port);
    frmTrending window(context);
    window.ShowTrending();
    if (!OpenBenchLink(context.gRSComm, port))
        return 1;
    window.cboTargetBoard()->setCurrentIndex(1);  // K7363
    window.cboAddress()->setEditText(QStringLiteral("B%1").arg(kAddress));
    window.cboAddress_KeyPress(13);
    window.optOptions(1)->setChecked(true);  // Time Interval
    window.chkLiveData()->click();

    out << QStringLiteral("Trending B%1 at %2 baud with wire time, Graph Live\n\n").arg(kAddress).arg(kBaud);
    out.flush();
    // The window's first paint, and the graph's frame, come before sampling and are not counted.
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    // Continuous: the loop reads back to back, one read a pass; its passes are timed, and between
    // them the window shows what changed.
    window.cboOptions()->setCurrentIndex(0);
    double passWall = 0, passCpu = 0;
    window.Loop().SetStep([&] {
        const double w = WallSeconds(), cpu = ThreadCpuSeconds();
        const PollingLoop::Next next = window.RunTrendingPass();
        passWall += WallSeconds() - w;
        passCpu += ThreadCpuSeconds() - cpu;
        return next;
    });
    port.exchangeSeconds = 0;
    const Run c = Acquire(window, sim, continuous);
    Report(out, QStringLiteral("Continuous"), c, port.exchangeSeconds, passWall, QStringLiteral("loop passes"));
    out << QStringLiteral("  CPU while waiting on the board (in the passes): %1% of one core (target under 10%)\n")
               .arg(passCpu / passWall * 100, 0, 'f', 1);
    ReportWholeRun(out, c);
    out.flush();

    // 100 msec: one read a tick; the ticks' handlers are timed, the rest is waiting on the timer.
    window.cboOptions()->setCurrentIndex(1);
    TickTimer tick(window.tmrTrending());
    tick.counting = true;
    port.exchangeSeconds = 0;
    const Run t = Acquire(window, sim, ticks);
    tick.counting = false;
    const double tickReads = port.exchangeSeconds;
    Report(out, QStringLiteral("100 msec"), t, tickReads, tick.readSeconds, QStringLiteral("timer ticks"));
    out << QStringLiteral("  CPU over the run of %1 s, waiting on the timer and the board: %2% of one core (target "
                          "under 10%)\n")
               .arg(t.wall, 0, 'f', 3)
               .arg(t.cpu / t.wall * 100, 0, 'f', 1);
    ReportWholeRun(out, t);
    out.flush();

    // The same kind of exchanges without the link and the window, on the same wire.
    window.Form_Unload();
    context.gRSComm.CloseRSComm();
    const int exchanges = static_cast<int>(std::min<std::size_t>(c.bytes / 2, 2000));
    out << BareLoopLine(sim, kBaud, exchanges) << QStringLiteral(", back to back\n");
    const int perTick = static_cast<int>(t.bytes / 2 / std::max<qint64>(1, t.samples));
    const std::optional<double> paced = PacedBareLoop(sim, kBaud, ticks, perTick, 100);
    const double pacedWire = ticks * perTick * 2.0 * kBitsPerByte / kBaud;
    out << QStringLiteral("Bare loop paced like the timer (%1 groups of %2 exchanges, 100 ms apart): %3 times the wire "
                          "time\n")
               .arg(ticks)
               .arg(perTick)
               .arg(paced ? *paced / pacedWire : -1, 0, 'f', 3);
    if (paced) {
        out << QStringLiteral("The timer ticks over the paced bare loop: %1 (target at most 1.05); the ticks' own work "
                              "(grid, counter), less their reads: %2% of the wire time\n")
                   .arg(tick.readSeconds / Wire(t.bytes) / (*paced / pacedWire), 0, 'f', 3)
                   .arg((tick.readSeconds - tickReads) / Wire(t.bytes) * 100, 0, 'f', 1);
    }
    out << QStringLiteral("\nCheck: the newest sample reads %1 (B%2 holds %3)\n")
               .arg(window.fgTrend().TextMatrix(1, 2))
               .arg(kAddress)
               .arg(sim.Peek(kAddress));
    out.flush();
    sim.Stop();
    return 0;
}
