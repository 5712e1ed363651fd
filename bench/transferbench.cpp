// Program download and upload through the real serial port against the simulated board at
// 19200 baud with wire time: how close each transfer comes to the time its bytes take on the wire.
#include "bench/benchsupport.h"
#include "bench/benchtime.h"
#include "link/rscomm.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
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

constexpr int kBaud = 19200;
constexpr int kBitsPerByte = 10;
constexpr int kProgramAddress = 0x2000;
// HexFile writes records of this many bytes, and the download line reports programBytes / 16
// records.
constexpr int kRecordBytes = 16;
constexpr char kBoard = ':';  // R6363: configuration registers, program window 0x2000-0x7FFF

// Answers Yes to the download's question and OK to the rest; remembers the last text.
class AnsweringBoxes : public MessageBoxes {
public:
    BoxAnswer Show(const QString&, const QString& text, BoxIcon, BoxButtons buttons, BoxDefault) override
    {
        last = text;
        return buttons == BoxButtons::YesNoCancel ? BoxAnswer::Yes : BoxAnswer::Ok;
    }
    QString last;
};

// Intel hexadecimal records of 16 bytes with line checksums, and the end record.
QByteArray HexFile(int bytes)
{
    QByteArray text;
    // A size that is not a multiple of 16 still gets whole records: 20 bytes give records at
    // offsets 0 and 16, which is 32 bytes.
    for (int at = 0; at < bytes; at += kRecordBytes) {
        const int address = kProgramAddress + at;
        int sum = kRecordBytes + (address >> 8) + (address & 0xFF);
        QByteArray line = ":" + QByteArray::number(kRecordBytes, 16).rightJustified(2, '0')
            + QByteArray::number(address, 16).rightJustified(4, '0').toUpper() + "00";
        for (int i = 0; i < kRecordBytes; ++i) {
            // The pattern is taken modulo 251, so every data byte lies between 0 and 250 and fits
            // in two hex digits.
            const int byte = ((at + i) * 7 + 3) % 251;
            sum += byte;
            line += QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
        }
        // The checksum is the two's complement of the low byte of count + address bytes + data;
        // the record type 00 adds nothing. For example, a sum of 0x1234 has low byte 0x34, which
        // gives 0xCC, and a low byte of 0 gives 00.
        line += QByteArray::number((0x100 - sum % 256) % 256, 16).rightJustified(2, '0').toUpper();
        text += line + "\r\n";
    }
    return text + ":00000001FF\r\n";
}

struct Run {
    double wall;
    double cpu;
    double wire;
    double boardCpu;  // of the simulated board's thread
    int hostBytes;
};

template <typename Transfer>
Run Measure(boardsim::BoardSim& sim, Transfer transfer)
{
    sim.ClearLog();
    // The board's CPU is taken from the simulated board's own thread, apart from this thread's
    // CPU.
    const double w0 = WallSeconds(), c0 = ThreadCpuSeconds(), b0 = sim.CpuSeconds();
    transfer();
    const double wall = WallSeconds() - w0, cpu = ThreadCpuSeconds() - c0, boardCpu = sim.CpuSeconds() - b0;
    return {wall, cpu, static_cast<double>(sim.Log().size()) * kBitsPerByte / kBaud, boardCpu,
            static_cast<int>(sim.HostBytes().size())};
}

QString BoardCpu(const Run& run)
{
    // Microseconds per host byte are boardCpu / hostBytes * 1e6; for example, 0.02 s over 4000
    // bytes gives 5.0 us.
    return QStringLiteral("  board CPU: %1 us per host byte, %2% of one core\n")
        .arg(run.boardCpu / run.hostBytes * 1e6, 0, 'f', 1)
        .arg(run.boardCpu / run.wall * 100, 0, 'f', 1);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The default of 16384 bytes makes 1024 records, from 0x2000 up to 0x5FFF.
    const int programBytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 16384;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const InstallFolder folder(dir.path());
    QDir().mkpath(folder.Path(QStringLiteral("support")));
    QDir().mkpath(folder.Path(QStringLiteral("prog")));
    WriteFile(folder.Path(QStringLiteral("support/RSPort.cfg")), QByteArray("1,") + QByteArray::number(kBaud) + "\r\n");
    const QString program = folder.Path(QStringLiteral("prog/Press."));
    // Both .kpf files start with kBoard, so both the download and the upload take board ':'.
    WriteFile(program + QStringLiteral("kpf"), QByteArray(1, kBoard) + ",Press\r\n");
    WriteFile(program + QStringLiteral("rev"), "PRESS0013?01\r\n");
    WriteFile(program + QStringLiteral("lcf"), "@" + QByteArray(34, '0') + "2004" "1" "000%\r\n");
    WriteFile(program + QStringLiteral("hex"), HexFile(programBytes));
    const QString copy = folder.Path(QStringLiteral("prog/Copy.kpf"));
    WriteFile(copy, QByteArray(1, kBoard) + ",Copy\r\n");

    boardsim::BoardSim sim;
    if (!StartBenchBoard(sim, folder))
        return 1;
    SetWireTime(sim, kBaud);

    SteadyClock clock;
    AnsweringBoxes boxes;
    QtSerialPort port(folder);
    RSComm link(clock, boxes, folder);
    if (!OpenBenchLink(link, port))
        return 1;

    // The prepare and settle timeouts are fixed waits with no bytes on the wire, so they are added
    // to the wire time for the download's target.
    const double pauses = (link.Timeouts().programPrepareMs + link.Timeouts().programSettleMs) / 1000.0;
    link.DownloadFile(program + QStringLiteral("kpf"));
    // DownloadFile runs before Measure, so only DumpProgram is timed.
    const Run down = Measure(sim, [&] { link.DumpProgram(); });
    out << QStringLiteral("Download of %1 bytes (%2 records) at %3 baud: %4\n")
               .arg(programBytes)
               .arg(programBytes / kRecordBytes)
               .arg(kBaud)
               .arg(boxes.last);
    out << QStringLiteral("  measured %1 s, wire %2 s + fixed pauses %3 s: %4 times (target at most 1.10)\n")
               .arg(down.wall, 0, 'f', 3)
               .arg(down.wire, 0, 'f', 3)
               .arg(pauses, 0, 'f', 3)
               .arg(down.wall / (down.wire + pauses), 0, 'f', 3);
    // Taking the pauses away from the wall time leaves the part of the download that the wire
    // bytes themselves must account for.
    out << QStringLiteral("  without the pauses: %1 s over %2 s of wire: %3 times\n")
               .arg(down.wall - pauses, 0, 'f', 3)
               .arg(down.wire, 0, 'f', 3)
               .arg((down.wall - pauses) / down.wire, 0, 'f', 3);
    out << QStringLiteral("  link CPU: %1% of one core\n").arg(down.cpu / down.wall * 100, 0, 'f', 1);
    out << BoardCpu(down);
    out.flush();

    link.UploadFile(copy);
    // The upload flag is set before UploadProgram runs.
    link.InUploadMode = true;
    const Run up = Measure(sim, [&] { link.UploadProgram(); });
    // For code 58, BoardTable's program window is 0x2000 to 0x7FFF, which is 0x6000 = 24576 bytes.
    out << QStringLiteral("Upload of board %1's program window (0x2000-0x7FFF, 24576 bytes) at %2 baud: %3\n")
               .arg(QLatin1Char(kBoard))
               .arg(kBaud)
               .arg(boxes.last);
    out << QStringLiteral("  measured %1 s, wire %2 s: %3 times (target at most 1.10)\n")
               .arg(up.wall, 0, 'f', 3)
               .arg(up.wire, 0, 'f', 3)
               .arg(up.wall / up.wire, 0, 'f', 3);
    out << QStringLiteral("  link CPU: %1% of one core\n").arg(up.cpu / up.wall * 100, 0, 'f', 1);
    out << BoardCpu(up);

    // This is the size in bytes of the Copy.hex text that the upload wrote.
    out << QStringLiteral("  uploaded code file: %1 bytes\n").arg(QFile(folder.Path(QStringLiteral("prog/Copy.hex"))).size());
    out.flush();
    link.CloseRSComm();
    sim.Stop();
    return 0;
}
