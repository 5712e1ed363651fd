#pragma once

#include "platform/textfile.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The status-table file ("tbl"): the board code as a number field on line 1, then one address a
// line for grid rows 2, 3, ... up to and including the marker row. It is read as items: a comma
// or a line end ends one, blanks before an item are skipped and enclosing quotes removed.
class StatusTableFile {
public:
    static constexpr int kMaxItems = 32767;  // the item that reaches this index is the last read

    enum class Status { Ok, Missing, Empty, ReadError };
    struct Contents {
        qint16 boardCode = 0;    // a code of the monitor board list, else 0 ("(none)")
        QStringList gStatusVars; // entry r - 2 for row r; the last entry is the marker row's own
        int rows = 0;            // rows of the table that shows them
        bool limitReached = false;
    };
    struct Result {
        Status status = Status::Ok;
        FileResult file;  // the file layer's number and text for ReadError, naming the file
    };

    // Reads the whole file; nothing is given back unless it was read to its end.
    static Result Read(const QString& path, Contents* contents);
    // Replaces the file whole: an old file stays as it was when the write fails. A failure names
    // the file, and tells when the old file was kept.
    static FileResult Write(const QString& path, int boardCode, const QStringList& addresses);

    // A chosen path with ".tbl" added when it has no extension.
    static QString WithExtension(const QString& path);
    // The table's title: the file name less its extension ("Press" for ".../Press.tbl").
    static QString TitleOf(const QString& path);
    // Where the save dialog starts: nothing for a path of fewer than five characters, the path
    // itself, or for a table without a file of its own "*.tbl" in the last file's folder.
    static QString SaveAsStart(const QString& tablePath, bool untitled);

    // The board code of a first item: its leading number when that is a code of the monitor board
    // list; anything else, a text or a number past 16 bits among it, gives 0.
    static qint16 BoardCodeOf(const QString& item);
};
