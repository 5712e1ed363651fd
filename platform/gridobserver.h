#pragma once

// What a view of a grid model is told when the model changes. Rows and columns are the model's,
// fixed ones included.
class GridObserver {
public:
    virtual ~GridObserver() = default;

    virtual void CellChanged(int row, int col) = 0;
    virtual void RowsInserted(int at, int count) = 0;
    virtual void RowsRemoved(int at, int count) = 0;
    // Rows, columns, fixed rows or columns, widths or alignment changed: everything is shown again.
    virtual void Reset() = 0;
    virtual void ColumnsChanged() = 0;  // widths or alignment
    virtual void SelectionChanged() = 0;
    virtual void TopRowChanged() = 0;
};
