/*
 * Builds, reads and fills the status table's grid through GridModel. Rows 0 and 1 are headers,
 * column 1 holds the addresses and the last row carries the marker. NewTable lays out a blank
 * table. LoadVariables puts a file's address list in and moves the marker to the new last row.
 * Addresses and Changed compare column 1 with a saved list, and FillNames and ClearNames manage
 * the name column of the data rows. Each loop over data starts at kHeaderRows, so header cells are
 * never taken as data.
 */
#include "monitor/statustablegrid.h"

#include "monitor/statusgrideditor.h"
#include "monitor/varnames.h"
#include "platform/gridmodel.h"

namespace {

// Indexed by column. Entry 0 is blank because SetNameHeader writes cell (1, 0), and entries 4 and
// 5 label the bit order under row 0's "BIN High" and "BIN Low".
const QStringList kHeaders = {QString(), QStringLiteral("Address"), QStringLiteral("Decimal"), QStringLiteral("HEX"),
                              QStringLiteral("76543210"), QStringLiteral("76543210")};

}  // namespace

void StatusTableGrid::NewTable(GridModel& grid, StatusTableLayout::NameColumn names)
{
    grid.Clear();
    grid.SetFixedRows(kHeaderRows);
    grid.SetFixedCols(1);
    grid.SetCols(kColumns);
    // With 60 rows, rows 2 to 58 are data and row 59 is the marker row.
    grid.SetRows(kNewRows);
    grid.SetFormatString(kFormat);
    grid.SetTextMatrix(0, 4, QStringLiteral("BIN High"));
    grid.SetTextMatrix(0, 5, QStringLiteral("BIN Low"));
    for (int c = 1; c < kColumns; ++c)
        grid.SetTextMatrix(1, c, kHeaders[c]);
    SetNameHeader(grid, names);
    grid.SetTextMatrix(grid.Rows() - 1, 0, StatusGridEditor::kMarker);
}

void StatusTableGrid::SetNameHeader(GridModel& grid, StatusTableLayout::NameColumn names)
{
    switch (names) {
    case StatusTableLayout::NameColumn::NicNames: grid.SetTextMatrix(1, 0, QStringLiteral("NicNames")); break;
    case StatusTableLayout::NameColumn::Descriptions: grid.SetTextMatrix(1, 0, QStringLiteral("Descriptions")); break;
    case StatusTableLayout::NameColumn::None: grid.SetTextMatrix(1, 0, QStringLiteral(" ")); break;
    }
}

QStringList StatusTableGrid::Addresses(const GridModel& grid)
{
    QStringList list;
    // The marker row is included, so a new table gives Rows() - 2 entries: 58.
    for (int r = kHeaderRows; r < grid.Rows(); ++r)
        list << grid.TextMatrix(r, kAddressCol);
    return list;
}

bool StatusTableGrid::Changed(const GridModel& grid, const QStringList& vars)
{
    // Stops at whichever runs out first, so extra grid rows or extra list entries never count as a
    // change. A list of 3 entries against 60 rows compares rows 2 to 4 only.
    for (int r = kHeaderRows; r < grid.Rows() && r - kHeaderRows < vars.size(); ++r) {
        if (grid.TextMatrix(r, kAddressCol).compare(vars[r - kHeaderRows], Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

bool StatusTableGrid::LoadVariables(GridModel& grid, const QStringList& vars, int rows,
                                    const std::function<bool(int done)>& step)
{
    // The marker leaves the old last row first; otherwise, when the table grows, it would stay
    // behind in a data row.
    grid.SetTextMatrix(grid.Rows() - 1, 0, QString());
    grid.SetRows(rows);
    bool whole = true;
    // `i + 1 < size` skips the list's last entry, the marker row's own. A list of 5 entries fills
    // rows 2 to 5 with entries 0 to 3.
    for (int i = 0; i + 1 < vars.size(); ++i) {
        if (step && !step(i)) {
            whole = false;
            break;
        }
        grid.SetTextMatrix(i + kHeaderRows, kAddressCol, vars[i]);
    }
    grid.SetTopRow(kHeaderRows);
    // Set even when `step` stopped the fill, so the table always ends in the marker row.
    grid.SetTextMatrix(grid.Rows() - 1, 0, StatusGridEditor::kMarker);
    return whole;
}

void StatusTableGrid::FillNames(GridModel& grid, const std::function<QString(const QString& address)>& nicname,
                                const std::function<bool()>& step)
{
    for (int r = kHeaderRows; r < grid.Rows(); ++r) {
        if (step && !step())
            return;
        const QString address = grid.TextMatrix(r, kAddressCol);
        // Rows that VarNames::RowTakesName rejects keep whatever the name column held.
        if (VarNames::RowTakesName(address))
            grid.SetTextMatrix(r, StatusGridEditor::kNameCol, nicname(address));
    }
}

void StatusTableGrid::ClearNames(GridModel& grid)
{
    // The marker row is left out of the loop and gets its marker back below.
    const int last = grid.Rows() - 1;
    for (int r = kHeaderRows; r < last; ++r)
        grid.SetTextMatrix(r, StatusGridEditor::kNameCol, QString());
    grid.SetTextMatrix(last, StatusGridEditor::kNameCol, StatusGridEditor::kMarker);
}

QList<QStringList> StatusTableGrid::Cells(const GridModel& grid)
{
    QList<QStringList> cells;
    cells.reserve(grid.Rows());
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.Cols(); ++c)
            row << grid.TextMatrix(r, c);
        cells << row;
    }
    return cells;
}
