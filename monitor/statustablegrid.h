#pragma once

#include "monitor/statustablelayout.h"

#include <QString>
#include <QStringList>

#include <functional>

class GridModel;

// The shape of the status table's grid: two header rows and the name column fixed, the address
// and the three value columns, and the marker row "*" at the bottom.
class StatusTableGrid {
public:
    static constexpr int kHeaderRows = 2;
    static constexpr int kColumns = 6;
    static constexpr int kNewRows = 60;
    static constexpr int kAddressCol = 1;
    static inline const QString kFormat = QStringLiteral("^|<|^|^|>|>");

    // An empty table of 60 rows with its headers and the marker row; the cursor is not moved.
    static void NewTable(GridModel& grid, StatusTableLayout::NameColumn names);
    // Header cell (1, 0): "NicNames", "Descriptions" or " ".
    static void SetNameHeader(GridModel& grid, StatusTableLayout::NameColumn names);

    // Column 1 of rows 2 to the last, the marker row included.
    static QStringList Addresses(const GridModel& grid);
    // Column 1 differs from the list, letters' case aside, in a row the list covers.
    static bool Changed(const GridModel& grid, const QStringList& vars);

    // An opened file's rows: the table gets `rows` rows with the marker on the new last row, and
    // column 1 of rows 2 on gets the entries of `vars` but its last. `step` (optional) is called
    // before each entry with the count done so far and stops the filling when it returns false;
    // the rows not reached stay empty. False when `step` stopped it.
    static bool LoadVariables(GridModel& grid, const QStringList& vars, int rows,
                              const std::function<bool(int done)>& step = {});

    // The name column of rows 2 to the last from `nicname` of each row's address; rows whose
    // address has fewer than two characters keep their text. `step` (optional) is called before
    // each row and stops the filling when it returns false.
    static void FillNames(GridModel& grid, const std::function<QString(const QString& address)>& nicname,
                          const std::function<bool()>& step = {});
    // Every cell, row 0 first, a list of the columns' texts a row.
    static QList<QStringList> Cells(const GridModel& grid);

    // The name column of the data rows emptied; the marker row keeps its "*".
    static void ClearNames(GridModel& grid);
};
