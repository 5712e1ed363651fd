#pragma once

#include "pls/plsrecord.h"

#include <QString>

class MessageBoxes;

// Reads a program's PLS configuration and channel files into a record.
class PLSFileReader {
public:
    static const QString kErrorTitle;

    // Loads `target` from the PLS files beside the project file KpfFile. True when the program is
    // for a PLS board and the read ran to its end; false for any other board and after an error,
    // which its box has shown (`target` then holds what was read up to the error).
    static bool ReadPLSFileData(const QString& KpfFile, PLSRecord& target, MessageBoxes& boxes);
};
