#pragma once

#include "platform/textfile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The trend data file ("tdt"): the address text (in quotes when it would not read back
// otherwise), the board list index as a number field, the header row, then one line a grid row,
// newest sample first: seconds, ", ", value. It is read as fields: a comma or a line end ends one,
// blanks before a field are skipped and enclosing quotes removed.
class TrendDataFile {
public:
    static inline const QString kExtension = QStringLiteral("tdt");
    static inline const QString kFilter = QStringLiteral("Trend Data(*.tdt)");

    static constexpr int kOverflow = 6;
    static inline const QString kOverflowText = QStringLiteral("Overflow");
    static constexpr int kInputPastEnd = 62;
    static inline const QString kInputPastEndText = QStringLiteral("Input past end of file");
    static constexpr int kInvalidProperty = 380;
    static inline const QString kInvalidPropertyText = QStringLiteral("Invalid property value");

    using Row = std::pair<QString, QString>;  // seconds, value

    // The file's bytes for the grid's rows, row 0 (the header) first; columns 1 and 2 are written.
    static QByteArray Bytes(const QString& address, int boardIndex, const QList<QStringList>& gridRows);
    // Replaces the file whole; an old file stays as it was when the write fails. A failure names
    // the file, and tells when the old file was kept.
    static FileResult Write(const QString& path, const QString& address, int boardIndex,
                            const QList<QStringList>& gridRows);

    enum class Status { Ok, Empty, Failed };
    struct Contents {
        Status status = Status::Ok;
        FileResult error;       // why the read stopped (Failed)
        bool opened = false;    // the file's bytes were read
        bool headRead = false;  // address, board index and header were read
        QString address;
        int boardIndex = 0;
        QList<Row> rows;  // the rows read before the read stopped; texts without control characters
    };
    // As Parse, of the file's bytes; a failure names the file.
    static Contents Read(const QString& path);
    static Contents Parse(const QByteArray& bytes);

    // A board list index as the list takes it: one of its entries, or -1 for none.
    static FileResult CheckBoardIndex(int index);
};
