/*
 * Maps the board's last fault code to advice text by ranges: no advice outside 1 to 122, the
 * CO-CPU text up to 63, single codes for the cable and for sfunc09() calls, a two-code range for
 * invalid programs, and the general board text for every other code.
 */
#include "monitor/correctiveaction.h"

namespace {

// Quotes put around the names of slots, ports and calls inside the advice texts.
constexpr QChar kQuote = QLatin1Char('"');

// Fault code ranges of the boards.
constexpr qint64 kLastCoCpuFault = 63;
constexpr qint64 kSystemFaultCall = 69;  // sfunc09()
constexpr qint64 kInvalidProgramFirst = 92;
constexpr qint64 kInvalidProgramLast = 93;
constexpr qint64 kFirstUnknownFault = 123;

QString NoAction()
{
    return QStringLiteral("None");
}

QString CoCpuFault()
{
    return QStringLiteral("Replace CO-CPU board at ") + kQuote + QStringLiteral("CO-CPU Slot") + kQuote
        + QStringLiteral(" and try again.  ")
        + QStringLiteral("If fault persists, peplace K7368 processor board and try again.  ")
        + QStringLiteral("If fault persists, verify proper use of ") + kQuote + QStringLiteral("sfunc05/06/12") + kQuote
        + QStringLiteral(" in user program.");
}

QString CableFault()
{
    return QStringLiteral("Verify connection of cable between computer ") + kQuote + QStringLiteral("COM") + kQuote
        + QStringLiteral(" port and target board ") + kQuote + QStringLiteral("PROG PORT") + kQuote
        + QStringLiteral(".  Verify ")
        + QStringLiteral("cable wiring and connectors.  If fault persists, replace target board and/or ")
        + QStringLiteral("try a different computer.");
}

QString SystemFaultCall()
{
    return QStringLiteral("User program executed an sfunc09() system fault function call.  See User ")
        + QStringLiteral("program for details on source of fault and corrective action.");
}

QString InvalidProgram()
{
    return QStringLiteral("Program is invalid.  Re-dump program to target board.  If fault persists, ")
        + QStringLiteral("verify cable connections between computer and target board.  If fault persists, ")
        + QStringLiteral("replace target board.");
}

QString BoardFault()
{
    return QStringLiteral("Reset fault and try again.  If fault persists, replace target board and try ")
        + QStringLiteral("again.  See Tavlin Manual for more details.");
}

}  // namespace

QString CorrectiveAction::Text(qint64 lastFault)
{
    // Zero, negative codes and codes from 123 up return here before any other range is checked,
    // e.g. 123 gives "None".
    if (lastFault <= 0 || lastFault >= kFirstUnknownFault)
        return NoAction();
    // Checked only after the bounds above, so this covers 1 to 63.
    if (lastFault <= kLastCoCpuFault)
        return CoCpuFault();
    if (lastFault == kCableFault)
        return CableFault();
    if (lastFault == kSystemFaultCall)
        return SystemFaultCall();
    if (lastFault >= kInvalidProgramFirst && lastFault <= kInvalidProgramLast)
        return InvalidProgram();
    // Everything left over falls through to here, e.g. 64, 65, 67, 70 or 100 get the general board
    // advice.
    return BoardFault();
}
