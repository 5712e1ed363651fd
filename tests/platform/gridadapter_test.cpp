// The grid model shown in a table widget, and the user's input turned into the model's moves.
#include "platform/gridadapter.h"
#include "platform/gridmodel.h"
#include "tests/support/eventturns.h"
#include "tests/support/qtprinters.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The model has 2 fixed rows, 4 columns and 40 rows. The fixed column 0 holds the row headers and
// the corner text. Every callback writes a line to log so that tests can compare event sequences.
// The log is cleared after the table is shown, so events from the setup are not counted.
class GridAdapterTest : public ::testing::Test {
protected:
    GridAdapterTest()
    {
        // No fixed columns are set, yet the table shows 3 of the 4 columns, so the model keeps one
        // fixed column by default.
        grid.SetFixedRows(2);
        grid.SetCols(4);
        grid.SetRows(40);
        grid.SetTextMatrix(0, 3, QStringLiteral("BIN Low"));
        grid.SetTextMatrix(1, 3, QStringLiteral("76543210"));
        grid.SetTextMatrix(1, 0, QStringLiteral("Names"));
        grid.SetTextMatrix(39, 0, QStringLiteral("*"));
        // The fourth column's ">" right-aligns its cells, as the check on textAlignment shows.
        grid.SetFormatString(QStringLiteral("^|<|^|>"));
        grid.EnterCell = [this] { log << QStringLiteral("enter %1,%2").arg(grid.Row()).arg(grid.Col()); };
        grid.LeaveCell = [this] { log << QStringLiteral("leave %1,%2").arg(grid.Row()).arg(grid.Col()); };
        adapter.KeyDown = [this](int key, Qt::KeyboardModifiers) {
            log << QStringLiteral("down %1").arg(key);
            // Returning true swallows the key: with swallowBackspace set, no KeyPress follows the
            // Backspace.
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

    // The table holds only the non-fixed cells, so the fixed counts are subtracted. Model (5,2)
    // becomes table row 3, column 1.
    QPoint CellCentre(int row, int col) const
    {
        const int r = row - grid.FixedRows();
        const int c = col - grid.FixedCols();
        return QPoint(table.columnViewportPosition(c) + table.columnWidth(c) / 2,
                      table.rowViewportPosition(r) + table.rowHeight(r) / 2);
    }
    // The ^ anchors only the first alternative of "enter|leave". This still works because each log
    // entry starts with its event's word.
    QStringList Events(const QString& prefix) const
    {
        return log.filter(QRegularExpression(QLatin1Char('^') + prefix));
    }

    GridModel grid;
    QTableWidget table;
    // Members are built in declaration order, so grid and table exist before the adapter binds
    // them. Twips are divided by 15 to get pixels: 1500 gives 100 and 1440 gives 96.
    GridAdapter adapter{grid, &table, [](int twips) { return twips / 15; }};
    QStringList log;
    bool swallowBackspace = false;
};

// Table rows are 40 − 2 = 38 and table columns 4 − 1 = 3. A column's two fixed-row texts join with
// a newline into its header. The fixed column's text in each row becomes that row's header. The
// corner, rows 0–1 of column 0, appears in a QLabel as "\nNames", with row 0 empty.
TEST_F(GridAdapterTest, FixedRowsAndColumnBecomeTheHeaders)
{
    EXPECT_EQ(table.rowCount(), 38);
    EXPECT_EQ(table.columnCount(), 3);
    EXPECT_EQ(table.horizontalHeaderItem(2)->text(), QStringLiteral("BIN Low\n76543210"));
    EXPECT_EQ(table.verticalHeaderItem(37)->text(), QStringLiteral("*"));
    EXPECT_EQ(table.verticalHeaderItem(0)->text(), QString());  // not a row number
    EXPECT_EQ(table.findChild<QLabel*>()->text(), QStringLiteral("\nNames"));

    // Model (5,3) is table cell (3,2).
    grid.SetTextMatrix(5, 3, QStringLiteral("00001111"));
    EXPECT_EQ(table.item(3, 2)->text(), QStringLiteral("00001111"));
    EXPECT_EQ(table.item(3, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    grid.SetTextMatrix(1, 0, QStringLiteral("Descriptions"));
    EXPECT_EQ(table.findChild<QLabel*>()->text(), QStringLiteral("\nDescriptions"));

    // Column 0's width sets the row header width (1500 twips → 100 px). Model column 2 is table
    // column 1 (1440 → 96).
    grid.SetColWidth(0, 1500);
    grid.SetColWidth(2, 1440);
    EXPECT_EQ(table.verticalHeader()->width(), 100);
    EXPECT_EQ(table.columnWidth(1), 96);
}

// AddItem(3) inserts at model row 3 and pushes B100 to row 4, table row 2. The new row's header is
// empty. RemoveItem(3) moves B100 back to table row 1, and SetRows(10) leaves 10 − 2 = 8 table
// rows.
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

// A left click leaves the old cell (2,1), enters the new one, then logs the mouse-up and the
// click. A shift-click only extends the selection: rows 3–5 × columns 2–3 make 6 cells. A right
// click logs only "up 2".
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

// Table row 4 is model row 6. Clicking its header puts the cursor at the first data column and
// selects through the last one, column 3.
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

// Keys reach KeyPress as ASCII codes: 'b' 98, '1' 49, Return 13, Esc 27, Backspace 8. None of them
// opens an editor, moves the cursor or changes a cell.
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

// Down moves the cursor from 2 to 3, and shift extends the selection. Three Ups from row 3 stop at
// row 2, the first row that is not fixed. Ctrl+End reaches the last row and column and scrolls
// them into view.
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

// SetCurrent(10,2) is table cell (8,1), and the selection is rows 10–12 × columns 2–3, which makes
// 6 cells. TopRow 20 is scroll value 18. When the user scrolls to 0, TopRow becomes 2. A taller
// table shows more rows once the resize is handled.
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

// A width measured in one font is not the width in another: after the table's font changes, a
// text counted again is measured again, and its column (or the row headers) fits it.
TEST_F(GridAdapterTest, TextsAreMeasuredAgainInANewFont)
{
    const QString wide = QStringLiteral("0000111100001111");
    const struct {
        const char* name;
        int col;
        std::function<int()> shown;
    } cases[] = {
        {"a cell", 3, [this] { return table.columnWidth(2); }},
        {"a row header", 0, [this] { return table.verticalHeader()->width(); }},
    };
    // Every measurement uses a fresh row, so each text is set and measured anew.
    int row = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetTextMatrix(row++, c.col, wide);
        EXPECT_GE(c.shown(), table.fontMetrics().horizontalAdvance(wide));

        QFont larger = table.font();
        // pointSizeF is −1 for a font sized in pixels, so the pixel size is doubled instead.
        if (larger.pointSizeF() > 0)
            larger.setPointSizeF(larger.pointSizeF() * 2);
        else
            larger.setPixelSize(larger.pixelSize() * 2);
        table.setFont(larger);
        grid.SetTextMatrix(row++, c.col, wide);
        EXPECT_GE(c.shown(), QFontMetrics(larger).horizontalAdvance(wide));
    }
}

// Two alike grids in their tables: one shows every change as it comes, the other (the fast grid
// of a trending window) at the screen's next frame.
class GridAdapterFrameTest : public ::testing::Test {
protected:
    // The order of the members makes the grid and the table exist before the adapter binds them.
    struct Shown {
        GridModel grid;
        QTableWidget table;
        GridAdapter adapter{grid, &table, [](int twips) { return twips / 15; }};
    };

    GridAdapterFrameTest()
    {
        // Both grids are built the same way: row 0 is the column headers, column 0 the row
        // numbers, and the cursor sits at (3,1).
        for (Shown* shown : {&atOnce, &atFrame}) {
            GridModel& g = shown->grid;
            g.SetCols(3);
            g.SetRows(30);
            g.SetTextMatrix(0, 1, QStringLiteral("(sec)"));
            g.SetTextMatrix(0, 2, QStringLiteral("Data:"));
            for (int r = 1; r < g.Rows(); ++r) {
                g.SetTextMatrix(r, 0, QString::number(r));
                g.SetTextMatrix(r, 1, QStringLiteral("t%1").arg(r));
                g.SetTextMatrix(r, 2, QStringLiteral("v%1").arg(r));
            }
            g.SetCurrent(3, 1);
            shown->table.resize(400, 300);
            shown->table.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown->table));
        }
    }

    // FrameDue stays true while a deferred change waits. If it never clears, the test fails.
    void UntilTheFrame() const
    {
        if (!EventTurns().Until([this] { return !atFrame.adapter.FrameDue(); }))
            ADD_FAILURE() << "the frame did not come";
    }

    // What a table shows: its rows with their headers, the column headers and the widths their
    // texts give the columns, the current cell, the selection and the first row in view.
    static QStringList Seen(const QTableWidget& table)
    {
        QStringList seen{QStringLiteral("row headers %1 wide").arg(table.verticalHeader()->width())};
        for (int c = 0; c < table.columnCount(); ++c)
            seen << QStringLiteral("%1 %2 wide").arg(table.horizontalHeaderItem(c)->text()).arg(table.columnWidth(c));
        for (int r = 0; r < table.rowCount(); ++r) {
            // "-" marks a missing header or cell item, so a missing item is not mistaken for an
            // empty text.
            QStringList row{table.verticalHeaderItem(r) ? table.verticalHeaderItem(r)->text() : QStringLiteral("-")};
            for (int c = 0; c < table.columnCount(); ++c)
                row << (table.item(r, c) ? table.item(r, c)->text() : QStringLiteral("-"));
            seen << row.join(QLatin1Char('|'));
        }
        seen << QStringLiteral("current %1,%2").arg(table.currentIndex().row()).arg(table.currentIndex().column());
        for (const QModelIndex& index : table.selectionModel()->selectedIndexes())
            seen << QStringLiteral("selected %1,%2").arg(index.row()).arg(index.column());
        seen << QStringLiteral("top %1").arg(table.verticalScrollBar()->value());
        return seen;
    }

    Shown atOnce;
    Shown atFrame;
};

// Each change is made at once on one grid and deferred on the other. Before the frame the deferred
// table must look unchanged, and after it both tables must match. The tables are not reset between
// cases, so each case starts from the previous one's result on both.
TEST_F(GridAdapterFrameTest, ChangesForTheNextFrameShowThereAsTheyWouldHaveAtOnce)
{
    const struct {
        const char* name;
        std::function<void(GridModel&)> change;
        // This is left empty by default. When it is set, both grids apply it at once, so that, for
        // example, the wide texts are already shown before the deferred change removes row 7.
        std::function<void(GridModel&)> shownBefore = {};
    } cases[] = {
        {"samples in at the top, out at the bottom, the rows numbered again",
         [](GridModel& g) {
             for (int i = 0; i < 4; ++i) {
                 g.AddItem(1);
                 g.SetTextMatrix(1, 1, QStringLiteral("0.%1").arg(i));
                 g.SetTextMatrix(1, 2, QStringLiteral("new %1").arg(i));
                 g.RemoveItem(g.Rows() - 1);
                 for (int r = 1; r < 12; ++r)
                     g.SetTextMatrix(r, 0, QString::number(r));
             }
         }},
        {"a cell changed, then rows in above it",
         [](GridModel& g) {
             g.SetTextMatrix(5, 2, QStringLiteral("changed"));
             g.AddItem(2);
             g.AddItem(1);
         }},
        {"a wide row shown at once, then taken out", [](GridModel& g) { g.RemoveItem(7); },
         [](GridModel& g) {
             g.SetTextMatrix(7, 0, QStringLiteral("a row header wider than the rest"));
             g.SetTextMatrix(7, 2, QStringLiteral("a value wider than the column"));
         }},
        {"a changed row taken out",
         [](GridModel& g) {
             g.SetTextMatrix(6, 1, QStringLiteral("gone"));
             g.SetTextMatrix(8, 1, QStringLiteral("below"));
             g.RemoveItem(6);
             g.SetTextMatrix(6, 2, QStringLiteral("moved up"));
         }},
        {"a row added at the end", [](GridModel& g) {
             g.AddItem();
             g.SetTextMatrix(g.Rows() - 1, 2, QStringLiteral("last"));
         }},
        {"rows in and out here and there, meeting and not",
         [](GridModel& g) {
             g.RemoveItem(5);
             g.RemoveItem(5);
             g.AddItem(4);
             g.SetTextMatrix(4, 2, QStringLiteral("in at 4"));
             g.AddItem(3);
             g.AddItem(5);
             g.RemoveItem(2);
             g.RemoveItem(1);
             g.RemoveItem(7);
             g.AddItem(7);
             g.SetTextMatrix(7, 1, QStringLiteral("in at 7"));
             g.AddItem(20);
             g.RemoveItem(12);
             g.RemoveItem(11);
             g.RemoveItem(13);
             g.RemoveItem(16);
             g.RemoveItem(14);
             g.RemoveItem(15);
             g.AddItem(1);
             g.AddItem(2);
             g.SetTextMatrix(2, 2, QStringLiteral("in at 2"));
         }},
        {"a column header", [](GridModel& g) { g.SetTextMatrix(0, 2, QStringLiteral("New:")); }},
        {"the cursor, the selection and the first row",
         [](GridModel& g) {
             g.SetCurrent(10, 2);
             g.SetSelectionEnd(12, 1);
             g.SetTopRow(8);
         }},
        {"fewer rows", [](GridModel& g) { g.SetRows(10); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shownBefore) {
            c.shownBefore(atOnce.grid);
            c.shownBefore(atFrame.grid);
        }
        const QStringList before = Seen(atFrame.table);
        c.change(atOnce.grid);
        // c is captured by reference. This holds because the loop body waits for the frame before
        // c changes.
        atFrame.adapter.ChangeAtNextFrame([&] { c.change(atFrame.grid); });
        EXPECT_EQ(Seen(atFrame.table), before);
        UntilTheFrame();
        EXPECT_EQ(Seen(atFrame.table), Seen(atOnce.table));
    }
}

// A change made at once first applies the change that waits. FrameDue clears, and 31 model rows
// give 30 table rows. "waits" lands at model row 1 (table row 0) and "at once" at model row 3
// (table row 2).
TEST_F(GridAdapterFrameTest, AChangeMadeAtOnceShowsWhatWaitsFirst)
{
    GridModel& g = atFrame.grid;
    atFrame.adapter.ChangeAtNextFrame([&] {
        g.AddItem(1);
        g.SetTextMatrix(1, 2, QStringLiteral("waits"));
    });
    g.SetTextMatrix(3, 2, QStringLiteral("at once"));
    EXPECT_FALSE(atFrame.adapter.FrameDue());
    EXPECT_EQ(atFrame.table.rowCount(), 30);
    EXPECT_EQ(atFrame.table.item(0, 1)->text(), QStringLiteral("waits"));
    EXPECT_EQ(atFrame.table.item(2, 1)->text(), QStringLiteral("at once"));
}

TEST_F(GridAdapterFrameTest, AClickFindsTheRowsThatWaitForTheFrame)
{
    GridModel& g = atFrame.grid;
    // Waiting for the frame here means nothing is pending when the deferred change is queued.
    g.SetRows(4);
    UntilTheFrame();
    atFrame.adapter.ChangeAtNextFrame([&] {
        for (int i = 0; i < 3; ++i) {
            g.AddItem();
            g.SetTextMatrix(g.Rows() - 1, 1, QStringLiteral("new"));
        }
    });
    QTableWidget& table = atFrame.table;
    // The integer arithmetic 11/2 places the point 5.5 row heights down, in the middle of table
    // row 5. That is model row 6, and table column 1 is model column 2. The click must account for
    // the rows that are still waiting to be added.
    const QPoint sixth(table.columnViewportPosition(1) + 5, table.rowViewportPosition(0) + table.rowHeight(0) * 11 / 2);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, sixth);
    EXPECT_EQ(g.Row(), 6);
    EXPECT_EQ(g.Col(), 2);
}

}  // namespace
