#pragma once

#include "link/rscomm.h"
#include "monitor/statusedithost.h"
#include "monitor/statusgrideditor.h"
#include "monitor/statusofflineimage.h"
#include "monitor/statusrefresh.h"
#include "monitor/statustableflags.h"
#include "monitor/statustablegrid.h"
#include "monitor/statustablestate.h"
#include "platform/gridmodel.h"

#include "tests/support/qtprinters.h"

#include <QStringList>

// The window as the grid editing sees it.
struct RecordingHost : StatusEditHost {
    int gridFocus = 0;
    int defaultFocus = 0;
    bool autoIncrement = false;
    QStringList named;

    void FocusGrid() override { ++gridFocus; }
    void FocusDefault() override { ++defaultFocus; }
    bool AutoIncrement() const override { return autoIncrement; }
    QString Nicname(const QString& address) override
    {
        named << address;
        return QStringLiteral("name of ") + address;
    }
};

// A new status table of an active window: 60 rows, the cursor on row 2, column 1, its editing and
// its refresh over a link of the test.
struct StatusTable {
    StatusTable(RSComm& link, MessageBoxes& boxes, int board = 0)
        : editor(grid, flags, state, link, boxes, host), refresh(grid, flags, link, image)
    {
        StatusTableGrid::NewTable(grid, StatusTableLayout::NameColumn::None);
        flags.mBoardCode = static_cast<qint16>(board);
        grid.SetCurrent(2, 1);
        flags.mActive = true;
    }

    void Type(const QString& keys)
    {
        for (QChar c : keys)
            editor.fgStatus_KeyPress(c.unicode());
    }
    void Enter() { editor.fgStatus_KeyPress(13); }
    void Esc() { editor.fgStatus_KeyPress(27); }
    // Types into a cell and commits it with Enter.
    void Commit(int row, int col, const QString& keys)
    {
        grid.SetCurrent(row, col);
        Type(keys);
        Enter();
    }
    void SetAddresses(int firstRow, const QStringList& addresses)
    {
        for (int i = 0; i < addresses.size(); ++i)
            grid.SetTextMatrix(firstRow + i, 1, addresses[i]);
    }
    QString Cell(int row, int col) const { return grid.TextMatrix(row, col); }
    QStringList Values(int row) const
    {
        return {Cell(row, 2), Cell(row, 3), Cell(row, 4), Cell(row, 5)};
    }
    // Steps of the refresh until its pass has ended; the number of steps.
    int Pass(int maxSteps = 100000)
    {
        int steps = 0;
        do {
            refresh.Step();
            ++steps;
        } while (refresh.InOnlinePass() && steps < maxSteps);
        return steps;
    }

    GridModel grid;
    StatusTableFlags flags;
    StatusTableState state;
    RecordingHost host;
    StatusOfflineImage image;
    StatusGridEditor editor;
    StatusRefresh refresh;
};
