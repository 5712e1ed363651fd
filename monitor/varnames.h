#pragma once

#include "monitor/nametable.h"

#include <QByteArray>
#include <QString>

#include <optional>

class MessageBoxes;

// The NicName and Description tables of the status table's program, read from its NicName file
// ("nam") and Description file ("doc"), and the look-up of an address's name. The status table
// window holds the one instance; the printed report takes the names from the grid it prints.
class VarNames {
public:
    static constexpr int kNicName = 0;
    static constexpr int kDescription = 1;

    // What became of one file in LoadNameFiles, for its check box: Read enables the box (also when
    // the read stopped at an error), Missing clears it, NotRead leaves it as it was.
    enum class FileState { NotRead, Missing, Read };
    struct LoadOutcome {
        FileState nicNames = FileState::NotRead;
        FileState descriptions = FileState::NotRead;
    };

    // A read error: the number and description of the box.
    struct ReadError {
        int number = 0;
        QString description;
    };

    static constexpr int kInvalidArgument = 5;
    static constexpr int kOutOfRange = 9;

    // Empties the tables, then reads the NicName file into kind 0 and the Description file into
    // kind 1, with the boxes the user sees: a missing file is announced and skipped; an error
    // ends the load, keeping what was stored (after an error in the NicName file the Description
    // file is not read).
    LoadOutcome LoadNameFiles(const QString& mNamFile, const QString& mDocFile, int mBoardCode, MessageBoxes& boxes);

    // Reads one file's items into `kind`, starting at section 0 and outside bit mode. Stops at the
    // first bad entry (shorter than the number field, or a place outside its table) and says why.
    std::optional<ReadError> ReadNameItems(const QByteArray& bytes, int kind, int width);

    // Width of the number field of an entry: 4 for boards 0 (none), 50 and 68, else 3.
    static int NumberWidth(int boardCode);

    // The name column's text for a status-table address: the NicName while NicNames are shown,
    // else the Description while Descriptions are shown; empty for a short address, with neither
    // shown, or for a place outside the tables.
    QString Nicname(const QString& Address, bool gShowNicNames, bool gShowDescriptions) const;

    // The name column's heading row text.
    static QString NameColumnHeader(bool nicNamesChecked, bool descriptionsChecked);
    // Whether the name column of a row is refreshed: rows whose address has more than one
    // character (the empty rows and the last, "*" row keep their text).
    static bool RowTakesName(const QString& address) { return address.size() > 1; }

    void Clear();

    NameTable gVarNamesF{1000, 1};
    NameTable gVarNamesMem{8195, 9};
    NameTable gVarNamesX{151, 9};
    NameTable gVarNamesY{151, 9};
    NameTable gVarNamesI{151, 9};
};
