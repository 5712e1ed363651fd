#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

class GridModel;

// The status table's three value columns (decimal, hexadecimal, and binary in two columns) for a
// value, formatted in one place for the live and the off-line view.
class StatusValue {
public:
    static constexpr int kDecimalCol = 2;
    static constexpr int kHexCol = 3;
    static constexpr int kHighCol = 4;
    static constexpr int kLowCol = 5;

    struct Columns {
        QString decimal;
        QString hex;
        QString high;  // bits of the high byte, bit 7 first, or empty
        QString low;   // bits of the low byte, or the bit itself
        bool operator==(const Columns&) const = default;
    };

    // `width` in capitals. Bytes (and the inputs and outputs mapped to them) show the low byte of
    // `bits` in binary, a bit or a flag shows the value itself, words, double words and any other
    // width the low two bytes of `bits`.
    static Columns Format(QChar width, bool bit, qint64 value, qint64 bits);
    static Columns NotAvailable();  // "N/A" in all four
    // The texts of the largest value, a double word of 655359999.
    static Columns Widest();

    static void Show(GridModel& grid, int row, const Columns& columns);
};
