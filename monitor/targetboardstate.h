#pragma once

#include "monitor/diskident.h"
#include "monitor/targetboardregisters.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

// The target-board window's own state. It outlives the window's closing and is overwritten at
// the next opening.
struct TargetBoardState {
    QStringList mAddress;  // the set-up registers, in field order
    QString mLastValue;    // the last set-up register read
    qint16 mBoardType = 0;
    DiskIdent disk;
    bool mFormActive = false;    // the polling loop runs
    bool mStatusRead = false;    // the status and identity have been read in this on-line period
    bool mOfflineShown = false;  // the offline display is in place
    std::array<bool, TargetBoardRegisters::kSetupFields> mEditing{};  // the loop leaves these fields alone
};
