/*
 * Maps board codes to positions in BoardTable::MonitorBoards and back, and words why a program's
 * board is refused.
 */
#include "monitor/statustableboards.h"

#include "link/boardtable.h"

int StatusTableBoards::ListIndex(int boardCode)
{
    const auto& boards = BoardTable::MonitorBoards();
    for (int i = 0; i < boards.size(); ++i) {
        if (boards[i].code == boardCode)
            return i;
    }
    // A code that is not found and a code found at index 0 both give 0.
    return 0;
}

int StatusTableBoards::CodeOf(int listIndex)
{
    const auto& boards = BoardTable::MonitorBoards();
    return listIndex >= 0 && listIndex < boards.size() ? boards[listIndex].code : BoardTable::kNoBoard;
}

QString StatusTableBoards::ProgramRefusal(int boardCode)
{
    // A listed code past index 0 is accepted. Any other code, including kNoBoard, is refused, and
    // the codes in the cases below name their board.
    if (boardCode != BoardTable::kNoBoard && ListIndex(boardCode) != 0)
        return {};
    switch (boardCode) {
    case 55:
    case 62:
    case 63:
    case 64:
    case 67:
    case 69:
        return QStringLiteral("Unable to View NicNames or Data for Target Board ")
            + BoardTable::TargetboardName(boardCode) + QLatin1Char('.');
    default: return QStringLiteral("Inappropriate or Unrecognized Target Board Type.");
    }
}
