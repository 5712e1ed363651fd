// The PLS timing window's monitor and a channel read through the real serial port against the
// simulated board at 9600 baud with wire time: how close each comes to the time its bytes take on
// the wire, and how little CPU the window burns while it waits for the board.
#include "bench/bareloop.h"
#include "bench/benchsupport.h"
#include "bench/benchtime.h"
#include "link/frmwaitdisplay.h"
#include "pls/plsjobs.h"
#include "pls/timingmodel.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/qtserialport.h"
#include "platform/steadyclock.h"
#include "shell/appcontext.h"
#include "tools/boardsim/boardsim.h"
#include "tools/boardsim/plsboard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBaud = 9600;
// Each byte counts as ten bit times, so at 9600 baud one byte takes about 1.04 ms on the wire.
constexpr int kBitsPerByte = 10;
constexpr int kWindows = 32;
constexpr int kBareExchanges = 1000;

// Wall seconds, this thread's CPU seconds, the seconds the logged bytes take on the wire, and the
// logged byte count.
struct Run {
    double wall;
    double cpu;
    double wire;
    long bytes;
};

template <typename Work>
Run MeasureRun(boardsim::BoardSim& sim, Work work)
{
    // Clearing the log first means only the bytes of this work are counted.
    sim.ClearLog();
    const double w0 = WallSeconds(), c0 = ThreadCpuSeconds();
    work();
    const double wall = WallSeconds() - w0, cpu = ThreadCpuSeconds() - c0;
    const long bytes = static_cast<long>(sim.Log().size());
    // Wire time is bytes * 10 / 9600; for example, 960 bytes give 9600 bits, which is 1.000 s.
    return {wall, cpu, static_cast<double>(bytes) * kBitsPerByte / kBaud, bytes};
}

// The CPU share is cpu / wall; for example, 0.05 s of CPU over 2 s gives 2.5% of one core.
void Print(QTextStream& out, const QString& name, const Run& run)
{
    out << name << QLatin1Char('\n');
    out << QStringLiteral("  measured %1 s, wire %2 s (%3 bytes): %4 times the wire time (target at most 1.10)\n")
               .arg(run.wall, 0, 'f', 3)
               .arg(run.wire, 0, 'f', 3)
               .arg(run.bytes)
               .arg(run.wall / run.wire, 0, 'f', 3);
    out << QStringLiteral("  CPU while the window waits: %1% of one core (target under 10%)\n")
               .arg(run.cpu / run.wall * 100, 0, 'f', 1);
    out.flush();
}

// Monitor steps until `rounds` rounds of reads have ended.
void Rounds(TimingModel& model, int rounds)
{
    int done = 0;
    while (done < rounds) {
        // Any step result other than Read stops this early, so the caller may get fewer rounds
        // than it asked for.
        if (model.RunPLSMonitorStep() != TimingModel::StepResult::Read)
            return;
        // A round is counted each time a Read step leaves the model between passes.
        if (model.BetweenPasses())
            ++done;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // This lets the window's widgets exist without a display, unless the caller already chose a
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // A non-numeric argument gives 0 from toInt, which std::max raises to 1. With no argument, 40
    // rounds run.
    const int kRounds = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 40;

    QTemporaryDir dir;
    const InstallFolder folder(dir.path());
    QDir().mkpath(folder.Path(QStringLiteral("support")));
    QFile settings(folder.Path(QStringLiteral("support/RSPort.cfg")));
    settings.open(QIODevice::WriteOnly);
    settings.write(QByteArray("1,") + QByteArray::number(kBaud) + "\r\n");
    settings.close();

    boardsim::BoardSim sim;
    // If the simulated board cannot be started on this folder, nothing can be measured, so the
    // program exits with 1.
    if (!StartBenchBoard(sim, folder))
        return 1;
    boardsim::PlsBoard& pls = sim.Pls();
    pls.SetFamily(boardsim::PlsFamily::k4096);
    std::array<std::uint8_t, 6> last{};
    last[0] = 8;  // channels
    pls.SetConfigBlock(3, last);
    // The windows are non-overlapping spans on channel 0: k = 0 gives 0 to 5, k = 1 gives 11 to
    // 16, and k = 31 gives 341 to 346.
    for (int k = 0; k < kWindows; ++k)
        pls.AddWindow(0, k * 11, k * 11 + 5);
    SetWireTime(sim, kBaud);

    out << QStringLiteral("PLS timing window: monitor rounds and a channel of %1 windows, %2 baud with wire time\n\n")
               .arg(kWindows)
               .arg(kBaud);
    // The bare loop's figure is printed first as the baseline for the window's figures.
    out << BareLoopLine(sim, kBaud, kBareExchanges) + QStringLiteral("\n\n");
    out.flush();

    SteadyClock clock;
    ReportedBoxes boxes;
    QtSerialPort port(folder);
    AppContext ctx(folder, clock, boxes, port);
    frmWaitDisplay wait(nullptr);
    // The wait display must be in the context before the model and the PLS jobs are built from it.
    ctx.waitDisplay = &wait;
    TimingModel model(ctx);
    RegisterPLSJobs(wait, {ctx.gRSComm, ctx.boxes, ctx.gPLS, ctx.gPLSSaved, ctx.gTargetboardIndex, ctx.gCurrentKpfFile,
                           ctx.plsJobComplete, [&model] { return model.Visible(); }});
    model.SetVisible(true);
    if (!OpenBenchLink(ctx.gRSComm, port))
        return 1;
    // Form_Activate is followed by one unmeasured round, which carries the on-line set-up.
    // gFirstPassOnline then shows whether that set-up finished.
    model.Form_Activate();
    Rounds(model, 1);  // the on-line set-up with its upload, and a first round
    if (!ctx.gFirstPassOnline) {
        std::fprintf(stderr, "the on-line set-up did not finish\n");
        return 1;
    }

    for (int rpm : {50, 51}) {
        pls.Write(boardsim::PlsParameter::Rpm, rpm);
        // One unmeasured round lets the monitor pick up the new RPM before timing starts.
        Rounds(model, 1);
        const Run run = MeasureRun(sim, [&model, kRounds] { Rounds(model, kRounds); });
        Print(out, QStringLiteral("%1 monitor rounds at %2 RPM (%3 reads a round)").arg(kRounds).arg(rpm).arg(rpm > 50 ? 3 : 4),
              run);
    }

    pls.Write(boardsim::PlsParameter::Rpm, 0);
    Rounds(model, 1);
    // The timing window's text 1 gets the channel number that Recall Channel reads, here CH0.
    model.SetTmgText(1, QStringLiteral("0"));
    const Run recall = MeasureRun(sim, [&model] { model.cmdRecallChan_Click(); });
    Print(out, QStringLiteral("Recall Channel of CH0 with %1 windows").arg(kWindows), recall);
    const auto& list = ctx.gPLS.Channel[0];
    // A channel with no list reads back as 0 windows.
    out << QStringLiteral("  windows read back: %1\n").arg(list ? list->size() : 0);

    // Set Offset reads the RPM again after its question, then writes the offset.
    Rounds(model, 1);
    model.SetTmgText(0, QStringLiteral("10"));
    // The question is answered Yes only for Set Offset, and the answer is reset afterwards so
    // later boxes are not answered automatically.
    boxes.questionAnswer = BoxAnswer::Yes;
    const Run offset = MeasureRun(sim, [&model] { model.cmdSetOffset_Click(); });
    boxes.questionAnswer.reset();
    Print(out, QStringLiteral("Set Offset to position 10"), offset);
    // The position is read straight from the simulated board, not through the link.
    out << QStringLiteral("  position read back: %1\n").arg(pls.Read(boardsim::PlsParameter::Position));

    if (boxes.shown > 0)
        out << QStringLiteral("boxes shown: %1, the last: %2\n").arg(boxes.shown).arg(boxes.last);
    out.flush();
    // The port is closed before the simulated board stops.
    ctx.gRSComm.CloseRSComm();
    sim.Stop();
    return 0;
}
