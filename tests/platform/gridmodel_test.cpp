// The grid model: cursor and selection, cell events, visible rows, rows and clip text.
#include "platform/gridmodel.h"
#include "tests/support/qtprinters.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A grid of 10 rows and 4 columns, two fixed rows and one fixed column, that logs its cell events
// with the current cell at each.
struct LoggedGrid {
    LoggedGrid()
    {
        grid.SetFixedRows(2);
        grid.SetCols(4);
        grid.SetRows(10);
        grid.LeaveCell = [this] { log << QStringLiteral("leave %1,%2").arg(grid.Row()).arg(grid.Col()); };
        grid.EnterCell = [this] { log << QStringLiteral("enter %1,%2").arg(grid.Row()).arg(grid.Col()); };
        log.clear();
    }
    GridModel grid;
    QStringList log;
};

TEST(GridModelTest, ProgramMovesFireLeaveThenEnterAndCollapseTheSelection)
{
    LoggedGrid g;
    EXPECT_EQ(g.grid.Row(), 2);
    EXPECT_EQ(g.grid.Col(), 1);
    g.grid.SetSelectionEnd(5, 3);
    EXPECT_TRUE(g.log.isEmpty());
    EXPECT_EQ(g.grid.RowSel(), 5);
    EXPECT_EQ(g.grid.ColSel(), 3);

    g.grid.SetRow(4);
    EXPECT_EQ(g.log, (QStringList{"leave 2,1", "enter 4,1"}));
    EXPECT_EQ(g.grid.RowSel(), 4);
    EXPECT_EQ(g.grid.ColSel(), 1);

    g.log.clear();
    g.grid.SetSelectionEnd(6, 2);
    g.grid.SetCol(1);  // the same cell: no event, but the selection shrinks
    EXPECT_TRUE(g.log.isEmpty());
    EXPECT_EQ(g.grid.RowSel(), 4);
    EXPECT_EQ(g.grid.ColSel(), 1);

    g.grid.SetCurrent(0, 0);  // the fixed cells are never current
    EXPECT_EQ(g.log, (QStringList{"leave 4,1", "enter 2,1"}));
    g.log.clear();
    g.grid.SetCurrent(99, 99);
    EXPECT_EQ(g.log, (QStringList{"leave 2,1", "enter 9,3"}));
}

TEST(GridModelTest, AMoveMadeByALeaveHandlerLandsOnceAndTheRequestedCellWins)
{
    LoggedGrid g;
    bool moved = false;
    g.grid.LeaveCell = [&] {
        g.log << QStringLiteral("leave %1,%2").arg(g.grid.Row()).arg(g.grid.Col());
        if (!moved) {
            moved = true;
            g.grid.SetRow(g.grid.Row() + 1);  // a commit moving one row down
        }
    };
    // The cell the handler moved to is not left again: it was never the user's.
    g.grid.SetCurrent(7, 2);
    EXPECT_EQ(g.log, (QStringList{"leave 2,1", "leave 2,1", "enter 3,1", "enter 7,2"}));
    EXPECT_EQ(g.grid.Row(), 7);
    EXPECT_EQ(g.grid.Col(), 2);
}

TEST(GridModelTest, SelectionCornersAndClipText)
{
    LoggedGrid g;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 4; ++c)
            g.grid.SetTextMatrix(r, c, QStringLiteral("%1%2").arg(r).arg(c));
    g.grid.SetCurrent(5, 3);
    g.grid.SetSelectionEnd(3, 2);  // made upwards and leftwards
    EXPECT_EQ(g.grid.SelectionTop(), 3);
    EXPECT_EQ(g.grid.SelectionBottom(), 5);
    EXPECT_EQ(g.grid.SelectionLeft(), 2);
    EXPECT_EQ(g.grid.SelectionRight(), 3);
    EXPECT_EQ(g.grid.Clip(QStringLiteral("\r\n")), QStringLiteral("32\t33\r\n42\t43\r\n52\t53"));
    EXPECT_EQ(g.grid.Clip(QStringLiteral("\r")), QStringLiteral("32\t33\r42\t43\r52\t53"));
    g.grid.SetCurrent(4, 1);
    EXPECT_EQ(g.grid.Clip(QStringLiteral("\r")), QStringLiteral("41"));
}

TEST(GridModelTest, RowsInsertedAndRemovedKeepTheCursorsRowNumber)
{
    LoggedGrid g;
    for (int r = 2; r < 10; ++r)
        g.grid.SetTextMatrix(r, 1, QStringLiteral("r%1").arg(r));
    g.grid.SetCurrent(4, 1);
    g.log.clear();
    g.grid.AddItem(4);
    EXPECT_EQ(g.grid.Rows(), 11);
    EXPECT_EQ(g.grid.TextMatrix(4, 1), QString());
    EXPECT_EQ(g.grid.TextMatrix(5, 1), QStringLiteral("r4"));
    EXPECT_EQ(g.grid.Row(), 4);
    g.grid.AddItem();
    EXPECT_EQ(g.grid.Rows(), 12);
    EXPECT_EQ(g.grid.TextMatrix(11, 1), QString());
    g.grid.RemoveItem(4);
    g.grid.RemoveItem(1);  // a fixed row stays
    EXPECT_EQ(g.grid.Rows(), 11);
    EXPECT_EQ(g.grid.TextMatrix(4, 1), QStringLiteral("r4"));
    EXPECT_TRUE(g.log.isEmpty());

    g.grid.SetRows(3);
    g.grid.RemoveItem(2);  // the last scrolling row stays
    EXPECT_EQ(g.grid.Rows(), 3);
    EXPECT_EQ(g.grid.Row(), 2);
}

TEST(GridModelTest, VisibleRowsFollowTheView)
{
    LoggedGrid g;
    EXPECT_TRUE(g.grid.RowIsVisible(9));  // no view: every row counts as shown
    g.grid.ViewShows(4, 3);
    EXPECT_EQ(g.grid.TopRow(), 4);
    const bool visible[] = {true, true, false, false, true, true, true, false, false, false};
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(g.grid.RowIsVisible(r), visible[r]) << r;
    EXPECT_FALSE(g.grid.RowIsVisible(10));
    g.grid.SetTopRow(6);
    EXPECT_TRUE(g.grid.RowIsVisible(8));
    EXPECT_FALSE(g.grid.RowIsVisible(5));
    g.grid.SetTopRow(50);
    EXPECT_EQ(g.grid.TopRow(), 9);
}

TEST(GridModelTest, FormatStringSetsTheColumnAlignment)
{
    GridModel grid;
    grid.SetCols(4);
    grid.SetFormatString(QStringLiteral("^|<|>|x"));
    EXPECT_EQ(grid.ColAlignment(0), GridModel::Align::Centre);
    EXPECT_EQ(grid.ColAlignment(1), GridModel::Align::Left);
    EXPECT_EQ(grid.ColAlignment(2), GridModel::Align::Right);
    EXPECT_EQ(grid.ColAlignment(3), GridModel::Align::Left);
    grid.SetColWidth(2, 1234);
    EXPECT_EQ(grid.ColWidth(2), 1234);
    EXPECT_EQ(grid.ColWidth(1), GridModel::kDefaultWidth);
}

}  // namespace
