#pragma once

#include "platform/pollingloop.h"

#include <QString>

#include <functional>

class GridModel;
class RSComm;
class StatusOfflineImage;
struct StatusTableFlags;

// The status table's refresh loop as steps of a polling loop: on-line, each visible row's
// variable is read from the board, one row a step, top down; off-line, the visible rows are shown
// from the program's data image when that view is on. The row being typed into is left alone,
// and a pass stops as soon as the rows move, the window goes or the link changes its mode.
class StatusRefresh {
public:
    StatusRefresh(GridModel& grid, StatusTableFlags& flags, RSComm& link, StatusOfflineImage& image);

    // Brings the port and the display off-line after a communication error.
    std::function<void()> UpdateCommMode;

    // One step of the loop.
    PollingLoop::Next Step();
    // A whole off-line pass.
    void RefreshOffline();
    // Every row whose address the table's board does not have shows "N/A" at once, seen or not:
    // what it showed was read for another board. Run when the table's board changes.
    void ShowRowsOffBoard();

    bool InOnlinePass() const { return passing_; }
    QString mLastValue;  // the last value read, as the link gave it

private:
    void EndPass() { passing_ = false; }

    GridModel& grid_;
    StatusTableFlags& flags_;
    RSComm& link_;
    StatusOfflineImage& image_;
    bool passing_ = false;
    int row_ = 0;
    int last_ = 0;
    bool readAny_ = false;
};
