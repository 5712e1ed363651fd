#pragma once

#include <QtGlobal>

// Fields of the status table that its editing, its refresh and its file commands share.
struct StatusTableFlags {
    qint16 mBoardCode = 0;   // the board chosen in the board list; 0 for "(none)"
    bool mActive = false;    // the window is loaded and has been activated
    bool mAbortPass = false; // rows moved: the refresh pass in progress stops
    int mEditRow = 0;        // the row being typed into (or just proposed); the refresh leaves it; 0 none
};
