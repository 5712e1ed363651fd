#pragma once

#include "monitor/targetboardlayout.h"
#include "monitor/targetboardregisters.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <array>

struct DiskIdent;

// One control as the target-board window shows it.
struct ControlState {
    QString text;
    bool visible = true;
    bool enabled = true;
};

// What the target-board window's changing controls show, as plain state: the board work sets it,
// the window draws it. A fresh one is the window as it loads.
struct TargetBoardView {
    TargetBoardView();

    static inline const QString kNoCommunication = QStringLiteral("Cannot Communicate with Target Board.");

    std::array<ControlState, 14> lblTargetBoard;  // captions; 0 to 5 carry the codes
    std::array<ControlState, 6> txtTargetBoard;   // 0, 1, 3, 4, 5 (there is no 2)
    std::array<ControlState, 3> lblRevIdentInPLC;   // name, revision, checksum
    std::array<ControlState, 5> lblRevIdentOnDisk;  // name, revision, checksum, model, date
    std::array<ControlState, TargetBoardRegisters::kSetupFields> lblSetupDesc;
    std::array<ControlState, TargetBoardRegisters::kSetupFields> txtSetup;
    std::array<ControlState, TargetBoardRegisters::kSetupFields> updSetup;
    ControlState lblTargetBoardTime;
    ControlState lblTargetBoardDate;
    ControlState cmdSetToCurrTime;
    ControlState cmdSetToCurrDate;
    ControlState cmdGoOnline;
    ControlState cmdResetFaults;
    QString lblCurrTime;
    QString lblCurrDate;
    QString lblNetworkAddComment;

    // The opening's layout for the board model.
    void ApplyLayout(const TargetBoardLayout& layout);
    void ShowDiskIdent(const DiskIdent& ident);
    // The PC clock: "09 : 05 : 03" and "03 - 07 - 2026".
    void ShowClock(QTime time, QDate date);
    // Off line: Go Online offered, the codes replaced by the notice, the board's values greyed.
    void ShowOfflineStatus();
    // Back on line: the controls the offline display greyed, as the board model has them.
    void ShowOnline(const TargetBoardLayout& layout);

    // A set-up field the board's value is shown in: network addresses when shown, clock fields when enabled.
    bool SetupFieldLive(int field) const;
    void EnableSetupField(int field, bool enabled);
};
