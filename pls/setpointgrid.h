#pragma once

#include "pls/plsrecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The content of the PLS timing window's setpoint grid: one row per window of every channel in
// use, the channel each row belongs to, and the window a row selects. Row 0 is the header row.
class SetpointGrid {
public:
    static constexpr int kColumns = 3;
    static constexpr int kChanColumn = 0;
    static constexpr int kOnColumn = 1;
    static constexpr int kOffColumn = 2;
    using Row = std::array<QString, kColumns>;

    // A window of a channel: the channel and the index of its pair.
    struct Choice {
        int channel = 0;
        int pair = 0;
    };

    static const Row& Header();
    static QString EmptyPairText() { return QStringLiteral("****"); }

    // The rows the grid can show: its height over the height of a row, less the header row,
    // rounded halves to even; 0 for a grid without a row height.
    static int FitRows(double gridHeight, double rowHeight);

    // Lists every channel below the record's channel count (at most the record's 64) up to the
    // first channel without a list, then pads with empty rows up to `fitRows` rows.
    void Fill(const PLSRecord& record, int fitRows);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    QString Cell(int row, int column) const;
    // The channel of a row (mRowChan); 0 outside the grid.
    int RowChan(int row) const;
    const QList<int>& RowChans() const { return rowChan_; }

    // The window a row selects: the first pair of the row's channel whose ON is the row's ON
    // position; the channel's last pair for a "****" row, an empty row and an ON position that no
    // pair has. A channel without a list counts as the single pair (0, 0).
    Choice Select(int row, const PLSRecord& record) const;

    // The cells from (row1, col1) to (row2, col2), either corner first: tabs between the cells of
    // a row, carriage returns between rows.
    QString ClipText(int row1, int col1, int row2, int col2) const;

private:
    QList<Row> rows_{Header()};
    QList<int> rowChan_{0};
};
