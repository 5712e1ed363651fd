#pragma once

#include <QString>
#include <QStringList>

// The status table's program-wide state: the progress window's labels, the printed report and the
// status table's own commands read it.
class StatusTableState {
public:
    QString gStatusTableTitle;  // the status-table file's name less ".tbl"; the report title
    bool gShowNicNames = false;      // the name column shows NicNames ...
    bool gShowDescriptions = false;  // ... or Descriptions, never both
    QStringList gStatusVars;         // the address column as last loaded or saved: entry r - 2 is row r

    bool ShowsNames() const { return gShowNicNames || gShowDescriptions; }
};
