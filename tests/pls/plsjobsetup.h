#pragma once

#include "link/frmwaitdisplay.h"
#include "pls/plsjobs.h"
#include "tests/support/tempinstall.h"

#include <QByteArray>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>

#include <optional>

// What the application context holds for the PLS jobs, the progress window they write, and a
// program with its PLS files on disk.
class PLSJobSetup {
public:
    explicit PLSJobSetup(const TempInstall& install) : install_(install) {}

    // prog/Cam.kpf for the board character and the PLS files given; it becomes the current program.
    void WriteProgram(char board, std::optional<QByteArray> pcf, std::optional<QByteArray> chl)
    {
        install_.Write(QStringLiteral("prog/Cam.kpf"), QByteArray(1, board) + ",Cam\r\n");
        if (pcf)
            install_.Write(QStringLiteral("prog/Cam.PCF"), *pcf);
        if (chl)
            install_.Write(QStringLiteral("prog/Cam.CHL"), *chl);
        gCurrentKpfFile = install_.PathOf(QStringLiteral("prog/Cam.kpf"));
    }

    void Register(RSComm& link, MessageBoxes& boxes)
    {
        RegisterPLSJobs(window, {link, boxes, gPLS, gPLSSaved, gTargetboardIndex, gCurrentKpfFile, completed,
                                 [this] { return timingVisible; }});
    }

    // The step texts in the order they were shown; call as often as the host does something.
    void Note()
    {
        for (auto [label, seen] : {std::pair{window.lblWaitDisplay, &steps}, std::pair{window.lblSetpointRecall, &setpoints}}) {
            const QString text = label->text();
            if (!text.isEmpty() && (seen->isEmpty() || seen->back() != text))
                *seen << text;
        }
    }

    PLSRecord gPLS;
    PLSRecord gPLSSaved;
    qint16 gTargetboardIndex = 0;
    QString gCurrentKpfFile;
    bool completed = false;
    bool timingVisible = false;
    frmWaitDisplay window{nullptr};
    QStringList steps;
    QStringList setpoints;

private:
    const TempInstall& install_;
};
