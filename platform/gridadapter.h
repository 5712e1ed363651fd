#pragma once

#include "platform/framepacer.h"
#include "platform/gridobserver.h"

#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTableWidget>

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

class GridModel;
class QKeyEvent;
class QLabel;
class QMouseEvent;

// Shows a grid model in a QTableWidget and turns the user's input into the model's moves. The
// fixed rows become the column headers (one line each), the fixed column the row headers, and
// the cells they share the corner. The table never edits, selects or moves by itself: clicks,
// drags and the cursor keys move the model's cursor and selection (so the cell events fire), and
// typed keys reach only the window's handlers. The model outlives the adapter, which goes with
// its table.
class GridAdapter : public QObject, public GridObserver {
    Q_OBJECT
public:
    // `twipsToPixels` turns the model's column widths into the screen's; by default through the
    // table's logical resolution.
    GridAdapter(GridModel& model, QTableWidget* table, std::function<int(int)> twipsToPixels = {});
    ~GridAdapter() override;

    // The window's handlers; any may stay empty.
    // Every key stroke first; true means the stroke types nothing (and moves nothing).
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> KeyDown;
    // A typed character: printable text, Enter (13), Esc (27) or Backspace (8).
    std::function<void(int ascii)> KeyPress;
    std::function<void(Qt::MouseButton button)> MouseUp;
    std::function<void()> Click;  // after MouseUp of the left button

    QTableWidget* Table() const { return table_; }

    // A column is shown at least as wide as the widest text it holds, its header lines included,
    // and as the widest value the window names for it, however narrow the model makes it; the
    // fixed columns together as the row headers' width.
    void SetWidestValue(int col, const QString& text);
    // The table's width, in pixels, that shows every column whole.
    int WholeWidth() const;
    // A column's shown width changed with its texts.
    std::function<void()> ColumnsFitted;

    // The model's changes made inside `change` reach the table at the next frame of paced screen
    // work (FramePacer), with those made so before them: a grid that changes faster than that is
    // drawn at most once a frame. Any other change of the model, and the user's input, bring the
    // table up to date first.
    void ChangeAtNextFrame(const std::function<void()>& change);
    bool FrameDue() const { return frame_.Due(); }

    // GridObserver
    void CellChanged(int row, int col) override;
    void RowsInserted(int at, int count) override;
    void RowsRemoved(int at, int count) override;
    void Reset() override;
    void ColumnsChanged() override;
    void SelectionChanged() override;
    void TopRowChanged() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowAll();
    void ShowHeaderCell(int row, int col);
    void ShowRowHeader(int tableRow);
    void ShowColumns();
    void ShowCorner();
    void PlaceCorner();
    void ReportView();
    bool CellAt(int y, int x, int* row, int* col) const;
    bool TableKey(QKeyEvent* key);
    bool Navigate(QKeyEvent* key);
    bool CellMouse(QMouseEvent* mouse);
    bool RowHeaderMouse(QMouseEvent* mouse);
    bool ColumnHeaderMouse(QMouseEvent* mouse);
    // The end of a click or drag anywhere on the grid: the drag stops, then MouseUp and Click.
    void MouseReleased(Qt::MouseButton button);
    void MakeVisible(int row, int col);
    // Widths of texts as a cell (or, in a fixed column, a row header) shows them, in pixels.
    int CellWidth(int col, const QString& text) const;
    int HeaderWidth(const QString& lines) const;
    // Measuring is dear and a grid shows the same texts again and again (a trend's grid is
    // shifted and counted at every frame): widths are kept by text while the font stays.
    struct TextWidths {
        QFont font;
        QHash<QString, int> widths;
    };
    static int Measured(TextWidths& known, const QWidget* widget, const QString& text,
                        const std::function<int(const QString&)>& measure);
    // Counts a column's text in (+1) or out (-1); the fixed columns count as column 0. True when
    // the column's widest text changed with it.
    bool CountText(int col, const QString& text, int delta);
    void CountAll();
    // The shown width of a column (of all fixed columns for column 0), and showing it.
    int FittedWidth(int col) const;
    bool ShowWidth(int col);
    void Refit(int col);
    void ShowCell(int row, int col);
    // Takes table rows out with the widths their texts counted.
    void RemoveTableRows(int tableRow, int count);
    void ShowSelection();
    void ShowTopRow();
    // True while changes wait for the frame (the frame is asked for); otherwise what waits is
    // shown first.
    bool Deferring();
    void ShowDeferred();

    GridModel& model_;
    QPointer<QTableWidget> table_;
    QLabel* corner_ = nullptr;
    std::function<int(int)> toPixels_;
    enum class Drag { None, Cells, Rows, Columns } drag_ = Drag::None;
    // By column: the widths of its texts, each with the number of cells that have it.
    QList<std::map<int, int>> textWidths_;
    QStringList widestValues_;
    bool counting_ = true;
    mutable TextWidths cellWidths_;
    mutable TextWidths headerWidths_;

    // What waits for the frame: the rows inserted (+) and removed (-) in turn, then the cells
    // to show again in the model's rows as they stand after them.
    struct RowMove {
        int at;
        int count;
    };
    bool deferring_ = false;
    std::vector<RowMove> rowMoves_;
    std::set<std::pair<int, int>> cellsDue_;
    bool allDue_ = false;
    FramePacer frame_;
};
