// The PLS jobs of the progress window through the real serial port against the simulated board at
// 9600 baud with wire time: how close each job comes to the time its bytes take on the wire, and
// how little CPU it burns while it waits for the board (ready waits included).
#include "bench/benchsupport.h"
#include "bench/bareloop.h"
#include "bench/benchtime.h"
#include "link/frmwaitdisplay.h"
#include "link/rscomm.h"
#include "pls/plsfilereader.h"
#include "pls/plsjobs.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/qtserialport.h"
#include "platform/steadyclock.h"
#include "tools/boardsim/boardsim.h"
#include "tools/boardsim/plsboard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kBaud = 9600;
constexpr int kBitsPerByte = 10;
constexpr int kChannels = 64;
constexpr int kWindowsPerChannel = 4;
// Exchanges of the bare loop, which runs once before the link is opened, so it has the board to
// itself.
constexpr int kBareExchanges = 2000;

// Pads with zeros on the left, e.g. Digits(7, 4) gives "0007". A value already wider than `width`
// is left as it is.
QByteArray Digits(int value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

// A 4096-family program of 64 channels, scale 4096, four windows on each, as the upload writes it.
void WriteProgram(const QString& base)
{
    // All three files share `base`, which ends in a dot, so each call only appends the extension.
    WriteFile(base + QStringLiteral("kpf"), "E,Cam\r\n");
    WriteFile(base + QStringLiteral("PCF"), "6440960" + QByteArray(24 + 16, '0') + "%\r\n");
    QByteArray chl = ":4096\r\n:0000\r\n";
    for (int ch = 0; ch < kChannels; ++ch) {
        // The two-digit label puts ch / 8 in the tens and ch % 8 in the units, e.g. channel 9
        // gives "11" and channel 63 gives "77". The name is padded to 21 characters.
        chl += ":" + Digits(ch / 8 * 10 + ch % 8, 2) + "1:000:000:000" + QByteArray("Output").leftJustified(21) + "\r\n";
        for (int k = 0; k < kWindowsPerChannel; ++k) {
            // The window runs from `on` to `on + 500`, e.g. channel 5, window 2 gives 2105 to
            // 2605. The highest, 3163 to 3663, stays in four digits and under the scale of 4096.
            const int on = 100 + k * 1000 + ch;
            chl += "|" + Digits(on, 4) + Digits(on + 500, 4) + "\r\n";
        }
    }
    WriteFile(base + QStringLiteral("CHL"), chl + "%\r\n");
}

struct Run {
    double wall;
    double cpu;
    double wire;
    long bytes;
};

// The log is cleared first, so the byte count covers only this job. The timing spans the
// ShowWaitDisplay call, so the figures cover everything it runs before it returns.
Run Measure(boardsim::BoardSim& sim, frmWaitDisplay& window, int mode)
{
    sim.ClearLog();
    const double w0 = WallSeconds(), c0 = ThreadCpuSeconds();
    window.ShowWaitDisplay(mode);
    const double wall = WallSeconds() - w0, cpu = ThreadCpuSeconds() - c0;
    const long bytes = static_cast<long>(sim.Log().size());
    // Each byte costs ten bits of wire time, e.g. 960 bytes give 960 * 10 / 9600 = 1.0 s.
    return {wall, cpu, static_cast<double>(bytes) * kBitsPerByte / kBaud, bytes};
}

void Print(QTextStream& out, const char* name, const Run& run, bool complete)
{
    out << QStringLiteral("%1: %2\n").arg(QLatin1String(name), complete ? QStringLiteral("complete") : QStringLiteral("NOT complete"));
    out << QStringLiteral("  measured %1 s, wire %2 s (%3 bytes): %4 times the wire time (target at most 1.10)\n")
               .arg(run.wall, 0, 'f', 3)
               .arg(run.wire, 0, 'f', 3)
               .arg(run.bytes)
               .arg(run.wall / run.wire, 0, 'f', 3);
    out << QStringLiteral("  CPU while the job waits: %1% of one core (target under 10%)\n").arg(run.cpu / run.wall * 100, 0, 'f', 1);
    out.flush();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir dir;
    const InstallFolder folder(dir.path());
    QDir().mkpath(folder.Path(QStringLiteral("support")));
    QDir().mkpath(folder.Path(QStringLiteral("prog")));
    WriteFile(folder.Path(QStringLiteral("support/RSPort.cfg")), QByteArray("1,") + QByteArray::number(kBaud) + "\r\n");
    const QString base = folder.Path(QStringLiteral("prog")) + QStringLiteral("/Cam.");
    WriteProgram(base);

    boardsim::BoardSim sim;
    if (!StartBenchBoard(sim, folder))
        return 1;
    // The family is set before any job runs, so every job sees a 4096-family board.
    sim.Pls().SetFamily(boardsim::PlsFamily::k4096);
    SetWireTime(sim, kBaud);

    out << QStringLiteral("PLS jobs: %1 channels of the 4096 family, %2 windows each, %3 baud with wire time\n\n")
               .arg(kChannels)
               .arg(kWindowsPerChannel)
               .arg(kBaud);
    out << BareLoopLine(sim, kBaud, kBareExchanges) + QStringLiteral("\n\n");
    out.flush();

    SteadyClock clock;
    ReportedBoxes boxes;
    QtSerialPort port(folder);
    RSComm link(clock, boxes, folder);
    if (!OpenBenchLink(link, port))
        return 1;

    PLSRecord gPLS;
    PLSRecord gPLSSaved;
    // The board index passed to the PLS jobs.
    const qint16 gTargetboardIndex = 69;
    const QString gCurrentKpfFile = base + QStringLiteral("kpf");
    bool completed = false;
    frmWaitDisplay window(nullptr);
    RegisterPLSJobs(window, {link, boxes, gPLS, gPLSSaved, gTargetboardIndex, gCurrentKpfFile, completed, [] { return false; }});

    const Run download = Measure(sim, window, frmWaitDisplay::PLSDownload);
    Print(out, "Download", download, completed);

    // Fills gPLS from the program files before the upload job runs.
    PLSFileReader::ReadPLSFileData(gCurrentKpfFile, gPLS, boxes);
    const Run upload = Measure(sim, window, frmWaitDisplay::PLSUpload);
    Print(out, "Upload", upload, completed);
    QFile pcf(base + QStringLiteral("PCF"));
    QFile chl(base + QStringLiteral("CHL"));
    pcf.open(QIODevice::ReadOnly);
    chl.open(QIODevice::ReadOnly);
    // The texts are compared with the file bytes after a CRLF is appended, since each file ends
    // with one that the texts do not hold.
    const bool same = gPLS.PcfText.toLatin1() + "\r\n" == pcf.readAll() && gPLS.ChlText.toLatin1() + "\r\n" == chl.readAll();
    out << QStringLiteral("  the uploaded texts equal the program's files: %1\n").arg(same ? QStringLiteral("yes") : QStringLiteral("no"));

    const Run clear = Measure(sim, window, frmWaitDisplay::PLSClearAll);
    Print(out, "Clear all", clear, completed);

    // Boxes are reported only when some were shown; ReportedBoxes has already printed each one on
    // stderr.
    if (boxes.shown > 0)
        out << QStringLiteral("boxes shown: %1, the last: %2\n").arg(boxes.shown).arg(boxes.last);
    out.flush();
    // The link is closed before the board stops.
    link.CloseRSComm();
    sim.Stop();
    return 0;
}
