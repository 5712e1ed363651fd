#pragma once

#include "bench/bareloop.h"
#include "link/rscomm.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "tools/boardsim/boardsim.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <optional>

// A bench expects no box: each one is reported on stderr, counted and answered OK where OK is the
// only button, else Cancel, so that a run never blocks.
class ReportedBoxes : public MessageBoxes {
public:
    BoxAnswer Show(const QString& title, const QString& text, BoxIcon, BoxButtons buttons, BoxDefault) override
    {
        // A question the bench means to answer is part of the work measured, not a report.
        if (buttons == BoxButtons::YesNoCancel && questionAnswer)
            return *questionAnswer;
        ++shown;
        last = title + QStringLiteral(": ") + text;
        std::fprintf(stderr, "box: %s\n", qPrintable(last));
        return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
    }
    std::optional<BoxAnswer> questionAnswer;
    int shown = 0;
    QString last;
};

// A file of the bench's install folder, its folder made when missing.
inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// The simulated board, linked as comm port 1 of the install folder; false (and said) when it did not start.
inline bool StartBenchBoard(boardsim::BoardSim& sim, const InstallFolder& folder)
{
    std::string error;
    if (sim.Start(&error) && sim.MakeLink(folder.Path(QStringLiteral("support/COM1")).toStdString(), &error))
        return true;
    std::fprintf(stderr, "simulated board: %s\n", error.c_str());
    return false;
}

// From now on the board's replies take the wire time of `baud` (0: none).
inline void SetWireTime(boardsim::BoardSim& sim, int baud)
{
    boardsim::Switches s;
    s.baud = baud;
    sim.SetSwitches(s);
}

// The bare loop's line of a report: `exchanges` of two bytes each at `baud`, over their wire time.
inline QString BareLoopLine(const boardsim::BoardSim& sim, int baud, int exchanges)
{
    const std::optional<BenchFigures> bare = BareLoop(sim, baud, exchanges);
    if (!bare)
        return QStringLiteral("bare loop on the same wire: the board did not answer");
    const double wire = exchanges * 2.0 * 10 / baud;
    return QStringLiteral("bare loop on the same wire (%1 exchanges): %2 times the wire time")
        .arg(exchanges)
        .arg(bare->wall / wire, 0, 'f', 3);
}

// The link opened on the board and on-line; false (and said) when it is not.
inline bool OpenBenchLink(RSComm& link, SerialPort& port)
{
    link.OpenRSComm(port);
    if (link.OnlineMode)
        return true;
    std::fprintf(stderr, "the link did not come on-line\n");
    return false;
}
