// The grid model shown in a table widget, and the user's input turned into the model's moves.
#include "platform/gridadapter.h"
#include "platform/gridmodel.h"
#include "tests/support/qtprinters.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class GridAdapterTest : public ::testing::Test {
protected:
    GridAdapterTest()
    {
        grid.SetFixedRows(2);
        grid.SetCols(4);
        grid.SetRows(40);
        grid.SetTextMatrix(0, 3, QStringLiteral("BIN Low"));
        grid.SetTextMatrix(1, 3, QStringLiteral("76543210"));
        grid.SetTextMatrix(1, 0, QStringLiteral("Names"));
        grid.SetTextMatrix(39, 0, QStringLiteral("*"));
        grid.SetFormatString(QStringLiteral("^|<|^|>"));
        grid.EnterCell = [this] { log << QStringLiteral("enter %1,%2").arg(grid.Row()).arg(grid.Col()); };
        grid.LeaveCell = [this] { log << QStringLiteral("leave %1,%2").arg(grid.Row()).arg(grid.Col()); };
        adapter.KeyDown = [this](int key, Qt::KeyboardModifiers) {
            log << QStringLiteral("down %1").arg(key);
            return key == Qt::Key_Backspace && swallowBackspace;
        };
        adapter.KeyPress = [this](int ascii) { log << QStringLiteral("press %1").arg(ascii); };
        adapter.MouseUp = [this](Qt::MouseButton b) { log << QStringLiteral("up %1").arg(int(b)); };
        adapter.Click = [this] { log << QStringLiteral("click"); };
        table.resize(500, 300);
        table.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&table));
        log.clear();
    }

    QPoint CellCentre(int row, int col) const
    {
        const int r = row - grid.FixedRows();
        const int c = col - grid.FixedCols();
        return QPoint(table.columnViewportPosition(c) + table.columnWidth(c) / 2,
                      table.rowViewportPosition(r) + table.rowHeight(r) / 2);
    }
    QStringList Events(const QString& prefix) const
    {
        return log.filter(QRegularExpression(QLatin1Char('^') + prefix));
    }

    GridModel grid;
    QTableWidget table;
    GridAdapter adapter{grid, &table, [](int twips) { return twips / 15; }};
    QStringList log;
    bool swallowBackspace = false;
};

TEST_F(GridAdapterTest, FixedRowsAndColumnBecomeTheHeaders)
{
    EXPECT_EQ(table.rowCount(), 38);
    EXPECT_EQ(table.columnCount(), 3);
    EXPECT_EQ(table.horizontalHeaderItem(2)->text(), QStringLiteral("BIN Low\n76543210"));
    EXPECT_EQ(table.verticalHeaderItem(37)->text(), QStringLiteral("*"));
    EXPECT_EQ(table.verticalHeaderItem(0)->text(), QString());  // not a row number
    EXPECT_EQ(table.findChild<QLabel*>()->text(), QStringLiteral("\nNames"));

    grid.SetTextMatrix(5, 3, QStringLiteral("00001111"));
    EXPECT_EQ(table.item(3, 2)->text(), QStringLiteral("00001111"));
    EXPECT_EQ(table.item(3, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    grid.SetTextMatrix(1, 0, QStringLiteral("Descriptions"));
    EXPECT_EQ(table.findChild<QLabel*>()->text(), QStringLiteral("\nDescriptions"));

    grid.SetColWidth(0, 1500);
    grid.SetColWidth(2, 1440);
    EXPECT_EQ(table.verticalHeader()->width(), 100);
    EXPECT_EQ(table.columnWidth(1), 96);
}

TEST_F(GridAdapterTest, RowsFollowTheModel)
{
    grid.SetTextMatrix(3, 1, QStringLiteral("B100"));
    grid.AddItem(3);
    EXPECT_EQ(table.rowCount(), 39);
    EXPECT_EQ(table.item(2, 0)->text(), QStringLiteral("B100"));
    EXPECT_EQ(table.verticalHeaderItem(1)->text(), QString());
    grid.RemoveItem(3);
    EXPECT_EQ(table.item(1, 0)->text(), QStringLiteral("B100"));
    grid.SetRows(10);
    EXPECT_EQ(table.rowCount(), 8);
}

TEST_F(GridAdapterTest, AClickMovesTheCursorThenClicks)
{
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, CellCentre(5, 2));
    EXPECT_EQ(grid.Row(), 5);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(log, (QStringList{"leave 2,1", "enter 5,2", "up 1", "click"}));
    EXPECT_EQ(table.currentIndex(), table.model()->index(3, 1));

    log.clear();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(3, 3));
    EXPECT_EQ(grid.Row(), 5);  // the anchor stays
    EXPECT_EQ(grid.RowSel(), 3);
    EXPECT_EQ(grid.ColSel(), 3);
    EXPECT_EQ(Events(QStringLiteral("enter|leave")), QStringList());
    EXPECT_EQ(table.selectionModel()->selectedIndexes().size(), 6);

    log.clear();
    QTest::mouseClick(table.viewport(), Qt::RightButton, {}, CellCentre(8, 1));
    EXPECT_EQ(log, (QStringList{"up 2"}));  // no move, no click
    EXPECT_EQ(grid.Row(), 5);
}

TEST_F(GridAdapterTest, ARowHeaderSelectsTheWholeRow)
{
    const QHeaderView* header = table.verticalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->width() / 2, header->sectionViewportPosition(4) + 2));
    EXPECT_EQ(grid.Row(), 6);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.RowSel(), 6);
    EXPECT_EQ(grid.ColSel(), 3);
}

TEST_F(GridAdapterTest, TypedKeysReachOnlyTheHandlers)
{
    grid.SetTextMatrix(2, 1, QStringLiteral("B100"));
    table.setFocus();
    QTest::keyClicks(&table, QStringLiteral("b1"));
    QTest::keyClick(&table, Qt::Key_Return);
    QTest::keyClick(&table, Qt::Key_Escape);
    QTest::keyClick(&table, Qt::Key_Backspace);
    EXPECT_EQ(Events(QStringLiteral("press")),
              (QStringList{"press 98", "press 49", "press 13", "press 27", "press 8"}));
    EXPECT_TRUE(table.findChildren<QLineEdit*>().isEmpty());  // no editor
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(table.item(0, 0)->text(), QStringLiteral("B100"));

    log.clear();
    swallowBackspace = true;
    QTest::keyClick(&table, Qt::Key_Backspace);
    EXPECT_EQ(log, (QStringList{QStringLiteral("down %1").arg(Qt::Key_Backspace)}));
}

TEST_F(GridAdapterTest, CursorKeysMoveTheModel)
{
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(Events(QStringLiteral("enter")), QStringList{"enter 3,1"});
    QTest::keyClick(&table, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&table, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.RowSel(), 4);
    EXPECT_EQ(grid.ColSel(), 2);
    QTest::keyClick(&table, Qt::Key_Up);
    QTest::keyClick(&table, Qt::Key_Up);
    QTest::keyClick(&table, Qt::Key_Up);  // the header rows are not entered
    EXPECT_EQ(grid.Row(), 2);
    QTest::keyClick(&table, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 39);
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_TRUE(grid.RowIsVisible(39));
    EXPECT_GT(grid.TopRow(), 2);
}

TEST_F(GridAdapterTest, ProgramMovesAndScrollsShowInTheTable)
{
    grid.SetCurrent(10, 2);
    grid.SetSelectionEnd(12, 3);
    EXPECT_EQ(table.currentIndex(), table.model()->index(8, 1));
    EXPECT_EQ(table.selectionModel()->selectedIndexes().size(), 6);
    grid.SetTopRow(20);
    EXPECT_EQ(table.verticalScrollBar()->value(), 18);
    EXPECT_EQ(grid.TopRow(), 20);
    EXPECT_GT(grid.VisibleRows(), 1);
    EXPECT_LT(grid.VisibleRows(), 38);
    EXPECT_FALSE(grid.RowIsVisible(19));

    table.verticalScrollBar()->setValue(0);  // the user scrolls
    EXPECT_EQ(grid.TopRow(), 2);
    EXPECT_TRUE(grid.RowIsVisible(2));
    const int shown = grid.VisibleRows();
    table.resize(500, 600);
    QCoreApplication::processEvents();
    EXPECT_GT(grid.VisibleRows(), shown);
}

}  // namespace
