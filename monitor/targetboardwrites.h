#pragma once

#include <QDate>
#include <QString>
#include <QTime>

class RSComm;

// What the target-board window writes to the board: the fault reset, the clock set from the PC's
// and the set-up fields. Nothing is written off line, and nothing after the link has failed.
class TargetBoardWrites {
public:
    explicit TargetBoardWrites(RSComm& link) : link_(link) {}

    // Zeros to the four code registers. True when the link is still sound afterwards.
    bool ResetFaults();
    // One reading of the PC clock, written hour, minute, second (month, day, year).
    void SetToCurrentTime(QTime now);
    void SetToCurrentDate(QDate today);
    void WriteSetup(int field, int value);

private:
    void Write(int address, int value);

    RSComm& link_;
};
