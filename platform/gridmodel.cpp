/*
 * Keeps cell texts as one string list per row, each `cols_` long, and holds the cursor, selection
 * end and top row inside the scrolling area. Each change clamps that state first and then tells
 * the single observer. Size and fixed-count changes report Reset, text changes report CellChanged
 * (only when the text differs), and AddItem/RemoveItem report the moved rows. SetCurrent calls
 * LeaveCell before the observer hears of the move and EnterCell after it.
 */
#include "platform/gridmodel.h"

#include "platform/gridobserver.h"

GridModel::GridModel()
{
    // `cells_` starts empty, so this builds one fixed row and one scrolling row of two columns;
    // there is no observer yet to be told.
    SetRows(2);
}

void GridModel::SetRows(int rows)
{
    // With one fixed row, SetRows(0) still gives 2 rows.
    rows = qMax(rows, fixedRows_ + 1);
    const int old = Rows();
    if (rows == old)
        return;
    while (Rows() < rows)
        cells_.append(QStringList(cols_, QString()));
    if (rows < old)
        cells_.resize(rows);
    // Clamped before Reset, so the observer reads a cursor inside the new grid.
    ClampCursor();
    if (observer_)
        observer_->Reset();
}

void GridModel::SetCols(int cols)
{
    cols = qMax(cols, fixedCols_ + 1);
    if (cols == cols_)
        return;
    for (QStringList& row : cells_)
        row.resize(cols);
    cols_ = cols;
    ClampCursor();
    if (observer_)
        observer_->Reset();
}

void GridModel::SetFixedRows(int rows)
{
    fixedRows_ = qMax(0, rows);
    // SetRows reports its own Reset, so the observer may hear two.
    if (Rows() <= fixedRows_)
        SetRows(fixedRows_ + 1);
    ClampCursor();
    if (observer_)
        observer_->Reset();
}

void GridModel::SetFixedCols(int cols)
{
    fixedCols_ = qMax(0, cols);
    if (cols_ <= fixedCols_)
        SetCols(fixedCols_ + 1);
    ClampCursor();
    if (observer_)
        observer_->Reset();
}

void GridModel::ClampCursor()
{
    row_ = qBound(FirstRow(), row_, Rows() - 1);
    col_ = qBound(FirstCol(), col_, cols_ - 1);
    rowSel_ = qBound(FirstRow(), rowSel_, Rows() - 1);
    colSel_ = qBound(FirstCol(), colSel_, cols_ - 1);
    topRow_ = qBound(FirstRow(), topRow_, Rows() - 1);
}

QString GridModel::TextMatrix(int row, int col) const
{
    // Out-of-range cells read as empty, and writes to them are dropped.
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_)
        return {};
    return cells_[row][col];
}

void GridModel::SetTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_)
        return;
    QString& cell = cells_[row][col];
    // An equal text sends no event, so Clear reports only the cells that held text.
    if (cell == text)
        return;
    cell = text;
    if (observer_)
        observer_->CellChanged(row, col);
}

void GridModel::Clear()
{
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < cols_; ++c)
            SetTextMatrix(r, c, QString());
}

void GridModel::SetCurrent(int row, int col)
{
    row = qBound(FirstRow(), row, Rows() - 1);
    col = qBound(FirstCol(), col, cols_ - 1);
    // The move is judged before LeaveCell, against the clamped target.
    const bool moves = row != row_ || col != col_;
    if (moves && LeaveCell)
        LeaveCell();
    // A leave handler may have moved the cursor or changed the rows meanwhile.
    row = qBound(FirstRow(), row, Rows() - 1);
    col = qBound(FirstCol(), col, cols_ - 1);
    // If the leave handler already put the cursor on the target, EnterCell is not fired again
    // here.
    const bool stillMoves = row != row_ || col != col_;
    row_ = rowSel_ = row;
    col_ = colSel_ = col;
    // The observer is told even without a move, since the selection still shrinks to the cursor.
    if (observer_)
        observer_->SelectionChanged();
    if (moves && stillMoves && EnterCell)
        EnterCell();
}

void GridModel::SetSelectionEnd(int rowSel, int colSel)
{
    rowSel_ = qBound(FirstRow(), rowSel, Rows() - 1);
    colSel_ = qBound(FirstCol(), colSel, cols_ - 1);
    if (observer_)
        observer_->SelectionChanged();
}

void GridModel::SetTopRow(int row)
{
    row = qBound(FirstRow(), row, Rows() - 1);
    if (row == topRow_)
        return;
    topRow_ = row;
    if (observer_)
        observer_->TopRowChanged();
}

bool GridModel::RowIsVisible(int row) const
{
    if (row < 0 || row >= Rows())
        return false;
    if (row < fixedRows_)
        return true;
    // With top row 5 and 3 visible rows, rows 5 to 7 are visible.
    return row >= topRow_ && row - topRow_ < visibleRows_;
}

void GridModel::ViewShows(int topRow, int visibleRows)
{
    // Nothing is sent to the observer, so a view reporting back starts no loop.
    topRow_ = qBound(FirstRow(), topRow, Rows() - 1);
    visibleRows_ = qMax(0, visibleRows);
}

void GridModel::AddItem(int at)
{
    if (at < 0 || at > Rows())
        at = Rows();
    // Rows never go in among the fixed ones: with one fixed row, AddItem(0) inserts at 1.
    at = qMax(at, fixedRows_);
    cells_.insert(at, QStringList(cols_, QString()));
    if (observer_)
        observer_->RowsInserted(at, 1);
}

void GridModel::RemoveItem(int row)
{
    // Fixed rows, missing rows and the last scrolling row are never removed.
    if (row < fixedRows_ || row >= Rows() || Rows() <= fixedRows_ + 1)
        return;
    cells_.removeAt(row);
    ClampCursor();
    if (observer_)
        observer_->RowsRemoved(row, 1);
}

void GridModel::SetColWidth(int col, int twips)
{
    if (col < 0 || col >= cols_)
        return;
    while (widths_.size() <= col)
        widths_.append(kDefaultWidth);
    widths_[col] = qMax(0, twips);
    if (observer_)
        observer_->ColumnsChanged();
}

void GridModel::SetColAlignment(int col, Align align)
{
    if (col < 0 || col >= cols_)
        return;
    while (aligns_.size() <= col)
        aligns_.append(Align::Left);
    aligns_[col] = align;
    if (observer_)
        observer_->ColumnsChanged();
}

void GridModel::SetFormatString(const QString& format)
{
    const QStringList parts = format.split(QLatin1Char('|'));
    // Parts beyond the columns are ignored, and a part without a sign keeps its alignment.
    for (int c = 0; c < parts.size() && c < cols_; ++c) {
        const QString p = parts[c].trimmed();
        if (p.startsWith(QLatin1Char('^')))
            SetColAlignment(c, Align::Centre);
        else if (p.startsWith(QLatin1Char('>')))
            SetColAlignment(c, Align::Right);
        else if (p.startsWith(QLatin1Char('<')))
            SetColAlignment(c, Align::Left);
    }
}

QString GridModel::Clip(const QString& rowSeparator) const
{
    QStringList rows;
    // A selection of rows 1 to 2 and columns 1 to 2 with texts a, b, c, d gives "a\tb", the
    // separator, then "c\td".
    for (int r = SelectionTop(); r <= SelectionBottom(); ++r) {
        QStringList cells;
        for (int c = SelectionLeft(); c <= SelectionRight(); ++c)
            cells << cells_[r][c];
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows.join(rowSeparator);
}
