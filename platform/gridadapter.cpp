/*
 * Shows a GridModel in a QTableWidget and turns the table's keys and mouse into calls on the
 * model. The model's fixed rows become the horizontal header, their texts stacked one per line;
 * its fixed columns become the vertical header, joined by spaces; and a label covers the corner
 * where both meet. Table indices are model indices less the fixed counts. Inside ChangeAtNextFrame
 * the model's change reports are only recorded (cells, row moves, or a whole redraw) and the frame
 * pacer shows them at the next frame, while a change outside it first shows what waits so the
 * order holds. Column widths follow a per-column count of measured text widths, so a column is
 * refitted only when its widest text changes.
 */
#include "platform/gridadapter.h"

#include "platform/gridmodel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace {

// Twips are 1/1440 of an inch: at 96 dpi, 1440 twips are 96 pixels.
constexpr int kTwipsPerInch = 1440;
// Texts whose widths are kept: more than a grid shows at a time, few enough to stay small.
constexpr int kMeasuredTexts = 4096;

// Every alignment is centred vertically; Left, and any value the switch does not name, falls to
// the left.
Qt::Alignment AlignmentOf(GridModel::Align align)
{
    switch (align) {
    case GridModel::Align::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case GridModel::Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case GridModel::Align::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The keys Navigate moves over itself; any other key goes to KeyPress as characters.
bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}


}  // namespace

// The adapter is a child of the table, so it goes with it.
GridAdapter::GridAdapter(GridModel& model, QTableWidget* table, std::function<int(int)> twipsToPixels)
    : QObject(table), model_(model), table_(table), toPixels_(std::move(twipsToPixels)),
      frame_([this] { ShowDeferred(); })
{
    // Without a converter, twips become pixels at the table's logical horizontal dpi, or 96
    // without a table: 720 twips at 96 dpi give 48 pixels.
    if (!toPixels_) {
        toPixels_ = [this](int twips) {
            const int dpi = table_ ? table_->logicalDpiX() : 96;
            return qRound(static_cast<double>(twips) * dpi / kTwipsPerInch);
        };
    }
    // The table only shows; selection, scrolling and keys reach the model through the event
    // filter, so the table's own editing, tab moves, auto scroll and header clicks are off.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setTabKeyNavigation(false);
    table_->setAutoScroll(false);
    table_->setWordWrap(false);
    table_->setCornerButtonEnabled(false);
    // Scrolling by whole rows makes the scroll bar's value a row index, which ShowTopRow relies
    // on.
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    table_->horizontalHeader()->setSectionsClickable(false);
    table_->verticalHeader()->setSectionsClickable(false);
    table_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of text a row, as the grids of the system show them.
    table_->verticalHeader()->setMinimumSectionSize(1);
    // The font's height plus 6 pixels of room, the same for every row.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // The label takes the corner's place and shows the cells of both the fixed rows and the fixed
    // columns, which neither header holds.
    corner_ = new QLabel(table_);
    corner_->setAlignment(Qt::AlignCenter);
    corner_->setAutoFillBackground(true);
    // The scroll bars' holders paint their own background: a grid that grows at every frame (a
    // trend's) then repaints its scroll bar alone, not the window around it.
    for (QScrollBar* bar : {table_->verticalScrollBar(), table_->horizontalScrollBar()}) {
        if (QWidget* holder = bar->parentWidget(); holder && holder != table_)
            holder->setAutoFillBackground(true);
    }

    // The filters see the table's keys and the mouse on the cells and on both headers before the
    // table acts on them; size changes also move the corner.
    table_->installEventFilter(this);
    table_->viewport()->installEventFilter(this);
    table_->horizontalHeader()->viewport()->installEventFilter(this);
    table_->verticalHeader()->viewport()->installEventFilter(this);
    // Scrolling by the user tells the model which rows are in view.
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ReportView(); });

    // From here the model reports its changes to this adapter; ShowAll then builds the table from
    // nothing.
    model_.SetObserver(this);
    ShowAll();
}

GridAdapter::~GridAdapter()
{
    // The model must not call back into an adapter that is gone.
    model_.SetObserver(nullptr);
}

void GridAdapter::ShowAll()
{
    if (!table_)
        return;
    const int fixedRows = model_.FixedRows();
    const int fixedCols = model_.FixedCols();
    // The texts are counted once they are all in.
    counting_ = false;
    // Clearing drops every cell and header item; the counts are the model's less the fixed rows
    // and columns.
    table_->clearContents();
    table_->setRowCount(model_.Rows() - fixedRows);
    table_->setColumnCount(model_.Cols() - fixedCols);
    table_->horizontalHeader()->setVisible(fixedRows > 0);
    table_->verticalHeader()->setVisible(fixedCols > 0);
    for (int c = fixedCols; c < model_.Cols(); ++c)
        ShowHeaderCell(0, c);
    for (int r = fixedRows; r < model_.Rows(); ++r) {
        ShowRowHeader(r - fixedRows);
        for (int c = fixedCols; c < model_.Cols(); ++c) {
            // Empty cells get no item, so a sparse grid stays small; ShowCell makes the item once
            // text arrives.
            if (!model_.TextMatrix(r, c).isEmpty())
                ShowCell(r, c);
        }
    }
    // With counting off while filling, no column is refitted at each text; CountAll then counts
    // every item at once and ShowColumns sets each width.
    counting_ = true;
    CountAll();
    ShowCorner();
    ShowColumns();
    ShowSelection();
    ShowTopRow();
}

// A cell in both the fixed rows and the fixed columns belongs to the corner, one only in the fixed
// rows to its column's header, and one only in the fixed columns to its row's header.
void GridAdapter::ShowHeaderCell(int row, int col)
{
    const int fixedRows = model_.FixedRows();
    const int fixedCols = model_.FixedCols();
    if (row < fixedRows && col < fixedCols) {
        ShowCorner();
        return;
    }
    if (row < fixedRows) {
        QStringList lines;
        for (int r = 0; r < fixedRows; ++r)
            lines << model_.TextMatrix(r, col);
        // The column's header item is made anew with every fixed row's text of that column, then
        // the column is refitted to it.
        auto* item = new QTableWidgetItem(lines.join(QLatin1Char('\n')));
        item->setTextAlignment(Qt::AlignCenter);
        table_->setHorizontalHeaderItem(col - fixedCols, item);
        Refit(col);
        return;
    }
    ShowRowHeader(row - fixedRows);
}

void GridAdapter::ShowRowHeader(int tableRow)
{
    const int fixedCols = model_.FixedCols();
    if (fixedCols == 0)
        return;
    QStringList parts;
    for (int c = 0; c < fixedCols; ++c)
        parts << model_.TextMatrix(tableRow + model_.FixedRows(), c);
    // Every fixed column's text of the model row, joined with spaces, aligned as column 0.
    const QString text = parts.join(QLatin1Char(' '));
    const Qt::Alignment align = AlignmentOf(model_.ColAlignment(0));
    // Every row gets a header item, or the table would number it. A header item in the table
    // announces each change by searching all header items, so it is filled before it goes in and
    // touched afterwards only when it changes.
    QTableWidgetItem* item = table_->verticalHeaderItem(tableRow);
    if (!item) {
        item = new QTableWidgetItem(text);
        item->setTextAlignment(align);
        table_->setVerticalHeaderItem(tableRow, item);
        // Every fixed column counts in slot 0, since the one vertical header shows them all; a new
        // text that widens it refits the header.
        if (CountText(0, text, 1))
            Refit(0);
        return;
    }
    if (item->text() != text) {
        // The old text leaves the count before the new one goes in, and a change of the widest
        // width either way refits: with header texts 40 and 60 pixels wide, changing the 60 to 30
        // leaves 40 the widest.
        const bool out = CountText(0, item->text(), -1);
        const bool in = CountText(0, text, 1);
        item->setText(text);
        if (out || in)
            Refit(0);
    }
    if (item->textAlignment() != static_cast<int>(align))
        item->setTextAlignment(align);
}

// Stacks the fixed rows, each row's fixed-column texts joined with spaces; these texts go into the
// fixed columns' width (FittedWidth), so column 0 is refitted.
void GridAdapter::ShowCorner()
{
    QStringList lines;
    for (int r = 0; r < model_.FixedRows(); ++r) {
        QStringList parts;
        for (int c = 0; c < model_.FixedCols(); ++c)
            parts << model_.TextMatrix(r, c);
        lines << parts.join(QLatin1Char(' '));
    }
    corner_->setText(lines.join(QLatin1Char('\n')));
    PlaceCorner();
    Refit(0);
}

// The label sits inside the table's frame, as wide as the vertical header and as high as the
// horizontal one, raised above the table; with no fixed rows or no fixed columns it is hidden.
void GridAdapter::PlaceCorner()
{
    const bool shown = model_.FixedRows() > 0 && model_.FixedCols() > 0;
    corner_->setVisible(shown);
    if (!shown)
        return;
    const int frame = table_->frameWidth();
    corner_->setGeometry(frame, frame, table_->verticalHeader()->width(), table_->horizontalHeader()->height());
    corner_->raise();
}

// Width 0 stands for the vertical header; each other column gets its width again, and its
// alignment is set on every item it has.
void GridAdapter::ShowColumns()
{
    const int fixedCols = model_.FixedCols();
    if (fixedCols > 0)
        ShowWidth(0);
    for (int c = fixedCols; c < model_.Cols(); ++c) {
        ShowWidth(c);
        const Qt::Alignment align = AlignmentOf(model_.ColAlignment(c));
        for (int r = 0; r < table_->rowCount(); ++r) {
            if (QTableWidgetItem* item = table_->item(r, c - fixedCols))
                item->setTextAlignment(align);
        }
    }
    // Header items take column 0's alignment, set only where it differs, as each change to one
    // searches all header items.
    const Qt::Alignment headerAlign = AlignmentOf(model_.ColAlignment(0));
    for (int r = 0; r < table_->rowCount() && fixedCols > 0; ++r) {
        QTableWidgetItem* item = table_->verticalHeaderItem(r);
        if (item && item->textAlignment() != static_cast<int>(headerAlign))
            item->setTextAlignment(headerAlign);
    }
    PlaceCorner();
    ReportView();
}

// Observer calls made inside `change` are recorded, not shown. The earlier flag is restored, so
// calls nest: an inner ChangeAtNextFrame inside an outer one keeps deferring.
void GridAdapter::ChangeAtNextFrame(const std::function<void()>& change)
{
    const bool was = std::exchange(deferring_, true);
    change();
    deferring_ = was;
}

// Outside ChangeAtNextFrame, recorded work is shown first, so the change made now lands on a table
// that already holds the earlier ones; inside, it asks for the next frame.
bool GridAdapter::Deferring()
{
    if (!deferring_) {
        frame_.Flush();
        return false;
    }
    frame_.Request();
    return true;
}

void GridAdapter::ShowDeferred()
{
    // The queues are emptied before anything is shown, so work recorded while showing starts anew;
    // a whole redraw due replaces the rest.
    const std::vector<RowMove> moves = std::exchange(rowMoves_, {});
    const std::set<std::pair<int, int>> cells = std::exchange(cellsDue_, {});
    if (!table_)
        return;
    if (std::exchange(allDue_, false)) {
        ShowAll();
        return;
    }
    // Rows that came in are filled below with the rest, so no row header is made twice.
    const int fixedRows = model_.FixedRows();
    // Moves go in the order recorded, each against the table as the earlier ones left it; rows
    // inserted here get no header yet.
    for (const RowMove& move : moves) {
        if (move.count > 0)
            table_->model()->insertRows(move.at - fixedRows, move.count);
        else
            RemoveTableRows(move.at - fixedRows, -move.count);
    }
    int headerRow = -1;
    // The set is ordered by row, then column, so a row's fixed-column cells come together and its
    // header is rebuilt once; rows the model no longer has are skipped.
    for (const auto& [row, col] : cells) {
        if (row >= model_.Rows())
            continue;
        if (col >= model_.FixedCols()) {
            ShowCell(row, col);
        } else if (row != headerRow) {
            headerRow = row;
            ShowRowHeader(row - fixedRows);
        }
    }
    ShowSelection();
    ShowTopRow();
    // The table lays its rows out now rather than at the next turn, so the frame is painted once.
    if (!moves.empty())
        table_->doItemsLayout();
}

void GridAdapter::CellChanged(int row, int col)
{
    if (!table_)
        return;
    if (Deferring()) {
        // A change in the fixed rows touches a column header or the corner, so it waits as a whole
        // redraw.
        if (row < model_.FixedRows())
            allDue_ = true;
        else
            cellsDue_.insert({row, col});
        return;
    }
    ShowCell(row, col);
}

void GridAdapter::ShowCell(int row, int col)
{
    // Row and column are model indices; fixed ones belong to the headers.
    if (row < model_.FixedRows() || col < model_.FixedCols()) {
        ShowHeaderCell(row, col);
        return;
    }
    const int r = row - model_.FixedRows();
    const int c = col - model_.FixedCols();
    const QString text = model_.TextMatrix(row, col);
    QTableWidgetItem* item = table_->item(r, c);
    // No item is made for an empty text; an existing item takes the empty text, which leaves the
    // count.
    if (!item) {
        if (text.isEmpty())
            return;
        item = new QTableWidgetItem;
        item->setTextAlignment(AlignmentOf(model_.ColAlignment(col)));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table_->setItem(r, c, item);
    }
    // With two texts 50 pixels wide and one 80 in the column, changing the 80 to 20 leaves 50 the
    // widest and the column shrinks; changing one 50 leaves 80 and nothing is refitted.
    const bool out = CountText(col, item->text(), -1);
    const bool in = CountText(col, text, 1);
    item->setText(text);
    if (out || in)
        Refit(col);
}

void GridAdapter::RowsInserted(int at, int count)
{
    if (!table_)
        return;
    // Deferred, queued cells at or below `at` move down by `count` and every cell of the new rows
    // is queued, fixed columns too so their headers are made: at 3, count 2, queued (4,1) becomes
    // (6,1) and rows 3 and 4 are queued whole.
    if (Deferring()) {
        std::set<std::pair<int, int>> moved;
        for (const auto& [row, col] : cellsDue_)
            moved.insert({row >= at ? row + count : row, col});
        for (int r = at; r < at + count; ++r) {
            for (int c = 0; c < model_.Cols(); ++c)
                moved.insert({r, c});
        }
        cellsDue_ = std::move(moved);
        rowMoves_.push_back({at, count});
        return;
    }
    // Each row goes in with its header item at once.
    for (int i = 0; i < count; ++i) {
        const int r = at - model_.FixedRows() + i;
        table_->insertRow(r);
        ShowRowHeader(r);
    }
    ShowSelection();
    ReportView();
}

void GridAdapter::RowsRemoved(int at, int count)
{
    if (!table_)
        return;
    // Deferred, queued cells in the removed rows are dropped and those below move up: at 3, count
    // 2 drops rows 3 and 4 and turns (6,1) into (4,1). The move is kept with a negative count.
    if (Deferring()) {
        std::set<std::pair<int, int>> moved;
        for (const auto& [row, col] : cellsDue_) {
            if (row < at)
                moved.insert({row, col});
            else if (row >= at + count)
                moved.insert({row - count, col});
        }
        cellsDue_ = std::move(moved);
        rowMoves_.push_back({at, -count});
        return;
    }
    RemoveTableRows(at - model_.FixedRows(), count);
    ShowSelection();
    ReportView();
}

// `tableRow` is a table index. Each removed item's text leaves its column's count, header texts in
// slot 0, and the columns whose widest width changed are refitted after the rows are gone.
void GridAdapter::RemoveTableRows(int tableRow, int count)
{
    // The texts going with the rows no longer hold their columns wide.
    const int fixedCols = model_.FixedCols();
    std::vector<bool> narrower(model_.Cols(), false);
    for (int r = tableRow; r < tableRow + count; ++r) {
        if (const QTableWidgetItem* header = table_->verticalHeaderItem(r)) {
            if (CountText(0, header->text(), -1))
                narrower[0] = true;
        }
        for (int c = 0; c < table_->columnCount(); ++c) {
            if (const QTableWidgetItem* item = table_->item(r, c)) {
                if (CountText(c + fixedCols, item->text(), -1))
                    narrower[c + fixedCols] = true;
            }
        }
    }
    table_->model()->removeRows(tableRow, count);
    for (int c = 0; c < model_.Cols(); ++c) {
        if (narrower[c])
            Refit(c);
    }
}

void GridAdapter::Reset()
{
    // Inside ChangeAtNextFrame a reset waits as a whole redraw.
    if (table_ && Deferring()) {
        allDue_ = true;
        return;
    }
    ShowAll();
}

void GridAdapter::ColumnsChanged()
{
    if (!table_)
        return;
    // Deferred, a column change waits as a whole redraw, which also sets every width.
    if (Deferring()) {
        allDue_ = true;
        return;
    }
    ShowColumns();
}

void GridAdapter::SelectionChanged()
{
    if (table_ && !Deferring())
        ShowSelection();
}

void GridAdapter::ShowSelection()
{
    // An empty table has no index to select.
    if (!table_ || table_->rowCount() == 0 || table_->columnCount() == 0)
        return;
    const int fr = model_.FixedRows();
    const int fc = model_.FixedCols();
    QAbstractItemModel* m = table_->model();
    const QItemSelection range(m->index(model_.SelectionTop() - fr, model_.SelectionLeft() - fc),
                               m->index(model_.SelectionBottom() - fr, model_.SelectionRight() - fc));
    QItemSelectionModel* selection = table_->selectionModel();
    // The current index moves without touching the selection, which is then replaced by the
    // model's rectangle, less the fixed counts.
    selection->setCurrentIndex(m->index(model_.Row() - fr, model_.Col() - fc), QItemSelectionModel::NoUpdate);
    selection->select(range, QItemSelectionModel::ClearAndSelect);
}

void GridAdapter::TopRowChanged()
{
    if (table_ && !Deferring())
        ShowTopRow();
}

void GridAdapter::ShowTopRow()
{
    if (!table_)
        return;
    // The scroll bar counts table rows, so the model's top row less the fixed rows is its value.
    table_->verticalScrollBar()->setValue(model_.TopRow() - model_.FixedRows());
    ReportView();
}

void GridAdapter::ReportView()
{
    if (!table_)
        return;
    const int rows = table_->rowCount();
    const int top = qMax(0, table_->rowAt(0));
    // When the last row ends above the viewport's bottom, rowAt gives -1 and the last row stands
    // in. With one fixed row and table rows 2 to 7 in view, the model hears ViewShows(3, 6); an
    // empty table reports 0 rows.
    int bottom = table_->rowAt(qMax(0, table_->viewport()->height() - 1));
    if (bottom < 0)
        bottom = rows - 1;
    model_.ViewShows(top + model_.FixedRows(), rows == 0 ? 0 : bottom - top + 1);
}

void GridAdapter::SetWidestValue(int col, const QString& text)
{
    // A text the column must fit even when no cell holds it; the list grows with empty texts up to
    // `col`.
    while (widestValues_.size() <= col)
        widestValues_.append(QString());
    widestValues_[col] = text;
    if (table_)
        ShowWidth(col);
}

int GridAdapter::WholeWidth() const
{
    // The width that shows every column at once: the frame on both sides, the vertical header if
    // shown, all columns, and the vertical scroll bar unless it is turned off.
    int width = 2 * table_->frameWidth();
    if (!table_->verticalHeader()->isHidden())
        width += table_->verticalHeader()->width();
    for (int c = 0; c < table_->columnCount(); ++c)
        width += table_->columnWidth(c);
    if (table_->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += table_->verticalScrollBar()->sizeHint().width();
    return width;
}

int GridAdapter::CellWidth(int col, const QString& text) const
{
    // An empty text measures 0, which the count then ignores; texts in the fixed columns are
    // measured as header text.
    if (text.isEmpty())
        return 0;
    if (col < model_.FixedCols())
        return HeaderWidth(text);
    return Measured(cellWidths_, table_, text, [this](const QString& measured) {
        // The item's text margin on both sides and the grid line.
        const int margin = table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1;
        return table_->fontMetrics().horizontalAdvance(measured) + 2 * margin + 1;
    });
}

int GridAdapter::HeaderWidth(const QString& lines) const
{
    const QHeaderView* header = table_->horizontalHeader();
    // The widest non-blank line, plus the header margin on both sides and one pixel; blank lines
    // alone measure 0, so empty fixed cells hold no column wide.
    return Measured(headerWidths_, header, lines, [header](const QString& measured) {
        int widest = 0;
        for (const QString& line : measured.split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty())
                widest = std::max(widest, header->fontMetrics().horizontalAdvance(line));
        }
        if (widest == 0)
            return 0;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        return widest + 2 * margin + 1;
    });
}

int GridAdapter::Measured(TextWidths& known, const QWidget* widget, const QString& text,
                          const std::function<int(const QString&)>& measure)
{
    // Widths are kept by text until the widget's font changes; once kMeasuredTexts are kept, all
    // are dropped at once.
    if (known.font != widget->font()) {
        known.font = widget->font();
        known.widths.clear();
    }
    auto width = known.widths.constFind(text);
    if (width == known.widths.constEnd()) {
        if (known.widths.size() >= kMeasuredTexts)
            known.widths.clear();
        width = known.widths.insert(text, measure(text));
    }
    return *width;
}

bool GridAdapter::CountText(int col, const QString& text, int delta)
{
    // Adds `delta` to the number of cells of this width in the column, drops a width with none
    // left, and tells whether the widest width changed: with {50: 2, 80: 1}, removing the 80 makes
    // 50 the widest and returns true. Nothing counts while counting is off or for a width of 0.
    if (!counting_)
        return false;
    const int width = CellWidth(col, text);
    if (width == 0)
        return false;
    const int counted = col < model_.FixedCols() ? 0 : col;
    while (textWidths_.size() <= counted)
        textWidths_.append(std::map<int, int>());
    std::map<int, int>& widths = textWidths_[counted];
    const int widest = widths.empty() ? 0 : widths.rbegin()->first;
    const int cells = (widths[width] += delta);
    if (cells <= 0)
        widths.erase(width);
    return (widths.empty() ? 0 : widths.rbegin()->first) != widest;
}

void GridAdapter::CountAll()
{
    // Counts start empty and take every header and cell item; the results are not needed, as
    // ShowColumns then sets every width.
    textWidths_.clear();
    const int fixedCols = model_.FixedCols();
    for (int r = 0; r < table_->rowCount(); ++r) {
        if (const QTableWidgetItem* header = table_->verticalHeaderItem(r))
            CountText(0, header->text(), 1);
        for (int c = 0; c < table_->columnCount(); ++c) {
            if (const QTableWidgetItem* item = table_->item(r, c))
                CountText(c + fixedCols, item->text(), 1);
        }
    }
}

int GridAdapter::FittedWidth(int col) const
{
    // The largest of the model's width, the header lines, the widest counted text and the widest
    // value. For a fixed column, the model widths of all fixed columns add up, as the vertical
    // header shows them all: 1000 and 500 twips at 96 dpi give 67 + 33 = 100 pixels before the
    // texts.
    const int fixedCols = model_.FixedCols();
    const bool fixed = col < fixedCols;
    int width = 0;
    QStringList header;
    for (int c = fixed ? 0 : col; c < (fixed ? fixedCols : col + 1); ++c) {
        width += toPixels_(model_.ColWidth(c));
        for (int r = 0; r < model_.FixedRows(); ++r)
            header << model_.TextMatrix(r, c);
    }
    width = std::max(width, HeaderWidth(header.join(QLatin1Char('\n'))));
    const int counted = fixed ? 0 : col;
    if (counted < textWidths_.size() && !textWidths_[counted].empty())
        width = std::max(width, textWidths_[counted].rbegin()->first);
    if (col < widestValues_.size())
        width = std::max(width, CellWidth(col, widestValues_[col]));
    return width;
}

bool GridAdapter::ShowWidth(int col)
{
    // Tells whether a width changed. The vertical header gets a fixed width and the corner follows
    // it; a column beyond the table's count changes nothing.
    const int width = FittedWidth(col);
    if (col < model_.FixedCols()) {
        QHeaderView* rows = table_->verticalHeader();
        if (rows->width() == width && rows->minimumWidth() == width)
            return false;
        rows->setFixedWidth(width);
        PlaceCorner();
        return true;
    }
    const int c = col - model_.FixedCols();
    if (c >= table_->columnCount() || table_->columnWidth(c) == width)
        return false;
    table_->setColumnWidth(c, width);
    return true;
}

void GridAdapter::Refit(int col)
{
    // Fixed columns other than 0 are skipped, since 0 stands for all of them; ColumnsFitted hears
    // only of a width that changed.
    if (!counting_ || !table_ || (col > 0 && col < model_.FixedCols()))
        return;
    if (ShowWidth(col) && ColumnsFitted)
        ColumnsFitted();
}

bool GridAdapter::CellAt(int y, int x, int* row, int* col) const
{
    // A viewport pixel to a model cell; false over no cell, with `row` and `col` left as they
    // were.
    const int r = table_->rowAt(y);
    const int c = table_->columnAt(x);
    if (r < 0 || c < 0)
        return false;
    *row = r + model_.FixedRows();
    *col = c + model_.FixedCols();
    return true;
}

void GridAdapter::MakeVisible(int row, int col)
{
    // Model indices; cells in the fixed rows or columns have no table cell to scroll to.
    const int r = row - model_.FixedRows();
    const int c = col - model_.FixedCols();
    if (r < 0 || c < 0)
        return;
    table_->scrollTo(table_->model()->index(r, c));
    ReportView();
}

bool GridAdapter::eventFilter(QObject* watched, QEvent* event)
{
    if (!table_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == table_) {
            frame_.Flush();  // the keys move over the rows as they stand
            return TableKey(static_cast<QKeyEvent*>(event));
        }
        break;
    // Recorded work is shown first so the cell under the pointer is the one the model holds; the
    // handlers take every mouse event, so the table's own selection never acts.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        frame_.Flush();
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == table_->viewport())
            return CellMouse(mouse);
        if (watched == table_->verticalHeader()->viewport())
            return RowHeaderMouse(mouse);
        if (watched == table_->horizontalHeader()->viewport())
            return ColumnHeaderMouse(mouse);
        break;
    }
    // Size changes move the headers, so the corner is placed again and the rows in view reported;
    // these events still reach the table.
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        if (watched == table_ || watched == table_->viewport()) {
            PlaceCorner();
            ReportView();
        }
        break;
    default: break;
    }
    return false;
}

bool GridAdapter::TableKey(QKeyEvent* key)
{
    // Tab and Backtab go on to focus handling, a KeyDown that returns true takes the key,
    // navigation keys move the model, and any other key is taken, its backspace, enter, escape and
    // printable characters sent to KeyPress one by one.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;  // the focus moves on
    if (KeyDown && KeyDown(key->key(), key->modifiers()))
        return true;
    if (IsNavigationKey(key->key()))
        return Navigate(key);
    if (!KeyPress)
        return true;
    for (QChar c : key->text()) {
        const char16_t u = c.unicode();
        if (u == 8 || u == 13 || u == 27 || c.isPrint())
            KeyPress(u);
    }
    return true;
}

bool GridAdapter::Navigate(QKeyEvent* key)
{
    // Shift moves the selection's far end from RowSel and ColSel, otherwise the current cell. Page
    // keys move by one less than the visible rows, at least 1: with 10 visible, PageDown from row
    // 5 goes to 14. Home and End go to the first or last column, with Ctrl also to the first or
    // last row.
    const bool extend = key->modifiers() & Qt::ShiftModifier;
    const bool far = key->modifiers() & Qt::ControlModifier;
    int row = extend ? model_.RowSel() : model_.Row();
    int col = extend ? model_.ColSel() : model_.Col();
    const int page = qMax(1, model_.VisibleRows() == GridModel::kAllRows ? 1 : model_.VisibleRows() - 1);
    switch (key->key()) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_Home:
        col = model_.FixedCols();
        if (far)
            row = model_.FixedRows();
        break;
    case Qt::Key_End:
        col = model_.Cols() - 1;
        if (far)
            row = model_.Rows() - 1;
        break;
    default: return true;
    }
    // The result stays within the cells that scroll.
    row = qBound(model_.FixedRows(), row, model_.Rows() - 1);
    col = qBound(model_.FixedCols(), col, model_.Cols() - 1);
    if (extend)
        model_.SetSelectionEnd(row, col);
    else
        model_.SetCurrent(row, col);
    MakeVisible(extend ? model_.RowSel() : model_.Row(), extend ? model_.ColSel() : model_.Col());
    return true;
}

bool GridAdapter::CellMouse(QMouseEvent* mouse)
{
    // A press takes the focus whatever the button; a left press on a cell sets the current cell,
    // or with Shift the selection's end, and starts a drag.
    const QPoint pos = mouse->position().toPoint();
    int row = 0, col = 0;
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        table_->setFocus(Qt::MouseFocusReason);
        if (mouse->button() != Qt::LeftButton || !CellAt(pos.y(), pos.x(), &row, &col))
            return true;
        if (mouse->modifiers() & Qt::ShiftModifier)
            model_.SetSelectionEnd(row, col);
        else
            model_.SetCurrent(row, col);
        drag_ = Drag::Cells;
        return true;
    case QEvent::MouseMove:
        // The pointer is held inside the viewport, so dragging past an edge selects up to the edge
        // cell.
        if (drag_ == Drag::Cells && CellAt(qBound(0, pos.y(), table_->viewport()->height() - 1),
                                            qBound(0, pos.x(), table_->viewport()->width() - 1), &row, &col))
            model_.SetSelectionEnd(row, col);
        return true;
    case QEvent::MouseButtonRelease:
        MouseReleased(mouse->button());
        return true;
    default: return true;
    }
}

void GridAdapter::MouseReleased(Qt::MouseButton button)
{
    // Any release ends the drag; MouseUp hears every button, Click only the left one.
    drag_ = Drag::None;
    if (MouseUp)
        MouseUp(button);
    if (button == Qt::LeftButton && Click)
        Click();
}

bool GridAdapter::RowHeaderMouse(QMouseEvent* mouse)
{
    // A left press on a row header selects whole rows from the first scrolling column to the last;
    // Shift keeps the current cell and extends from it, and dragging extends across rows.
    const int section = table_->verticalHeader()->logicalIndexAt(mouse->position().toPoint());
    const int row = section < 0 ? -1 : section + model_.FixedRows();
    const int last = model_.Cols() - 1;
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        table_->setFocus(Qt::MouseFocusReason);
        if (mouse->button() != Qt::LeftButton || row < 0)
            return true;
        if (!(mouse->modifiers() & Qt::ShiftModifier))
            model_.SetCurrent(row, model_.FixedCols());
        model_.SetSelectionEnd(row, last);
        drag_ = Drag::Rows;
        return true;
    case QEvent::MouseMove:
        if (drag_ == Drag::Rows && row >= 0)
            model_.SetSelectionEnd(row, last);
        return true;
    case QEvent::MouseButtonRelease:
        MouseReleased(mouse->button());
        return true;
    default: return true;
    }
}

bool GridAdapter::ColumnHeaderMouse(QMouseEvent* mouse)
{
    // A left press on a column header selects whole columns from the first scrolling row to the
    // last; Shift keeps the current cell and extends from it, and dragging extends across columns.
    const int section = table_->horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
    const int col = section < 0 ? -1 : section + model_.FixedCols();
    const int last = model_.Rows() - 1;
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        table_->setFocus(Qt::MouseFocusReason);
        if (mouse->button() != Qt::LeftButton || col < 0)
            return true;
        if (!(mouse->modifiers() & Qt::ShiftModifier))
            model_.SetCurrent(model_.FixedRows(), col);
        model_.SetSelectionEnd(last, col);
        drag_ = Drag::Columns;
        return true;
    case QEvent::MouseMove:
        if (drag_ == Drag::Columns && col >= 0)
            model_.SetSelectionEnd(last, col);
        return true;
    case QEvent::MouseButtonRelease:
        MouseReleased(mouse->button());
        return true;
    default: return true;
    }
}
