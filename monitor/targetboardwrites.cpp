/*
 * Sends the fault reset, the clock setting and set-up values as register writes, each through
 * Write, which stops at the link's first error.
 */
#include "monitor/targetboardwrites.h"

#include "link/rscomm.h"
#include "monitor/targetboardregisters.h"

namespace {

using R = TargetBoardRegisters;

constexpr int kYearDigits = 100;  // the board keeps the year in two digits

}  // namespace

void TargetBoardWrites::Write(int address, int value)
{
    // Once a write sets CommError, every later write of the same sequence is skipped.
    if (!link_.CommError)
        link_.RSWrite(R::Address(address), QString::number(value));
}

bool TargetBoardWrites::ResetFaults()
{
    if (link_.OnlineMode) {
        for (int address : R::kFaultResetOrder)
            Write(address, 0);
    }
    // Off line nothing is written, and the result only tells whether the link already had an
    // error.
    return !link_.CommError;
}

void TargetBoardWrites::SetToCurrentTime(QTime now)
{
    if (!link_.OnlineMode)
        return;
    const int values[] = {now.hour(), now.minute(), now.second()};
    for (size_t i = 0; i < R::kTimeOrder.size(); ++i)
        Write(R::kSetup[R::kTimeOrder[i]].address, values[i]);
}

void TargetBoardWrites::SetToCurrentDate(QDate today)
{
    if (!link_.OnlineMode)
        return;
    // Two-digit year: 2026 is written as 26.
    const int values[] = {today.month(), today.day(), today.year() % kYearDigits};
    for (size_t i = 0; i < R::kDateOrder.size(); ++i)
        Write(R::kSetup[R::kDateOrder[i]].address, values[i]);
}

void TargetBoardWrites::WriteSetup(int field, int value)
{
    if (link_.OnlineMode)
        Write(R::kSetup.at(field).address, value);
}
