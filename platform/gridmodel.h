#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class GridObserver;

// The grid of the program's windows, without widgets: cell texts by row and column, fixed header
// rows and fixed first columns that the cursor never enters, the current cell (Row, Col) as the
// selection's anchor and the selection's moving end (RowSel, ColSel), the first visible row, and
// enter- and leave-cell events that fire for the program's moves as for the user's.
class GridModel {
public:
    enum class Align { Left, Centre, Right };

    GridModel();

    // Fired around every change of the current cell: LeaveCell while the old cell is still
    // current, EnterCell once the new one is. A handler may move the cursor again.
    std::function<void()> LeaveCell;
    std::function<void()> EnterCell;

    void SetObserver(GridObserver* observer) { observer_ = observer; }

    int Rows() const { return static_cast<int>(cells_.size()); }
    int Cols() const { return cols_; }
    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }
    // A grid keeps at least one row and one column beyond the fixed ones; cells keep their texts.
    void SetRows(int rows);
    void SetCols(int cols);
    void SetFixedRows(int rows);
    void SetFixedCols(int cols);

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    QString Text() const { return TextMatrix(row_, col_); }  // the current cell
    void SetText(const QString& text) { SetTextMatrix(row_, col_, text); }
    void Clear();  // every cell emptied

    int Row() const { return row_; }
    int Col() const { return col_; }
    int RowSel() const { return rowSel_; }
    int ColSel() const { return colSel_; }
    // Program moves: the cursor goes to the cell (kept out of the fixed rows and columns) and the
    // selection shrinks to it; the cell events fire when the cell changes.
    void SetRow(int row) { SetCurrent(row, col_); }
    void SetCol(int col) { SetCurrent(row_, col); }
    void SetCurrent(int row, int col);
    // The other corner of the selection; no cell event.
    void SetSelectionEnd(int rowSel, int colSel);
    int SelectionTop() const { return qMin(row_, rowSel_); }
    int SelectionBottom() const { return qMax(row_, rowSel_); }
    int SelectionLeft() const { return qMin(col_, colSel_); }
    int SelectionRight() const { return qMax(col_, colSel_); }

    // The first scrolling row shown, and how many scrolling rows the view shows (a row shown in
    // part counts). Without a view every row counts as shown.
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int VisibleRows() const { return visibleRows_; }
    bool RowIsVisible(int row) const;
    // The view reports what it shows; nothing is told back to it.
    void ViewShows(int topRow, int visibleRows);

    // An empty row at `at` (appended when `at` is -1 or the row count); the rows from `at` move
    // down. The cursor keeps its row number.
    void AddItem(int at = -1);
    void RemoveItem(int row);

    // Widths in twips, as the windows lay their controls out.
    int ColWidth(int col) const { return widths_.value(col, kDefaultWidth); }
    void SetColWidth(int col, int twips);
    Align ColAlignment(int col) const { return aligns_.value(col, Align::Left); }
    void SetColAlignment(int col, Align align);
    // "^" centre, "<" left, ">" right, one per column from column 0, separated by "|".
    void SetFormatString(const QString& format);

    // The selected cells: tabs between the cells of a row, `rowSeparator` between rows.
    QString Clip(const QString& rowSeparator) const;

    static constexpr int kDefaultWidth = 960;
    static constexpr int kAllRows = 1 << 30;

private:
    void ClampCursor();
    int FirstRow() const { return fixedRows_; }
    int FirstCol() const { return fixedCols_; }

    QList<QStringList> cells_;
    int cols_ = 2;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int rowSel_ = 1;
    int colSel_ = 1;
    int topRow_ = 1;
    int visibleRows_ = kAllRows;
    QList<int> widths_;
    QList<Align> aligns_;
    GridObserver* observer_ = nullptr;
};
