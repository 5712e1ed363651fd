#pragma once

#include "platform/textfile.h"
#include "shell/programfileset.h"

#include <QString>

#include <functional>

class Drives;
class MessageBoxes;

// The copy loop of Save As: every file of a program, in name order, into a folder under a new
// base name (upper case; 8.3 short names with one alias for the set when the name is long). Before
// each file the user interface runs and may stop the copy, and the destination volume is checked
// for a disk and for room, with the boxes that let the user change a removable disk. The copies
// are written only once every file has passed, all together (FileSet::ReplaceAll): a copy that
// stops or fails leaves the destination as it was.
class ProgramCopy {
public:
    struct Hooks {
        std::function<bool()> stopped;                  // lets the interface run; true once Cancel was pressed
        std::function<void(const QString&)> copying;    // the name of the file about to be copied
    };
    enum class End {
        Completed,  // every file copied
        DiskFull,   // a full fixed disk ended the loop; nothing was written
        Stopped,    // Cancel, before a file or in a disk box; nothing was written
        Failed,     // a file could not be read or written: Failure(); nothing was written
    };

    // `drives` may be null: the volume is then taken to be ready and to have room.
    ProgramCopy(MessageBoxes& boxes, const Drives* drives, Hooks hooks);

    // `destDrive`: the root of the volume the destination folder was chosen on; empty: the one
    // that holds the folder now.
    End Run(const ProgramFileSet& source, const QString& destFolder, const QString& destBase, const QString& destDrive);

    int Copied() const { return copied_; }
    const QString& LastWritten() const { return lastWritten_; }
    const FileResult& Failure() const { return failure_; }

    // The name a file of the program gets: the new base name, ".", the file's extension, in upper
    // case ("PUMP.lin" to "new" gives "NEW.LIN"); a file without extension gets none.
    static QString CopyName(const QString& destBase, const QString& fileName);

private:
    enum class Room { Copy, Stop, EndLoop };
    Room CheckRoom(const QString& drive, qint64 size);
    bool InsertDisk(const QString& drive);

    MessageBoxes& boxes_;
    const Drives* drives_;
    Hooks hooks_;
    int copied_ = 0;
    QString lastWritten_;
    FileResult failure_;
};
