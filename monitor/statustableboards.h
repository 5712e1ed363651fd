#pragma once

#include <QString>

// The status table's board list (BoardTable::MonitorBoards) as its commands use it.
class StatusTableBoards {
public:
    // The list index of a board code; 0 ("(none)") for a code not in the list.
    static int ListIndex(int boardCode);
    // The board code of a list index; 0 for any index not in the list.
    static int CodeOf(int listIndex);
    // Why a program for this board cannot be chosen for the status table; empty when it can.
    static QString ProgramRefusal(int boardCode);
};
