#pragma once

#include "pls/plsrecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// What the PLS file view shows of a PLS program: which frame a file gets, the configuration's
// captions and values for either board family, and the rows of the channel grid.
class PLSViewContent {
public:
    enum class View { None, Channels, Configuration4096, Configuration512 };
    static constexpr int k4096Code = 69;
    static constexpr int kFirst512Value = 11;  // value labels 11 to 21 belong to the 512 table

    // The frame for a file's extension (either case) and the program's board code.
    static View ViewFor(const QString& extension, int boardType);

    // A caption line of a configuration table and the value label beside it (-1: a heading).
    struct Line {
        QString caption;
        int valueLabel;
    };
    static const QList<Line>& Lines4096();
    static const QList<Line>& Lines512();
    // Value labels 0 to 10, and 11 to 21 (index 0 here is label 11).
    static QStringList Values4096(const PLSRecord& record);
    static QStringList Values512(const PLSRecord& record);

    // The channel grid: a header row, then for each channel from 0 its rows and an empty row,
    // up to the channel count (channel 0 always, 64 at most), then empty rows up to `visibleRows`.
    using Row = std::array<QString, 3>;
    static const Row& Header();
    static QList<Row> ChannelRows(const PLSRecord& record, int boardType, int visibleRows);
    // The channel's label in its header line: from character 17 for the 4096 family, from 14 otherwise.
    static QString ChannelLabel(const QString& chanLine, int boardType);
};
